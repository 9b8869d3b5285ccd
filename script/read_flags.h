#pragma once
// The read flags of every script ever loaded, kept across runs in "Save\Script.dat": one
// record per script file (a 64-byte name, a count and that many 32-bit flags), one after
// another, without a header. The machine holds the flags of the loaded script only; this
// list hands them back when a script is loaded again and records them before it goes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle {

class ScriptVM;

struct ReadFlagRecord {
    std::string name; // GBK, at most kReadFlagNameBytes bytes
    std::vector<std::int32_t> flags;
    friend bool operator==(const ReadFlagRecord&, const ReadFlagRecord&) = default;
};

inline constexpr std::size_t kReadFlagNameField = 64;
inline constexpr std::size_t kReadFlagNameBytes = kReadFlagNameField - 1;

// The largest file that is read: far more than the read flags of any story (a thousand scripts
// of four thousand scenes each take 16 MB). What lies beyond it is treated as damage.
inline constexpr std::size_t kMaxReadFlagFileSize = std::size_t{64} << 20;

// The records of a file. A truncated last record is kept with what is missing zero-filled. A
// damaged record (an empty name, a count that is negative or larger than any script can have,
// flags that run over the records after it) is skipped when a whole record can be found after
// it, else it ends the list. `damaged`, when given, says whether anything was skipped or cut.
std::vector<ReadFlagRecord> parseReadFlagFile(std::span<const std::uint8_t> data,
                                              bool* damaged = nullptr);
std::vector<std::uint8_t> serializeReadFlagFile(std::span<const ReadFlagRecord> records);

class ReadFlagStore {
  public:
    explicit ReadFlagStore(std::string filePath = "Save\\Script.dat")
        : filePath_(std::move(filePath)) {}

    // Where the file read at start is kept before a write would lose records of it.
    std::string keptFilePath() const { return filePath_ + ".bad"; }

    // After a successful load of `scriptName`: applies its stored flags, if any. Records of
    // that name whose count no longer matches the machine are dropped (the script changed).
    void RestoreReadFlags(ScriptVM& vm, std::string_view scriptName);
    // Records the machine's flags for `scriptName` and rewrites the file when they differ from
    // what it holds. Does nothing for an empty name or an empty machine. False when the file
    // could not be written (the list in memory is kept). Before the first write that would
    // lose records of the file (a changed script's, or those a damaged file hid), the file as
    // it was is kept beside it (keptFilePath), so that no flags are lost for good.
    [[nodiscard]] bool StoreReadFlags(const ScriptVM& vm, std::string_view scriptName);

    const std::vector<ReadFlagRecord>& records() const { return records_; }

  private:
    void ReadFile();
    bool KeepOldFileIfRecordsWouldBeLost();

    std::string filePath_;
    std::vector<ReadFlagRecord> records_;
    bool read_ = false;
    bool damagedFile_ = false; // the file read could not be taken whole
    bool dropped_ = false;     // records were removed since the file was read
    bool oldFileKept_ = false;
    // What the file holds now, when known: a store that changes nothing does not write.
    std::optional<std::vector<ReadFlagRecord>> onDisk_;
};

} // namespace tavolle
