#include "platform/instance_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using tavolle::platform::InstanceGuard;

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
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(InstanceGuard::defaultLockFile("tavolle"), fs::path("/run/user/1234/tavolle.lock"));
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceGuard::defaultLockFile("tavolle").filename(),
              "tavolle-" + std::to_string(::getuid()) + ".lock");
    if (saved) ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
}
