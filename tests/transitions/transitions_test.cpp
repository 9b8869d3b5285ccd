// The transition tasks run frame by frame over backgrounds in a real task manager.

#include "transitions/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "graphics/pixel_math.h"
#include "graphics/surface_load.h"
#include "transition_rig.h"
#include "transitions/ripple.h"

namespace tavolle {
namespace {

using pixel::lerp;
using pixel::lighten;
using pixel::scale;

constexpr Pixel kOld = 0x204060;
// A short transition: 6 frames, half way (level 128) after 3.
constexpr int kShort = 10;
constexpr Pixel kNew = 0x808080;

// A picture whose every pixel tells where it is.
Pixel Coordinates(int x, int y) {
    return Pixel(x & 0xFF) << 16 | Pixel(y & 0xFF) << 8 | Pixel(x >> 8) << 4 | Pixel(y >> 8);
}

class TransitionTest : public test::TransitionRig {
  protected:
    // Shows `old`, then changes the scene to `next` (not yet filed, as a script leaves it).
    void ChangeScene(Pixel old, Pixel next) {
        ShowColour(old);
        Frame();
        ShowColour(next);
    }

    // The frames to the middle of a short transition.
    void HalfWay() {
        for (int frame = 0; frame < 3; ++frame)
            Frame();
    }

    void WriteFilter(const char* name, std::function<std::uint8_t(int, int)> value) {
        std::vector<std::uint8_t> map(std::size_t(kScreenWidth) * kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                map[std::size_t(y) * kScreenWidth + x] = value(x, y);
        writeFile(name, map);
        ASSERT_TRUE(pictures.addFile(name));
    }
};

TEST_F(TransitionTest, AFadeStepsItsLevelEachFrameAndEndsOnTheFullPicture) {
    ChangeScene(kOld, kNew);
    FadeTransition* fade = Start<FadeTransition>(FadeRecord{.kind = 0, .duration = 100});
    EXPECT_EQ(fade->duration, 60);
    EXPECT_EQ(fade->layer, kTransitionLayer);
    EXPECT_EQ(controller.CurrentTransition(), fade);
    EXPECT_EQ(controller.changeFlags, 0xFu);
    for (int frame = 1; frame <= 60; ++frame) {
        controller.changeFlags = 0;
        Frame();
        ASSERT_EQ(screen.at(0, 0), frame < 60 ? scale(kNew, frame * 256 / 60) : kNew) << frame;
        EXPECT_EQ(controller.changeFlags, 0xFu);
        EXPECT_EQ(fade->state, frame < 60 ? 0 : 1);
    }
    Frame(); // the update after the last frame ends it
    EXPECT_EQ(controller.CurrentTransition(), nullptr);
    EXPECT_TRUE(manager->Layer(kTransitionLayer).empty());
    EXPECT_FALSE(controller.backgroundOverride) << "the background layer shows";
    EXPECT_EQ(screen.at(0, 0), kNew);
}

TEST_F(TransitionTest, NoDurationOrSkippingShowsTheFinalFrameFirst) {
    struct Case {
        const char* name;
        std::function<void(int duration, bool skippable)> start;
    };
    const Case classes[] = {
        {"fade",
         [this](int d, bool s) {
             Start<FadeTransition>(FadeRecord{.kind = 0, .duration = d, .skippable = s});
         }},
        {"zoomed fade",
         [this](int d, bool s) {
             Start<FadeTransition>(
                 FadeRecord{.kind = 1, .duration = d, .zoom = 300, .skippable = s});
         }},
        {"curtain",
         [this](int d, bool s) {
             Start<CurtainTransition>(CurtainRecord{0, d, s});
         }},
        {"zoom cross-fade",
         [this](int d, bool s) {
             Start<ZoomCrossfade>(ZoomCrossfadeRecord{400, 300, d, 150, s});
         }},
        {"slide",
         [this](int d, bool s) {
             Start<SlideTransition>(SlideRecord{3, 1, d, s});
         }},
        {"push",
         [this](int d, bool s) {
             Start<PushTransition>(PushRecord{6, d, s});
         }},
        {"filtered fade",
         [this](int d, bool s) {
             Start<FilterFade>(FilterFadeRecord{0, 0, d, s});
         }},
        {"filtered cross-fade",
         [this](int d, bool s) {
             Start<FilterCrossfade>(FilterCrossfadeRecord{0, d, s});
         }},
        {"ripple",
         [this](int d, bool s) {
             Start<RippleTransition>(RippleRecord{1, d, s});
         }},
    };
    struct Way {
        const char* name;
        int duration;
        bool skipMode, autoSkip, skippable;
        int frames; // until the transition has gone
    };
    const Way ways[] = {
        {"duration 0", 0, false, false, false, 2},
        {"skip mode", 100, true, false, true, 2},
        {"auto-skip", 100, false, true, true, 2},
        {"skip mode, not skippable", 10, true, false, false, 7},
    };
    for (const Case& c : classes) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + w.name);
            controller.skipMode = w.skipMode;
            controller.autoSkip = w.autoSkip;
            ChangeScene(kOld, kNew);
            c.start(w.duration, w.skippable);
            Frame();
            if (w.frames == 2) {
                EXPECT_EQ(screen.at(400, 300), kNew);
            }
            EXPECT_EQ(RunToEnd(), w.frames - 1);
            controller.backgroundOverride.reset();
        }
    }
}

TEST_F(TransitionTest, FadesOutToBlackOrWhiteLeaveTheScreenThatColour) {
    struct Case {
        int kind;
        bool background; // a task in the background layer
        std::optional<Pixel> override;
        int brightness; // after the end, starting from 60
    };
    for (Case c : {Case{2, true, 0x000000, 60},
                   {5, true, 0x000000, 60},
                   {3, true, 0xFFFFFF, 60},
                   {3, false, 0xFFFFFF, 100},
                   {0, true, std::nullopt, 60},
                   {0, false, 0x000000, 60}}) {
        SCOPED_TRACE(c.kind);
        if (background) background->Kill();
        background = nullptr;
        if (c.background) ShowColour(kNew);
        controller.hasBackgroundTask = c.background;
        controller.backgroundOverride.reset();
        controller.brightness = 60;
        Start<FadeTransition>(FadeRecord{.kind = c.kind, .duration = 10});
        RunToEnd();
        EXPECT_EQ(controller.backgroundOverride, c.override);
        EXPECT_EQ(controller.brightness, c.brightness);
        Frame();
        EXPECT_EQ(screen.at(10, 10), c.override.value_or(kNew));
    }
}

TEST_F(TransitionTest, TheBrightnessFadeRunsFromTheControllersLevelToItsTarget) {
    ShowColour(0x404040);
    Frame();
    controller.brightness = 100;
    Start<FadeTransition>(FadeRecord{.kind = 8, .duration = 100, .brightness = 150});
    EXPECT_EQ(controller.brightness, 150);
    for (int frame = 1; frame <= 30; ++frame)
        Frame();
    EXPECT_EQ(screen.at(0, 0), lighten(0x404040, 64)); // 125 %
    EXPECT_EQ(RunToEnd(), 31);
    EXPECT_EQ(controller.brightness, 150);

    // Down to 0 % over a second: black at the 60th frame, and the level stays at 0.
    ShowColour(0x404040);
    Start<FadeTransition>(FadeRecord{.kind = 8, .duration = 100, .brightness = 0});
    for (int frame = 1; frame <= 60; ++frame)
        Frame();
    EXPECT_EQ(screen.at(0, 0), 0u);
    RunToEnd();
    EXPECT_EQ(controller.brightness, 0);
}

TEST_F(TransitionTest, AZoomedFadeShowsTheZoomRectangleStretchedOverTheScreen) {
    ShowBackground(Coordinates);
    // Out to black, zooming in on the centre at 200 %: half way the rectangle is
    // (100, 75)-(700, 525), at level 128.
    Start<FadeTransition>(
        FadeRecord{.x = 400, .y = 300, .kind = 2, .duration = kShort, .zoom = 200});
    HalfWay();
    EXPECT_EQ(screen.at(0, 0), scale(Coordinates(100, 75), 128));
    EXPECT_EQ(screen.at(799, 599), scale(Coordinates(699, 524), 128));
    EXPECT_EQ(screen.at(400, 300), scale(Coordinates(400, 300), 128));
}

TEST_F(TransitionTest, TheCurtainOpensFromBlackColumnByColumn) {
    ShowColour(0xFFFFFF);
    Frame();
    // Drawn in the frame it is created, before any update: m = 0, every column black.
    Start<CurtainTransition>(CurtainRecord{0, 100, false});
    manager->DrawAll();
    for (int x : {0, 19, 20, 799})
        EXPECT_EQ(screen.at(x, 300), 0u) << x;
    // Without its picture the partial column shows the picture.
    Frame(); // m = 17: column 0 at darkness 239, the others black
    EXPECT_EQ(screen.at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(screen.at(25, 5), 0u);
    RunToEnd();

    Surface tile(20, 20, false);
    tile.Fill(nullptr, 0x404040);
    ASSERT_TRUE(SaveAsBitmap(tile, "CurtainFade.bmp"));
    ASSERT_TRUE(pictures.addFile("CurtainFade.bmp"));
    Start<CurtainTransition>(CurtainRecord{0, 100, false});
    Frame();
    // The tile lightened by 2 x 239 - 256 = 222 is taken off white.
    const Pixel lightened = lighten(0x404040, 222);
    EXPECT_EQ(screen.at(5, 5), pixel::subsat(0xFFFFFF, lightened));
    EXPECT_EQ(screen.at(5, 595), pixel::subsat(0xFFFFFF, lightened));
    EXPECT_EQ(screen.at(25, 5), 0u);
    EXPECT_EQ(RunToEnd(), 60);
    EXPECT_EQ(screen.at(799, 599), 0xFFFFFFu);
}

TEST_F(TransitionTest, SlidesAndPushesMoveThePicturesAcrossTheScreen) {
    ShowBackground(Coordinates);
    // Sliding in from the upper left: at first only the picture's lower right corner shows,
    // at the screen's upper left.
    Start<SlideTransition>(SlideRecord{5, 0, 100, false});
    Frame(); // offset (-786, -590), level 4
    EXPECT_EQ(screen.at(0, 0), scale(Coordinates(786, 590), 4));
    EXPECT_EQ(screen.at(13, 9), scale(Coordinates(799, 599), 4));
    EXPECT_EQ(screen.at(14, 0), 0u);
    EXPECT_EQ(screen.at(0, 10), 0u);
    RunToEnd();

    ShowColour(kOld);
    Frame();
    ShowBackground(Coordinates);
    Start<PushTransition>(PushRecord{0, kShort, false});
    HalfWay();
    // Half way to the right: the new picture's right half on the left, the old one's left
    // half on the right, both at half brightness.
    EXPECT_EQ(screen.at(0, 0), scale(Coordinates(400, 0), 128));
    EXPECT_EQ(screen.at(399, 599), scale(Coordinates(799, 599), 128));
    EXPECT_EQ(screen.at(400, 0), scale(kOld, 128));
}

TEST_F(TransitionTest, CrossFadesBlendTheOldPictureIntoTheNew) {
    ChangeScene(kOld, kNew);
    Start<ZoomCrossfade>(ZoomCrossfadeRecord{400, 300, kShort, 0, false}); // zoom 0: plain
    HalfWay();
    EXPECT_EQ(screen.at(123, 456), lerp(kNew, kOld, 128));
    EXPECT_EQ(controller.recompositions, 1);
    RunToEnd();

    // Zooming out of the new picture: at first it shows its zoom rectangle, faintly.
    ShowColour(kOld);
    Frame();
    ShowBackground(Coordinates);
    Start<ZoomCrossfade>(ZoomCrossfadeRecord{400, 300, 100, -200, false});
    Frame(); // t = 4: the rectangle 4/256 short of (200, 150)-(600, 450)
    EXPECT_EQ(screen.at(0, 0), lerp(Coordinates(197, 147), kOld, 256 - 4));
}

TEST_F(TransitionTest, FilteredFadesFollowTheFiltersGreyLevels) {
    // The left half of the filter is light: it changes first.
    WriteFilter("FadeFilter03.fil", [](int x, int) { return x < 400 ? 255 : 0; });
    struct Case {
        int filter, kind;
        int firstX, lastX; // a pixel that has changed half way, and one that has not
        Pixel changed, unchanged;
        Pixel ground = kNew;
    };
    // The threshold blends keep the filter in the alpha byte of what they lighten.
    const Pixel whitened = lighten(kNew | 0xFF000000, 255);
    for (Case c : {Case{2, 0, 100, 700, scale(kNew, 255), 0},
                   {2, 1, 100, 700, kNew, whitened}, // inverted: still the left first
                   {2 | FilterMirror, 0, 700, 100, scale(kNew, 255), 0},
                   {2, 2, 700, 100, 0, scale(kNew, 255)}, // out: the dark part first
                   {2, 3, 700, 100, whitened, kNew},
                   // Alpha left on the screen by earlier drawing does not mix into the filter.
                   {2, 0, 100, 700, scale(kNew, 255), 0, 0xFF000000 | kNew}}) {
        SCOPED_TRACE(c.kind);
        controller.backgroundOverride.reset(); // the fades out leave one
        ShowColour(c.ground);
        Start<FilterFade>(FilterFadeRecord{c.filter, c.kind, kShort, false});
        HalfWay();
        EXPECT_EQ(screen.at(c.firstX, 300), c.changed);
        EXPECT_EQ(screen.at(c.lastX, 300), c.unchanged);
        RunToEnd();
    }

    controller.backgroundOverride.reset();
    ChangeScene(kOld, kNew);
    Start<FilterCrossfade>(FilterCrossfadeRecord{2, kShort, false});
    HalfWay();
    EXPECT_EQ(screen.at(100, 300), lerp(kNew, kOld, 1));
    EXPECT_EQ(screen.at(700, 300), kOld);
}

TEST(RippleTables, HoldEachPixelsRingAndDirectionFromTheCentre) {
    EXPECT_EQ(RippleDistance(400, 300), 0);
    EXPECT_EQ(RippleDistance(0, 0), 500 * 1024);
    EXPECT_EQ(RippleDistance(403, 304), 5 * 1024);
    EXPECT_EQ(RippleDirection(0, 300), 0);
    EXPECT_EQ(RippleDirection(400, 0), 767);   // straight up: a quarter turn short of the full
    EXPECT_EQ(RippleDirection(799, 300), 512); // left of the centre: a half turn, not one short
    EXPECT_EQ(RippleDirection(400, 599), 256);
    const RippleTables& t = RippleTables::Get();
    for (auto [col, row] : {std::pair{0, 0}, {400, 300}, {123, 456}, {799, 599}, {650, 20}}) {
        EXPECT_EQ(t.Ring(col, row), (RippleDistance(col, row) >> 10) % 64) << col << "," << row;
        EXPECT_EQ(t.Cosine(col, row), cosineTable()[RippleDirection(col, row)]);
        EXPECT_EQ(t.Sine(col, row), sineTable()[RippleDirection(col, row)]);
    }
}

TEST(RippleWave, DisplacesEachPixelAlongItsDirectionByTheRingWave) {
    // The wave worked out from its definition with the library's own trigonometry.
    auto expected = [](int col, int row, int k, int amplitude) {
        const int u = 400 - col, v = 300 - row;
        const int r = static_cast<int>(std::sqrt(double(u * u + v * v)) * 1024);
        const int a =
            static_cast<int>(std::atan2(double(-v), double(u)) * 1024 / 6.28318 + 1024) % 1024;
        auto sine = [](int i) {
            return static_cast<int>(std::trunc(std::sin(i * 6.28318 / 1024) * 1024));
        };
        auto cosine = [](int i) {
            return static_cast<int>(std::trunc(std::cos(i * 6.28318 / 1024) * 1024));
        };
        const int q = (((r >> 6) & ~15) - 16 * k) & 1023;
        const int s = sine(q) * amplitude;
        return Step{(cosine(a) * s) >> 24, (sine(a) * s) >> 24};
    };
    int largest = 0;
    for (int k : {0, 1, 77, 128, 255}) {
        const RippleWave wave(k, 256 - k);
        for (int row : {0, 1, 150, 299, 300, 301, 450, 599}) {
            for (int col = 0; col < 800; col += 29) {
                const Step d = wave.At(col, row);
                ASSERT_EQ(d, expected(col, row, k, 256 - k)) << col << "," << row << " k " << k;
                largest = std::max({largest, std::abs(d.dx), std::abs(d.dy)});
            }
        }
    }
    EXPECT_LE(largest, 16);
    EXPECT_GE(largest, 12);
}

TEST_F(TransitionTest, TheRippleDrawsTheDisplacedCaptureFadedByItsLevel) {
    ShowBackground(Coordinates);
    Start<RippleTransition>(RippleRecord{0, kShort, false});
    HalfWay();
    const int k = 128;
    const RippleWave wave(k, 256 - k);
    for (auto [col, row] : {std::pair{0, 0}, {123, 456}, {400, 300}, {799, 599}}) {
        const Step d = wave.At(col, row);
        const int sx = col + d.dx, sy = row - d.dy;
        const bool inside = sx >= 0 && sx < 800 && sy >= 0 && sy < 600;
        EXPECT_EQ(screen.at(col, row), inside ? scale(Coordinates(sx, sy), k) : 0u)
            << col << "," << row;
    }
    EXPECT_EQ(RunToEnd(), 4);
}

} // namespace
} // namespace tavolle
