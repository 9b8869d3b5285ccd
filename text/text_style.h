#pragma once
// The text styles the player chooses (decoration, gradient, bold, face) and what they mean for
// a glyph: the font it is drawn in, the colour of each of its rows, how coverage becomes a
// pixel, and where its shadow or border is drawn.

#include <cstdint>
#include <span>

#include "graphics/blend.h"
#include "platform/font.h"

namespace tavolle {

// The decoration setting.
inline constexpr int DecorationShadow = 0;
inline constexpr int DecorationBorder = 1;
inline constexpr int DecorationNone = 2;

struct TextStyle {
    int decoration = DecorationBorder;
    bool gradient = true; // rows run from a lighter top to a darker bottom
    bool bold = false;    // strokes widened by a pixel
};

// The style of the configuration in force.
TextStyle CurrentTextStyle();

// The font of a glyph of that cell size and font height in the configured face: as high as
// the font height, half a cell less a pixel as average width, heavy.
platform::FontRequest GlyphFont(int cellSize, int fontHeight);

// The pixel of coverage v (0..64) in colour, in 32-bit arithmetic: 1..63 give alpha 4v over
// the colour, 64 wraps to alpha 0, which per-pixel-alpha copies draw opaque. Coverage 0 is
// never written.
constexpr Pixel GlyphPixel(int v, Pixel colour) {
    return (Pixel(v) << 26) | (colour & 0x00FFFFFFu);
}

// The colour of row `row` of a glyph `height` rows high: with the gradient, the rows run from
// the colour lightened by 64 per channel at the top towards the colour darkened by 64 at the
// bottom; without it every row is the colour.
Pixel RowColour(Pixel colour, int row, int height, bool gradient);

struct Offset {
    int dx = 0;
    int dy = 0;
};

// Where the shadow (one copy, down and right) or the border (four diagonal copies) of a glyph
// is drawn relative to its body, in drawing order; nothing without decoration.
std::span<const Offset> DecorationOffsets(int decoration);

} // namespace tavolle
