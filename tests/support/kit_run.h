#pragma once
// Runs the built tavolle-kit as an author would, capturing what it prints.

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace tavolle::test {

struct KitRun {
    int status;
    std::string output; // standard output and standard error
};

inline KitRun kit(const std::string& arguments) {
    const std::string command = TAVOLLE_BINARY_DIR "/tavolle-kit " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    KitRun run{-1, {}};
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace tavolle::test
