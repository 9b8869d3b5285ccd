/*
 * Converts a slot header and a game state to the bytes of a slot file and back, and moves the
 * files of the automatic saves. Writing builds the whole file in memory before the disk is
 * touched. Reading caps the size, checks the leading words and the count, decodes into a separate
 * block and copies to the caller's state last, cutting the texts to their fields on the way out.
 * Slot numbers are checked before a file name is made from them.
 */
#include "persist/save_file.h"

#include "graphics/surface.h"
#include "persist/whole_stream.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "resources/huffman_codec.h"

#include <algorithm>
#include <cstring>

namespace tavolle {
namespace {

// Side of the screen square behind one thumbnail pixel: 800 / 6 gives 133 columns and 600 / 6
// gives 100 rows.
constexpr int kCell = 6;

// Taking the array by reference gives N, the field's full size. A text with an earlier NUL reads
// the same afterwards.
template <std::size_t N> void Terminate(char (&text)[N]) {
    text[N - 1] = '\0';
}

} // namespace

std::vector<std::uint8_t> EncodeSaveFile(const SlotHeader& header, const GameState& state) {
    // Room for the largest stream allowed, 53312 + 2 * 70488 = 194288 bytes; the resize below cuts
    // it to what was used.
    std::vector<std::uint8_t> file(kSaveBlockOffset + kSaveEncodeCapacity);
    platform::storeU32(file.data(), kSaveFormat);
    platform::storeU32(file.data() + 4, kSavePayloadSize);
    std::memcpy(file.data() + 8, &header, kSlotHeaderSize);
    const std::span<const std::uint8_t> block(reinterpret_cast<const std::uint8_t*>(&state),
                                              kGameStateSize);
    // The count stands before the block in the file but is known only once the block is encoded.
    const std::size_t stored =
        HuffmanCodec::encode(std::span(file).subspan(kSaveBlockOffset), block);
    platform::storeU32(file.data() + kSaveCountOffset, static_cast<std::uint32_t>(stored));
    file.resize(kSaveBlockOffset + stored);
    return file;
}

SaveRead DecodeSaveFile(std::span<const std::uint8_t> file, GameState& state, SlotHeader* header) {
    // The size test must come first: the loads here and the count's load read fixed offsets below
    // kSaveBlockOffset.
    if (file.size() < kSaveBlockOffset || platform::loadU32(file.data()) != kSaveFormat ||
        platform::loadU32(file.data() + 4) != kSavePayloadSize)
        return SaveRead::Foreign;
    const std::uint32_t count = platform::loadU32(file.data() + kSaveCountOffset);
    // The subtraction cannot wrap after the size test above. Bytes beyond the count are ignored.
    if (count == 0 || count > file.size() - kSaveBlockOffset) return SaveRead::Damaged;
    // Decoded aside, so that a damaged stream leaves the play as it was.
    std::vector<std::uint8_t> block(kGameStateSize);
    if (!DecodeWholeStream(block, file.subspan(kSaveBlockOffset, count))) return SaveRead::Damaged;
    // Nothing below can fail, so the state and the header are replaced together or not at all.
    std::memcpy(&state, block.data(), kGameStateSize);
    TerminateTexts(state);
    if (header) {
        std::memcpy(header, file.data() + 8, kSlotHeaderSize);
        Terminate(header->excerpt);
    }
    return SaveRead::Read;
}

bool WriteSaveFile(int slot, const SlotHeader& header, const GameState& state) {
    if (slot < 0 || slot >= kSlotCount) return false;
    return platform::makeDirectory("Save\\") &&
           platform::writeFileAtomic(SlotFileName(slot), EncodeSaveFile(header, state));
}

SaveRead ReadSaveFile(int slot, GameState& state, SlotHeader* header) {
    if (slot < 0 || slot >= kSlotCount) return SaveRead::Missing;
    const platform::CappedRead file =
        platform::readFileCapped(SlotFileName(slot), kMaxSaveFileSize);
    if (!file.data) return SaveRead::Missing;
    if (file.tooLarge) return SaveRead::Damaged;
    return DecodeSaveFile(*file.data, state, header);
}

void ReduceThumbnail(const Surface& screen,
                     std::span<std::uint32_t, kThumbnailWidth * kThumbnailHeight> thumbnail) {
    // Cells that a smaller screen does not reach keep this black.
    std::fill(thumbnail.begin(), thumbnail.end(), 0u);
    const int columns = std::min(kThumbnailWidth, screen.width() / kCell);
    const int rows = std::min(kThumbnailHeight, screen.height() / kCell);
    const auto pixels = screen.pixels();
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            std::uint32_t r = 0, g = 0, b = 0;
            for (int y = kCell * j; y < kCell * (j + 1); ++y)
                for (int x = kCell * i; x < kCell * (i + 1); ++x) {
                    // The pitch is counted in pixels here, not in bytes.
                    const std::uint32_t p =
                        pixels[static_cast<std::size_t>(y) * screen.pitch() + x];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
            // A channel's sum is at most 36 * 255 = 9180, so each mean fits its 8 bits and the
            // shifted channels never overlap.
            constexpr std::uint32_t n = kCell * kCell;
            thumbnail[static_cast<std::size_t>(j) * kThumbnailWidth + i] =
                (r / n) << 16 | (g / n) << 8 | b / n;
        }
}

void TerminateTexts(GameState& state) {
    for (BacklogRecord& record : state.backlog)
        Terminate(record.text);
    Terminate(state.scriptName);
    for (auto& text : state.choiceTexts)
        Terminate(text);
    for (auto& name : state.effectNames)
        Terminate(name);
    Terminate(state.lastMessage);
    Terminate(state.lastSpeakerName);
}

bool MoveAutomaticSave(std::span<SlotHeader, kSlotCount> headers, int from) {
    const int to = from + 1;
    // Leaves 99 to 107 for `from`, so that both slots are automatic ones.
    if (from < kFirstAutoSlot || to >= kSlotCount) return false;
    const std::string source = SlotFileName(from), target = SlotFileName(to);
    if (platform::pathExists(source)) {
        // The rename replaces the target in one step: at every moment the target is the old
        // save or the moved one.
        if (!platform::renameFile(source, target)) return false;
        headers[to] = headers[from];
        headers[from] = EmptySlotHeader();
        return true;
    }
    // Nothing moves down into this place: the save that was there goes, and so does its
    // header (kept only when the file would not go).
    if (platform::pathExists(target) && !platform::removeFile(target)) return false;
    // Read before the header is overwritten, since the result depends on what was there.
    const bool changed = !headers[to].empty();
    headers[to] = EmptySlotHeader();
    return changed;
}

void RotateAutomaticSaves(std::span<SlotHeader, kSlotCount> headers) {
    // Starts at the oldest end, 107 to 108, then 106 to 107, down to 99 to 100. In the other order
    // each move would overwrite the save that the next one has to carry.
    for (int from = kSlotCount - 2; from >= kFirstAutoSlot; --from)
        MoveAutomaticSave(headers, from);
}

} // namespace tavolle
