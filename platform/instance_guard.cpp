#include "platform/instance_guard.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace tavolle::platform {

InstanceGuard::InstanceGuard(const std::filesystem::path& lockFile) {
    // O_NOFOLLOW: in a shared temporary folder the name may be a planted link.
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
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
    return std::filesystem::temp_directory_path() /
           (std::string(name) + "-" + std::to_string(::getuid()) + ".lock");
}

} // namespace tavolle::platform
