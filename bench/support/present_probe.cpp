// Loaded into the real game program with LD_PRELOAD by bench/startup_real.sh: each of the first
// presents of a frame (SDL_RenderPresent) writes its wall-clock time in nanoseconds, one line
// each, to the file named by TAVOLLE_PRESENT_PROBE, so the script can tell how long after the
// program's start the loading picture and the first frame showed. Nothing else changes.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

constexpr int kPresentsLogged = 8;

void logPresent() {
    static int count = 0;
    static std::FILE* out = [] {
        const char* name = std::getenv("TAVOLLE_PRESENT_PROBE");
        return name ? std::fopen(name, "w") : nullptr;
    }();
    if (!out || count >= kPresentsLogged) return;
    ++count;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(out);
}

} // namespace

extern "C" void SDL_RenderPresent(void* renderer) {
    using Present = void (*)(void*);
    static const auto next = reinterpret_cast<Present>(::dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (next) next(renderer);
    logPresent();
}
