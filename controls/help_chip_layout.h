#pragma once
// Where a help chip goes: its box for a text at a point, and the point each kind of control
// puts its chip at.

#include "graphics/rect.h"

#include <cstddef>

namespace tavolle::controls {

// The chip's box for a text of `length` bytes (6 pixels each) asked for at (x, y): centred on
// x and 12 above y, kept 8 pixels inside the screen.
Rect HelpChipBox(int x, int y, int length);

// What hovering a control shows beside it.
enum class HoverShows { Nothing, HelpChip, SaveCard, EventPopup };

struct HoverAid {
    HoverShows shows = HoverShows::Nothing;
    int x = 0, y = 0; // the point the chip (or card) is asked for at
};

// The aid of a control of `kind` whose picture covers `screen` and whose help text is
// `helpLength` bytes long.
HoverAid HoverAidFor(int kind, const Rect& screen, int helpLength);

} // namespace tavolle::controls
