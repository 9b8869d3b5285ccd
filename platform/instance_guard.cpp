#include "platform/instance_guard.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolle::platform {
namespace {

// A folder only this user can use: a real folder (not a link), owned by us, closed to everyone
// else. Anyone could have made the name first in a shared temporary folder.
bool isPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

} // namespace

InstanceGuard::InstanceGuard(const std::filesystem::path& lockFile) {
    if (lockFile.empty()) return;
    // O_NOFOLLOW: the name may be a planted link. O_NONBLOCK: nor may a FIFO hold up the start.
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0) return;
    // A lock file of someone else's would let them stop the game: it is not ours to use.
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    int r;
    do
        r = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0) {
        state_ = State::Acquired;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

InstanceGuard::~InstanceGuard() {
    if (fd_ >= 0) ::close(fd_); // closing releases the lock
}

std::filesystem::path InstanceGuard::defaultLockFile(std::string_view name) {
    std::string file = std::string(name) + ".lock";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') return std::filesystem::path(runtime) / file;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error) /
                                         (std::string(name) + "-" + std::to_string(::geteuid()));
    if (error) return {};
    ::mkdir(folder.c_str(), 0700); // an existing one is checked like a new one
    if (!isPrivateFolder(folder)) return {};
    return folder / file;
}

} // namespace tavolle::platform
