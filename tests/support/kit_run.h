#pragma once
// Runs the built tavolle-kit as an author would, capturing what it prints.

#include <gmock/gmock.h>

#include <span>
#include <string>

#include "support/run_command.h"

namespace tavolle::test {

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

} // namespace tavolle::test
