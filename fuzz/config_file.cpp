// The configuration file loader on arbitrary bytes: it never reads out of bounds, and a record
// it accepts has its indices in range and survives a save and load unchanged.

#include "persist/config_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace tavolle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConfigRecord record;
    SetConfigDefaults(record);
    if (!decodeConfigFile({data, size}, record)) return 0;

    for (std::uint8_t button : record.buttonMap)
        if (button >= 32) std::abort();
    if (record.cursorType < 0 || record.cursorType > 2 || record.fontEffect < 0 ||
        record.fontEffect > 2 || record.systemVoiceCharacter < 0 ||
        record.systemVoiceCharacter > 6 || record.faceName[kFaceNameSize - 1] != '\0')
        std::abort();
    for (std::int32_t control : record.lastHovered)
        if (control < 0 || control > 313) std::abort();
    for (const auto& group : record.colourLevels)
        for (std::int32_t level : group)
            if (level < 0 || level > 16) std::abort();

    ConfigRecord again;
    if (!decodeConfigFile(encodeConfigFile(record), again) ||
        std::memcmp(&again, &record, sizeof record) != 0)
        std::abort();
    return 0;
}
