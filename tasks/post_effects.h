#pragma once
// The screen-wide post effects of the draw pass, applied to the background once it has been
// drawn into a work surface.

#include <array>

#include "graphics/screen_size.h"

namespace tavolle {

class Surface;

// The wave's column steps: entry c is 1 when the source column advances after destination
// column c. Spreads 800 - 2A steps evenly over 800 columns, so a row shows an
// (800 - 2A)-pixel window of the background stretched to the full width; all zero for A >= 400.
std::array<unsigned char, kScreenWidth> WaveStepPattern(int amplitude);

// The first source column of row y: the window swings sinusoidally from row to row with the
// phase. Any phase, also a negative one, picks a valid sine entry.
int WaveRowStart(int amplitude, int phase, int y);

// The wave of amplitude A and phase P from `background` (the work surface) into `target`;
// rows and columns beyond either surface are left out.
void DrawWave(const Surface& background, Surface& target, int amplitude, int phase);

} // namespace tavolle
