#pragma once
// Keeps a second copy of the game from running beside the first: an exclusive lock on a file
// in the user's runtime folder, held for the life of the process and released by the system
// when the process ends, however it ends.

#include <filesystem>
#include <string_view>

namespace tavolle::platform {

class InstanceGuard {
  public:
    enum class State { Acquired, HeldElsewhere, Unavailable };

    // Takes the lock on `lockFile`, creating it when missing. A lock file that is not a
    // regular file of this user's is refused (Unavailable), as is an empty path.
    explicit InstanceGuard(const std::filesystem::path& lockFile);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // HeldElsewhere: another copy runs. Unavailable: no lock could be made (no writable
    // folder); the game then runs unguarded rather than not at all.
    State state() const { return state_; }

    // "<runtime folder>/<name>.lock": $XDG_RUNTIME_DIR when set, else a folder of this user's
    // own in the temporary folder, "<name>-<uid>", created private (0700). Empty when that
    // folder exists but is not a private folder of this user's.
    static std::filesystem::path defaultLockFile(std::string_view name);

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

} // namespace tavolle::platform
