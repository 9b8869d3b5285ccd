#pragma once
// A pre-rendered text label drawn with the configured font effect (shadow, outline or none),
// as the config page, the event sheet and the save menu show their labels.

#include "graphics/surface.h"

namespace tavolle {

// Draws `label` (a surface with per-pixel alpha) at (x, y) of `target` at `level` (256 full),
// after its shadow or outline in the effect of config.fontEffect.
void DrawLabel(Surface& target, const Surface& label, int x, int y, int level);

} // namespace tavolle
