// The configuration file on arbitrary bytes, as start-up reads it: from "Save\Config.dat"
// through its size cap. It never reads out of bounds, a record it accepts has its indices and
// factors in range and survives a save and load unchanged, and a file it refuses is kept as
// "Config.dat.bad" with the defaults loaded.

#include "persist/config_file.h"
#include "fuzz/support/scratch_game.h"
#include "platform/files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using namespace tavolle;
using fuzzing::InScratch;
using fuzzing::ScratchGame;

namespace {

void checkRanges(const ConfigRecord& record) {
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
    for (std::int32_t volume : {record.musicVolume, record.effectVolume, record.voiceVolume,
                                record.systemEffectVolume, record.systemVoiceVolume})
        if (volume < 0 || volume > 64) std::abort();
    if (record.textSpeed < 0 || record.textSpeed > 32 || record.autoWait < 0 ||
        record.autoWait > 32)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchGame scratch("config");
    const InScratch inScratch(scratch);
    if (FILE* file = std::fopen("Save/Config.dat", "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    // The message for a refused file would come every time; it goes nowhere here.
    const int savedError = ::dup(2);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, 2);
    ConfigRecord record;
    const bool loaded = LoadConfig(record);
    ::dup2(savedError, 2);
    ::close(savedError);
    ::close(nowhere);
    if (!loaded) {
        ConfigRecord defaults;
        SetConfigDefaults(defaults);
        if (std::memcmp(&defaults, &record, sizeof record) != 0 ||
            !std::filesystem::exists("Save/Config.dat.bad") ||
            std::filesystem::exists("Save/Config.dat"))
            std::abort();
        std::filesystem::remove("Save/Config.dat.bad");
        return 0;
    }
    if (size > kMaxConfigFileSize) std::abort();
    checkRanges(record);
    ConfigRecord again;
    if (!decodeConfigFile(encodeConfigFile(record), again) ||
        std::memcmp(&again, &record, sizeof record) != 0)
        std::abort();
    return 0;
}
