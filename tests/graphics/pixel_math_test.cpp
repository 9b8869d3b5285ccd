#include <random>

#include <gtest/gtest.h>

#include "graphics/pixel_math.h"

namespace tavolle {
namespace {

using namespace pixel;

TEST(PixelMath, SaturatingAddAndSubtractWorkPerChannel) {
    const struct {
        Pixel p, q, sum, difference; // sum = addsat(p, q), difference = subsat(p, q)
    } cases[] = {
        // red saturates, green and blue are untouched by the neighbour's carry or borrow
        {0x00200505, 0x00F01010, 0x00FF1515, 0x00000000},
        {0x00080000, 0x00100000, 0x00180000, 0x00000000},
        {0x00FFFFFF, 0x00010101, 0x00FFFFFF, 0x00FEFEFE},
        {0x0000FF00, 0x00FF01FF, 0x00FFFFFF, 0x0000FE00},
        {0x00808080, 0x00808080, 0x00FFFFFF, 0x00000000},
        {0x00123456, 0x00000000, 0x00123456, 0x00123456},
        // the alpha byte wraps instead of saturating
        {0x90000000, 0x80000000, 0x10000000, 0x10000000},
        {0x00000000, 0x01000000, 0x01000000, 0xFF000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addsat(c.p, c.q), c.sum) << std::hex << c.p << " + " << c.q;
        EXPECT_EQ(subsat(c.p, c.q), c.difference) << std::hex << c.p << " - " << c.q;
    }
}

TEST(PixelMath, LerpMovesEachChannelByKOver256) {
    // The packed two-lane form equals p_c + floor((q_c - p_c) * k / 256) in every channel.
    std::mt19937 rng(7);
    for (int n = 0; n < 200000; ++n) {
        const Pixel p = rng(), q = rng();
        const int k = int(rng() % 257);
        Pixel expected = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int pc = int((p >> shift) & 0xFF), qc = int((q >> shift) & 0xFF);
            const int moved = pc + ((qc - pc) * k >> 8); // arithmetic shift: floor
            expected |= Pixel(moved) << shift;
        }
        ASSERT_EQ(lerp(p, q, k), expected) << std::hex << p << " " << q << std::dec << " " << k;
    }
    EXPECT_EQ(lerp(0x00FF0000, 0x000000FF, 128), 0x007F007Fu);
    EXPECT_EQ(lerp(0xAB123456, 0x00654321, 0), 0x00123456u); // alpha is always dropped
}

TEST(PixelMath, ScaleMultipliesEachChannelAloneAtEveryLevel) {
    // Red and blue share one multiply: neither product may spill into the other channel.
    // Channels are independent, so every channel value at every level covers all pixels.
    for (int level = 0; level <= 256; ++level) {
        for (Pixel c = 0; c < 256; ++c) {
            const Pixel channel = (c * Pixel(level)) >> 8;
            ASSERT_EQ(scale(0xFF000000 | c * 0x010101u, level), channel * 0x010101u)
                << c << " " << level;
            ASSERT_EQ(scale(c << 16 | (255 - c), level),
                      channel << 16 | (((255 - c) * Pixel(level)) >> 8))
                << c << " " << level;
        }
    }
}

TEST(PixelMath, WordFormulasKeepTheirLowBitQuirks) {
    // avg halves the whole word: the alpha byte's low bit falls into red.
    EXPECT_EQ(avg(0x01000000, 0), 0x00800000u);
    EXPECT_EQ(avg(0x00FF0000, 0x00000002), 0x007F0001u);
    EXPECT_EQ(scale(0xFFFF8040, 128), 0x007F4020u);
    EXPECT_EQ(scale(0x00FFFFFF, 256), 0x00FFFFFFu);
    EXPECT_EQ(lighten(0x80000000, 128), 0x807F7F7Fu);
    EXPECT_EQ(grey(0x00FFFFFE), 254u);
    EXPECT_EQ(multiply(0x00FF8040, 0x00FF8000), 0x00FE4000u);
    // the soft multiply takes red together with the alpha byte above it
    EXPECT_EQ(multiplySoft(0x00FF0000, 0x00FF0000), 0x00FE0000u);
    EXPECT_EQ(multiplySoft(0x01FF0000, 0x00FF0000), 0x00FD0000u);
    EXPECT_EQ(monoTint(0x00FFFFFF, 0x00C8C0C0), 0x00C7BFBFu);
    EXPECT_EQ(nz(0, 5), 1u);
    EXPECT_EQ(nz(0, 0), 0u);
    EXPECT_EQ(nz(7, 5), 7u);
}

TEST(PixelMath, DitherLevelNLightsExactlyNCells) {
    for (int level = 0; level <= 16; ++level) {
        int on = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                on += ditherOn(x, y, level);
        EXPECT_EQ(on, level);
    }
    EXPECT_TRUE(ditherOn(2, 3, 1)); // the first cell to come on
    EXPECT_TRUE(ditherOn(6, 7, 1)); // the pattern repeats every 4 pixels
    EXPECT_FALSE(ditherOn(2, 0, 15));
}

} // namespace
} // namespace tavolle
