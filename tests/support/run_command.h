#pragma once
// Runs a program as a test's author would from a shell, and the tavolle-kit built beside the
// tests.

#include <gmock/gmock.h>

#include <cstdio>
#include <span>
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
    if (!pipe)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

#ifdef TAVOLLE_BINARY_DIR
using KitRun = CommandRun;
inline KitRun kit(const std::string& arguments) {
    return runCommand(TAVOLLE_BINARY_DIR "/tavolle-kit " + arguments);
}

// A run of tavolle-kit that must end with this status and say this.
struct KitCase {
    const char* arguments;
    int status;
    const char* says;
};
inline void expectKitRuns(std::span<const KitCase> cases) {
    for (const KitCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const KitRun run = kit(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_THAT(run.output, ::testing::HasSubstr(c.says));
    }
}
#endif

} // namespace tavolle::test
