#pragma once
// The game's sine and cosine tables: 1024 steps to the turn, values on a 1024 scale,
// entry i = trunc(sin(i * 6.28318 / 1024) * 1024). The post effects and the transitions read
// them, so every machine draws the same waves.

#include <array>

namespace tavolle {

inline constexpr int kTrigSteps = 1024;

const std::array<int, kTrigSteps>& sineTable();
const std::array<int, kTrigSteps>& cosineTable();

} // namespace tavolle
