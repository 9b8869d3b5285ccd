#pragma once
// The one scale of sound levels: 0..256 (256 = full level), turned into attenuation in
// hundredths of a decibel for the mixer. The movie player and the sound channels use it
// too.

#include <cstdint>

namespace tavolle {

inline constexpr int kFullLevel = 256;

// -10000 (silence) at or below 0; otherwise 2000 * log10(level / 256), truncated toward
// zero: 256 -> 0, 128 -> -602, 1 -> -4816. Levels above 256 give positive values, which
// the mixer plays at full level.
std::int32_t volumeForLevel(int level);

} // namespace tavolle
