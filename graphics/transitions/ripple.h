#pragma once
// The ripple: every screen pixel is displaced along its direction from the screen centre by
// a ring wave that travels outward with the transition's progress. Where each pixel lies
// relative to the centre comes from two tables built once, so a frame needs no trigonometry.

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/sine_table.h"
#include "graphics/transitions/transition_math.h"

namespace tavolle {

// The border around the picture in the ripple's capture: no displacement reaches past it.
inline constexpr int kRippleBorder = 32;

class RippleTables {
public:
    // The tables, built on first use (start-up asks for them early, so that no frame waits).
    static const RippleTables& Get();

    // trunc(sqrt(u^2 + v^2) * 1024) with u = 400 - col, v = 300 - row.
    int Distance(int col, int row) const { return distance_[index(col, row)]; }
    // trunc(atan2(-v, u) * 1024 / 6.28318 + 1024) mod 1024: 1024 steps to the turn.
    int Direction(int col, int row) const { return direction_[index(col, row)]; }

private:
    RippleTables();
    static std::size_t index(int col, int row) {
        return std::size_t(row) * kTransitionWidth + std::size_t(col);
    }
    std::vector<std::int32_t> distance_;
    std::vector<std::uint16_t> direction_;
};

// How far the ripple of that kind has got at progress t (the fade's level k), and how strong
// its wave is: kinds 0 and 1 fade in while the wave dies away, 2 and 3 fade out while it grows;
// 1 and 3 towards white, 0 and 2 towards black.
int RippleLevel(int kind, int t);
int RippleAmplitude(int kind, int k);
bool RippleLightens(int kind);

// The wave of one frame, at level k with amplitude a.
class RippleWave {
public:
    RippleWave(int k, int amplitude)
        : tables_(RippleTables::Get()), sine_(sineTable()), cosine_(cosineTable()), k_(k),
          amplitude_(amplitude) {}

    // The displacement of screen pixel (col, row): it shows the capture at
    // (col + dx + 32, row - dy + 32). At most 16 pixels either way.
    Step At(int col, int row) const {
        const int ring = (tables_.Distance(col, row) >> 6) & ~15;
        const int phase = (ring - 16 * k_) & (kTrigSteps - 1);
        const int strength = sine_[phase] * amplitude_;
        const int a = tables_.Direction(col, row);
        return {(cosine_[a] * strength) >> 24, (sine_[a] * strength) >> 24};
    }

private:
    const RippleTables& tables_;
    const std::array<int, kTrigSteps>& sine_;
    const std::array<int, kTrigSteps>& cosine_;
    int k_;
    int amplitude_;
};

} // namespace tavolle
