#pragma once
// A save slot's file, "Save\Save%03d.dat" numbered slot + 1:
//
//   offset 0      format number 100
//   offset 4      123788, the uncompressed payload (header + game-state block)
//   offset 8      the 53300-byte slot header, uncompressed
//   offset 53308  N, the bytes of the compressed block that follow
//   offset 53312  the 70488-byte game-state block, HuffmanCodec-coded
//
// Saving replaces the whole file through a temporary file, so a failure or a crash at any
// moment leaves the old save or the new one; loading takes a block only when every word and
// every byte of the stream is there.

#include "persist/game_state.h"
#include "persist/slot_headers.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace tavolle {

class Surface;

inline constexpr std::size_t kSaveCountOffset = 53308;
inline constexpr std::size_t kSaveBlockOffset = 53312;
// What the encoder may give for the block: twice its size.
inline constexpr std::size_t kSaveEncodeCapacity = 2 * kGameStateSize;
inline constexpr std::size_t kMaxSaveFileSize = kSaveBlockOffset + kSaveEncodeCapacity;

// The file's bytes for a header and a block.
std::vector<std::uint8_t> EncodeSaveFile(const SlotHeader& header, const GameState& state);

enum class SaveRead {
    Read,
    Missing, // no file, or one that cannot be opened
    Foreign, // not a save of this format: too short or other first words
    Damaged, // the header is right but the count or the stream does not hold a whole block
};
// The block (and the header, when `header` is given) of a file's bytes. Only a whole save is
// taken: on anything but Read nothing is written to `state` or `header`. Every text of the
// block and the header ends with its NUL.
[[nodiscard]] SaveRead DecodeSaveFile(std::span<const std::uint8_t> file, GameState& state,
                                      SlotHeader* header = nullptr);

// Writes slot `slot`'s file; false, with the old file untouched, when it could not be written.
[[nodiscard]] bool WriteSaveFile(int slot, const SlotHeader& header, const GameState& state);
// Reads slot `slot`'s block (DecodeSaveFile on its file).
[[nodiscard]] SaveRead ReadSaveFile(int slot, GameState& state, SlotHeader* header = nullptr);

// The 133 x 100 thumbnail of an 800 x 600 screen: each pixel the per-channel mean (sum / 36,
// truncated) of the 6 x 6 screen block at (6i, 6j); screen columns 798 and 799 fall outside
// every block. A smaller screen leaves the cells it cannot fill black.
void ReduceThumbnail(const Surface& screen,
                     std::span<std::uint32_t, kThumbnailWidth * kThumbnailHeight> thumbnail);

// Every text of the block forced to end inside its field.
void TerminateTexts(GameState& state);

// Moves the automatic saves one place down, Save100.dat to Save101.dat ... Save108.dat to
// Save109.dat (the oldest, Save109.dat, is dropped), and their headers with them, so that slot
// 99 is free for a new automatic save. A move that fails leaves that slot's file and header
// as they were; a slot whose file is gone shows as empty, so no header claims a save that is
// not there. `moved` is told each slot whose header changed.
template <class Moved>
void RotateAutomaticSaves(std::span<SlotHeader, kSlotCount> headers, Moved moved);
void RotateAutomaticSaves(std::span<SlotHeader, kSlotCount> headers);

// The rotation's one step: slot `from`'s file becomes slot `from + 1`'s. True when slot
// from + 1's file and header changed.
bool MoveAutomaticSave(std::span<SlotHeader, kSlotCount> headers, int from);

template <class Moved>
void RotateAutomaticSaves(std::span<SlotHeader, kSlotCount> headers, Moved moved) {
    std::vector<SlotHeader> before(headers.begin() + kFirstAutoSlot, headers.end());
    RotateAutomaticSaves(headers);
    for (int slot = kSlotCount - 1; slot >= kFirstAutoSlot; --slot)
        if (std::memcmp(&before[slot - kFirstAutoSlot], &headers[slot], sizeof(SlotHeader)) != 0)
            moved(slot);
}

} // namespace tavolle
