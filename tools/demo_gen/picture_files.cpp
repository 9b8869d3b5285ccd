/*
 * Converts floating-point canvases to 24-bit bitmaps with optional masks, and arranges cels on a
 * sheet. encodePicture treats every pixel according to its Edge, then rounds it to bytes;
 * encodeOverBlackWithMask combines two such passes and corrects the bitmap afterwards. Canvas
 * colours are premultiplied. Wherever a picture has empty pixels, colour 0 is reserved for them,
 * and covered black becomes a blue of 1.
 */
#include "tools/demo_gen/picture_files.h"

#include "graphics/image_file.h"
#include "resources/file_stream.h"

#include <algorithm>
#include <cmath>

namespace tavolle::demo {
namespace {

// A 4 x 4 ordered dither, -0.5..0.5 of a step.
float dither(int x, int y) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The values run from -0.46875 to 0.46875. Being less than half a step, they leave a colour
    // that sits exactly on an 8-bit level unchanged.
    return (kBayer[y & 3][x & 3] + 0.5f) / 16.f - 0.5f;
}

std::uint8_t channel(float value, float offset) {
    return static_cast<std::uint8_t>(
        std::clamp(std::floor(value * 255.f + 0.5f + offset), 0.f, 255.f));
}

} // namespace

std::uint8_t maskByte(float coverage) {
    // From here on, rounding would reach 256, which a byte cannot hold, so full cover is written
    // as 0. The pixel's colour tells it from an empty one. A coverage of 0.5 gives 128.
    if (coverage >= 1.f - 1.f / 512) return 0;
    // Nothing there: with its colour 0 the pixel is the empty pixel, which every copy skips.
    if (coverage <= kEmptyCoverage) return 0;
    return static_cast<std::uint8_t>(std::clamp(std::lround(coverage * 256.f), 1l, 255l));
}

PictureFiles encodePicture(const Canvas& canvas, Edge edge, Rgba background) {
    ImageFile image;
    if (!image.CreateBlank(canvas.width(), canvas.height(), 24)) return {};
    PictureFiles files;
    if (edge == Edge::Masked) files.mask.resize(std::size_t(canvas.width()) * canvas.height());
    for (int y = 0; y < canvas.height(); ++y) {
        std::uint8_t* row = image.pictureRow(y);
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgba p = canvas.at(x, y);
            Rgba c = p;
            bool empty = false;
            float offset = 0;
            switch (edge) {
            case Edge::Opaque:
                // The colour already carries its coverage, so only the background is weighted.
                c = p + background * (1 - p.a);
                offset = dither(x, y);
                break;
            case Edge::Keyed:
                empty = p.a < 0.5f;
                // Divides the coverage back out to get the plain colour. The lower limit avoids
                // dividing by zero; pixels that thin are set to 0 below.
                c = p * (1 / std::max(p.a, 1e-6f));
                break;
            case Edge::Additive:
                break;
            case Edge::Masked:
                empty = p.a <= kEmptyCoverage;
                c = p * (1 / std::max(p.a, 1e-6f));
                files.mask[std::size_t(y) * canvas.width() + x] = maskByte(p.a);
                break;
            }
            std::uint8_t b = channel(c.b, offset), g = channel(c.g, offset),
                         r = channel(c.r, offset);
            if (empty) {
                r = g = b = 0;
            } else if (edge != Edge::Opaque && edge != Edge::Additive && r == 0 && g == 0 &&
                       b == 0) {
                b = 1; // a covered black pixel must not read as the empty pixel
            }
            row[3 * x] = b;
            row[3 * x + 1] = g;
            row[3 * x + 2] = r;
        }
    }
    files.bitmap = image.FileBytes();
    return files;
}

PictureFiles encodeOverBlackWithMask(const Canvas& canvas) {
    PictureFiles files = encodePicture(canvas, Edge::Opaque);
    // Only the mask is taken from the second pass: its colours have the coverage divided out,
    // while the bitmap needs them composited over black.
    files.mask = encodePicture(canvas, Edge::Masked).mask;
    FileStream stream;
    ImageFile image;
    if (!stream.openBytes(files.bitmap) || !image.ReadStream(stream)) return files;
    for (int y = 0; y < canvas.height(); ++y) {
        std::uint8_t* row = image.pictureRow(y);
        for (int x = 0; x < canvas.width(); ++x) {
            std::uint8_t* p = row + 3 * x;
            if (canvas.at(x, y).a <= kEmptyCoverage)
                p[0] = p[1] = p[2] = 0; // the dither must not leave a speck of colour here
            else if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                p[0] = 1; // a covered black pixel must not read as the empty pixel
        }
    }
    files.bitmap = image.FileBytes();
    return files;
}

// Cels keep their order, so a record's index is that of its cel. With width 100, cels of 60x20,
// 30x40 and 50x10 go to (0, 0), (61, 0) and (0, 41), on a sheet of 91x51. No cels give a 1x1
// picture.
Sheet packSheet(const std::vector<SheetCel>& cels, int width) {
    Sheet sheet;
    int x = 0, y = 0, rowHeight = 0, sheetWidth = 1;
    std::vector<std::pair<int, int>> places;
    for (const SheetCel& cel : cels) {
        const int w = cel.picture.width(), h = cel.picture.height();
        // Without the test for x > 0, an overwide cel at the start of a row would open another
        // row.
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        sheet.cels.push_back({x, y, w, h, cel.hotX, cel.hotY});
        sheetWidth = std::max(sheetWidth, x + w);
        rowHeight = std::max(rowHeight, h);
        x += w + 1;
    }
    // Drawing waits until all places are known, since only then is the sheet's size.
    sheet.picture = Canvas(sheetWidth, std::max(y + rowHeight, 1));
    for (std::size_t i = 0; i < cels.size(); ++i)
        sheet.picture.draw(cels[i].picture, places[i].first, places[i].second, 1, Blend::Over);
    return sheet;
}

} // namespace tavolle::demo
