// The wave and zoom post effects of the draw pass.

#include "tasks/post_effects.h"

#include "graphics/sine_table.h"
#include "graphics/surface.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <gmock/gmock.h>

#include <numeric>

namespace tavolle {
namespace {

// A background task that fills the screen with the pixel a function gives for (x, y).
class Background : public Task {
  public:
    explicit Background(Pixel (*pixel)(int, int)) : pixel_(pixel) {}
    void Create(TaskParam) override { layer = 1; }
    void Draw() override {
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                currentTarget->at(x, y) = pixel_(x, y);
    }

  private:
    Pixel (*pixel_)(int, int);
};

int ones(const std::array<unsigned char, kScreenWidth>& pattern) {
    return std::accumulate(pattern.begin(), pattern.end(), 0);
}

TEST(WaveTest, StepPatternSpreadsTheWindowOverTheRow) {
    EXPECT_EQ(ones(WaveStepPattern(0)), 800);
    const auto hundred = WaveStepPattern(100);
    EXPECT_EQ(ones(hundred), 600);
    EXPECT_THAT(std::vector<int>(hundred.begin(), hundred.begin() + 8),
                testing::ElementsAre(0, 1, 1, 1, 0, 1, 1, 1));
    EXPECT_EQ(ones(WaveStepPattern(399)), 2);
    for (int amplitude : {400, 401, 1 << 30})
        EXPECT_EQ(ones(WaveStepPattern(amplitude)), 0) << amplitude;
}

TEST(WaveTest, RowStartsSwingWithTheSineAndAnyPhaseIsAValidIndex) {
    EXPECT_EQ(sineTable()[0], 0);
    EXPECT_EQ(sineTable()[256], 1023);
    EXPECT_EQ(cosineTable()[0], 1024);
    struct Case {
        int amplitude, phase, y, start;
    } cases[] = {
        {100, 0, 0, 100},
        {100, 0, 256, 199},     // 100 + 1023 * 100 / 1024
        {100, 8 * 256, 0, 199}, // the phase counts in eighths of a row
        {500, 0, 768, 1},       // the amplitude held to 399: 399 - 398 (division toward zero)
        {100, -8, 0, 100 + sineTable()[1023] * 100 / 1024},
        {100, -8 * 1025, 1, 100},                                 // index -1024 is entry 0
        {100, -2147483647, 0, 100 + sineTable()[1] * 100 / 1024}, // index -268435455
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaveRowStart(c.amplitude, c.phase, c.y), c.start)
            << c.amplitude << " " << c.phase << " " << c.y;
}

TEST(WaveTest, DrawAllWavesTheBackgroundOnly) {
    // A background whose pixels say their column, under a window that stays put.
    class Window : public Task {
        void Create(TaskParam) override { layer = 3; }
        void Draw() override { currentTarget->FillRect(0, 599, 10, 600, 0xABCDEF); }
    };
    Surface screen(800, 600, false);
    currentTarget = &screen;
    PlainScreenEffects effects;
    effects.post.waveAmplitude = 100;
    effects.post.modeFlags = 0x100; // one of the wave modes
    TaskManager manager(effects);
    manager.Add(new Background([](int x, int) { return Pixel(x + 1); }), 0);
    manager.Add(new Window, 0);
    manager.FlushPending();
    manager.DrawAll();
    EXPECT_EQ(currentTarget, &screen) << "the screen is the target again";
    EXPECT_EQ(effects.changeFlags, kWholeScreenChanged);
    for (int y : {0, 256, 300}) {
        const int start = WaveRowStart(100, 0, y);
        EXPECT_EQ(screen.at(0, y), Pixel(start + 1));
        EXPECT_EQ(screen.at(3, y), Pixel(start + 2 + 1)) << "steps 0, 1, 1 before column 3";
        EXPECT_EQ(screen.at(799, y), Pixel(start + 599 + 1));
    }
    EXPECT_EQ(screen.at(5, 599), 0xABCDEFu) << "upper layers are drawn straight";

    // Outside the wave modes the background is drawn as it is.
    effects.post.modeFlags = 0x8;
    effects.changeFlags = 0;
    manager.DrawAll();
    EXPECT_EQ(screen.at(0, 0), 1u);
    EXPECT_EQ(effects.changeFlags, 0u);
    currentTarget = nullptr;
}

TEST(ZoomTest, DrawAllZoomsTheBackgroundAboutItsCentre) {
    Surface screen(800, 600, false);
    currentTarget = &screen;
    PlainScreenEffects effects;
    effects.post.zoom = 512;
    effects.post.previousZoom = 512;
    effects.post.zoomCentreX = 200;
    effects.post.zoomCentreY = 100;
    TaskManager manager(effects);
    auto background = [](int x, int y) { return Pixel(y << 12 | x) * 2; };
    manager.Add(new Background(background), 0);
    manager.FlushPending();

    screen.Fill(nullptr, 0x777777);
    manager.DrawAll();
    EXPECT_EQ(effects.changeFlags, 0u) << "a zoom that stays put changes nothing";
    // The centre point of the background is at the screen's centre, twice the size.
    EXPECT_EQ(screen.at(400, 300), background(200, 100));
    EXPECT_EQ(screen.at(403, 301), background(201, 100));
    EXPECT_EQ(screen.at(0, 0), background(0, 0)) << "left = 400 - 512 * 200 / 256 = 0";
    EXPECT_EQ(screen.at(0, 99), 0u) << "above the zoomed picture the cleared screen shows";

    // While the zoom changes with blur on, it is blended half into the previous frame.
    effects.post.previousZoom = 384;
    effects.post.zoomBlur = true;
    screen.Fill(nullptr, 0x204060);
    manager.DrawAll();
    EXPECT_EQ(effects.changeFlags, kWholeScreenChanged);
    const Pixel full = background(200, 100);
    EXPECT_EQ(screen.at(400, 300), ((full & 0xFFFEFEFE) + (0x204060 & 0xFFFEFEFE)) >> 1)
        << "half of the previous frame";
    EXPECT_EQ(screen.at(0, 99), 0x204060u) << "the trail stays where the picture does not reach";
    currentTarget = nullptr;
}

} // namespace
} // namespace tavolle
