// The confirmation window on a game of doubles: what it answers for the keys, the mouse's
// buttons and its check box, how the question it asks is switched off, and what the return-
// to-title and exit questions do with the answer.

#include "controls/control_board.h"
#include "game/game.h"
#include "game/modes.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "screens/bars/bars_screen.h"
#include "screens/bars/check_window.h"
#include "screens/bars/confirmation.h"
#include "screens/bars/control_button.h"
#include "support/fake_game_operations.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavolle {
namespace {

// The bars run here with a real Game and TaskManager, and the operations double records what they
// ask for. `config`, `inputState`, `gameMode` and `waitState` are not members of the fixture, so
// SetUp writes their starting values before a test touches them.
class CheckWindowTest : public ::testing::Test {
  protected:
    // The task manager is handed to the game before the bars are registered. The flush afterwards
    // moves the waiting tasks into their layers, where the tests look for them.
    void SetUp() override {
        SetConfigDefaults(config);
        inputState = {};
        game.tasks = &tasks;
        gameMode = mode::Config;
        waitState = wait::Run;
        RegisterBarsScreen(game);
        tasks.FlushPending(); // the bars in their layer, as after start-up
    }
    // One frame with `triggered` keys and the left or right button pressed.
    void Frame(std::uint32_t triggered = 0, bool left = false, bool right = false) {
        // All three inputs are written anew, so a key or click lasts for one frame and a call
        // without arguments is an idle frame.
        inputState.triggered = triggered;
        inputState.left = left ? MousePressed : 0;
        inputState.right = right ? MousePressed : 0;
        // The mode step comes last so that an answer given during UpdateAll is there for it in the
        // same frame. AnswersAndTheirWayBack relies on this: it reads the new mode after a single
        // Frame.
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
        game.modes.Step(game);
    }
    // Returns the window just opened, or nullptr if the layer holds none. The flush is needed
    // first, because a new task waits outside its layer until then.
    CheckWindow* Open(ConfirmKind kind) {
        // A fatal ASSERT cannot stand in a function that returns a value, so a refusal is noted
        // here and the callers stop on nullptr instead.
        EXPECT_TRUE(OpenConfirmation(game, kind));
        tasks.FlushPending();
        for (Task* task : tasks.Layer(CheckWindow::kLayer))
            if (auto* window = dynamic_cast<CheckWindow*>(task)) return window;
        return nullptr;
    }
    // Idle frames that let the window open before a test sends it keys.
    void UntilShown() {
        for (int i = 0; i < 6; ++i)
            Frame();
    }

    // The order of these members matters: they are built from top to bottom, so the operations
    // exist before the game takes them and the effects before the task manager does.
    test::FakeGameOperations operations;
    Game game{operations};
    PlainScreenEffects effects;
    TaskManager tasks{effects};
};

// Save and Load each have two switches, picked by the mode in which the question is asked: under
// SaveMenu the plain one counts, under Normal the quick one.
TEST_F(CheckWindowTest, ASwitchedOffQuestionAnswersYesAndNeverShows) {
    const struct {
        ConfirmKind kind;
        std::uint32_t mode;
        // A pointer to a member lets a row name the field it switches off; `config.*c.option`
        // applies it to the record.
        std::int32_t ConfigRecord::*option;
    } cases[] = {
        {ConfirmKind::Save, mode::SaveMenu, &ConfigRecord::confirmSave},
        {ConfirmKind::Save, mode::Normal, &ConfigRecord::confirmQuickSave},
        {ConfirmKind::Load, mode::SaveMenu, &ConfigRecord::confirmLoad},
        {ConfirmKind::Load, mode::Normal, &ConfigRecord::confirmQuickLoad},
        {ConfirmKind::ReturnToTitle, mode::Config, &ConfigRecord::confirmReturnToTitle},
        {ConfirmKind::Exit, mode::Config, &ConfigRecord::confirmExit},
    };
    for (const auto& c : cases) {
        // The defaults come back for each row, so a zero from an earlier row cannot stand in for
        // this one. In the second row confirmQuickSave is 0 while confirmSave has its default
        // again.
        SetConfigDefaults(config);
        config.*c.option = 0;
        gameMode = c.mode;
        ASSERT_TRUE(OpenConfirmation(game, c.kind));
        // The answer is already yes when the call returns, with no window and no frame in between,
        // so a caller can read it at once.
        EXPECT_FALSE(ConfirmationOpen(game));
        EXPECT_TRUE(ConfirmationAnswer(game));
        // A window queued by mistake would reach its layer through this flush, which is what makes
        // the empty layer below a proof.
        tasks.FlushPending();
        tasks.ReapKilled();
        EXPECT_TRUE(tasks.Layer(CheckWindow::kLayer).empty());
    }
}

TEST_F(CheckWindowTest, TheKeysMoveBetweenYesNoAndTheCheckBox) {
    CheckWindow* window = Open(ConfirmKind::Exit);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ConfirmationOpen(game));
    EXPECT_EQ(window->focus(), CheckWindow::kYes); // the keyboard starts on yes
    UntilShown();
    // Each row goes on from the focus the row before it left: yes, no, box, box, yes, no. Up from
    // the box gives yes although the keys came down from no, and left from yes goes round to no.
    const struct {
        std::uint32_t key;
        int focus;
    } steps[] = {{InputRight, CheckWindow::kNo},
                 {InputDown, CheckWindow::kCheck},
                 {InputLeft, CheckWindow::kCheck}, // sideways from the box: nothing
                 {InputUp, CheckWindow::kYes},     // back to the last choice the pointer made
                 {InputLeft, CheckWindow::kNo}};
    for (const auto& s : steps) {
        Frame(s.key);
        EXPECT_EQ(window->focus(), s.focus) << s.key;
    }
    // The focus stands on no here, so the confirming key closes the question with a false answer
    // within the frame.
    Frame(InputFunctionA);
    EXPECT_FALSE(ConfirmationOpen(game));
    EXPECT_FALSE(ConfirmationAnswer(game));
}

TEST_F(CheckWindowTest, AnswersAndTheirWayBack) {
    const struct {
        const char* what;
        ConfirmKind kind;
        std::uint32_t key;
        bool right;
        std::uint32_t modeAfter;
        std::vector<std::string> calls;
    } cases[] = {
        {"yes to the title",
         ConfirmKind::ReturnToTitle,
         InputFunctionA,
         false,
         mode::ReturningToTitle,
         {"FadeOutAll 50"}},
        {"no to the title", ConfirmKind::ReturnToTitle, InputFunctionB, false, mode::Config, {}},
        {"yes to the end",
         ConfirmKind::Exit,
         InputFunctionA,
         false,
         mode::Ending,
         {"FadeOutAll 200"}},
        {"a right click is no", ConfirmKind::Exit, 0, true, mode::Config, {}},
    };
    for (const auto& c : cases) {
        // The double collects calls across rows, so the list is emptied to compare a row with its
        // own fade alone.
        operations.calls.clear();
        gameMode = mode::Config;
        ASSERT_NE(Open(c.kind), nullptr) << c.what;
        // The question is asked under Config and the waiting mode is set by hand afterwards. That
        // mode has to hold through the idle frames, since no answer has been given yet.
        gameMode = c.kind == ConfirmKind::Exit ? mode::ExitConfirm : mode::TitleConfirm;
        UntilShown();
        EXPECT_EQ(gameMode, c.kind == ConfirmKind::Exit ? mode::ExitConfirm : mode::TitleConfirm);
        Frame(c.key, false, c.right);
        EXPECT_EQ(gameMode, c.modeAfter) << c.what;
        EXPECT_EQ(operations.calls, c.calls) << c.what;
        if (c.modeAfter != mode::Config) {
            EXPECT_EQ(waitState, wait::Stopped) << c.what;
        }
        // The old window has to be gone before the next row, because Open returns the first
        // CheckWindow in the layer and could hand back this one.
        for (int i = 0; i < 7; ++i)
            Frame(); // the window closes and goes
        EXPECT_TRUE(tasks.Layer(CheckWindow::kLayer).empty()) << c.what;
    }
}

TEST_F(CheckWindowTest, TheCheckBoxSwitchesTheQuestionOffAndBackOn) {
    std::vector<std::pair<int, bool>> repainted;
    // The callback gets the control on the page and its new state. The collected pairs show one
    // report for each press on the box: 227 off, then 227 on.
    game.Find<BarsScreen>()->confirmation.optionSwitched = [&](int control, bool on) {
        repainted.emplace_back(control, on);
    };
    gameMode = mode::SaveMenu;
    CheckWindow* window = Open(ConfirmKind::Load);
    ASSERT_NE(window, nullptr);
    UntilShown();
    Frame(InputDown);
    ASSERT_EQ(window->focus(), CheckWindow::kCheck);
    Frame(InputFunctionA);
    EXPECT_EQ(config.confirmLoad, 0);
    EXPECT_TRUE(ConfirmationOpen(game)); // the box does not answer
    Frame(InputFunctionA);
    // The menu's own switch goes from 0 back to 1, while the quick one still has its 1: the mode
    // at opening decided which of the two the box edits.
    EXPECT_EQ(config.confirmLoad, 1);
    EXPECT_EQ(config.confirmQuickLoad, 1);
    EXPECT_EQ(repainted, (std::vector<std::pair<int, bool>>{{227, false}, {227, true}}));
}

TEST_F(CheckWindowTest, OneQuestionAtATime) {
    ASSERT_NE(Open(ConfirmKind::Exit), nullptr);
    EXPECT_FALSE(OpenConfirmation(game, ConfirmKind::ReturnToTitle));
}

TEST_F(CheckWindowTest, TheTabBarShowsTheOpeningMenusTabsOnTheBoard) {
    controls::ControlBoard& board = *game.Find<controls::ControlBoard>();
    // The rows depend on their order. The last one opens under Config, which brings no tabs of its
    // own, and so finds the set the event sheet left.
    const struct {
        std::uint32_t opening;
        int first, last;
        int frame; // of the tab bar's picture
    } cases[] = {{mode::SaveMenuOpening, 154, 158, 1},
                 {mode::ConfigOpening, 150, 153, 0},
                 {mode::EventSheetOpening, 159, 162, 2},
                 {mode::Config, 159, 162, 2}}; // another mode keeps the last set
    for (const auto& c : cases) {
        gameMode = c.opening;
        ShowMenuBars(game);
        // The whole range is checked, so a tab left over from the previous row fails as surely as
        // a missing one.
        for (int id = 150; id <= 162; ++id)
            EXPECT_EQ(board.at(id) != nullptr, id >= c.first && id <= c.last) << id;
        Task* tabs = BarTask(game, BarKind::Tab);
        EXPECT_EQ(tabs->tag, c.frame);
        std::vector<int> xs;
        // The bar starts at -30 and moves 5 a frame, so six frames bring it to 0. The system bar
        // covers its 30, from 600 to 570, in the same time.
        for (int i = 0; i < 6; ++i) {
            Frame();
            xs.push_back(tabs->GetX());
        }
        EXPECT_EQ(xs, (std::vector<int>{-25, -20, -15, -10, -5, 0}));
        EXPECT_EQ(BarTask(game, BarKind::System)->GetY(), 570);
        // The tabs leave the board at once, while the bar itself still has six frames to slide.
        HideMenuBars(game);
        for (int id = 150; id <= 162; ++id)
            EXPECT_EQ(board.at(id), nullptr) << id;
        for (int i = 0; i < 6; ++i)
            Frame();
        EXPECT_EQ(tabs->GetX(), -30);
        EXPECT_EQ(BarTask(game, BarKind::System)->GetY(), 600);
    }
}

TEST_F(CheckWindowTest, TheKeyboardAsksTheTopBarOutOnlyInTheStory) {
    // Unpinned, so that the bar's state depends on the request alone and withdrawing it takes
    // effect at once.
    config.topBarPinned = 0;
    auto* top = BarTask(game, BarKind::Control);
    const struct {
        std::uint32_t mode;
        bool enabled;
        bool out;
    } cases[] = {{mode::Normal, true, true},
                 {mode::Normal, false, false},
                 {mode::Auto, true, false},
                 {mode::QuickConfirm, true, false}};
    for (const auto& c : cases) {
        gameMode = c.mode;
        game.Find<BarsScreen>()->enabled = c.enabled;
        top->Action4();
        Frame();
        EXPECT_EQ(top->state, c.out ? 1 : 0) << c.mode;
        top->Action5(); // withdrawn: an unpinned bar goes at once
        EXPECT_EQ(top->state, 0) << c.mode;
        // Gives the bar time to slide away before the next row asks for it again.
        for (int i = 0; i < 6; ++i)
            Frame();
    }
}

TEST(ControlButton, AHoveredGlowLightsInFourFramesThenPulsesBetween128And32) {
    Task owner;
    ControlButton button;
    ControlRecord record{.id = 3, .x = 10, .y = 20, .owner = &owner};
    button.Create(paramOf(&record));
    button.Action4();
    std::vector<int> glow;
    // Four frames light the glow, 96 make one full pulse and one more begins the next. From 128 it
    // falls by 2 a frame, so 32 is reached after 96 / 2 = 48 frames, at index 3 + 48, and 128
    // again at 3 + 96.
    for (int i = 0; i < 4 + 96 + 1; ++i) {
        button.Update();
        glow.push_back(button.glow());
    }
    EXPECT_EQ((std::vector<int>(glow.begin(), glow.begin() + 6)),
              (std::vector<int>{32, 64, 96, 128, 126, 124}));
    EXPECT_EQ(glow[3 + 48], 32); // the deepest point of the pulse
    EXPECT_EQ(glow[3 + 96], 128);
    // The search starts at index 3, after the lighting, so it would find a pulse that dips below
    // 32 anywhere.
    EXPECT_EQ(*std::min_element(glow.begin() + 3, glow.end()), 32);
    button.Action5();
    for (int i = 0; i < 4; ++i)
        button.Update();
    EXPECT_LE(button.glow(), 0); // dark again in four frames
}

TEST(ControlButton, FollowsItsOwnerFromWhereItWasMade) {
    Task owner;
    owner.x = 216;
    owner.y = 600;
    ControlButton button;
    ControlRecord record{.id = 5, .x = 368, .y = 600, .owner = &owner};
    // The owner has its position before Create, so the button can keep its distance from it: 368 -
    // 216 = 152 across and 600 - 600 = 0 down. With the owner at 575 the button answers 575 + 0,
    // without an Update in between.
    button.Create(paramOf(&record));
    owner.y = 575;
    EXPECT_EQ(button.GetX(), 368);
    EXPECT_EQ(button.GetY(), 575);
}

} // namespace
} // namespace tavolle
