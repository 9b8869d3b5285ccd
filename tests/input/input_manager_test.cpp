/*
 * Tests how InputManager turns keyboard, mouse and joystick readings into one InputState per
 * frame. A test changes the fake devices, calls frame() to poll once, and checks the state: held
 * and triggered carry one bit per logical input, while single keys and mouse buttons have their
 * own states. The manager remembers earlier frames, so the number and order of polls decide
 * whether something is a new press, a repeat or a hold.
 */
#include "input/input_manager.h"

#include "input/scan_codes.h"
#include "input_rig.h"

#include <gmock/gmock.h>

#include <vector>

namespace tavolle {
namespace {

using platform::PointerButton;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class InputManagerTest : public test::InputRig {
  protected:
    // The frames (1-based) of a hold of `frames` frames in which `bit` is triggered.
    std::vector<int> triggeredFrames(std::uint8_t key, std::uint32_t bit, int frames) {
        // The key goes down once and stays down, so whatever is triggered after frame 1 comes from
        // the repeat rule. The release and extra frame at the end let the next call start with a
        // new press.
        std::vector<int> hits;
        keyboard->press(key);
        for (int f = 1; f <= frames; ++f) {
            frame();
            EXPECT_TRUE(state.held & bit) << "frame " << f;
            if (state.triggered & bit) hits.push_back(f);
        }
        keyboard->release(key);
        frame();
        EXPECT_FALSE(state.held & bit);
        return hits;
    }
};

TEST_F(InputManagerTest, DirectionsRepeatAndFunctionKeysDoNot) {
    // Repeats fall on multiples of 4 counted from the press, after a longer first wait: 20, 24 and
    // 28 within 30 frames.
    EXPECT_THAT(triggeredFrames(KeyDown, InputDown, 30), ElementsAre(1, 20, 24, 28));
    EXPECT_THAT(triggeredFrames(KeyZ, InputFunctionA, 30), ElementsAre(1));
    // Enter, keypad Enter and Space are FunctionA, Esc FunctionB, beside the map.
    EXPECT_THAT(triggeredFrames(KeyEnter, InputFunctionA, 5), ElementsAre(1));
    EXPECT_THAT(triggeredFrames(KeyPadEnter, InputFunctionA, 5), ElementsAre(1));
    EXPECT_THAT(triggeredFrames(KeySpace, InputFunctionA, 5), ElementsAre(1));
    EXPECT_THAT(triggeredFrames(KeyEscape, InputFunctionB, 5), ElementsAre(1));
    EXPECT_THAT(triggeredFrames(KeyC, InputFunctionC, 5), ElementsAre(1));
}

TEST_F(InputManagerTest, RepeatTableRules) {
    // 1: every frame; 0: the first only; 6: first, then multiples of 4 above 6.
    RepeatTable table{};
    // The index is the number of the logical input's bit: 0 is up, 1 is down and 2 is left.
    table[0] = 1;
    table[1] = 0;
    table[2] = 6;
    auto fake = platform::makeFakeInput(false);
    // The manager takes over the new devices, so the rig's keyboard has to point at the new fake
    // or the presses below would go to the old one.
    keyboard = fake.keyboard;
    ASSERT_TRUE(
        manager.init(std::move(fake.devices), record.keyboardMap, record.buttonMap, &table));
    EXPECT_THAT(triggeredFrames(KeyUp, InputUp, 5), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(triggeredFrames(KeyDown, InputDown, 10), ElementsAre(1));
    // With 6 the first multiple of 4 above it is 8, then 12; frame 4 is too early and 13 is no
    // multiple.
    EXPECT_THAT(triggeredFrames(KeyLeft, InputLeft, 13), ElementsAre(1, 8, 12));
    // Without a table, every held bit is reported every frame.
    fake = platform::makeFakeInput(false);
    keyboard = fake.keyboard;
    ASSERT_TRUE(
        manager.init(std::move(fake.devices), record.keyboardMap, record.buttonMap, nullptr));
    EXPECT_THAT(triggeredFrames(KeyZ, InputFunctionA, 3), ElementsAre(1, 2, 3));
}

TEST_F(InputManagerTest, KeyTappedBetweenTwoPollsCountsOnce) {
    // Both changes happen before the poll, so reading only the key's current position would miss
    // the tap. It must show as new and held for exactly one frame.
    keyboard->press(KeyZ);
    keyboard->release(KeyZ);
    keyboard->press(KeyF1);
    keyboard->release(KeyF1);
    frame();
    EXPECT_EQ(state.triggered, InputFunctionA);
    EXPECT_EQ(state.held, InputFunctionA);
    EXPECT_TRUE(state.keyNew(KeyF1));
    EXPECT_TRUE(state.keyHeld(KeyF1));
    frame();
    EXPECT_EQ(state.triggered | state.held, 0u);
    EXPECT_FALSE(state.keyNew(KeyF1) || state.keyHeld(KeyF1));
}

TEST_F(InputManagerTest, NewKeysOnlyInTheFirstFrameOfAPress) {
    keyboard->press(KeyF3);
    EXPECT_TRUE(frame().keyNew(KeyF3));
    EXPECT_FALSE(frame().keyNew(KeyF3));
    EXPECT_TRUE(state.keyHeld(KeyF3));
    keyboard->release(KeyF3);
    frame();
    keyboard->press(KeyF3);
    EXPECT_TRUE(frame().keyNew(KeyF3));
}

TEST_F(InputManagerTest, KeyboardMapDecidesTheKeys) {
    // The new map replaces the old one whole. Its index is the bit number, so entry 9 gives 1u <<
    // 9, and Z, now in no entry, adds nothing although it is down.
    std::uint8_t map[kLogicalInputCount] = {};
    map[4] = KeyX;  // FunctionA on X
    map[9] = KeyF9; // a spare bit
    manager.setKeyboardMap(map);
    keyboard->press(KeyX);
    keyboard->press(KeyF9);
    keyboard->press(KeyZ);
    EXPECT_EQ(frame().held, InputFunctionA | (1u << 9));
}

TEST_F(InputManagerTest, LostKeyboardReadsAsNoKeys) {
    keyboard->press(KeyZ);
    frame();
    // Z stays down throughout. The failed read clears the held keys, and that is why the same
    // press counts as new when the keyboard returns.
    keyboard->failing = true;
    frame();
    EXPECT_EQ(state.held, 0u);
    EXPECT_FALSE(state.keyHeld(KeyZ));
    EXPECT_FALSE(manager.readKeys(state.heldKeys));
    keyboard->failing = false;
    frame();
    EXPECT_EQ(state.triggered, InputFunctionA); // held again after the loss: a new press
}

TEST_F(InputManagerTest, DoubleClickNeedsTimeAndPlace) {
    struct Case {
        std::uint32_t gapMs;
        int dx, dy;
        std::uint8_t second;
    } cases[] = {
        {300, 0, 0, MousePressed | MouseDouble},
        {300, 3, -3, MousePressed | MouseDouble},
        {300, 5, 0, MousePressed},
        {300, 0, 4, MousePressed},
        {319, 0, 0, MousePressed | MouseDouble},
        {320, 0, 0, MousePressed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gapMs << " ms, " << c.dx << "," << c.dy);
        SetUp(); // fresh devices, no earlier press
        mouse->timeMs = 10000;
        mouse->moveTo(100, 100);
        mouse->press(PointerButton::Left);
        mouse->release(PointerButton::Left);
        // Press and release arrived before one poll but are reported over two frames, so both must
        // be read before the second press.
        EXPECT_EQ(frame().left, MousePressed);
        EXPECT_EQ(frame().left, MouseReleased);
        // The gap runs from press to press, as the clock has not moved since the first one: 10000
        // and 10319 make a double click, 10000 and 10320 do not.
        mouse->timeMs += c.gapMs;
        mouse->moveTo(100 + c.dx, 100 + c.dy);
        mouse->press(PointerButton::Left);
        EXPECT_EQ(frame().left, c.second);
        EXPECT_EQ(state.mouseX, 100 + c.dx);
    }
}

TEST_F(InputManagerTest, ButtonStatesThroughAClickAndADoubleClick) {
    mouse->moveTo(10, 20);
    std::vector<int> states;
    auto step = [&](bool down) {
        if (down)
            mouse->press(PointerButton::Right);
        else
            mouse->release(PointerButton::Right);
        // The clock moves after the press or release, so the presses of steps 1, 5 and 9 fall at
        // 0, 200 and 400 ms.
        mouse->timeMs += 50;
        states.push_back(frame().right);
    };
    step(true), step(true), step(false), step(false); // a click
    step(true), step(true), step(false), step(false); // 200 ms after the first: a double click
    // 200 ms after the double click but 400 ms after the single press it is measured from.
    step(true);
    // The 0x10 bit marks the double click and stays through its press, hold and release. The ninth
    // step gives a plain 0x01 because a double click does not start another one.
    EXPECT_THAT(states, ElementsAreArray({0x01, 0x04, 0x02, 0x00, 0x11, 0x14, 0x12, 0x00, 0x01}));
    // A press and release between two polls: pressed in one frame, released in the next.
    mouse->release(PointerButton::Right);
    frame();
    frame();
    mouse->timeMs += 1000;
    mouse->press(PointerButton::Middle);
    mouse->release(PointerButton::Middle);
    EXPECT_EQ(frame().middle, MousePressed);
    EXPECT_EQ(frame().middle, MouseReleased);
    EXPECT_EQ(frame().middle, 0);
}

TEST_F(InputManagerTest, SwappedButtonsShowThePhysicalRightAsLeft) {
    mouse->swapped = true;
    // Only the swap setting differs from a normal right click; the state must show the button
    // under left and nothing under right.
    mouse->press(PointerButton::Right);
    frame();
    EXPECT_EQ(state.left, MousePressed);
    EXPECT_EQ(state.right, 0);
}

TEST_F(InputManagerTest, JoystickAxesAndMappedButtons) {
    // Only the sign of an axis matters here: a y of 1 already counts as down.
    joystick->state.x = -1000;
    joystick->state.y = 1;
    joystick->state.buttons[0] = platform::kDown;  // FunctionA by default
    // Entry i of the button map feeds bit i + 4, so entry 11 gives bit 15, just as entry 0 gives
    // FunctionA at bit 4.
    joystick->state.buttons[11] = platform::kDown; // bit 15 by default
    frame();
    EXPECT_EQ(state.held, InputLeft | InputDown | InputFunctionA | (1u << 15));
    EXPECT_EQ(state.triggered, state.held);

    // A button map entry past the 32 buttons names nothing; others follow the map.
    std::uint8_t map[kButtonMapSize] = {5, 200, 0, 31, 31, 31, 31, 31, 31, 31, 31, 31};
    manager.setButtonMap(map);
    joystick->state = {};
    joystick->state.buttons[0] = joystick->state.buttons[5] = platform::kDown;
    // Button 5 is named by entry 0 and gives FunctionA; button 0 is named by entry 2 and gives
    // FunctionC. Entry 1 holds 200 and is skipped.
    EXPECT_EQ(frame().held, InputFunctionA | InputFunctionC);
    ASSERT_NE(manager.joystickState(), nullptr);
    // The raw joystick state shows the physical button, whatever the map says.
    EXPECT_EQ(manager.joystickState()->buttons[5], platform::kDown);

    joystick->failing = true;
    EXPECT_EQ(frame().held, 0u);
}

TEST_F(InputManagerTest, FlushDropsPendingInputButKeepsHeldKeys) {
    keyboard->press(KeyDown);
    keyboard->press(KeyF1);
    mouse->moveTo(300, 200);
    mouse->press(PointerButton::Left);
    // The request lasts for one poll, which clears it. That poll still reads the devices, so the
    // mouse position and the held keys stay current.
    state.flushRequest = true;
    frame();
    EXPECT_FALSE(state.flushRequest);
    EXPECT_EQ(state.triggered | state.held, 0u);
    EXPECT_FALSE(state.keyNew(KeyF1));
    EXPECT_TRUE(state.keyHeld(KeyF1));
    EXPECT_EQ(state.left, 0);
    EXPECT_EQ(state.mouseX, 300);
    // The manager keeps the real reading although the state shows no button. The next frame can
    // then report MouseHeld instead of a second press.
    EXPECT_EQ(manager.lastMouse().left, MousePressed);
    // What was held through the flush is no new press afterwards.
    frame();
    EXPECT_EQ(state.triggered, 0u);
    EXPECT_EQ(state.held, InputDown);
    EXPECT_FALSE(state.keyNew(KeyF1));
    EXPECT_EQ(state.left, MouseHeld);
}

TEST_F(InputManagerTest, InactiveWindowOrNoManagerSeesNothing) {
    keyboard->press(KeyZ);
    mouse->moveTo(40, 50);
    mouse->press(PointerButton::Left);
    frame(false);
    EXPECT_EQ(state.triggered | state.held, 0u);
    EXPECT_FALSE(state.keyHeld(KeyZ));
    EXPECT_EQ(state.left, 0);
    // The position is still followed while the window is inactive; only keys and buttons are
    // hidden.
    EXPECT_EQ(state.mouseX, 40);

    InputState other;
    // Left over from an earlier frame on purpose: polling without a manager must clear old input,
    // not leave it standing.
    other.heldKeys[KeyZ] = KeyIsDown;
    other.triggered = InputUp;
    other.left = MousePressed;
    pollInput(nullptr, true, other);
    EXPECT_EQ(other.triggered, 0u);
    EXPECT_FALSE(other.keyHeld(KeyZ));
    EXPECT_EQ(other.left, 0);
}

TEST_F(InputManagerTest, WheelIsTakenOnce) {
    mouse->turnWheel(120);
    mouse->turnWheel(-240);
    // Turns add up between calls, 120 - 240 = -120, and taking the sum resets it to 0. No poll is
    // needed in between.
    EXPECT_EQ(manager.takeWheel(), -120);
    EXPECT_EQ(manager.takeWheel(), 0);
}

TEST(InputManagerInit, NeedsKeyboardAndMouse) {
    ConfigRecord record;
    SetConfigDefaults(record);
    InputManager manager;
    auto fake = platform::makeFakeInput();
    fake.devices.mouse.reset();
    EXPECT_FALSE(manager.init(std::move(fake.devices), record.keyboardMap, record.buttonMap));
    EXPECT_FALSE(manager.initialised());
    fake = platform::makeFakeInput(false); // no joystick is fine
    // The manager that failed above is used again, so a refused init must not stop a later one.
    EXPECT_TRUE(manager.init(std::move(fake.devices), record.keyboardMap, record.buttonMap));
    EXPECT_EQ(manager.joystickState(), nullptr);
}

} // namespace
} // namespace tavolle
