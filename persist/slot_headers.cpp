#include "persist/slot_headers.h"

#include "platform/bytes.h"
#include "platform/files.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace tavolle {

std::array<SlotHeader, kSlotCount> slotHeaders;

namespace {

// The bytes of the two words before the header: the format number and the payload size.
constexpr std::size_t kFormatWordBytes = 8;

// The slot's header from its file, read through `buffer`; false when the file holds none.
bool ReadHeader(int slot, std::span<std::uint8_t> buffer, SlotHeader& header) {
    std::optional<platform::File> file = platform::File::openRead(SlotFileName(slot));
    return file && DecodeSlotHeader(buffer.first(file->read(buffer)), header);
}

} // namespace

std::string SlotFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "Save\\Save%03d.dat", slot + 1);
    return name;
}

bool DecodeSlotHeader(std::span<const std::uint8_t> file, SlotHeader& header) {
    if (file.size() < kFormatWordBytes + kSlotHeaderSize ||
        platform::loadU32(file.data()) != kSaveFormat ||
        platform::loadU32(file.data() + 4) != kSavePayloadSize)
        return false;
    // The header is stored as its own bytes (on a little-endian host, see the header file).
    std::memcpy(&header, file.data() + kFormatWordBytes, kSlotHeaderSize);
    header.excerpt[sizeof header.excerpt - 1] = '\0'; // the save menu shows it as a text
    return true;
}

SlotHeader EmptySlotHeader() {
    SlotHeader header{};
    header.speaker = kEmptySlotSpeaker;
    return header;
}

void ReadSlotHeaders(std::span<SlotHeader, kSlotCount> headers) {
    std::vector<std::uint8_t> buffer(kFormatWordBytes + kSlotHeaderSize);
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (!ReadHeader(slot, buffer, headers[slot])) headers[slot] = EmptySlotHeader();
}

} // namespace tavolle
