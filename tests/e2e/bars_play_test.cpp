// The system bars and the confirmations of the demo game played through the real application
// on the platform doubles: the top bar comes out under the pointer during the prologue, the
// four confirmations open and close as expected (compared with the expected pictures in
// tests/golden), and the menu bar's buttons return to the title and end the game.

#include "controls/control_board.h"
#include "controls/dispatch.h"
#include "game/game.h"
#include "graphics/surface.h"
#include "input/scan_codes.h"
#include "persist/config.h"
#include "persist/config_file.h"
#include "platform/gbk.h"
#include "screens/bars/bars.h"
#include "screens/bars/bars_screen.h"
#include "screens/bars/check_window.h"
#include "screens/bars/confirmation.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tavolle {
namespace {

// The menu bar's buttons when it is out: to the title, quit, close.
constexpr int kToTitleX = 528 + 40, kExitX = 608 + 40, kMenuBarY = 585;
// The confirmation's yes, in the middle of its glow.
constexpr int kYesX = 301 + 47, kYesY = 298 + 14;

class BarsPlay : public test::DemoGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        ASSERT_TRUE(StartDriver());
        ASSERT_TRUE(driver->PassTheOpening()); // as the title's start does before the story
        driver->MoveMouse(400, 200);
    }

    // The prologue until its street has faded in from black, with the bars switched on; the
    // script is held there, so that the frames show the street and the bars alone.
    void PlayPrologue() {
        driver->game().LoadScript(platform::gbk("僾儘儘乕僌.bin"), 0);
        waitState = wait::Run;
        ASSERT_TRUE(StepUntil([] { return waitState == wait::Transition; }));
        ASSERT_TRUE(StepUntil([] { return waitState != wait::Transition; }));
        waitState = wait::Stopped;
        ASSERT_TRUE(BarsEnabled(game()));
    }
    bool StepUntil(const std::function<bool()>& done, int limit = 900) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            if (!driver->Step()) return done();
        }
        return done();
    }
    // A menu is open (its own screen is still to come): its bar comes up.
    void OpenMenuBar() {
        gameMode = mode::Config;
        ShowMenuBars(game());
        driver->MoveMouse(kToTitleX, kMenuBarY);
        driver->Steps(8);
    }
    // The pointer rests on (x, y) for a frame, then clicks there.
    void ClickOn(int x, int y) {
        driver->MoveMouse(x, y);
        driver->Steps(1);
        driver->Click(x, y);
        driver->Steps(1);
    }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        // Help chips and the pictures' captions are text: font libraries round its coverage a
        // little differently.
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                           {.channel = 40, .share = 0.002});
    }
};

TEST_F(BarsPlay, TheTopBarComesOutUnderThePointerAndGoesHomeWithoutIt) {
    ASSERT_NO_FATAL_FAILURE(PlayPrologue());
    auto* top = dynamic_cast<EdgeBar*>(BarTask(game(), BarKind::Control));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetY(), 570); // pinned out, as a new configuration has it
    ToggleBarPin(game(), BarKind::Control);
    EXPECT_EQ(config.topBarPinned, 0);
    driver->Steps(7);
    EXPECT_EQ(top->GetY(), 600);
    driver->MoveMouse(216 + 152 + 10, 590); // over the auto button's place
    driver->Steps(7);
    EXPECT_EQ(top->GetY(), 570);
    ExpectScreen("bars_top_bar_out");
    driver->MoveMouse(400, 200);
    driver->Steps(7);
    EXPECT_EQ(top->GetY(), 600);
    EXPECT_EQ(game().Find<controls::ControlBoard>()->dispatch->hovered(), -1);
}

TEST_F(BarsPlay, AutoModeSwapsTheTopBarForTheAutoBar) {
    ASSERT_NO_FATAL_FAILURE(PlayPrologue());
    driver->Steps(7); // the pinned top bar out
    ClickOn(216 + 152 + 10, 585);
    ASSERT_EQ(gameMode, mode::Auto);
    driver->MoveMouse(400, 200);
    driver->Steps(7);
    EXPECT_EQ(BarTask(game(), BarKind::Control)->GetY(), 600);
    EXPECT_EQ(BarTask(game(), BarKind::AutoMode)->GetY(), 570); // pinned too
    ExpectScreen("bars_auto_bar_out");
    ClickOn(488 + 20, 585); // stop auto
    EXPECT_EQ(gameMode, mode::Normal);
    driver->Steps(7);
    EXPECT_EQ(BarTask(game(), BarKind::AutoMode)->GetY(), 600);
    EXPECT_EQ(BarTask(game(), BarKind::Control)->GetY(), 570);
}

TEST_F(BarsPlay, AMessageBoxGrowsInAndShrinksAway) {
    ASSERT_NO_FATAL_FAILURE(PlayPrologue());
    Task* box = OpenMessageBox(game(), platform::gbk("请按下要设定的按键@n（右键取消）"));
    ASSERT_NE(box, nullptr);
    driver->Steps(8);
    EXPECT_EQ(box->state, 1);
    ExpectScreen("bars_message_box");
    box->Action1();
    driver->Steps(8);
    for (const Task* task : game().tasks->Layer(6))
        EXPECT_NE(task, box);
}

TEST_F(BarsPlay, EachConfirmationAsItShows) {
    ASSERT_NO_FATAL_FAILURE(PlayPrologue());
    // Each in the mode that asks it; the quick save's and load's mode is the save menu's to
    // end, so the test ends it.
    const struct {
        ConfirmKind kind;
        std::uint32_t asking;
        const char* golden;
    } cases[] = {{ConfirmKind::Save, mode::QuickConfirm, "bars_confirm_save"},
                 {ConfirmKind::Load, mode::QuickConfirm, "bars_confirm_load"},
                 {ConfirmKind::ReturnToTitle, mode::TitleConfirm, "bars_confirm_title"},
                 {ConfirmKind::Exit, mode::ExitConfirm, "bars_confirm_exit"}};
    for (const auto& c : cases) {
        driver->MoveMouse(kYesX, kYesY);
        ASSERT_TRUE(OpenConfirmation(game(), c.kind));
        gameMode = c.asking;
        driver->Steps(8); // opened, yes glowing under the pointer
        EXPECT_TRUE(ConfirmationOpen(game()));
        ExpectScreen(c.golden);
        driver->Click(400, 200, platform::PointerButton::Right); // no
        driver->Steps(8);
        EXPECT_FALSE(ConfirmationOpen(game()));
        EXPECT_FALSE(ConfirmationAnswer(game()));
        EXPECT_EQ(gameMode, mode::Normal); // "no" goes back to the play
        gameMode = mode::Normal;
    }
}

TEST_F(BarsPlay, TheMenuBarReturnsToTheTitle) {
    ASSERT_NO_FATAL_FAILURE(PlayPrologue());
    ASSERT_NO_FATAL_FAILURE(OpenMenuBar());
    ExpectScreen("bars_menu_bar_out");
    ClickOn(kToTitleX, kMenuBarY);
    EXPECT_EQ(gameMode, mode::TitleConfirm);
    EXPECT_TRUE(ConfirmationOpen(game()));
    driver->Steps(6);
    ClickOn(kYesX, kYesY);
    EXPECT_EQ(gameMode, mode::ReturningToTitle);
    ASSERT_TRUE(StepUntil([] { return gameMode == mode::Normal; }));
    driver->Steps(2);
    EXPECT_FALSE(BarsEnabled(game())); // the start-up script's title entry
    EXPECT_EQ(BarTask(game(), BarKind::System)->state, 0);
}

TEST_F(BarsPlay, TheMenuBarEndsTheGameWithTheConfigurationWritten) {
    ASSERT_NO_FATAL_FAILURE(PlayPrologue());
    ASSERT_NO_FATAL_FAILURE(OpenMenuBar());
    config.topBarPinned = 1; // something to find in the file written at the end
    ClickOn(kExitX, kMenuBarY);
    EXPECT_EQ(gameMode, mode::ExitConfirm);
    driver->Steps(6);
    ClickOn(kYesX, kYesY);
    EXPECT_EQ(gameMode, mode::Ending);
    // The goodbye voice, then the quit event ends the message loop, as it ends the program
    // with status 0.
    bool ended = false;
    for (int frame = 0; frame < 2000 && !ended; ++frame)
        ended = !driver->Step();
    ASSERT_TRUE(ended) << "the game never ended";
    driver->Exit(); // the shut-down after the loop writes the configuration
    ConfigRecord written;
    ASSERT_TRUE(LoadConfig(written));
    EXPECT_EQ(written.topBarPinned, 1);
}

TEST_F(BarsPlay, TheCoverShowsTheDesktopsPointerUntilItGoes) {
    const struct {
        int x, y;
        bool shownAfter; // once the cover is gone again
    } cases[] = {{400, 300, false}, {900, 300, true}};
    for (const auto& c : cases) {
        driver->MoveMouse(c.x, c.y);
        driver->Steps(2);
        EXPECT_EQ(driver->window().systemPointerShown(), c.shownAfter) << c.x;
        driver->Tap(KeyF1);
        EXPECT_TRUE(driver->window().systemPointerShown()) << c.x;
        driver->Tap(KeyF1);
        EXPECT_EQ(driver->window().systemPointerShown(), c.shownAfter) << c.x;
    }
}

} // namespace
} // namespace tavolle
