#pragma once
// Lettering for the demo game's pictures: Chinese labels drawn through the game's own font
// layer (the face the game shows its text in), as coverage masks the painter fills.

#include "tools/demo_gen/canvas.h"

#include <string_view>

namespace tavolle::demo {

struct LetterStyle {
    int size = 20;    // the cell of a Chinese character, in pixels
    int weight = 700; // 100..900
    int spacing = 0;  // extra pixels between characters
};

// A line of text as coverage. The mask's (0, 0) is the top-left of the line's cell box,
// `width` its advance and `height` the cell height; glyph parts outside that box are kept
// by the `pad` pixels the mask reaches beyond it on every side.
struct Lettering {
    Mask mask;
    int pad = 0;
    int width = 0;
    int height = 0;
};

// The line (UTF-8; characters GBK cannot hold are left out).
Lettering letter(std::string_view utf8, const LetterStyle& style);

} // namespace tavolle::demo
