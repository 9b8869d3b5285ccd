/*
 * Checks the rules that turn glyph coverage, on a scale of 0 to 64, into styled pixels. The small
 * rules come first: alpha from coverage, the gradient's colour for a row, the font request and the
 * offsets of the decoration copies. RenderCoverage is then run on tiny surfaces where each written
 * pixel can be checked. Its expected pixels are built with GlyphPixel, so a failure in that
 * function's own test should be looked at first.
 */
#include "text/text_style.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/surface.h"
#include "persist/config.h"
#include "text/glyph_raster.h"

using namespace tavolle;

// Alpha is four times the coverage in one byte: 1 gives 0x04, 32 gives 0x80, 63 gives 0xFC, and 64
// gives 256, which wraps to 0. The colour's own top byte, 0xAA here, is dropped.
TEST(GlyphPixel, CoverageBecomesAlphaOverTheColour) {
    struct Case {
        int coverage;
        Pixel expected;
    };
    // Full coverage wraps to alpha 0, which per-pixel-alpha copies draw opaque.
    for (Case c : {Case{64, 0x00123456}, {32, 0x80123456}, {1, 0x04123456}, {63, 0xFC123456}})
        EXPECT_EQ(GlyphPixel(c.coverage, 0xAA123456), c.expected) << c.coverage;
}

// Each channel runs from itself plus 64 to itself minus 64, both ends held within 0 to 255. For
// 0x20 that is 96 down to 0, so row 8 of 16 gives 96 - 48 = 0x30 and row 15 gives 96 - 90 = 6.
TEST(RowColour, TheGradientRunsFromLighterToDarkerRows) {
    struct Case {
        Pixel colour;
        int row;
        Pixel expected;
    };
    for (Case c : {Case{0xFFFFFF, 0, 0xFFFFFF},
                   {0xFFFFFF, 15, 0xC3C3C3},
                   {0x000000, 0, 0x404040},
                   {0x000000, 8, 0x202020},
                   {0x20F080, 0, 0x60FFC0},
                   {0x20F080, 8, 0x30D880},
                   {0x20F080, 15, 0x06B548}})
        EXPECT_EQ(RowColour(c.colour, c.row, 16, true), c.expected)
            << std::hex << c.colour << " row " << std::dec << c.row;
    EXPECT_EQ(RowColour(0x20F080, 15, 16, false), 0x20F080u);
}

TEST(GlyphFont, IsTheConfiguredFaceHalfACellLessAPixelWideAndHeavy) {
    std::strcpy(config.faceName, "SomeFace");
    struct Case {
        int cellSize, width;
    };
    for (Case c : {Case{20, 9}, {14, 6}, {28, 13}}) {
        const platform::FontRequest request = GlyphFont(c.cellSize, 30);
        EXPECT_EQ(request.width, c.width) << c.cellSize;
        EXPECT_EQ(request.height, 30);
        EXPECT_EQ(request.weight, platform::kFontWeightHeavy);
        EXPECT_EQ(request.face, "SomeFace");
    }
}

TEST(DecorationOffsets, ShadowIsOneCopyBorderFourNoneNothing) {
    ASSERT_EQ(DecorationOffsets(DecorationShadow).size(), 1u);
    EXPECT_EQ(DecorationOffsets(DecorationShadow)[0].dx, 2);
    EXPECT_EQ(DecorationOffsets(DecorationShadow)[0].dy, 2);
    const std::vector<std::pair<int, int>> border = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    ASSERT_EQ(DecorationOffsets(DecorationBorder).size(), border.size());
    for (std::size_t i = 0; i < border.size(); ++i) {
        EXPECT_EQ(DecorationOffsets(DecorationBorder)[i].dx, border[i].first);
        EXPECT_EQ(DecorationOffsets(DecorationBorder)[i].dy, border[i].second);
    }
    EXPECT_TRUE(DecorationOffsets(DecorationNone).empty());
}

namespace {

// Coverage of one row as the pixels RenderCoverage wrote (0 where it wrote nothing).
std::vector<Pixel> renderRow(const std::vector<std::uint8_t>& row, bool bold) {
    // Drawing starts at column 1, so column 0 shows whether anything spills to the left, and the
    // spare columns do the same on the right.
    Surface s(8, 1, false);
    const CoverageMap map{row, int(row.size()), 1, int(row.size())};
    const int width = RenderCoverage(s, 1, 0, map, 0x000001, false, bold);
    EXPECT_EQ(width, int(row.size()) + (bold ? 1 : 0));
    return {s.pixels().begin(), s.pixels().end()};
}

} // namespace

// Bold adds the left neighbour's coverage to each pixel and holds the sum at 64: 0 + 10 = 10, and
// 40 + 40 = 80 becomes 64.
TEST(RenderCoverage, BoldAddsTheLeftNeighbourAndOneMorePixel) {
    const std::vector<std::uint8_t> row = {10, 0, 40, 40, 0};
    EXPECT_EQ(renderRow(row, false), (std::vector<Pixel>{0, GlyphPixel(10, 1), 0, GlyphPixel(40, 1),
                                                         GlyphPixel(40, 1), 0, 0, 0}));
    EXPECT_EQ(renderRow(row, true),
              (std::vector<Pixel>{0, GlyphPixel(10, 1), GlyphPixel(10, 1), GlyphPixel(40, 1),
                                  GlyphPixel(64, 1), GlyphPixel(40, 1), 0, 0}));
    // The extra pixel takes the last one's coverage, when it has any.
    EXPECT_EQ(renderRow({0, 64}, true),
              (std::vector<Pixel>{0, 0, GlyphPixel(64, 1), GlyphPixel(64, 1), 0, 0, 0, 0}));
}

TEST(RenderCoverage, WritesOnlyCoveredPixelsInsideTheSurface) {
    const std::vector<std::uint8_t> full(4 * 3, 64);
    const CoverageMap map{full, 4, 3, 4};
    struct Case {
        int x, y;
        int written; // pixels of the 3 x 3 surface that the box covers
    };
    // Bold makes the box 5 x 3. At (-3, 0) its columns -3 to 1 leave two inside, times three rows:
    // 6. At (2, 1) one column and two rows remain: 2.
    for (Case c : {Case{0, 0, 9}, {-3, 0, 6}, {2, 1, 2}, {-4, 0, 3}, {3, 3, 0}, {-9, -9, 0}}) {
        Surface s(3, 3, false);
        s.Fill(nullptr, 0x00ABCDEF);
        RenderCoverage(s, c.x, c.y, map, 0x000001, false, true);
        int written = 0;
        for (Pixel p : s.pixels())
            written += p == 0x000001;
        EXPECT_EQ(written, c.written) << c.x << "," << c.y;
    }
    // Coverage 0 leaves the pixel as it was; rows the values do not hold are left out.
    Surface s(3, 3, false);
    s.Fill(nullptr, 0x00ABCDEF);
    // With a stride of 4, row 1 starts at index 4 and row 2 would start at 8, beyond these six
    // values, so row 2 stays unwritten.
    const std::vector<std::uint8_t> shortMap = {0, 32, 0, 0, 0, 64};
    RenderCoverage(s, 0, 0, {shortMap, 2, 3, 4}, 0x000001, false, false);
    EXPECT_EQ(s.at(0, 0), 0x00ABCDEFu);
    EXPECT_EQ(s.at(1, 0), GlyphPixel(32, 1));
    EXPECT_EQ(s.at(1, 1), GlyphPixel(64, 1));
    EXPECT_EQ(s.at(1, 2), 0x00ABCDEFu);
}
