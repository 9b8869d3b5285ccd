#include "script/read_flags.h"

#include "platform/bytes.h"
#include "platform/files.h"
#include "script/script_vm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace tavolle {
namespace {

// Names are kept as the file can hold them, so that one read back compares equal.
std::string_view recordName(std::string_view name) {
    return name.substr(0, kReadFlagNameBytes);
}

// Drops the records of `name` whose count differs from `count` and returns the first that
// matches, or null.
ReadFlagRecord* findMatching(std::vector<ReadFlagRecord>& records, std::string_view name,
                             std::size_t count, bool& dropped) {
    dropped |= std::erase_if(records, [&](const ReadFlagRecord& record) {
                   return record.name == name && record.flags.size() != count;
               }) > 0;
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const ReadFlagRecord& record) { return record.name == name; });
    return it == records.end() ? nullptr : &*it;
}

} // namespace

namespace {

constexpr std::size_t kRecordHead = kReadFlagNameField + 4;

// Whether a name field holds a name as the writer stores it: at least one byte, none of them a
// control character, then a terminator and zeros to the end of the field.
bool isStoredName(std::span<const std::uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    if (end == field.begin() || end == field.end()) return false;
    return std::all_of(field.begin(), end, [](std::uint8_t c) { return c >= 0x20; }) &&
           std::all_of(end, field.end(), [](std::uint8_t c) { return c == 0; });
}

// Whether a whole, well-formed record starts at `at`: where parsing picks up again after a
// damaged record.
bool isWholeRecordAt(std::span<const std::uint8_t> data, std::size_t at) {
    if (data.size() < kRecordHead || at > data.size() - kRecordHead) return false;
    if (!isStoredName(data.subspan(at, kReadFlagNameField))) return false;
    const std::int32_t count = platform::loadI32(data.data() + at + kReadFlagNameField);
    return count >= 0 && count <= ScriptVM::kMaxReadFlags &&
           static_cast<std::size_t>(count) * 4 <= data.size() - at - kRecordHead;
}

// The next place after `from` where a whole record starts (records are 4-byte aligned with each
// other), or nullopt.
std::optional<std::size_t> nextWholeRecord(std::span<const std::uint8_t> data, std::size_t from) {
    for (std::size_t at = from + 4; at + kRecordHead <= data.size(); at += 4)
        if (isWholeRecordAt(data, at)) return at;
    return std::nullopt;
}

} // namespace

std::vector<ReadFlagRecord> parseReadFlagFile(std::span<const std::uint8_t> data, bool* damaged) {
    std::vector<ReadFlagRecord> records;
    if (damaged) *damaged = false;
    std::size_t at = 0;
    // Whatever lies past the end of the data reads as zero bytes.
    auto take = [&](std::uint8_t* out, std::size_t size) {
        const std::size_t available = at < data.size() ? std::min(size, data.size() - at) : 0;
        if (available) std::memcpy(out, data.data() + at, available);
        std::memset(out + available, 0, size - available);
        at += size;
    };
    while (at < data.size()) {
        const std::size_t start = at;
        std::uint8_t name[kReadFlagNameField];
        std::uint8_t count[4];
        take(name, sizeof name);
        take(count, sizeof count);
        const std::int32_t flagCount = platform::loadI32(count);
        // A record whose name or count no writer gives, or whose flags run over records that
        // follow it, is damage: it is skipped when a whole record can be found after it. A
        // record cut short by the end of the file is read as far as it goes.
        const bool badHead = name[0] == 0 || flagCount < 0 || flagCount > ScriptVM::kMaxReadFlags;
        const bool overruns = !badHead && static_cast<std::size_t>(flagCount) * 4 >
                                              (at <= data.size() ? data.size() - at : 0);
        if (badHead || overruns) {
            if (const std::optional<std::size_t> next = nextWholeRecord(data, start)) {
                if (damaged) *damaged = true;
                at = *next;
                continue;
            }
            if (badHead) {
                if (damaged) *damaged = true;
                break;
            }
        }
        // A name fills at most 63 bytes of its field; the last is its terminator.
        ReadFlagRecord record{
            std::string(platform::fixedField(std::span(name).first(kReadFlagNameBytes))), {}};
        record.flags.resize(static_cast<std::size_t>(flagCount));
        for (std::int32_t& flag : record.flags) {
            std::uint8_t bytes[4];
            take(bytes, sizeof bytes);
            flag = platform::loadI32(bytes);
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::uint8_t> serializeReadFlagFile(std::span<const ReadFlagRecord> records) {
    std::size_t size = 0;
    for (const ReadFlagRecord& record : records)
        size += kReadFlagNameField + 4 + 4 * record.flags.size();
    std::vector<std::uint8_t> out(size);
    std::uint8_t* at = out.data();
    for (const ReadFlagRecord& record : records) {
        const std::string_view name = recordName(record.name);
        std::memcpy(at, name.data(), name.size()); // the rest of the field stays 0
        at += kReadFlagNameField;
        platform::storeI32(at, static_cast<std::int32_t>(record.flags.size()));
        at += 4;
        for (std::int32_t flag : record.flags) {
            platform::storeI32(at, flag);
            at += 4;
        }
    }
    return out;
}

void ReadFlagStore::ReadFile() {
    read_ = true;
    const platform::CappedRead file = platform::readFileCapped(filePath_, kMaxReadFlagFileSize);
    if (!file.data) {
        // Nothing there is a first run; something there that cannot be read is damage.
        damagedFile_ = platform::pathExists(filePath_);
        if (!damagedFile_) onDisk_.emplace();
        return;
    }
    bool damaged = false;
    records_ = parseReadFlagFile(*file.data, &damaged);
    damagedFile_ = damaged || file.tooLarge;
    if (damagedFile_)
        std::fprintf(stderr,
                     "tavolle: %s is damaged; the read flags that can be found in it are "
                     "used, and the file is kept as %s at the next write\n",
                     filePath_.c_str(), keptFilePath().c_str());
    else
        onDisk_ = records_;
}

bool ReadFlagStore::KeepOldFileIfRecordsWouldBeLost() {
    if (oldFileKept_ || (!damagedFile_ && !dropped_)) return true;
    if (!platform::pathExists(filePath_)) return true;
    if (!platform::renameFile(filePath_, keptFilePath())) return false;
    oldFileKept_ = true;
    return true;
}

void ReadFlagStore::RestoreReadFlags(ScriptVM& vm, std::string_view scriptName) {
    if (!read_ && records_.empty()) ReadFile();
    const std::string_view name = recordName(scriptName);
    if (ReadFlagRecord* record =
            findMatching(records_, name, static_cast<std::size_t>(vm.ReadFlagCount()), dropped_))
        (void)vm.ImportReadFlags(record->flags); // the count matched: it cannot be refused
}

bool ReadFlagStore::StoreReadFlags(const ScriptVM& vm, std::string_view scriptName) {
    // An empty machine (a load that failed) has no flags to give; recording them would
    // replace the real ones of that name with nothing.
    if (scriptName.empty() || vm.ReadFlagCount() == 0) return true;
    // The file's records first, so that a store before any restore cannot write them away.
    if (!read_) ReadFile();
    const std::string_view name = recordName(scriptName);
    const auto count = static_cast<std::size_t>(vm.ReadFlagCount());
    ReadFlagRecord* record = findMatching(records_, name, count, dropped_);
    if (!record)
        record = &records_.emplace_back(
            ReadFlagRecord{std::string(name), std::vector<std::int32_t>(count)});
    vm.ExportReadFlags(record->flags);
    if (onDisk_ && *onDisk_ == records_) return true;
    // Refusing to write is better than losing flags: the old file stays until it is kept.
    if (!KeepOldFileIfRecordsWouldBeLost()) return false;
    if (!platform::writeFileAtomic(filePath_, serializeReadFlagFile(records_))) {
        onDisk_.reset();
        return false;
    }
    onDisk_ = records_;
    return true;
}

} // namespace tavolle
