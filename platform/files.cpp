/*
 * Turns game paths into host paths one component at a time and does the file work behind them with
 * POSIX calls. A game path goes through hostPath, whose one-argument form sends "Save" paths to
 * the player folder if one is set; the functions ending in Host take their path as it is.
 * Whole-file reads are built on File, which owns one descriptor and uses -1 for closed or moved
 * from. Atomic writes bypass File and work on a temporary file. The player folder is shared by all
 * path lookups, so it has to be set before they start.
 */
#include "platform/files.h"

#include "platform/ascii_case.h"
#include "platform/gbk.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavolle::platform {
namespace {

// The entry of `folder` whose name equals `name` ignoring ASCII case, or `name` itself.
std::string matchComponent(const fs::path& folder, const std::string& name) {
    // The status of a link itself is asked for, so a dangling link still counts as an exact match.
    std::error_code error;
    if (fs::symlink_status(folder / name, error).type() != fs::file_type::not_found && !error)
        return name;
    // An empty path cannot be listed; "." stands for the current folder, while the result stays
    // relative.
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (equalsIgnoringAsciiCase(candidate, name)) return candidate;
    }
    return name;
}

// Opens `path` only when it is a regular file. The open itself does not wait (a FIFO or a
// device would block it until someone else opened the other end); the file's type is checked
// on the open descriptor, so nothing can swap the file in between, and only then is the
// descriptor made blocking again for ordinary reads and writes.
int openRegular(const char* path, int flags, mode_t mode = 0) {
    int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat info {};
    const int status = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || status < 0 ||
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The temporary files an atomic write of `target` makes are named "<target>.XXXXXX", the six
// characters chosen by mkstemp from letters and digits.
constexpr std::size_t kTemporarySuffix = 7;

bool isTemporaryOf(const std::string& name, const std::string& target) {
    // For the target "Config.dat" (10 characters) only names of 17 characters go on, such as
    // "Config.dat.aB3xYz". compare gives non-zero when the beginning differs.
    if (name.size() != target.size() + kTemporarySuffix || name.compare(0, target.size(), target) ||
        name[target.size()] != '.')
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(target.size()) + 1, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes what writes of `target` that were cut short (a crash, a kill) left behind: regular
// files of ours named like their temporary files. Links and other users' files stay.
void removeStaleTemporaries(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!isTemporaryOf(it->path().filename().string(), name)) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlink(it->path().c_str());
    }
}

// One write may take only part of the data: if 4096 of 10000 bytes go out, the next pass offers
// the remaining 5904. An interrupted call is repeated, and empty data succeeds without a call.
bool writeAll(int fd, std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data = data.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// A static inside a function is made on first use, so the folder exists even for a caller that
// runs during static initialisation.
fs::path& playerFolderValue() {
    static fs::path folder;
    return folder;
}

// Whether a game path lies in the "Save" folder of the game folder: relative, and "Save" (in
// any case) its first component.
bool inSaveFolder(std::string_view gamePath) {
    // "SAVE" and "save\Config.dat" pass. "Saved\a.dat" does not, because a separator or the end
    // must follow the four letters.
    constexpr std::string_view kSave = "Save";
    if (gamePath.size() < kSave.size() ||
        !equalsIgnoringAsciiCase(gamePath.substr(0, kSave.size()), kSave))
        return false;
    return gamePath.size() == kSave.size() || gamePath[kSave.size()] == '\\' ||
           gamePath[kSave.size()] == '/';
}

} // namespace

void setPlayerFolder(fs::path folder) {
    playerFolderValue() = std::move(folder);
}

fs::path playerPath(std::string_view gamePath) {
    // Names the base directly, so the path lands in the player folder without having to begin with
    // "Save".
    return hostPath(gamePath, playerFolderValue());
}

fs::path hostPath(std::string_view gamePath) {
    const fs::path& player = playerFolderValue();
    if (!player.empty() && inSaveFolder(gamePath)) return hostPath(gamePath, player);
    return hostPath(gamePath, fs::path());
}

fs::path hostPath(std::string_view gamePath, const fs::path& base) {
    // Converted before the backslashes are replaced: the second byte of a GBK character can have
    // the value of a backslash, and replacing it first would break the character.
    std::string utf8 = gbkToUtf8(gamePath);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    fs::path result = base;
    std::size_t at = 0;
    // A leading separator makes the path absolute, and `base` is dropped.
    if (!utf8.empty() && utf8[0] == '/') {
        result = "/";
        at = 1;
    }
    // Each part is looked up in the folder resolved so far, so the order matters. For
    // "SAVE\Config.dat", "SAVE" is matched in `base` and "Config.dat" inside the folder that was
    // found; `at` then passes the end and the loop stops. Empty parts, from doubled or trailing
    // separators, add nothing.
    while (at <= utf8.size()) {
        std::size_t slash = utf8.find('/', at);
        if (slash == std::string::npos) slash = utf8.size();
        std::string part = utf8.substr(at, slash - at);
        if (part == "." || part == "..")
            result /= part;
        else if (!part.empty())
            result /= matchComponent(result, part);
        at = slash + 1;
    }
    return result;
}

bool isPlainFileName(std::string_view name) {
    // A zero byte is refused too, since system calls take C strings and would see only the part of
    // the name before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool fileExists(std::string_view gamePath) {
    std::error_code error;
    return fs::is_regular_file(hostPath(gamePath), error);
}

bool directoryExists(std::string_view gamePath) {
    std::error_code error;
    return fs::is_directory(hostPath(gamePath), error);
}

bool makeDirectory(std::string_view gamePath) {
    std::error_code error;
    fs::path path = hostPath(gamePath);
    fs::create_directory(path, error);
    // Asks what is there now instead of using create_directory's result, which is false for an
    // existing folder. A file of that name gives false, and missing parent folders are not made.
    return fs::is_directory(path, error);
}

bool removeFile(std::string_view gamePath) {
    std::error_code error;
    // False also when there was nothing to remove. A link is removed itself, not what it points
    // to.
    return fs::remove(hostPath(gamePath), error);
}

bool pathExists(std::string_view gamePath) {
    std::error_code error;
    return fs::symlink_status(hostPath(gamePath), error).type() != fs::file_type::not_found &&
           !error;
}

bool renameFile(std::string_view from, std::string_view to) {
    // `to` is matched ignoring case as well: renaming to "A.DAT" where "a.dat" exists replaces
    // that file and keeps its spelling.
    return ::rename(hostPath(from).c_str(), hostPath(to).c_str()) == 0;
}

std::optional<std::vector<std::uint8_t>> readWholeFile(std::string_view gamePath) {
    return readWholeFileHost(hostPath(gamePath));
}

std::optional<std::vector<std::uint8_t>> readWholeFileHost(const fs::path& path) {
    auto file = File::openReadHost(path);
    if (!file) return std::nullopt;
    std::uint64_t size = file->size();
    if (size > std::numeric_limits<std::size_t>::max()) return std::nullopt;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    // A file that turns out shorter than its reported size counts as a failure here, unlike in
    // readFileCappedHost.
    if (file->read(data) != data.size()) return std::nullopt;
    return data;
}

CappedRead readFileCapped(std::string_view gamePath, std::uint64_t limit) {
    return readFileCappedHost(hostPath(gamePath), limit);
}

CappedRead readFileCappedHost(const fs::path& path, std::uint64_t limit) {
    CappedRead result;
    auto file = File::openReadHost(path);
    if (!file) return result;
    const std::uint64_t size = file->size();
    // With a limit of 4096, a file of 5000 bytes sets tooLarge and yields its first 4096. The
    // smaller of the two numbers also bounds the memory taken.
    result.tooLarge = size > limit;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(std::min(size, limit)));
    // A file that shrank while being read is read as far as it goes.
    data.resize(file->read(data));
    result.data = std::move(data);
    return result;
}

bool writeFileAtomic(std::string_view gamePath, std::span<const std::uint8_t> data) {
    return writeFileAtomicHost(hostPath(gamePath), data);
}

bool writeFileAtomicHost(const fs::path& target, std::span<const std::uint8_t> data) {
    // First, so that the space they hold is free for this write.
    removeStaleTemporaries(target);
    // Placed beside the target because rename cannot cross file systems. mkstemp overwrites the X
    // characters in this string, so it names the real file afterwards.
    std::string temporary = target.string() + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    // Flushed before the rename, so that the target's name never passes to data that has not yet
    // been sent to disk.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // close stands on the left so that it runs even after a failed write; otherwise the descriptor
    // would leak.
    ok = (::close(fd) == 0) && ok;
    // mkstemp creates the file private to its owner; give it the usual permissions.
    ok = ok && ::chmod(temporary.c_str(), 0644) == 0;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

std::vector<DirectoryEntry> listDirectory(std::string_view gamePath) {
    std::vector<DirectoryEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(hostPath(gamePath), error), end; !error && it != end;
         it.increment(error)) {
        auto name = utf8ToGbk(it->path().filename().string());
        if (!name) continue;
        DirectoryEntry entry;
        entry.name = std::move(*name);
        // Kept apart from `error`, which ends the loop: an entry whose status cannot be read is
        // still listed. is_directory follows links, so a link to a folder sets both flags.
        std::error_code statusError;
        entry.isSymlink = it->is_symlink(statusError);
        entry.isDirectory = it->is_directory(statusError);
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

std::optional<File> File::openRead(std::string_view gamePath) {
    return openReadHost(hostPath(gamePath));
}

std::optional<File> File::openReadHost(const fs::path& path) {
    int fd = openRegular(path.c_str(), O_RDONLY);
    if (fd < 0) return std::nullopt;
    return File(fd);
}

std::optional<File> File::openUpdateHost(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return File(fd);
}

std::optional<File> File::openWrite(std::string_view gamePath) {
    // Truncated only once it is known to be a regular file.
    int fd = openRegular(hostPath(gamePath).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return std::nullopt;
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return File(fd);
}

File::File(File&& other) noexcept : fd_(other.fd_) {
    // The source gives up the descriptor, or both destructors would close it.
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    // Without this test, assigning a File to itself would close the file it is meant to keep.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

File::~File() {
    close();
}

// Repeats until `out` is full, the file ends or a read fails, so a short count means either of the
// last two.
std::size_t File::read(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < out.size()) {
        ssize_t n = ::read(fd_, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t File::readAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < out.size()) {
        ssize_t n =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// The count is either the full size or 0. After a failure in a later pass, the bytes of earlier
// passes remain in the file.
std::size_t File::writeAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < data.size()) {
        ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done,
                             static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t File::write(std::span<const std::uint8_t> data) {
    // Empty data gives 0 on success as well, so compare the result with the size asked for, not
    // with 0.
    return fd_ >= 0 && writeAll(fd_, data) ? data.size() : 0;
}

bool File::seek(std::int64_t offset, Origin origin) {
    int whence = origin == Origin::Begin     ? SEEK_SET
                 : origin == Origin::Current ? SEEK_CUR
                                             : SEEK_END;
    return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), whence) >= 0;
}

std::uint64_t File::tell() const {
    // A move by 0 from the current place changes nothing and reports the position. A closed file
    // gives 0, the same as the start of a file.
    off_t at = fd_ >= 0 ? ::lseek(fd_, 0, SEEK_CUR) : -1;
    return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

std::uint64_t File::size() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

bool File::close() {
    if (fd_ < 0) return true;
    int fd = fd_;
    // Cleared before the call, so a failed close is not tried again by the destructor: the number
    // could by then belong to another open file. The destructor drops the result, so a writer that
    // needs it calls close() itself.
    fd_ = -1;
    return ::close(fd) == 0;
}

} // namespace tavolle::platform
