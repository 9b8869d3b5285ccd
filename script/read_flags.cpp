#include "script/read_flags.h"

#include "platform/bytes.h"
#include "platform/files.h"
#include "script/script_vm.h"

#include <algorithm>
#include <cstring>

namespace tavolle {
namespace {

// Names are kept as the file can hold them, so that one read back compares equal.
std::string_view recordName(std::string_view name) {
    return name.substr(0, kReadFlagNameBytes);
}

// Drops the records of `name` whose count differs from `count` and returns the first that
// matches, or null.
ReadFlagRecord* findMatching(std::vector<ReadFlagRecord>& records, std::string_view name,
                             std::size_t count) {
    std::erase_if(records, [&](const ReadFlagRecord& record) {
        return record.name == name && record.flags.size() != count;
    });
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const ReadFlagRecord& record) { return record.name == name; });
    return it == records.end() ? nullptr : &*it;
}

} // namespace

std::vector<ReadFlagRecord> parseReadFlagFile(std::span<const std::uint8_t> data) {
    std::vector<ReadFlagRecord> records;
    std::size_t at = 0;
    // Whatever lies past the end of the data reads as zero bytes.
    auto take = [&](std::uint8_t* out, std::size_t size) {
        const std::size_t available = at < data.size() ? std::min(size, data.size() - at) : 0;
        if (available) std::memcpy(out, data.data() + at, available);
        std::memset(out + available, 0, size - available);
        at += size;
    };
    while (at < data.size()) {
        std::uint8_t name[kReadFlagNameField];
        std::uint8_t count[4];
        take(name, sizeof name);
        take(count, sizeof count);
        const std::int32_t flagCount = platform::loadI32(count);
        if (flagCount < 0 || flagCount > ScriptVM::kMaxReadFlags) break;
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

void ReadFlagStore::RestoreReadFlags(ScriptVM& vm, std::string_view scriptName) {
    if (records_.empty())
        if (auto file = platform::readWholeFile(filePath_)) records_ = parseReadFlagFile(*file);
    const std::string_view name = recordName(scriptName);
    if (ReadFlagRecord* record =
            findMatching(records_, name, static_cast<std::size_t>(vm.ReadFlagCount())))
        (void)vm.ImportReadFlags(record->flags); // the count matched: it cannot be refused
}

bool ReadFlagStore::StoreReadFlags(const ScriptVM& vm, std::string_view scriptName) {
    // An empty machine (a load that failed) has no flags to give; recording them would
    // replace the real ones of that name with nothing.
    if (scriptName.empty() || vm.ReadFlagCount() == 0) return true;
    const std::string_view name = recordName(scriptName);
    const auto count = static_cast<std::size_t>(vm.ReadFlagCount());
    ReadFlagRecord* record = findMatching(records_, name, count);
    if (!record)
        record = &records_.emplace_back(
            ReadFlagRecord{std::string(name), std::vector<std::int32_t>(count)});
    vm.ExportReadFlags(record->flags);
    return platform::writeFileAtomic(filePath_, serializeReadFlagFile(records_));
}

} // namespace tavolle
