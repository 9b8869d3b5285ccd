#pragma once
// Files of the game. The game names its files as GBK paths with backslashes ("Save\Config.dat")
// on a system that ignores case; here they are mapped to host paths (UTF-8, "/") and each
// component is matched without regard to ASCII case, so "LOADING.BMP" finds "Loading.bmp".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle::platform {

// The host path of a game path. Components that exist are matched ignoring ASCII case
// (an exact match wins); components that do not exist keep the spelling given, so the
// result can also name a file about to be created.
std::filesystem::path hostPath(std::string_view gamePath);
// The same below another folder than the current one (a game installed elsewhere): `base` is
// taken as it is, the components of `gamePath` are matched inside it.
std::filesystem::path hostPath(std::string_view gamePath, const std::filesystem::path& base);

// The player's own files, the game's "Save\" folder and its screenshots, are kept in the game
// folder, or, for a game installed where the player cannot write, in a per-user folder
// (persist/player_folder.h chooses it). Once a player folder is set, relative game paths whose
// first component is "Save" (ignoring ASCII case) resolve below it; every other game path
// still names the game folder's files. Empty (the default): the current folder. Set once at
// start-up, before anything opens a file.
void setPlayerFolder(std::filesystem::path folder);
// The host path of one of the player's files outside "Save\" (a screenshot), named by a game
// path relative to the player folder.
std::filesystem::path playerPath(std::string_view gamePath);

// Whether `name` (UTF-8) names a file directly inside a folder: not empty, not "." or "..", no
// separator of either kind. Tools check every name that comes from a file before writing it.
bool isPlainFileName(std::string_view name);

bool fileExists(std::string_view gamePath);
bool directoryExists(std::string_view gamePath);
// Creates the folder; an existing folder is success.
[[nodiscard]] bool makeDirectory(std::string_view gamePath);
bool removeFile(std::string_view gamePath);
// Whether anything at all is there: a file, a folder, a FIFO, a link (even a dangling one).
bool pathExists(std::string_view gamePath);
// Renames `from` to `to`, replacing what `to` named before.
bool renameFile(std::string_view from, std::string_view to);

// The whole file, or nullopt when it cannot be read.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readWholeFile(std::string_view gamePath);
// The same for a path that is already a host path (the authoring tools' inputs).
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
readWholeFileHost(const std::filesystem::path& path);

// At most `limit` bytes of a file: what a reader can use of a file that may be far larger than
// any valid one (a damaged or hostile file must not exhaust memory). `data` is nullopt when
// the file cannot be read; `tooLarge` says that bytes beyond the limit were left unread.
struct CappedRead {
    std::optional<std::vector<std::uint8_t>> data;
    bool tooLarge = false;
};
[[nodiscard]] CappedRead readFileCapped(std::string_view gamePath, std::uint64_t limit);
[[nodiscard]] CappedRead readFileCappedHost(const std::filesystem::path& path, std::uint64_t limit);

// Replaces the file with `data` so that a crash at any moment leaves either the old file or
// the new one: writes a temporary file beside it, checks every write, flushes it to disk and
// renames it over the old one. On failure the old file is untouched and false is returned.
[[nodiscard]] bool writeFileAtomic(std::string_view gamePath, std::span<const std::uint8_t> data);
// The same for a path that is already a host path (the authoring tools' outputs).
[[nodiscard]] bool writeFileAtomicHost(const std::filesystem::path& path,
                                       std::span<const std::uint8_t> data);

struct DirectoryEntry {
    std::string name; // GBK
    bool isDirectory = false;
    bool isSymlink = false;
};
// The entries of a folder, sorted by name; names that GBK cannot hold are left out.
std::vector<DirectoryEntry> listDirectory(std::string_view gamePath);

// An open file, closed when the object goes. Only regular files open: a FIFO, a device or a
// folder is refused at once, without waiting on it. Reads and writes report the bytes moved
// (0 on failure); positions are 64-bit.
class File {
  public:
    enum class Origin { Begin, Current, End };

    [[nodiscard]] static std::optional<File> openRead(std::string_view gamePath);
    // Creates the file or truncates an existing one.
    [[nodiscard]] static std::optional<File> openWrite(std::string_view gamePath);
    [[nodiscard]] static std::optional<File> openReadHost(const std::filesystem::path& path);
    // An existing regular file for reading and writing in place: nothing is created or
    // truncated, so the file keeps its length, mode and owner.
    [[nodiscard]] static std::optional<File> openUpdateHost(const std::filesystem::path& path);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    [[nodiscard]] std::size_t read(std::span<std::uint8_t> out);
    [[nodiscard]] std::size_t write(std::span<const std::uint8_t> data);
    // Reads at an absolute offset without moving the file position.
    [[nodiscard]] std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out);
    // Writes at an absolute offset without moving the file position; all or nothing.
    [[nodiscard]] std::size_t writeAt(std::uint64_t offset, std::span<const std::uint8_t> data);
    bool seek(std::int64_t offset, Origin origin);
    std::uint64_t tell() const;
    std::uint64_t size() const;
    // Closes the file; false when the system reports that buffered writes were lost.
    bool close();

  private:
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace tavolle::platform
