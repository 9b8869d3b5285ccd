// The save file reader on arbitrary bytes: it never reads out of bounds, takes a block only
// when the whole file is sound, leaves the state untouched otherwise, and every text it hands
// out ends inside its field.

#include "persist/save_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace tavolle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static GameState state;
    static SlotHeader header;
    std::memset(&state, 0x5A, sizeof state);
    header = EmptySlotHeader();
    if (DecodeSaveFile({data, size}, state, &header) != SaveRead::Read) {
        if (!header.empty() || state.variables[0] != 0x5A5A5A5A) std::abort(); // untouched
        return 0;
    }
    if (state.lastMessage[sizeof state.lastMessage - 1] != '\0' ||
        state.scriptName[sizeof state.scriptName - 1] != '\0' ||
        header.excerpt[sizeof header.excerpt - 1] != '\0')
        std::abort();
    return 0;
}
