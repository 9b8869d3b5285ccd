#pragma once
// Writes .ani files (the layout is described in graphics/animation.h): the authoring tool
// builds the game's animations with it, tests their damaged variants.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/cel.h"

namespace tavolle {

struct KeyFrame {
    int cel = 0;
    int duration = 0; // ticks
};
using MotionKeys = std::vector<KeyFrame>;

// The longest sheet name a file holds (its field is 32 bytes with the terminating NUL).
inline constexpr std::size_t kAniMaxSheetName = 31;

// The file's bytes; empty when the sheet name does not fit.
std::vector<std::uint8_t> EncodeAnimation(std::string_view sheetName,
                                          std::span<const CelRecord> cels,
                                          std::span<const MotionKeys> motions);

} // namespace tavolle
