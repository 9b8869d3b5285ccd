#pragma once
// The read flags of every script ever loaded, kept across runs in "Save\Script.dat": one
// record per script file (a 64-byte name, a count and that many 32-bit flags), one after
// another, without a header. The machine holds the flags of the loaded script only; this
// list hands them back when a script is loaded again and records them before it goes.

#include <cstdint>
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

// The records of a file. A truncated last record is kept with what is missing zero-filled;
// a count that is negative or larger than any script can have ends the list there.
std::vector<ReadFlagRecord> parseReadFlagFile(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> serializeReadFlagFile(std::span<const ReadFlagRecord> records);

class ReadFlagStore {
  public:
    explicit ReadFlagStore(std::string filePath = "Save\\Script.dat")
        : filePath_(std::move(filePath)) {}

    // After a successful load of `scriptName`: applies its stored flags, if any. Records of
    // that name whose count no longer matches the machine are dropped (the script changed).
    void RestoreReadFlags(ScriptVM& vm, std::string_view scriptName);
    // Records the machine's flags for `scriptName` and rewrites the file. Does nothing for
    // an empty name or an empty machine. False when the file could not be written (the list
    // in memory is kept).
    [[nodiscard]] bool StoreReadFlags(const ScriptVM& vm, std::string_view scriptName);

    const std::vector<ReadFlagRecord>& records() const { return records_; }

  private:
    std::string filePath_;
    std::vector<ReadFlagRecord> records_;
};

} // namespace tavolle
