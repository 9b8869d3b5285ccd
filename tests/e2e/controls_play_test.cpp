// The controls of the demo game played through the real application on the platform doubles:
// the top bar's buttons reached and used with the keyboard alone, with a joystick alone and
// with the mouse, their help chips (compared with the expected picture in tests/golden), and
// the close-window action, on the top bar's own buttons.

#include "controls/control_board.h"
#include "controls/dispatch.h"
#include "controls/pointer_task.h"
#include "game/game.h"
#include "graphics/surface.h"
#include "input/scan_codes.h"
#include "screens/bars/bars.h"
#include "screens/bars/bars_screen.h"
#include "screens/bars/control_button.h"
#include "screens/saves/slot_row.h"
#include "screens/sheet/sheet_screen.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "tasks/task_manager.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavolle {
namespace {

class ControlsPlay : public test::DemoGameTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp()); }
    // The demo started, with the top bar's ten buttons on the board.
    void Start(bool withJoystick) {
        driver = std::make_unique<test::GameDriver>();
        driver->host.input.withJoystick = withJoystick;
        ASSERT_TRUE(driver->Start());
        driver->Steps(3);
        ASSERT_EQ(gameMode, mode::Normal);
        // The demo opens with its movie: ended by FunctionA, from the pad or the keyboard.
        ASSERT_EQ(waitState, wait::Movie);
        if (withJoystick) {
            Pad(0, 0, 0);
        } else {
            driver->Tap(KeyEnter);
        }
        ASSERT_EQ(waitState, wait::Stopped);
        // The bar is the story's: the title screen the script asked for goes.
        driver->DismissTitle();
        board = game().Find<controls::ControlBoard>();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->dispatch, nullptr);
        // The story switches the bars on; the title, where the script stopped, has them off.
        game().Find<BarsScreen>()->enabled = true;
        for (int i = 0; i < 10; ++i) {
            buttons[i] = dynamic_cast<ControlButton*>(board->at(1 + i));
            ASSERT_NE(buttons[i], nullptr) << 1 + i;
        }
        driver->Steps(7); // the top bar, pinned as a new configuration has it, slides out
        ASSERT_EQ(BarTask(game(), BarKind::Control)->GetY(), 570);
    }
    int hovered() const { return board->dispatch->hovered(); }

    // A direction or a button of the pad held for one frame.
    void Pad(int x, int y, int button = -1) {
        platform::JoystickReading& pad = driver->host.input.joystick()->state;
        pad.x = x;
        pad.y = y;
        if (button >= 0) pad.buttons[button] = platform::kDown;
        driver->Steps(1);
        pad = {};
        driver->Steps(1);
    }

    controls::ControlBoard* board = nullptr;
    ControlButton* buttons[10] = {};
};

TEST_F(ControlsPlay, StartUpMakesThePointerAndThePermanentTasksHidden) {
    ASSERT_NO_FATAL_FAILURE(Start(false));
    // The six bars first, each before its buttons, hidden but for the pinned top bar; then
    // the screens still to come.
    std::vector<Task*> bars;
    for (Task* task : game().tasks->Layer(kDefaultLayer))
        if (dynamic_cast<EdgeBar*>(task) || dynamic_cast<MenuBar*>(task) ||
            dynamic_cast<TabBar*>(task)) {
            bars.push_back(task);
            EXPECT_EQ(task->state, task == BarTask(game(), BarKind::Control) ? 1 : 0);
        }
    const std::vector<Task*> inOrder = {
        BarTask(game(), BarKind::Control),  BarTask(game(), BarKind::System),
        BarTask(game(), BarKind::AutoMode), BarTask(game(), BarKind::Sound),
        BarTask(game(), BarKind::Save),     BarTask(game(), BarKind::Tab)};
    EXPECT_EQ(bars, inOrder);
    // The ten save rows, folded at the save bar, in their order.
    std::vector<int> rows;
    for (const Task* task : game().tasks->Layer(kDefaultLayer))
        if (auto* row = dynamic_cast<const SlotRow*>(task)) {
            rows.push_back(row->index());
            EXPECT_EQ(row->state, SlotRow::Folded);
            EXPECT_EQ(board->at(controls::id::FirstRow + row->index()), row);
        }
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(EventSheetOpen(game())) << "the event sheet waits hidden";

    const CursorList<Task>& top = game().tasks->Layer(controls::kPointerLayer);
    ASSERT_EQ(top.Count(), 1);
    const auto* pointer = dynamic_cast<const controls::PointerTask*>(*top.begin());
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->type(), config.cursorType);
    // The desktop's pointer while the mouse is outside the game, the game's own inside it.
    EXPECT_TRUE(driver->window().systemPointerShown());
    driver->MoveMouse(400, 300);
    driver->Steps(1);
    EXPECT_FALSE(driver->window().systemPointerShown());
}

TEST_F(ControlsPlay, TheTopBarByTheKeyboardAlone) {
    ASSERT_NO_FATAL_FAILURE(Start(false));
    ::testing::internal::CaptureStderr();
    driver->Tap(KeyDown); // on to the bar's last hovered button
    EXPECT_EQ(hovered(), 2);
    EXPECT_TRUE(buttons[1]->hovered());
    for (int i = 0; i < 3; ++i)
        driver->Tap(KeyRight);
    EXPECT_EQ(hovered(), 5);
    EXPECT_FALSE(buttons[1]->hovered());
    driver->Steps(8); // the help chip fades in
    ASSERT_NE(backBuffer, nullptr);
    test::ExpectGolden("controls_top_bar_chip", kScreenWidth, kScreenHeight,
                       OpaqueRgba(*backBuffer), {.channel = 40, .share = 0.002});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("the top bar is not there yet"), std::string::npos) << said;

    driver->Tap(KeyEnter); // the auto button
    EXPECT_EQ(gameMode, mode::Auto);
    driver->Tap(KeyEscape); // and back
    EXPECT_EQ(gameMode, mode::Normal);

    for (int i = 0; i < 6; ++i)
        driver->Tap(KeyRight); // 10, then round to 1
    EXPECT_EQ(hovered(), 1);
    driver->Tap(KeyLeft);
    EXPECT_EQ(hovered(), 10);
    EXPECT_EQ(config.lastHovered[0], 10);
    driver->Tap(KeyUp); // off the bar
    EXPECT_EQ(hovered(), -1);

    driver->Tap(KeyF8); // the config button's key: its page opens, and Esc closes it
    EXPECT_EQ(gameMode, mode::ConfigOpening);
    driver->Steps(12);
    EXPECT_EQ(gameMode, mode::Config);
    driver->Tap(KeyEscape);
    driver->Steps(12);
    EXPECT_EQ(gameMode, mode::Normal);
}

TEST_F(ControlsPlay, ASavedHoverOfTheWrongGroupFallsBackToTheBarsFirstButton) {
    test::GameDriver::SaveSettings([](ConfigRecord& record) {
        record.lastHovered[0] = 26; // the menu bar's, not the top bar's
    });
    ASSERT_NO_FATAL_FAILURE(Start(false));
    driver->Tap(KeyDown);
    EXPECT_EQ(hovered(), 1);
    EXPECT_EQ(config.lastHovered[0], 1);
}

TEST_F(ControlsPlay, TheTopBarByAJoystickAlone) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    Pad(0, 1000);
    EXPECT_EQ(hovered(), 2);
    for (int i = 0; i < 3; ++i)
        Pad(1000, 0);
    EXPECT_EQ(hovered(), 5);
    Pad(-1000, 0);
    EXPECT_EQ(hovered(), 4);
    Pad(1000, 0);
    Pad(0, 0, 0); // FunctionA: the auto button
    EXPECT_EQ(gameMode, mode::Auto);
    Pad(0, 0, 1); // FunctionB ends it
    EXPECT_EQ(gameMode, mode::Normal);
}

TEST_F(ControlsPlay, TheMouseHoversAndClicks) {
    ASSERT_NO_FATAL_FAILURE(Start(false));
    driver->MoveMouse(216 + 152 + 10, 580); // the auto button
    driver->Steps(1);
    EXPECT_EQ(hovered(), 5);
    EXPECT_FALSE(board->dispatch->hoveredByKeyboard());
    ASSERT_NE(board->hoverAid, nullptr);
    driver->Steps(8); // the game's own pointer over the button, the chip above it
    test::ExpectGolden("controls_pointer_over_button", kScreenWidth, kScreenHeight,
                       OpaqueRgba(*backBuffer), {.channel = 40, .share = 0.002});
    driver->Click(216 + 152 + 10, 580);
    driver->Steps(1);
    EXPECT_EQ(gameMode, mode::Auto);
    driver->Steps(1); // the input pending when the mode changed is dropped
    driver->Click(216 + 152 + 10, 580, platform::PointerButton::Right);
    driver->Steps(1);
    EXPECT_EQ(gameMode, mode::Normal);

    // Away from every control the hover and its chip go.
    driver->MoveMouse(400, 200);
    driver->Steps(1);
    EXPECT_EQ(hovered(), -1);
    EXPECT_EQ(board->hoverAid, nullptr);
}

TEST_F(ControlsPlay, TheCloseWindowActionHidesTheWindowsUntilTheNextClick) {
    ASSERT_NO_FATAL_FAILURE(Start(false));
    driver->Click(400, 200, platform::PointerButton::Right); // set to close the windows
    driver->Steps(1);
    EXPECT_EQ(gameMode, mode::WindowsHidden);
    driver->Steps(3); // nothing but a click or a key brings them back
    EXPECT_EQ(gameMode, mode::WindowsHidden);
    driver->Click(400, 200);
    driver->Steps(2);
    EXPECT_EQ(gameMode, mode::Normal);
}

} // namespace
} // namespace tavolle
