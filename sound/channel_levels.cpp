#include "sound/channel_levels.h"

#include "sound/volume_law.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavolle {
namespace {

// Levels come from scripts and saved games: the products are taken in 64 bits so that no
// value overflows, with the same truncating steps.
std::int64_t scaled(int level, int master) {
    return std::int64_t{level} * kFullLevel / 100 * master / kFullMaster;
}

int clampLevel(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, kFullLevel));
}

} // namespace

int musicLevel(int level, int master, int lowering, int rowVolume) {
    return clampLevel(scaled(level, master) * lowering / kFullLevel * rowVolume / 100);
}

int effectLevel(int level, int master, int lowering) {
    return clampLevel(scaled(level, master) * lowering / kFullLevel / 2);
}

int voiceLevel(int level, int master) {
    return static_cast<int>(std::clamp<std::int64_t>(
        scaled(level, master), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace tavolle
