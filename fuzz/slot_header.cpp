// The save slots' header reader on arbitrary bytes: it never reads out of bounds, takes only
// whole headers of the one format, and every excerpt it hands out ends inside its field.

#include "persist/slot_headers.h"

#include <cstdint>
#include <cstdlib>

using namespace tavolle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SlotHeader header;
    header = EmptySlotHeader();
    if (!DecodeSlotHeader({data, size}, header)) {
        if (!header.empty()) std::abort(); // untouched
        return 0;
    }
    if (size < 8 + kSlotHeaderSize || header.excerpt[sizeof header.excerpt - 1] != '\0')
        std::abort();
    return 0;
}
