#include "platform/instance_guard.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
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
    // Without one: a private folder of this user's in the temporary folder.
    const fs::path temporary = TempLock().replace_extension(".tmp");
    fs::create_directories(temporary);
    const ScopedEnv none("XDG_RUNTIME_DIR", nullptr);
    const ScopedEnv tmp("TMPDIR", temporary.c_str());
    const fs::path folder = temporary / ("tavolle-" + std::to_string(::geteuid()));
    EXPECT_EQ(InstanceGuard::defaultLockFile("tavolle"), folder / "tavolle.lock");
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    fs::remove_all(temporary);
}

// In a shared temporary folder anyone may make the names first: a folder or a lock file that
// is not this user's own and private is never used, so no one else can hold the lock.
TEST(InstanceGuard, AFolderOrLockFileOfSomeoneElsesIsRefused) {
    const fs::path temporary = TempLock().replace_extension(".shared");
    fs::remove_all(temporary);
    fs::create_directories(temporary);
    const ScopedEnv none("XDG_RUNTIME_DIR", nullptr);
    const ScopedEnv tmp("TMPDIR", temporary.c_str());
    const fs::path folder = temporary / ("tavolle-" + std::to_string(::geteuid()));

    // Made open to everyone: refused, and left as it is.
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0777);
    EXPECT_EQ(InstanceGuard::defaultLockFile("tavolle"), fs::path());
    EXPECT_EQ(InstanceGuard(InstanceGuard::defaultLockFile("tavolle")).state(),
              InstanceGuard::State::Unavailable);
    fs::remove(folder);
    // A link to a folder of ours is not a folder of ours either.
    fs::create_directory(temporary / "elsewhere");
    ::chmod((temporary / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(temporary / "elsewhere", folder);
    EXPECT_EQ(InstanceGuard::defaultLockFile("tavolle"), fs::path());
    fs::remove(folder);

    if (::geteuid() == 0) {
        // Owned by another user (only root can make one here): the folder, then a lock file
        // in a folder of ours, held by that user.
        constexpr uid_t kOther = 4242;
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0700);
        ASSERT_EQ(::chown(folder.c_str(), kOther, kOther), 0);
        EXPECT_EQ(InstanceGuard::defaultLockFile("tavolle"), fs::path());
        ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
        const fs::path lock = InstanceGuard::defaultLockFile("tavolle");
        ASSERT_EQ(lock, folder / "tavolle.lock");
        const int theirs = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
        ASSERT_GE(theirs, 0);
        ASSERT_EQ(::fchown(theirs, kOther, kOther), 0);
        ASSERT_EQ(::flock(theirs, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(InstanceGuard(lock).state(), InstanceGuard::State::Unavailable);
        ::close(theirs);
    }
    fs::remove_all(temporary);
}
