/*
 * Turns the configured text styles into what drawing a glyph needs: its font, row colours and
 * decoration offsets. The functions keep no state; the first two read the global configuration at
 * each call.
 */
#include "text/text_style.h"

#include <algorithm>
#include <cstring>

#include "persist/config.h"

namespace tavolle {
namespace {

constexpr Offset kShadow[] = {{2, 2}};
constexpr Offset kBorder[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// How far the gradient lightens the top and darkens the bottom, per channel.
constexpr int kGradientSpread = 64;

} // namespace

TextStyle CurrentTextStyle() {
    return {config.fontEffect, config.gradientFont != 0, config.boldFont != 0};
}

platform::FontRequest GlyphFont(int cellSize, int fontHeight) {
    // The bounded length copes with a face name that fills its array without a terminator.
    const std::size_t length = strnlen(config.faceName, sizeof config.faceName);
    return {std::string(config.faceName, length), fontHeight, cellSize / 2 - 1,
            platform::kFontWeightHeavy};
}

Pixel RowColour(Pixel colour, int row, int height, bool gradient) {
    if (!gradient || height <= 0) return colour & 0x00FFFFFFu;
    Pixel result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = (colour >> shift) & 0xFF;
        const int top = std::min(c + kGradientSpread, 255);
        const int bottom = std::max(c - kGradientSpread, 0);
        // Channel 128 runs from 192 to 64: at height 20, row 5 gives 192 - 32 = 160 and the last
        // row, 19, gives 71, just short of the bottom value.
        result |= Pixel(top + row * (bottom - top) / height) << shift;
    }
    return result;
}

std::span<const Offset> DecorationOffsets(int decoration) {
    switch (decoration) {
    case DecorationShadow:
        return kShadow;
    case DecorationBorder:
        return kBorder;
    default:
        return {};
    }
}

} // namespace tavolle
