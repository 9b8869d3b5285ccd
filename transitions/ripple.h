#pragma once
// The ripple: every screen pixel is displaced along its direction from the screen centre by
// a ring wave that travels outward with the transition's progress.
//
// A pixel's distance r from the centre (x 1024) and its direction a (1024 steps to the turn)
// enter the wave only as the ring it lies in, (r >> 10) mod 64 (the wave repeats every 64 rings
// of 16 phase steps), and as the cosine and sine of a. Those three are worked out once for
// every pixel, so a frame needs no trigonometry and a pixel costs a few table reads.

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/sine_table.h"
#include "transitions/transition_math.h"

namespace tavolle {

// The border around the picture in the ripple's capture: no displacement reaches past it.
inline constexpr int kRippleBorder = 32;
inline constexpr int kRippleRings = 64;

// trunc(sqrt(u^2 + v^2) * 1024) with u = 400 - col, v = 300 - row.
int RippleDistance(int col, int row);
// trunc(atan2(-v, u) * 1024 / 6.28318 + 1024) mod 1024.
int RippleDirection(int col, int row);

class RippleTables {
  public:
    // The tables, built on first use (start-up asks for them early, so that no frame waits).
    static const RippleTables& Get();

    int Ring(int col, int row) const { return ring_[index(col, row)]; }
    int Cosine(int col, int row) const { return cosine_[index(col, row)]; }
    int Sine(int col, int row) const { return sine_[index(col, row)]; }

  private:
    RippleTables();
    static std::size_t index(int col, int row) {
        return std::size_t(row) * kScreenWidth + std::size_t(col);
    }
    std::vector<std::uint8_t> ring_;
    std::vector<std::int16_t> cosine_, sine_;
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
    RippleWave(int k, int amplitude);

    // The displacement of screen pixel (col, row): it shows the capture at
    // (col + dx + 32, row - dy + 32). At most 16 pixels either way.
    Step At(int col, int row) const {
        const int strength = strength_[tables_.Ring(col, row)];
        return {(tables_.Cosine(col, row) * strength) >> 24,
                (tables_.Sine(col, row) * strength) >> 24};
    }

  private:
    const RippleTables& tables_;
    // sine[((ring << 4) - 16k) & 1023] x a for each ring.
    std::array<int, kRippleRings> strength_;
};

} // namespace tavolle
