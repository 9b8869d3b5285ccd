#pragma once
// The layout of an animation sheet, as authors write it for tavolle-kit sprite ani. One
// statement a line; '#' starts a comment; numbers are decimal pixels or ticks:
//
//   sheet NAME.bmp                     the sheet's file name in the game (optional)
//   cel X Y W H [HOTX HOTY]            one cel (the hot spot defaults to its top left)
//   grid X Y W H COLUMNS ROWS [HOTX HOTY]
//                                      COLUMNS x ROWS cels of W x H from (X, Y), row by row
//   motion CEL:TICKS ...               one motion: its key frames in order; CEL may be a
//                                      range FIRST-LAST, each cel of it shown for TICKS
//
// Cels are numbered in the order they are given, from 0; motions likewise.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/animation_writer.h"
#include "graphics/cel.h"

namespace tavolle::kit {

struct SpriteLayout {
    std::optional<std::string> sheet;
    std::vector<CelRecord> cels;
    std::vector<MotionKeys> motions;
};

// The layout, or nullopt with a message naming the line ("line 3: ...").
[[nodiscard]] std::optional<SpriteLayout> parseLayout(std::string_view text, std::string& error);

} // namespace tavolle::kit
