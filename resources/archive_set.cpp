/*
 * Fills a set from .pac archives, loose files and folder trees, then finds entries by name and
 * reads their data. The add calls gather entries in a local list, which append() moves into
 * entries_ and indexes in hash buckets. Lookups go through find(), which takes the first
 * acceptable match in one bucket, so the order of adding decides which duplicate wins. Entries
 * hold a path, offset and sizes but no data: each read opens the file again, and readEntry() and
 * decodeEntry() pass what readStored() returns to the entry codec.
 */
#include "resources/archive_set.h"

#include "platform/gbk.h"
#include "resources/entry_codec.h"

#include <algorithm>
#include <limits>

namespace fs = std::filesystem;

namespace tavolle {
namespace {

// The longest game path a folder search produces; deeper paths are passed over, which also
// bounds the recursion.
constexpr std::size_t kMaxGamePath = 259;

constexpr unsigned fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + 32u : c;
}

// FNV-1a over the folded bytes. Second bytes of GBK characters are folded too, so names that
// namesEqual() tells apart may share a key, but names it matches always do; find() relies on that
// to reject by key first.
std::uint32_t foldedKey(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ fold(c)) * 16777619u;
    return h;
}

// Whether the path ends in a backslash of its own, not in the second byte of a GBK character.
bool endsWithSeparator(std::string_view path) {
    // For the bytes 0x81 0x5C, last stays 0 while at becomes 2; the difference of 2 shows that the
    // closing 0x5C belongs to a double-byte character.
    std::size_t last = 0, at = 0;
    while (at < path.size()) {
        last = at;
        at += platform::gbkCharLength(path, at);
    }
    return !path.empty() && at - last == 1 && path[last] == '\\';
}

std::string childPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && !endsWithSeparator(path)) path += '\\';
    path += name;
    return path;
}

// The path entries keep of their file: absolute, or as found when it cannot be made so.
fs::path absolutePath(const fs::path& host) {
    std::error_code error;
    fs::path path = fs::absolute(host, error);
    return error ? host : path;
}

// The offset and compression keep their defaults, 0 and Stored, by which refreshLooseFiles()
// recognises a loose file. The name is taken from the host path, not from gamePath, and must
// convert back to GBK.
std::optional<ArchiveEntry> looseFile(std::string_view gamePath) {
    const fs::path host = platform::hostPath(gamePath);
    auto file = platform::File::openReadHost(host);
    if (!file) return std::nullopt;
    auto name = platform::utf8ToGbk(host.filename().string());
    if (!name || name->empty() || name->size() > kPacMaxNameLength) return std::nullopt;
    ArchiveEntry entry;
    entry.name = std::move(*name);
    entry.path = absolutePath(host);
    entry.size = entry.storedSize = file->size();
    return entry;
}

} // namespace

// XOR ignores the order of the bytes, so "ab" and "BA" share a bucket: 97 * 8 ^ 98 * 8 = 24. The
// order-dependent key in each slot tells most such names apart.
std::uint32_t nameHash(std::string_view name) {
    std::uint32_t h = 0;
    for (unsigned char c : name)
        h ^= fold(c) * 8;
    return h & (kNameHashBuckets - 1);
}

// Both walk the names by character: a GBK double-byte character is compared as it is, even
// where its second byte looks like an ASCII letter.
bool namesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t at = 0; at < a.size();) {
        // Character lengths come from a alone. They hold for b too, because folding leaves lead
        // bytes unchanged and a differing one returns false before the walk moves on.
        const std::size_t length = platform::gbkCharLength(a, at);
        if (length == 2) {
            if (a.compare(at, 2, b, at, 2) != 0) return false;
        } else if (fold(static_cast<unsigned char>(a[at])) !=
                   fold(static_cast<unsigned char>(b[at]))) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string foldedName(std::string_view name) {
    std::string folded(name);
    for (std::size_t at = 0; at < folded.size(); at += platform::gbkCharLength(folded, at))
        folded[at] = static_cast<char>(fold(static_cast<unsigned char>(folded[at])));
    return folded;
}

bool ArchiveSet::addArchive(std::string_view gamePath) {
    const fs::path host = platform::hostPath(gamePath);
    auto file = platform::File::openReadHost(host);
    if (!file) return false;
    auto index = readPacIndex(*file);
    if (!index) return false;
    const fs::path path = absolutePath(host);
    std::vector<ArchiveEntry> added;
    added.reserve(index->records.size());
    for (PacRecord& record : index->records)
        added.push_back({std::move(record.name), path, record.offset, record.size,
                         record.storedSize, index->kind});
    // Whatever can refuse the archive has been checked by now, so a failed add leaves the set
    // untouched.
    append(std::move(added));
    return true;
}

bool ArchiveSet::addFile(std::string_view gamePath) {
    auto entry = looseFile(gamePath);
    if (!entry) return false;
    std::vector<ArchiveEntry> added;
    added.push_back(std::move(*entry));
    append(std::move(added));
    return true;
}

void ArchiveSet::refreshLooseFiles() {
    for (ArchiveEntry& entry : entries_) {
        // An archive's entries lie after its header; only a loose file starts at 0.
        if (entry.offset != 0 || entry.compression != Compression::Stored) continue;
        // Sizes are changed in place, so the slots pointing at these entries stay valid. A file
        // that cannot be opened gets size 0 but keeps its name in the set.
        const auto file = platform::File::openReadHost(entry.path);
        entry.size = entry.storedSize = file ? file->size() : 0;
    }
}

bool ArchiveSet::addFolder(std::string_view gamePath) {
    if (!platform::directoryExists(gamePath)) return false;
    std::vector<ArchiveEntry> added;
    addTree(std::string(gamePath), added);
    append(std::move(added));
    return true;
}

// The length limit applies to folders as well as files, so a path that is too long ends the
// descent there. Files that looseFile() refuses are skipped without failing the whole add.
void ArchiveSet::addTree(const std::string& folder, std::vector<ArchiveEntry>& added) {
    for (const platform::DirectoryEntry& item : platform::listDirectory(folder)) {
        const std::string path = childPath(folder, item.name);
        if (path.size() > kMaxGamePath) continue;
        if (!item.isDirectory) {
            if (auto entry = looseFile(path)) added.push_back(std::move(*entry));
        } else if (!item.isSymlink && item.name[0] != '.') {
            addTree(path, added);
        }
    }
}

// Slots point into entries_, which must therefore grow only at its end and never lose single
// entries. Pushing at the back of the bucket keeps duplicates in the order added, as find()
// expects.
void ArchiveSet::append(std::vector<ArchiveEntry>&& added) {
    for (ArchiveEntry& entry : added) {
        const ArchiveEntry& stored = entries_.emplace_back(std::move(entry));
        buckets_[nameHash(stored.name)].push_back({foldedKey(stored.name), &stored});
    }
}

// A match that accept refuses does not end the search: with a compressed entry added before a
// stored one of the same name, findEntry() returns the first and findStoredEntry() the second.
template <class Accept>
const ArchiveEntry* ArchiveSet::find(std::string_view name, Accept&& accept) const {
    const std::uint32_t key = foldedKey(name);
    for (const Slot& slot : buckets_[nameHash(name)])
        if (slot.key == key && namesEqual(slot.entry->name, name) && accept(*slot.entry))
            return slot.entry;
    return nullptr;
}

const ArchiveEntry* ArchiveSet::findEntry(std::string_view name) const {
    return find(name, [](const ArchiveEntry&) { return true; });
}

const ArchiveEntry* ArchiveSet::findStoredEntry(std::string_view name) const {
    return find(name,
                [](const ArchiveEntry& entry) { return entry.compression == Compression::Stored; });
}

std::optional<fs::path> ArchiveSet::findStoredPath(std::string_view name) const {
    const ArchiveEntry* entry = findStoredEntry(name);
    if (!entry) return std::nullopt;
    return entry->path;
}

// The returned file is not cut off at the end of the entry; in an archive, the caller must stop
// after entry.size bytes itself.
std::optional<platform::File> ArchiveSet::openInPlace(const ArchiveEntry& entry) const {
    if (entry.compression != Compression::Stored) return std::nullopt;
    auto file = platform::File::openReadHost(entry.path);
    if (!file ||
        !file->seek(static_cast<std::int64_t>(entry.offset), platform::File::Origin::Begin))
        return std::nullopt;
    return file;
}

std::optional<std::vector<std::uint8_t>> ArchiveSet::readStored(const ArchiveEntry& entry) const {
    auto file = platform::File::openReadHost(entry.path);
    if (!file) return std::nullopt;
    const std::uint64_t extent = storedExtent(entry.compression, entry.size, entry.storedSize);
    // Archive records were checked against their file when added; a loose file may have
    // changed since, so check again before allocating.
    if (extent > file->size() || extent > std::numeric_limits<std::size_t>::max())
        return std::nullopt;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(extent));
    // The check above leaves out the offset, so data running past the end of the file is caught
    // here as a short read.
    if (file->readAt(entry.offset, data) != data.size()) return std::nullopt;
    return data;
}

bool ArchiveSet::readEntry(const ArchiveEntry& entry, std::span<std::uint8_t> destination) const {
    // Clearing comes before the size check, so a refused or unreadable entry leaves zeros, and so
    // do bytes beyond entry.size.
    std::fill(destination.begin(), destination.end(), 0);
    if (destination.size() < entry.size) return false;
    auto stored = readStored(entry);
    return stored && decodeEntryData(entry.compression, *stored,
                                     destination.first(static_cast<std::size_t>(entry.size)));
}

std::optional<std::vector<std::uint8_t>> ArchiveSet::decodeEntry(const ArchiveEntry& entry) const {
    auto stored = readStored(entry);
    if (!stored) return std::nullopt;
    // The qualification is needed: a plain decodeEntry would find this member instead of the
    // codec's function.
    return tavolle::decodeEntry(entry.compression, *stored, entry.size);
}

// Slots hold pointers into entries_, so both must be emptied together. Entry pointers handed out
// earlier become invalid.
void ArchiveSet::clear() {
    entries_.clear();
    for (auto& bucket : buckets_)
        bucket.clear();
}

} // namespace tavolle
