// The configuration page on the demo game through the real application: its four sections
// (compared with the expected pictures in tests/golden) under their title bar and above the
// menu bar and the tabs, a slider dragged with the mouse, a function key re-assigned, the
// changes still there after a restart, and the menu bar's close button closing the page
// opened from the story's top bar.

#include "controls/control_board.h"
#include "controls/control_table.h"
#include "controls/dispatch.h"
#include "controls/title_bar.h"
#include "game/game.h"
#include "graphics/animation.h"
#include "graphics/cel.h"
#include "graphics/screen_size.h"
#include "graphics/surface.h"
#include "input/scan_codes.h"
#include "platform/gbk.h"
#include "screens/bars/bars.h"
#include "screens/bars/bars_screen.h"
#include "screens/config/config_screen.h"
#include "sound/channels/music_task.h"
#include "sound/channels/sound_channels.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace tavolle {
namespace {

constexpr int kBandTop = 35;
// The title's config item.
constexpr struct { int x, y; } kConfigItem{400, 524};

class ConfigPlay : public test::DemoGameTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp()); }
    // The demo started and its opening movie ended.
    void Start() {
        ASSERT_TRUE(StartDriver());
        driver->Steps(3);
        ASSERT_EQ(waitState, wait::Movie);
        driver->Tap(KeyEnter);
        driver->Steps(30);
    }
    // The title's config item: the title goes, the page slides in and takes the game.
    void OpenPage() {
        for (int i = 0; i < 600 && gameMode != mode::Config; ++i) {
            if (i % 20 == 0) ClickAt(kConfigItem.x, kConfigItem.y);
            driver->Steps(1);
        }
        ASSERT_EQ(gameMode, mode::Config);
        ASSERT_TRUE(ConfigMenuOpen(game()));
        driver->Steps(12);
    }
    // The wheel turned toward the player, one notch a frame.
    void WheelDown(int notches) {
        for (int i = 0; i < notches; ++i) {
            driver->TurnWheel(-120);
            driver->Steps(1);
        }
    }
    // The pointer brought onto (x, y), then a click there.
    void ClickAt(int x, int y, platform::PointerButton button = platform::PointerButton::Left) {
        driver->MoveMouse(x, y);
        driver->Steps(1);
        driver->Click(x, y, button);
        driver->Steps(2);
    }
    // A press at (x, y), a drag to toX, and the release.
    void Drag(int x, int y, int toX) {
        auto* mouse = driver->host.input.mouse();
        mouse->moveTo(x, y);
        driver->Steps(1);
        mouse->press(platform::PointerButton::Left);
        driver->Steps(1);
        mouse->moveTo(toX, y);
        driver->Steps(2);
        mouse->release(platform::PointerButton::Left);
        driver->Steps(1);
    }
    void ExpectPage(const char* name) {
        driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y);
        driver->Steps(2);
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(name, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                           {.channel = 40, .share = 0.002});
    }
    int MusicLevel() {
        const MusicTask* music = game().channels ? game().channels->music(MusicSlot::A) : nullptr;
        return music ? music->stream().level() : -1;
    }

    // The title bars on screen (sliding in, shown or sliding away), by the frame they show.
    std::vector<int> TitleBarFrames() {
        std::vector<int> frames;
        for (int layer = 0; layer < kLayerCount; ++layer)
            for (const Task* task : game().tasks->Layer(layer))
                if (dynamic_cast<const controls::TitleBar*>(task) && !task->killed)
                    frames.push_back(task->frame);
        return frames;
    }
    controls::ControlBoard& board() { return *game().Find<controls::ControlBoard>(); }
    // The open menu's title bar, the menu bar up and the config tabs on it.
    void ExpectMenuBars() {
        EXPECT_EQ(TitleBarFrames(), std::vector<int>{2});
        EXPECT_EQ(BarTask(game(), BarKind::System)->state, 1);
        EXPECT_EQ(BarTask(game(), BarKind::System)->GetY(), 570);
        const Task* tabs = BarTask(game(), BarKind::Tab);
        EXPECT_EQ(tabs->state, 1);
        EXPECT_EQ(tabs->tag, 0) << "the config set of tabs";
        for (int id = controls::id::FirstConfigTab; id <= controls::id::LastConfigTab; ++id)
            EXPECT_NE(board().at(id), nullptr) << id;
        EXPECT_NE(board().at(controls::id::CloseMenu), nullptr);
    }
    // The bars and the title bar gone with the page.
    void ExpectMenuBarsGone() {
        EXPECT_EQ(BarTask(game(), BarKind::System)->state, 0);
        EXPECT_EQ(BarTask(game(), BarKind::Tab)->state, 0);
        EXPECT_EQ(board().at(controls::id::FirstConfigTab), nullptr);
        EXPECT_TRUE(TitleBarFrames().empty());
    }
    // The middle of a control's picture on screen.
    std::pair<int, int> Middle(int id) {
        Task* task = board().at(id);
        EXPECT_NE(task, nullptr) << id;
        if (!task || !task->animation) return {0, 0};
        const Cel* cel = task->animation->CelAt(task->motion, task->frame);
        if (!cel) return {task->GetX(), task->GetY()};
        const Rect r = cel->ScreenRect(task->GetX(), task->GetY());
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            driver->Step();
        }
        return done();
    }
};

TEST_F(ConfigPlay, EverySectionChangedAndKeptOverARestart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    ExpectMenuBars();
    ExpectPage("config_system");

    // Text: the text speed slider (page y 830), its knob in the middle at 16, to the far right.
    WheelDown(9);
    EXPECT_EQ(config.configPagePosition, 720);
    ExpectPage("config_text");
    const int speedY = kBandTop + 830 - 720 + 10;
    Drag(310 + 256 * 16 / 32, speedY, 310 + 256 + 40);
    EXPECT_EQ(config.textSpeed, 32);

    // Sound: the music volume from 64 down to 16; the music plays lower at once.
    WheelDown(9);
    EXPECT_EQ(config.configPagePosition, 1440);
    const int before = MusicLevel();
    ASSERT_GT(before, 0);
    Drag(310 + 256, kBandTop + 1550 - 1440 + 10, 310 + 64);
    EXPECT_EQ(config.musicVolume, 16);
    EXPECT_LT(MusicLevel(), before);
    ExpectPage("config_sound");

    // Keys: function key A on the keyboard given X, which function key B had: the two swap.
    WheelDown(6);
    EXPECT_EQ(config.configPagePosition, 1920);
    ASSERT_EQ(config.keyboardMap[4], KeyZ);
    ASSERT_EQ(config.keyboardMap[5], KeyX);
    ClickAt(470, kBandTop + 2020 - 1920 + 12);
    ExpectPage("config_key_prompt");
    driver->Hold(KeyX);
    driver->Steps(2);
    driver->Release(KeyX);
    driver->Steps(4);
    EXPECT_EQ(config.keyboardMap[4], KeyX);
    EXPECT_EQ(config.keyboardMap[5], KeyZ);
    ExpectPage("config_keys");

    // A right click closes the page, writes the configuration and goes back to the title.
    ClickAt(400, 300, platform::PointerButton::Right);
    driver->Steps(12);
    EXPECT_EQ(gameMode, mode::Title);
    EXPECT_FALSE(ConfigMenuOpen(game()));
    driver->Steps(20);
    ExpectMenuBarsGone();

    driver->Exit();
    driver.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(config.textSpeed, 32);
    EXPECT_EQ(config.musicVolume, 16);
    EXPECT_EQ(config.keyboardMap[4], KeyX);
    EXPECT_EQ(config.keyboardMap[5], KeyZ);
    EXPECT_EQ(config.configPagePosition, 1920); // the page opens where it was left
}

TEST_F(ConfigPlay, OptionsAndCheckBoxesByTheMouse) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    // The TYPE2 pointer (page y 130, x 410) and the keep-sound box (page y 340, x 60).
    ClickAt(410 + 60, kBandTop + 130 + 12);
    EXPECT_EQ(config.cursorType, 1);
    ClickAt(60 + 20, kBandTop + 340 + 12);
    EXPECT_EQ(config.keepSoundInactive, 1);
    // The date display's "off" (page y 190, x 510).
    ClickAt(510 + 60, kBandTop + 190 + 12);
    EXPECT_EQ(config.dateDisplay, 0);
    ExpectPage("config_system_changed");
}

TEST_F(ConfigPlay, TheKeysReachTheLastHoveredControlAndMoveASlider) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    auto* board = game().Find<controls::ControlBoard>();
    ASSERT_NE(board, nullptr);
    // Down with nothing hovered: the page's last hovered control, brought into the band.
    const int last = config.lastHovered[5];
    driver->Tap(KeyDown);
    ASSERT_EQ(board->dispatch->hovered(), last);
    const int y = controls::Control(last).y;
    EXPECT_GE(y, config.configPagePosition);
    EXPECT_LT(y, config.configPagePosition + 500);
    // It is a colour slider (the other text's red): FunctionA held, Left moves it.
    ASSERT_EQ(controls::Control(last).kind, controls::kind::Slider);
    std::int32_t* level = controls::OptionOf(config, last);
    ASSERT_NE(level, nullptr);
    const int before = *level;
    driver->Hold(KeyEnter); // FunctionA held: Left and Right move the slider
    driver->Steps(2);
    driver->Tap(KeyLeft);
    driver->Tap(KeyLeft);
    driver->Release(KeyEnter);
    driver->Steps(2);
    EXPECT_EQ(*level, before - 2);
    // The colour it edits follows at once.
    EXPECT_EQ(config.textColours[11] >> 16 & 0xFF, std::min(255, *level * 16));
}

// Opened from the top bar during the prologue, the page comes with its title bar, the menu bar
// and its tabs; the menu bar's close button closes it as a right click does, back to the play.
TEST_F(ConfigPlay, TheMenuBarsCloseButtonClosesThePageOpenedFromTheStory) {
    ASSERT_TRUE(StartDriver());
    ASSERT_TRUE(driver->PassTheOpening());
    driver->game().LoadScript(platform::gbk("僾儘儘乕僌.bin"), 0);
    waitState = wait::Run;
    const auto waitsForMessage = [] { return waitState == 0x4u || waitState == 0x8u; };
    ASSERT_TRUE(StepUntil(waitsForMessage, 2000));
    driver->Steps(30); // the message window and the pinned top bar settle
    ASSERT_TRUE(gameMode & mode::kStoryModes);

    const auto [cx, cy] = Middle(controls::id::ConfigMenu);
    ClickAt(cx, cy);
    driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y); // off the close button below
    ASSERT_TRUE(StepUntil([] { return gameMode == mode::Config; }, 60));
    driver->Steps(12);
    ExpectMenuBars();
    ExpectPage("config_from_story");

    const auto [x, y] = Middle(controls::id::CloseMenu);
    ClickAt(x, y);
    EXPECT_NE(gameMode, mode::Config);
    ASSERT_TRUE(StepUntil([] { return (gameMode & mode::kStoryModes) != 0; }, 120));
    driver->Steps(20);
    EXPECT_FALSE(ConfigMenuOpen(game())) << "the page slid away";
    ExpectMenuBarsGone();
    EXPECT_EQ(board().at(controls::id::FirstConfig), nullptr) << "the page's controls went";
}

} // namespace
} // namespace tavolle
