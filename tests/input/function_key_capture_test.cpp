#include "input/function_key_capture.h"

#include "input/key_names.h"
#include "input/scan_codes.h"
#include "input_rig.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

namespace tavolle {
namespace {

using Event = FunctionKeyCapture::Event;
using platform::PointerButton;

constexpr std::uint8_t KeyQ = 0x10;

class CaptureTest : public test::InputRig {
  protected:
    // One frame: the poll, then the capture in place of the page's own input.
    Event step(FunctionKeyCapture& capture) {
        frame();
        return capture.update(state, manager, record);
    }
    // Frames until the capture reports something other than None (at most `limit`).
    Event run(FunctionKeyCapture& capture, int limit = 10) {
        for (int i = 0; i < limit; ++i)
            if (Event e = step(capture); e != Event::None) return e;
        return Event::None;
    }
};

TEST_F(CaptureTest, KeyOfAnotherFunctionKeySwaps) {
    FunctionKeyCapture capture(FunctionKeyItem::KeyboardB);
    // Z (function key A) held from before: the capture first waits for it to be released.
    keyboard->press(KeyZ);
    EXPECT_EQ(run(capture, 3), Event::None);
    keyboard->release(KeyZ);
    EXPECT_EQ(step(capture), Event::None);
    EXPECT_TRUE(state.flushRequest); // waiting: the game sees no input

    keyboard->press(KeyZ);
    EXPECT_EQ(step(capture), Event::Assigned);
    EXPECT_EQ(record.keyboardMap[5], KeyZ); // B takes Z
    EXPECT_EQ(record.keyboardMap[4], KeyX); // A takes B's old X
    EXPECT_TRUE(state.flushRequest);
    // Finished only once Z is let go.
    EXPECT_EQ(run(capture, 3), Event::None);
    keyboard->release(KeyZ);
    EXPECT_EQ(run(capture), Event::Finished);
    EXPECT_TRUE(capture.finished());

    // The device follows the new map at once.
    keyboard->press(KeyZ);
    EXPECT_EQ(frame().held, InputFunctionB);
    keyboard->release(KeyZ);
    keyboard->press(KeyX);
    EXPECT_EQ(frame().held, InputFunctionA);
}

TEST_F(CaptureTest, UnnamedKeysAreIgnoredAndTheLowestNamedKeyWins) {
    FunctionKeyCapture capture(FunctionKeyItem::KeyboardC);
    EXPECT_EQ(step(capture), Event::None);
    keyboard->press(KeyF1);
    keyboard->press(KeyEnter);
    keyboard->press(KeyUp);
    EXPECT_EQ(run(capture, 3), Event::None);
    EXPECT_EQ(record.keyboardMap[6], KeyC);
    EXPECT_FALSE(state.keyNew(KeyF1)); // flushed: F1 does not reach the game either
    keyboard->press(0xD3);             // Delete
    keyboard->press(KeyQ);
    EXPECT_EQ(step(capture), Event::Assigned);
    EXPECT_EQ(record.keyboardMap[6], KeyQ);
    EXPECT_EQ(record.keyboardMap[4], KeyZ); // no other key had Q: nothing swapped
    EXPECT_EQ(record.keyboardMap[5], KeyX);
}

TEST_F(CaptureTest, RightClickOrEscCancels) {
    struct Case {
        bool rightClick;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SetUp();
        FunctionKeyCapture capture(FunctionKeyItem::KeyboardA);
        EXPECT_EQ(run(capture, 2), Event::None);
        if (c.rightClick)
            mouse->press(PointerButton::Right);
        else
            keyboard->press(KeyEscape);
        keyboard->press(KeyQ); // a named key in the same frame does not win over the cancel
        EXPECT_EQ(step(capture), Event::Cancelled);
        EXPECT_EQ(record.keyboardMap[4], KeyZ);
        EXPECT_TRUE(state.flushRequest);
        mouse->release(PointerButton::Right);
        keyboard->release(KeyEscape);
        keyboard->release(KeyQ);
        EXPECT_EQ(run(capture), Event::Finished);
    }
}

TEST_F(CaptureTest, ControllerButtonsSwapInTheButtonMap) {
    FunctionKeyCapture capture(FunctionKeyItem::ControllerA);
    EXPECT_EQ(step(capture), Event::None);
    joystick->state.buttons[13] = platform::kDown; // beyond the first 12: not assignable
    EXPECT_EQ(run(capture, 3), Event::None);
    joystick->state.buttons[2] = platform::kDown; // function key C's button
    joystick->state.buttons[7] = platform::kDown;
    EXPECT_EQ(step(capture), Event::Assigned);
    EXPECT_EQ(record.buttonMap[0], 2);
    EXPECT_EQ(record.buttonMap[2], 0);
    EXPECT_EQ(run(capture, 3), Event::None); // buttons still held
    joystick->state = {};
    EXPECT_EQ(run(capture), Event::Finished);
    joystick->state.buttons[2] = platform::kDown;
    EXPECT_EQ(frame().held, InputFunctionA);
}

TEST_F(CaptureTest, PromptsAndLabels) {
    EXPECT_EQ(platform::gbkToUtf8(capturePrompt(FunctionKeyItem::ControllerB)),
              "请按下为功能键Ｂ分配的手柄按键@n（鼠标右键或ＥＳＣ键取消）");
    EXPECT_EQ(platform::gbkToUtf8(keyName(KeyZ)), "Ｚ");
    EXPECT_EQ(platform::gbkToUtf8(keyName(0x37)), "＊（数字键）");
    EXPECT_EQ(platform::gbkToUtf8(keyName(0x2B)), "Backslash");
    EXPECT_EQ(buttonLabel(11), "BUTTON11");
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const std::string_view name = keyName(static_cast<std::uint8_t>(code));
        EXPECT_LT(name.size(), 20u) << code; // fits the 20-byte entries with its terminator
        EXPECT_EQ(name.find('?'), std::string_view::npos) << code;
        named += !name.empty();
    }
    EXPECT_EQ(named, 71);
    for (std::uint8_t unnamed :
         {KeyEscape, KeyEnter, KeySpace, KeyUp, KeyF1, KeyLeftShift, KeyLeftCtrl, KeyLeftAlt})
        EXPECT_FALSE(hasKeyName(unnamed));
}

} // namespace
} // namespace tavolle
