#include "persist/slot_headers.h"

#include "platform/bytes.h"
#include "platform/files.h"

#include <cstdio>
#include <optional>

namespace tavolle {

std::array<SlotHeader, kSlotCount> slotHeaders;

namespace {

// The slot's header from its file; false when the file holds none.
bool ReadHeader(int slot, SlotHeader& header) {
    std::optional<platform::File> file = platform::File::openRead(SlotFileName(slot));
    if (!file) return false;
    std::uint8_t start[8];
    if (file->read(start) != sizeof start || platform::loadU32(start) != kSaveFormat ||
        platform::loadU32(start + 4) != kSavePayloadSize)
        return false;
    // The header is stored as its own bytes (on a little-endian host, see the header file).
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(&header), sizeof header);
    return file->read(bytes) == bytes.size();
}

} // namespace

std::string SlotFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "Save\\Save%03d.dat", slot + 1);
    return name;
}

void ReadSlotHeaders(std::span<SlotHeader, kSlotCount> headers) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (ReadHeader(slot, headers[slot])) continue;
        headers[slot] = SlotHeader{};
        headers[slot].speaker = kEmptySlotSpeaker;
    }
}

} // namespace tavolle
