// The effect modes: every mode of a visual drawn into its picture, and the colours standing
// pictures take on over a visual of each mode, against the colours written out per channel.

#include <functional>

#include "scene_pixel_formulas.h"
#include "scene_rig.h"
#include "screens/scene/effect_modes.h"

namespace tavolle {
namespace {

using test::Scattered;

// The height must be 600 because the memory band is placed by fixed rows, with its full part from
// 100 to 499. The width is free as long as the columns the tests pick, up to 15, exist.
constexpr int kWidth = 16, kHeight = 600;

// Registers one painted visual under number 3 and shows it again in each mode, so the drawn
// picture can be compared with colours computed from the same Scattered source.
class VisualEffectTest : public test::SceneRig {
  protected:
    void SetUp() override {
        SceneRig::SetUp();
        AddVisual(3, test::PaintedSurface(kWidth, kHeight, Scattered));
    }
    // The low 16 bits of flags choose the mode; 0x10000 mirrors and 0x20000 flips. The result
    // refers to the current visual's own picture, so read it before calling Show again.
    const Surface& Show(int flags, int p1 = 0, int p2 = 0, int p3 = 0) {
        scene.ShowVisual({3, flags, p1, p2, p3});
        return scene.CurrentVisual()->picture();
    }
};

// The expected colour depends on the source pixel alone. Modes that also look at neighbours or at
// the row, the blur and the memory band, need tests of their own.
struct VisualCase {
    const char* name;
    int flags, p1, p2, p3;
    std::function<Pixel(Pixel)> expected;
};

TEST_F(VisualEffectTest, EveryOneDrawModeColoursEachPixel) {
    // Sepia scales 255, 240, 200 by its percentage: 50 gives 127, 120, 100, and 150 gives 382,
    // 360, 300, each held at 255. The own tint takes only the low byte of each parameter, so 0x1A0
    // counts as 0xA0.
    const VisualCase cases[] = {
        {"plain", 0, 0, 0, 0, [](Pixel s) { return s; }},
        {"half dark: level 128", 1, 50, 0, 0, [](Pixel s) { return test::Darkened(s, 128); }},
        {"dark 0 is black", 1, 0, 0, 0, [](Pixel) { return Pixel(0); }},
        {"dark 100 unchanged", 1, 100, 0, 0, [](Pixel s) { return s; }},
        {"half light", 2, 50, 0, 0, [](Pixel s) { return test::Lightened(s, 128); }},
        {"light 100 is white", 2, 100, 0, 0, [](Pixel) { return Pixel(0xFFFFFF); }},
        {"sepia 100", 3, 100, 0, 0, [](Pixel s) { return test::Tinted(s, 0xFFF0C8); }},
        {"sepia 50", 3, 50, 0, 0,
         [](Pixel s) { return test::Tinted(s, test::Rgb(127, 120, 100)); }},
        {"sepia past 100 stays sepia", 3, 150, 0, 0,
         [](Pixel s) { return test::Tinted(s, test::Rgb(255, 255, 255)); }},
        {"grey", 4, 0, 0, 0, test::Greyed},
        {"red", 5, 0, 0, 0, [](Pixel s) { return test::Tinted(s, 0xFF0000); }},
        {"green", 6, 0, 0, 0, [](Pixel s) { return test::Tinted(s, 0x00FF00); }},
        {"blue", 7, 0, 0, 0, [](Pixel s) { return test::Tinted(s, 0x0000FF); }},
        {"own tint, low bytes", 8, 0x1A0, 0x40, 0x80,
         [](Pixel s) { return test::Tinted(s, 0xA04080); }},
        {"negative", 9, 0, 0, 0, [](Pixel s) { return ~s; }},
        {"unknown mode: black", 12, 0, 0, 0, [](Pixel) { return Pixel(0); }},
        {"unknown high mode: black", 0xFFFF, 0, 0, 0, [](Pixel) { return Pixel(0); }},
    };
    for (const VisualCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface& picture = Show(c.flags, c.p1, c.p2, c.p3);
        ASSERT_EQ(picture.width(), kWidth);
        ASSERT_EQ(picture.height(), kHeight);
        // Counting gives one failure per mode instead of up to 9600, one for each pixel.
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                wrong += picture.at(x, y) != c.expected(Scattered(x, y));
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(VisualEffectTest, MirrorAndFlipReadTheImageBackwards) {
    // Combined with full sepia to show that mirroring and colouring work together: column 0 shows
    // source column 15, and column 5 shows column 10.
    const Surface& mirrored = Show(3 | 0x10000, 100);
    for (int y : {0, 311, 599})
        for (int x : {0, 5, 15})
            EXPECT_EQ(mirrored.at(x, y), test::Tinted(Scattered(kWidth - 1 - x, y), 0xFFF0C8));
    // Mode 0 with both bits set, so the colours are unchanged and only the reading order turns:
    // row 311 shows source row 288.
    const Surface& both = Show(0x30000);
    for (int y : {0, 311, 599})
        for (int x : {0, 5, 15})
            EXPECT_EQ(both.at(x, y), Scattered(kWidth - 1 - x, kHeight - 1 - y));
}

// Five passes of the blur kernel: four times the centre plus the four neighbours, over 8,
// a missing neighbour replaced by the one across.
std::vector<Pixel> BlurredFiveTimes() {
    std::vector<Pixel> p(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            p[y * kWidth + x] = Scattered(x, y);
    for (int pass = 0; pass < 5; ++pass) {
        // Each pass reads p and writes q, so no pixel sees a neighbour already blurred in the same
        // pass.
        std::vector<Pixel> q(p.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const auto at = [&](int px, int py) { return p[py * kWidth + px]; };
                // At the top edge the row below counts twice, and likewise at the other edges. The
                // weights therefore still add up to 8, and an evenly coloured picture does not
                // darken at its border.
                const Pixel up = at(x, y > 0 ? y - 1 : y + 1);
                const Pixel down = at(x, y < kHeight - 1 ? y + 1 : y - 1);
                const Pixel left = at(x > 0 ? x - 1 : x + 1, y);
                const Pixel right = at(x < kWidth - 1 ? x + 1 : x - 1, y);
                const Pixel centre = at(x, y);
                Pixel out = 0;
                for (int shift : {0, 8, 16}) {
                    const auto c = [shift](Pixel v) { return int(v >> shift & 0xFF); };
                    // The largest sum is 8 * 255 = 2040, which divides back to 255, so no channel
                    // spills into the next. The division rounds down in every pass, so five passes
                    // cannot be merged into one wider kernel without changing the result.
                    const int sum = 4 * c(centre) + c(up) + c(down) + c(left) + c(right);
                    out |= Pixel(sum / 8) << shift;
                }
                q[y * kWidth + x] = out;
            }
        p = q;
    }
    return p;
}

TEST_F(VisualEffectTest, BlurIsFivePassesOfTheKernel) {
    const std::vector<Pixel> expected = BlurredFiveTimes();
    const Surface& picture = Show(10 | 0x10000); // the blur ignores the mirror
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            wrong += (picture.at(x, y) & 0xFFFFFF) != expected[y * kWidth + x];
    EXPECT_EQ(wrong, 0);
}

TEST_F(VisualEffectTest, MemoryBandFadesToBlackOverSixtyFourRowsEachSide) {
    const Surface& picture = Show(11);
    for (int y = 0; y < kHeight; ++y) {
        SCOPED_TRACE(y);
        Pixel colour = 0; // rows beyond the fade stay black
        if (y >= 100 && y < 500) {
            // The distance i is 0 on rows 99 and 500, the first ones outside the band, so they
            // still have its full colour.
            colour = 0xC8C0C0;
        } else if (const int i = y < 100 ? 99 - y : y - 500; i < 64) {
            // Both slopes reach zero at i = 64, red from 200 and the others from 192 in steps of
            // 3. On row 36, i is 63: red is 200 - 196 = 4 and the others are 192 - 189 = 3. Row 35
            // is black.
            colour = test::Rgb(200 - 200 * i / 64, 192 - 3 * i, 192 - 3 * i);
        }
        for (int x = 0; x < kWidth; x += 5)
            ASSERT_EQ(picture.at(x, y), colour ? test::Tinted(Scattered(x, y), colour) : 0);
    }
    EXPECT_EQ(picture.at(0, 35), 0u);
    EXPECT_EQ(picture.at(0, 564), 0u);
    EXPECT_NE(picture.at(0, 36), 0u);
    EXPECT_NE(picture.at(0, 563), 0u);
}

TEST(EffectLevel, PercentOnTheTwoFiftySixScale) {
    // The level is percent * 256 / 100, rounded down: 33 gives 8448 / 100 = 84. A full 100 gives
    // 256, not 255, so scaling by level / 256 leaves a channel exactly as it was.
    EXPECT_EQ(EffectLevel(50), 128);
    EXPECT_EQ(EffectLevel(100), 256);
    EXPECT_EQ(EffectLevel(33), 84);
    EXPECT_EQ(EffectLevel(0), 0);
}

// Standing pictures over a visual of each mode: a body of scattered colours with one empty
// pixel, a mask giving every pixel its own alpha.
class StandingEffectTest : public test::SceneRig {
  protected:
    static constexpr int kBodyW = 8, kBodyH = 6;
    static Pixel BodyPixel(int x, int y) { return x == 0 && y == 0 ? 0 : Scattered(x + 40, y); }
    // With y below 16, no two pixels share a value: (0, 0) gets 0 and (7, 5) gets 117. A mask read
    // with the wrong stride or offset would therefore show.
    static std::uint8_t MaskByte(int x, int y) { return std::uint8_t(x * 16 + y); }

    void SetUp() override {
        SceneRig::SetUp();
        sheet = test::PaintedSurface(kBodyW, kBodyH, BodyPixel);
        std::vector<std::uint8_t> mask;
        for (int y = 0; y < kBodyH; ++y)
            for (int x = 0; x < kBodyW; ++x)
                mask.push_back(MaskByte(x, y));
        AddStand(0, {&sheet, kBodyW / 2, 0}, mask);
    }
    // The visual has to be shown before the stand, which takes its colours from it. The former
    // stand is cleared and reaped first, so that slot 0 holds a newly composed picture and nothing
    // from the case before. A tintRed of -1 means no tint.
    const StandingPicture* ShowOver(int flags, int p1, int tintRed, int tintGreen = 0,
                                    int tintBlue = 0) {
        AddVisual(5, test::PlainSurface(4, 4, 0x808080), tintRed, tintGreen, tintBlue);
        scene.ShowVisual({5, flags, p1, 0, 0});
        scene.ClearStandingPictures();
        manager->ReapKilled();
        scene.ShowStand(0, 0, 0, 0, true);
        return scene.Slot(0);
    }
    // AddStand is given this surface's address, so it is a member; a local of SetUp would be gone
    // before ShowOver draws from it.
    Surface sheet;
};

// The tint belongs to the visual's record, while flags and p1 say how it is shown. The two are
// separate because the record's tint only matters in mode 0.
struct StandingCase {
    const char* name;
    int flags, p1, tintRed, tintGreen, tintBlue;
    std::function<Pixel(Pixel)> expected;
};

TEST_F(StandingEffectTest, PartsAreDrawnInTheColoursOfTheVisual) {
    // Most modes colour the stand as they colour the visual, with exceptions: sepia is at full
    // strength although p1 is 40, the blur ignores the record's tint of 255, and unknown modes
    // keep the colours where the visual turns black.
    const StandingCase cases[] = {
        {"own colours without a tint", 0, 0, -1, 0, 0, [](Pixel s) { return s; }},
        {"reddish under a tint", 0, 0, 255, 128, 128,
         [](Pixel s) { return test::Multiplied(s, 0xFF8080); }},
        {"tint from the low bytes", 0, 0, 0x1FF, 0x140, 0x20,
         [](Pixel s) { return test::Multiplied(s, 0xFF4020); }},
        {"half dark", 1, 50, -1, 0, 0,
         [](Pixel s) { return test::Visible(test::Darkened(s, 128), s); }},
        {"half light", 2, 50, -1, 0, 0, [](Pixel s) { return test::Lightened(s, 128); }},
        {"fixed sepia whatever the visual's strength", 3, 40, -1, 0, 0,
         [](Pixel s) { return test::Tinted(s, 0xFFF0C8); }},
        {"grey", 4, 0, -1, 0, 0, test::Greyed},
        {"red", 5, 0, -1, 0, 0, [](Pixel s) { return test::Tinted(s, 0xFF0000); }},
        {"green", 6, 0, -1, 0, 0, [](Pixel s) { return test::Tinted(s, 0x00FF00); }},
        {"blue", 7, 0, -1, 0, 0, [](Pixel s) { return test::Tinted(s, 0x0000FF); }},
        {"the visual's own tint", 8, 0x30, -1, 0, 0,
         [](Pixel s) { return test::Tinted(s, 0x300000); }},
        {"negative keeps the alpha", 9, 0, -1, 0, 0, [](Pixel s) { return ~s & 0xFFFFFF; }},
        {"blurred visual: own colours", 10, 0, 255, 0, 0, [](Pixel s) { return s; }},
        {"memory band: own colours", 11, 0, -1, 0, 0, [](Pixel s) { return s; }},
        {"unknown mode: own colours", 40, 0, -1, 0, 0, [](Pixel s) { return s; }},
        {"mirror is the visual's alone", 0x10000, 0, -1, 0, 0, [](Pixel s) { return s; }},
    };
    for (const StandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StandingPicture* stand = ShowOver(c.flags, c.p1, c.tintRed, c.tintGreen, c.tintBlue);
        ASSERT_NE(stand, nullptr);
        const Surface& picture = stand->picture();
        ASSERT_EQ(picture.width(), kBodyW);
        ASSERT_EQ(picture.height(), kBodyH);
        EXPECT_TRUE(picture.hasAlpha());
        for (int y = 0; y < kBodyH; ++y)
            for (int x = 0; x < kBodyW; ++x) {
                const Pixel s = BodyPixel(x, y);
                // An empty pixel must stay without colour in every mode; the negative would
                // otherwise turn 0 into white.
                const Pixel colour = s == 0 ? 0 : c.expected(s);
                // The top byte is the mask's in all modes, so at (3, 2) it is 3 * 16 + 2 = 50. The
                // expected colours must leave that byte clear, which is why the negative case cuts
                // its result to 24 bits.
                ASSERT_EQ(picture.at(x, y), Pixel(MaskByte(x, y)) << 24 | colour)
                    << "at " << x << ", " << y;
            }
    }
}

TEST_F(StandingEffectTest, WithoutAVisualThePictureKeepsTheColoursItLastTookOver) {
    ShowOver(4, 0, -1);
    scene.RemoveVisual();
    // Recomposing with no visual must not fall back to the stand's own colours: the grey taken
    // over from mode 4 stays.
    scene.Slot(0)->Recompose();
    EXPECT_EQ(scene.Slot(0)->picture().at(3, 2) & 0xFFFFFF, test::Greyed(BodyPixel(3, 2)));
}

TEST(StandingBlend, MatchesTheTable) {
    VisualRecord tinted;
    tinted.tintRed = 255;
    tinted.tintGreen = 128;
    tinted.tintBlue = 128;
    VisualRecord untinted;
    untinted.tintRed = -1;
    EXPECT_EQ(StandingBlend({0}, &tinted), (EffectBlend{ModeMultiply, 0xFF8080}));
    EXPECT_EQ(StandingBlend({0}, &untinted), (EffectBlend{ModeCopy, 0}));
    EXPECT_EQ(StandingBlend({0}, nullptr), (EffectBlend{ModeCopy, 0}));
    // Sepia needs no record, so a null visual gives the same colour; only the tint of mode 0 is
    // read from one.
    EXPECT_EQ(StandingBlend({3, 100}, nullptr), (EffectBlend{ModeMonoTint, 0xFFF0C8}));
    // The visual's sepia is scaled by the percentage itself: 255, 240, 200 at 40 give 102, 96, 80,
    // or 0x66, 0x60, 0x50. Going through EffectLevel(40) = 102 would round down to 101, 95, 79.
    EXPECT_EQ(VisualBlend({3, 40}), (EffectBlend{ModeMonoTint, 0x666050}));
    EXPECT_EQ(StandingBlend({8, 1, 2, 3}, nullptr), (EffectBlend{ModeMonoTint, 0x010203}));
}

} // namespace
} // namespace tavolle
