// The player's buttons as actions, and the pointer-activity flag.

#include "app/actions.h"
#include "game/modes.h"
#include "input/scan_codes.h"

#include <gtest/gtest.h>

namespace tavolle {
namespace {

// Feeds hand-made input to the action mapping and to the pointer tracking, one simulated frame at
// a time. The fixture keeps one input, one set of settings and one modifier hold for a whole test,
// so each Frame call continues from the last and an input left unchanged means its keys are still
// down. The pointer tests need no fixture: they call Step directly, whose second argument says
// whether auto mode is on.
class ActionsTest : public ::testing::Test {
  protected:
    void SetUp() override { SetConfigDefaults(settings); }
    std::uint32_t Frame() {
        hold.Follow(input);
        return MapActions(input, settings, hold);
    }
    InputState input;
    ConfigRecord settings;
    ModifierHold hold;
};

TEST_F(ActionsTest, TheFirstActiveSourceDecides) {
    // Defaults: right click closes, wheel click skips, B closes, C skips, Ctrl skips, Shift autos.
    struct Case {
        const char* what;
        std::uint8_t right, middle;
        // A function pressed this frame is in both masks, as in the function B row; one that is
        // merely still down is in held alone.
        std::uint32_t triggered, held;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, 0},
        {"right press", MousePressed, 0, 0, 0, ActionBitCloseWindow},
        {"right held: a close acts on the press only", MouseHeld, 0, 0, 0, 0},
        {"middle held: a skip lasts while held", 0, MouseHeld, 0, 0, ActionBitSkip},
        {"right press before middle", MousePressed, MousePressed, 0, 0, ActionBitCloseWindow},
        {"function B", 0, 0, InputFunctionB, InputFunctionB, ActionBitCloseWindow},
        {"function C held", 0, 0, 0, InputFunctionC, ActionBitSkip},
        {"middle before C", 0, MousePressed, InputFunctionC, InputFunctionC, ActionBitSkip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.right = c.right;
        input.middle = c.middle;
        input.triggered = c.triggered;
        input.held = c.held;
        EXPECT_EQ(Frame(), c.expected);
    }
    // The setting ends as 3 | 8 = 11, and one press then gives two actions, so it is read as a set
    // of bits, not as a single choice.
    settings.rightClickAction = 3; // a foreign file's value: only the known bits count
    settings.rightClickAction |= 8;
    input = {};
    input.right = MousePressed;
    EXPECT_EQ(Frame(), ActionBitCloseWindow | ActionBitAuto);
}

TEST_F(ActionsTest, CtrlAndShiftActOnTheirFirstFrameAndSkipWhileHeld) {
    settings.shiftAction = ActionAuto;
    settings.ctrlAction = ActionSkip;
    input.heldKeys[KeyRightShift] = KeyIsDown;
    EXPECT_EQ(Frame(), ActionBitAuto);
    EXPECT_EQ(Frame(), 0u); // auto once, however long it is held
    input.heldKeys[KeyRightShift] = 0;
    EXPECT_EQ(Frame(), 0u);

    input.heldKeys[KeyLeftCtrl] = KeyIsDown;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Frame(), ActionBitSkip) << i;
    // The hold counts the frames Ctrl has been down, one for each Follow, so calling Follow twice
    // in a frame would end a key's first frame early.
    EXPECT_EQ(hold.ctrl(), 3);
    input.heldKeys[KeyLeftCtrl] = 0;
    EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(hold.ctrl(), 0);
}

TEST(PointerActivity, ClicksOutsideTheScreenAreNoClicks) {
    PointerActivity pointer;
    InputState input;
    input.mouseX = 800;
    input.left = MousePressed | MouseDouble;
    input.right = MousePressed | MouseHeld;
    pointer.Step(input, false);
    // Step edits the input in place: outside the screen the press and double-click bits go, but a
    // button that is down stays held.
    EXPECT_EQ(input.left, 0);
    EXPECT_EQ(input.right, MouseHeld);
    input.mouseX = 799;
    input.left = MousePressed;
    pointer.Step(input, false);
    EXPECT_EQ(input.left, MousePressed);
}

TEST(PointerActivity, MovingSetsItKeysClearItAndAutoModeForgetsIt) {
    PointerActivity pointer;
    InputState input;
    pointer.Step(input, true);
    EXPECT_FALSE(pointer.moved());
    input.mouseX = 10;
    pointer.Step(input, true);
    EXPECT_TRUE(pointer.moved());
    // The frame of the move is not a still one, so starting at 1 gives 299 still frames, one short
    // of the limit; the next step reaches it.
    for (int i = 1; i < PointerActivity::kAutoIdleFrames; ++i)
        pointer.Step(input, true);
    EXPECT_TRUE(pointer.moved());
    pointer.Step(input, true);
    EXPECT_FALSE(pointer.moved()); // 300 still frames in auto mode

    input.wheel = -120;
    pointer.Step(input, false);
    EXPECT_TRUE(pointer.moved());
    input.wheel = 0;
    // 400 still frames are well past the 300 of auto mode, so a limit applied here by mistake
    // would show.
    for (int i = 0; i < 400; ++i)
        pointer.Step(input, false);
    EXPECT_TRUE(pointer.moved()); // outside auto mode it stays
    input.triggered = InputDown;
    pointer.Step(input, false);
    EXPECT_FALSE(pointer.moved());
}

} // namespace
} // namespace tavolle
