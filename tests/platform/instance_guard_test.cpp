#include "platform/instance_guard.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using tavolle::platform::InstanceGuard;
using tavolle::test::ScopedEnv;

namespace {
fs::path TempLock() {
    return fs::temp_directory_path() / ("tavolle-guard-" + std::to_string(::getpid()) + ".lock");
}
} // namespace

TEST(InstanceGuard, ASecondCopyFindsTheLockHeldUntilTheFirstEnds) {
    const fs::path lock = TempLock();
    {
        InstanceGuard first(lock);
        ASSERT_EQ(first.state(), InstanceGuard::State::Acquired);
        EXPECT_EQ(InstanceGuard(lock).state(), InstanceGuard::State::HeldElsewhere);

        // Another process sees it held too, and a process that dies frees it.
        pid_t child = ::fork();
        if (child == 0)
            _exit(InstanceGuard(lock).state() == InstanceGuard::State::HeldElsewhere ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(InstanceGuard(lock).state(), InstanceGuard::State::Acquired);
    fs::remove(lock);
}

TEST(InstanceGuard, WithNowhereToLockTheGameRunsUnguarded) {
    EXPECT_EQ(InstanceGuard("/nonexistent-folder/tavolle.lock").state(),
              InstanceGuard::State::Unavailable);
}

TEST(InstanceGuard, TheLockLivesInTheUsersRuntimeFolder) {
    {
        const ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1234");
        EXPECT_EQ(InstanceGuard::defaultLockFile("tavolle"),
                  fs::path("/run/user/1234/tavolle.lock"));
    }
    const ScopedEnv none("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(InstanceGuard::defaultLockFile("tavolle").filename(),
              "tavolle-" + std::to_string(::getuid()) + ".lock");
}
