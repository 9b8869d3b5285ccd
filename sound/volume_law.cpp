/*
 * Halving the level costs about 602 hundredths of a decibel, so 64 gives -1204; levels that have
 * no logarithm are answered first.
 */
#include "sound/volume_law.h"

#include "platform/audio_mixer.h"

#include <cmath>

namespace tavolle {

std::int32_t volumeForLevel(int level) {
    if (level <= 0) return platform::kVolumeSilent;
    return static_cast<std::int32_t>(std::trunc(2000.0 * std::log10(level / 256.0)));
}

} // namespace tavolle
