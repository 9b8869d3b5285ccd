// Leak reports that are not the game's, read by the leak checker of the sanitizer build:
// allocations the session-bus library keeps for the life of the process (SDL's video opens
// the bus to keep the screen saver off).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
