#pragma once
// ArchiveSet: the game's data found by bare file name, from .pac archives and loose files.
// Within a set the entry added first wins a name; names are compared ignoring the case of
// ASCII letters (both bytes of a GBK character must match exactly).

#include "platform/files.h"
#include "resources/pac_format.h"

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle {

struct ArchiveEntry {
    std::string name;             // bare file name, GBK, at most 63 bytes
    std::filesystem::path path;   // the archive file holding the entry, or the loose file itself
    std::uint64_t offset = 0;     // of the entry's data in that file
    std::uint64_t size = 0;       // decoded length
    std::uint64_t storedSize = 0; // length as stored in the file
    Compression compression = Compression::Stored;
};

inline constexpr std::size_t kNameHashBuckets = 1024;
// The bucket of a name: h = 0; for each byte c, with 'A'..'Z' folded to lower case first,
// h ^= c * 8; the bucket is h & 1023. The surface cache buckets its pictures the same way.
std::uint32_t nameHash(std::string_view name);
// Equal ignoring the case of ASCII letters.
bool namesEqual(std::string_view a, std::string_view b);
// The name with its ASCII letters in lower case: equal for exactly the names namesEqual
// matches, so it can key a map of names.
std::string foldedName(std::string_view name);

class ArchiveSet {
  public:
    ArchiveSet() = default;
    ArchiveSet(const ArchiveSet&) = delete;
    ArchiveSet& operator=(const ArchiveSet&) = delete;
    ArchiveSet(ArchiveSet&&) = default;
    ArchiveSet& operator=(ArchiveSet&&) = default;

    // Each add takes a game path (GBK, backslashes, any ASCII case) and appends its entries
    // behind those already in the set; on failure the set is unchanged.

    // A .pac file; false when it cannot be opened, lacks the signature or its index does not
    // fit the file. Records whose data lies outside the file are left out.
    [[nodiscard]] bool addArchive(std::string_view gamePath);
    // A loose file under its own name; false when it is missing or its name does not fit
    // 63 bytes.
    [[nodiscard]] bool addFile(std::string_view gamePath);
    // Every file of a folder tree under its bare name, sub-folders depth first in name order;
    // folders whose names start with '.', symbolic links to folders and paths longer than
    // 259 bytes are passed over. False when the folder does not exist.
    [[nodiscard]] bool addFolder(std::string_view gamePath);

    const ArchiveEntry* findEntry(std::string_view name) const;
    // The first entry of the name that is stored uncompressed (an archive's stored entry or a
    // loose file), and its file's path: a movie player can read such data in place.
    const ArchiveEntry* findStoredEntry(std::string_view name) const;
    [[nodiscard]] std::optional<std::filesystem::path> findStoredPath(std::string_view name) const;

    // The entry's file, for a stored entry only; reads start at entry.offset.
    [[nodiscard]] std::optional<platform::File> openInPlace(const ArchiveEntry& entry) const;
    // Decodes the entry into `destination` (at least entry.size bytes), which is zero-filled
    // first. False when the file cannot be read in full, the kind is unknown or the zlib data
    // is damaged.
    [[nodiscard]] bool readEntry(const ArchiveEntry& entry,
                                 std::span<std::uint8_t> destination) const;
    // The entry's decoded data; an implausible decoded size is refused before allocating.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    decodeEntry(const ArchiveEntry& entry) const;

    // Loose files are entered with the size they had when added: this takes their sizes
    // again, for files changed since (a file gone reads as empty).
    void refreshLooseFiles();

    void clear();
    // Every entry, in the order added.
    const std::deque<ArchiveEntry>& entries() const { return entries_; }

  private:
    struct Slot {
        std::uint32_t key; // a second hash of the folded name, to skip most compares
        const ArchiveEntry* entry;
    };
    void append(std::vector<ArchiveEntry>&& added);
    void addTree(const std::string& folder, std::vector<ArchiveEntry>& added);
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    readStored(const ArchiveEntry& entry) const;
    template <class Accept> const ArchiveEntry* find(std::string_view name, Accept&& accept) const;

    std::deque<ArchiveEntry> entries_; // a deque keeps entries in place as it grows
    std::array<std::vector<Slot>, kNameHashBuckets> buckets_;
};

} // namespace tavolle
