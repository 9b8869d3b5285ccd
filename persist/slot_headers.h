#pragma once
// The headers of the 109 save slots: what the save menu shows of each saved game (thumbnail,
// excerpt, story date, time of saving). Slots 0..98 are the player's, 99..108 the automatic
// saves; slot s is the file "Save\Save%03d.dat" numbered s + 1, which starts with the format
// number 100, the payload size 123788 and the 53300-byte header, uncompressed.
//
// All headers are read once at start-up into the table below and kept up to date in memory by
// every save.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

namespace tavolle {

inline constexpr int kSlotCount = 109;
inline constexpr int kFirstAutoSlot = 99;
inline constexpr int kThumbnailWidth = 133;
inline constexpr int kThumbnailHeight = 100;
inline constexpr std::size_t kSlotHeaderSize = 53300;
inline constexpr std::uint32_t kSaveFormat = 100;
inline constexpr std::uint32_t kSavePayloadSize = 123788; // header + game-state block
// The speaker value of a slot without a saved game.
inline constexpr std::int32_t kEmptySlotSpeaker = -1;

struct SlotHeader {
    std::uint32_t thumbnail[kThumbnailWidth * kThumbnailHeight]; // 0x00RRGGBB, rows from the top
    char excerpt[56];
    std::int32_t month;
    std::int32_t day;
    std::int32_t timeIndex;
    std::int32_t speaker; // of the saved message; 11 without one; -1 for an empty slot
    std::int32_t route;
    std::int32_t savedAt[6]; // local time: year, month, day, hour, minute, second

    bool empty() const { return speaker == kEmptySlotSpeaker; }
};

static_assert(std::endian::native == std::endian::little);
static_assert(std::is_trivially_copyable_v<SlotHeader> && std::is_standard_layout_v<SlotHeader>);
static_assert(sizeof(SlotHeader) == kSlotHeaderSize);
static_assert(offsetof(SlotHeader, excerpt) == 53200);
static_assert(offsetof(SlotHeader, speaker) == 53268);
static_assert(offsetof(SlotHeader, savedAt) == 53276);

// The headers of every slot. Process-wide: start-up fills it, the save menu shows it, saves
// update it.
extern std::array<SlotHeader, kSlotCount> slotHeaders;

// "Save\Save%03d.dat" of slot 0..108.
std::string SlotFileName(int slot);

// Reads every slot's header from its file. A slot whose file is missing, foreign (other first
// words than 100 and 123788) or too short to hold a whole header shows as empty.
void ReadSlotHeaders(std::span<SlotHeader, kSlotCount> headers = slotHeaders);

// The header from the start of a slot file (at least the format words and the header); false,
// with `header` untouched, when the bytes hold none. The excerpt always ends with its NUL.
[[nodiscard]] bool DecodeSlotHeader(std::span<const std::uint8_t> fileStart, SlotHeader& header);
// A header that shows an empty slot.
SlotHeader EmptySlotHeader();

} // namespace tavolle
