// The day change's water: where a drop lands and what it adds, how a frame moves the water,
// and how the heights light or darken the picture, within the channels' range.

#include "graphics/surface.h"
#include "screens/day/ripple_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace tavolle {
namespace {

TEST(RippleGrid, ADropAddsItsBumpOnlyWhereItFitsInsideTheGrid) {
    const struct {
        int a, b;
        bool lands;
    } cases[] = {{2, 2, false},   {197, 100, false}, {3, 50, false},
                 {100, 3, false}, {196, 50, false},  {100, 146, false},
                 {4, 4, true},    {195, 145, true},  {100, 75, true}};
    for (const auto& c : cases) {
        auto grid = std::make_unique<RippleGrid>();
        grid->Drop(c.a, c.b);
        int touched = 0;
        for (int b = 0; b < RippleGrid::kRows; ++b)
            for (int a = 0; a < RippleGrid::kColumns; ++a) {
                touched += grid->memory(a, b) != 0;
                EXPECT_EQ(grid->height(a, b), 0);
            }
        // The bump covers the cells of -4..3 in both directions nearer than 4 to the centre.
        EXPECT_EQ(touched, c.lands ? 45 : 0) << c.a << "," << c.b;
    }
}

TEST(RippleGrid, TheBumpFallsOffWithTheDistanceFromTheCentre) {
    auto grid = std::make_unique<RippleGrid>();
    grid->Drop(50, 60);
    const struct {
        int i, j;
        std::int32_t added;
    } cells[] = {{0, 0, 12288}, {1, 0, 10488}, {-1, -1, 8872}, {0, -2, 6144}, {2, 1, 5011},
                 {-2, 2, 2422}, {3, 0, 1799},  {-3, 1, 1282},  {3, -2, 292},  {-4, 0, 0},
                 {0, 3, 1799},  {3, 3, 0},     {-3, -3, 0}};
    for (const auto& cell : cells)
        EXPECT_EQ(grid->memory(50 + cell.i, 60 + cell.j), cell.added) << cell.i << "," << cell.j;
    // Drops add up.
    grid->Drop(50, 60);
    EXPECT_EQ(grid->memory(50, 60), 2 * 12288);
}

TEST(RippleGrid, AFrameMovesEachInnerCellFromTheHeightsOfTheFrameBefore) {
    auto grid = std::make_unique<RippleGrid>();
    grid->setHeight(20, 20, 800);
    grid->setHeight(21, 20, -64);
    grid->setMemory(21, 20, 1000);
    grid->setHeight(6, 30, 500);   // outside the moving columns
    grid->setHeight(30, 143, 500); // outside the moving rows
    grid->Update();

    // (20, 20): s = (-64 + 4 * 800) >> 3 = 392; v = 392 - (392 >> 5) = 380; M = 380 - 800.
    EXPECT_EQ(grid->height(20, 20), 380);
    EXPECT_EQ(grid->memory(20, 20), -420);
    // (21, 20) sees its left neighbour's old 800, not the 380 just computed:
    // s = (800 + 4 * -64) >> 3 = 68; v = 1068 - (1068 >> 5) = 1035; M = 1035 + 64.
    EXPECT_EQ(grid->height(21, 20), 1035);
    EXPECT_EQ(grid->memory(21, 20), 1099);
    // (20, 21), below: s = 800 >> 3 = 100, v = 100 - 3.
    EXPECT_EQ(grid->height(20, 21), 97);
    // A negative sum shifts arithmetically: (22, 20) has s = -64 >> 3 = -8, v = -8 - (-1).
    EXPECT_EQ(grid->height(22, 20), -7);
    // The shore stays as it is.
    EXPECT_EQ(grid->height(6, 30), 500);
    EXPECT_EQ(grid->height(30, 143), 500);
    EXPECT_EQ(grid->height(7, 30), (500 >> 3) - ((500 >> 3) >> 5));
}

TEST(RipplePixel, HeightsLightenOrDarkenEachChannelWithinItsRange) {
    const struct {
        Pixel background;
        std::int32_t c;
        Pixel shown;
    } cases[] = {
        {0x00806040, 0, 0x00806040},           // still water
        {0x00806040, 255, 0x00806040},         // d = 0
        {0x00806040, 128 << 8, 0x00BFAF9F},    // halfway to white
        {0x00806040, -(128 << 8), 0x00403020}, // halfway to black
        {0x00806040, -1, 0x007F5F3F},          // d = -1: a factor of 255/256
        {0x00806040, 256 << 8, 0x00FFFFFF},    // all the way
        {0x00806040, 900 << 8, 0x00FFFFFF},    // drops piled up: white, not wrapped
        {0x00806040, -(900 << 8), 0x00000000}, // and black, not wrapped
    };
    for (const auto& c : cases)
        EXPECT_EQ(RipplePixel(c.background, c.c) & 0xFFFFFF, c.shown) << std::hex << c.c;
}

TEST(RipplePixel, FadingOutScalesByTheLevelAndTheHeightAndKeepsTheScreenAtZero) {
    const Pixel background = 0x00806040, screen = 0x00123456;
    const struct {
        int level;
        std::int32_t c;
        Pixel shown;
    } cases[] = {
        {256, 0, 0x00806040},         // the picture as it is
        {128, 0, 0x00403020},         // half faded
        {128, 64 << 8, 0x00604830},   // a crest: 192
        {256, 128 << 8, 0x00BFAF9F},  // above 256: lightened by the excess
        {256, 700 << 8, 0x00FFFFFF},  // lightened at most to white
        {16, -(16 << 8), screen},     // value 0: the screen stays
        {64, -(300 << 8), screen},    // below 0 too
        {16, -(15 << 8), 0x00000000}, // value 1: scaled by 1/256
    };
    for (const auto& c : cases)
        EXPECT_EQ(FadingRipplePixel(background, screen, c.level, c.c) & 0xFFFFFF, c.shown)
            << c.level << " " << c.c;
}

TEST(RipplePixel, EachCellColoursItsFourByFourBlockOfTheScreen) {
    Surface background(800, 600, false), screen(800, 600, false);
    background.Fill(nullptr, 0x00806040);
    screen.Fill(nullptr, 0x00123456);
    auto grid = std::make_unique<RippleGrid>();
    grid->setHeight(10, 20, 256 << 8);
    DrawRipple(background, screen, *grid);
    EXPECT_EQ(screen.at(40, 80) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(screen.at(43, 83) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(screen.at(44, 83) & 0xFFFFFF, 0x806040u);
    EXPECT_EQ(screen.at(39, 80) & 0xFFFFFF, 0x806040u);
    screen.Fill(nullptr, 0x00123456);
    DrawFadingRipple(background, screen, *grid, 0);
    EXPECT_EQ(screen.at(40, 80) & 0xFFFFFF, 0x806040u); // 0 + 256: the picture itself
    EXPECT_EQ(screen.at(0, 0) & 0xFFFFFF, 0x123456u);   // value 0: what the screen had
}

// The whole-screen drawing gives, pixel for pixel, what the per-pixel rules give, over random
// pictures and water from far below to far above the range.
TEST(RipplePixel, TheScreenDrawingAgreesWithThePixelRules) {
    std::mt19937 rng(11);
    Surface background(800, 600, false), screen(800, 600, false), before(800, 600, false);
    for (Pixel& p : background.pixels())
        p = Pixel(rng());
    auto grid = std::make_unique<RippleGrid>();
    for (int b = 0; b < RippleGrid::kRows; ++b)
        for (int a = 0; a < RippleGrid::kColumns; ++a)
            grid->setHeight(a, b, static_cast<std::int32_t>(rng() % (1 << 20)) - (1 << 19));
    for (const int level : {-1, 0, 1, 64, 128, 255, 256}) {
        for (Pixel& p : before.pixels())
            p = Pixel(rng()) & 0xFFFFFF;
        before.BlitAll(screen, 0, 0);
        if (level < 0)
            DrawRipple(background, screen, *grid);
        else
            DrawFadingRipple(background, screen, *grid, level);
        int wrong = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const std::int32_t c = grid->height(x / 4, y / 4);
                const Pixel want =
                    level < 0 ? RipplePixel(background.at(x, y), c)
                              : FadingRipplePixel(background.at(x, y), before.at(x, y), level, c);
                wrong += (screen.at(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
            }
        EXPECT_EQ(wrong, 0) << level;
    }
}

} // namespace
} // namespace tavolle
