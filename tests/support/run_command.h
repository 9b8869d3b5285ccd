#pragma once
// Runs a program as a test's author would from a shell, capturing what it prints.

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace tavolle::test {

struct CommandRun {
    int status = -1;    // the exit status, -1 when it did not exit normally
    std::string output; // standard output and standard error
};

inline CommandRun runCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace tavolle::test
