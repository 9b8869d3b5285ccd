#include "platform/files.h"

#include "platform/ascii_case.h"
#include "platform/gbk.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavolle::platform {
namespace {

// The entry of `folder` whose name equals `name` ignoring ASCII case, or `name` itself.
std::string matchComponent(const fs::path& folder, const std::string& name) {
    std::error_code error;
    if (fs::symlink_status(folder / name, error).type() != fs::file_type::not_found && !error)
        return name;
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (equalsIgnoringAsciiCase(candidate, name)) return candidate;
    }
    return name;
}

bool writeAll(int fd, std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data = data.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

fs::path hostPath(std::string_view gamePath) {
    return hostPath(gamePath, fs::path());
}

fs::path hostPath(std::string_view gamePath, const fs::path& base) {
    std::string utf8 = gbkToUtf8(gamePath);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    fs::path result = base;
    std::size_t at = 0;
    if (!utf8.empty() && utf8[0] == '/') {
        result = "/";
        at = 1;
    }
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
    return fs::is_directory(path, error);
}

bool removeFile(std::string_view gamePath) {
    std::error_code error;
    return fs::remove(hostPath(gamePath), error);
}

std::optional<std::vector<std::uint8_t>> readWholeFile(std::string_view gamePath) {
    return readWholeFileHost(hostPath(gamePath));
}

std::optional<std::vector<std::uint8_t>> readWholeFileHost(const fs::path& path) {
    auto file = File::openReadHost(path);
    if (!file) return std::nullopt;
    std::uint64_t size = file->size();
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (file->read(data) != data.size()) return std::nullopt;
    return data;
}

bool writeFileAtomic(std::string_view gamePath, std::span<const std::uint8_t> data) {
    return writeFileAtomicHost(hostPath(gamePath), data);
}

bool writeFileAtomicHost(const fs::path& target, std::span<const std::uint8_t> data) {
    std::string temporary = target.string() + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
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
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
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
    int fd = ::open(hostPath(gamePath).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    return File(fd);
}

File::File(File&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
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
    return fd_ >= 0 && writeAll(fd_, data) ? data.size() : 0;
}

bool File::seek(std::int64_t offset, Origin origin) {
    int whence = origin == Origin::Begin     ? SEEK_SET
                 : origin == Origin::Current ? SEEK_CUR
                                             : SEEK_END;
    return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), whence) >= 0;
}

std::uint64_t File::tell() const {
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
    fd_ = -1;
    return ::close(fd) == 0;
}

} // namespace tavolle::platform
