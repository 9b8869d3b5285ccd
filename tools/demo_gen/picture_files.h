#pragma once
// Canvases as the game's picture files: 24-bit bitmaps, masks, and animation sheets.

#include "graphics/animation_writer.h"
#include "tools/demo_gen/canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavolle::demo {

// How a picture's soft edges reach the game.
enum class Edge {
    Opaque,   // composited over its background colour; no transparency
    Keyed,    // the game skips the empty pixel 0: half-covered pixels and less become 0
    Additive, // drawn by adding light: the premultiplied colour, over black
    Masked,   // the colours with a mask beside them that carries the coverage
};

struct PictureFiles {
    std::vector<std::uint8_t> bitmap;
    std::vector<std::uint8_t> mask; // Masked only: width x height bytes, rows from the top
};

// Opaque pictures are lightly dithered, so gradients do not band in 8 bits. Both files are
// empty for a canvas of no size a bitmap can have.
PictureFiles encodePicture(const Canvas& canvas, Edge edge, Rgba background = rgb(0));

// A masked pixel with at most this coverage is empty: colour 0 and mask byte 0, the pixel value
// 0 that copies skip (a faint mask byte instead would blend a trace of black everywhere).
inline constexpr float kEmptyCoverage = 1.f / 512;

// The colours composited over black, as an opaque picture has them, with the coverage mask
// beside them; the pixels that the mask leaves empty are 0 and no covered pixel is.
PictureFiles encodeOverBlackWithMask(const Canvas& canvas);

// The mask byte of a coverage: 0 fully covered or empty, else the coverage on the 256 scale,
// at least 1.
std::uint8_t maskByte(float coverage);

// Cels laid out on one sheet, row by row.
struct SheetCel {
    Canvas picture;
    int hotX = 0, hotY = 0;
};
struct Sheet {
    Canvas picture;
    std::vector<CelRecord> cels;
};
// Rows at most `width` pixels wide (wider cels get a row of their own), a pixel apart.
Sheet packSheet(const std::vector<SheetCel>& cels, int width = 1024);

} // namespace tavolle::demo
