#pragma once
// One line of text rendered the way the game shows text, for authors checking a face and for
// tests: each character a glyph sprite in a shared render surface, drawn with its decoration
// first and then its body, fully shown.

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "text/text_style.h"

namespace tavolle {

struct LinePreview {
    int cellSize = 20;   // a double-byte character's cell; a single byte takes half
    int fontHeight = 20; // the font's cell height
    Pixel colour = 0xFFFFFF;
    Pixel background = 0x000000;
    TextStyle style;
};

// The size of the picture RenderLine makes for the line, computed without making it.
struct LineSize {
    std::int64_t width = 0;
    int height = 0;
};
LineSize RenderedLineSize(std::string_view gbk, const LinePreview& preview);

// The line (GBK) in the configured face, 8 pixels in from every side of a picture just large
// enough for it. The configuration's styles are the preview's while it renders and are put
// back afterwards.
Surface RenderLine(std::string_view gbk, const LinePreview& preview);

// A picture's colours as opaque RGBA bytes, rows from the top (what a PNG holds).
std::vector<std::uint8_t> OpaqueRgba(const Surface& picture);

} // namespace tavolle
