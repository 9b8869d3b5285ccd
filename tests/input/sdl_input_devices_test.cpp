// The SDL devices, fed through SDL's own event path and a virtual joystick.

#include "platform/sdl_input_devices.h"

#include "input/scan_codes.h"
#include "platform/sdl_input_injection.h"

#include <gtest/gtest.h>

namespace tavolle::platform {
namespace {

TEST(SdlKeyboard, LatchesKeysBetweenReads) {
    auto keyboard = openSdlKeyboard();
    ASSERT_NE(keyboard, nullptr);
    KeyStates keys;
    ASSERT_TRUE(injectKey(KeyF1, true));
    ASSERT_TRUE(injectKey(KeyF1, false)); // both in one pump
    ASSERT_TRUE(injectKey(KeyUp, true));
    ASSERT_TRUE(keyboard->read(keys));
    EXPECT_EQ(keys[KeyF1], kDown);
    EXPECT_EQ(keys[KeyUp], kDown);
    EXPECT_EQ(keys[0], 0); // keys without a game code never show
    keyboard->read(keys);
    EXPECT_EQ(keys[KeyF1], 0);
    EXPECT_EQ(keys[KeyUp], kDown);
    injectFocusLost(); // keys let go while the window cannot see them are up
    keyboard->read(keys);
    EXPECT_EQ(keys[KeyUp], 0);
}

TEST(SdlMouse, MapsPositionsAndLatchesButtonsAndWheel) {
    // Full screen at twice the size with a 100-pixel bar on the left.
    auto mouse = openSdlMouse([](PointerPosition p) {
        return PointerPosition{(p.x - 100) / 2, p.y / 2};
    });
    ASSERT_NE(mouse, nullptr);
    injectPointerMotion(300, 400);
    injectPointerButton(PointerButton::Right, true, 302, 404);
    injectPointerButton(PointerButton::Right, false, 302, 404);
    MouseReading reading = mouse->read();
    EXPECT_EQ(reading.x, 101);
    EXPECT_EQ(reading.y, 202);
    EXPECT_TRUE(reading.down[static_cast<int>(PointerButton::Right)]);
    EXPECT_FALSE(reading.down[static_cast<int>(PointerButton::Left)]);
    EXPECT_FALSE(mouse->read().down[static_cast<int>(PointerButton::Right)]);

    injectWheel(2);
    injectWheel(1, true); // natural scrolling: SDL reports it flipped, the turn is the same
    EXPECT_EQ(mouse->takeWheel(), 360);
    EXPECT_EQ(mouse->takeWheel(), 0);

    injectPointerLeave();
    reading = mouse->read();
    EXPECT_LT(reading.x, 0);
    EXPECT_LT(reading.y, 0);
}

TEST(SdlJoystick, AxesAndDeadZone) {
    struct Case {
        int sdl;
        int game;
    } cases[] = {{-32768, -1000}, {32767, 1000}, {0, 0},        {8000, 0},
                 {-8000, 0},      {16384, 333},  {-16384, -333}};
    for (const Case& c : cases)
        EXPECT_EQ(joystickAxisValue(c.sdl), c.game) << c.sdl;
}

TEST(SdlJoystick, ReadsAVirtualPad) {
    VirtualJoystick pad(2, 16, 1);
    if (pad.skip() < 0) GTEST_SKIP() << "SDL offers no virtual joysticks here";
    EXPECT_EQ(openSdlJoystick(-1), nullptr);
    auto joystick = openSdlJoystick(pad.skip());
    ASSERT_NE(joystick, nullptr);
    pad.setAxis(0, -32768);
    pad.setAxis(1, 32767);
    pad.setButton(3, true);
    JoystickReading state;
    ASSERT_TRUE(joystick->read(state));
    EXPECT_EQ(state.x, -1000);
    EXPECT_EQ(state.y, 1000);
    EXPECT_EQ(state.buttons[3], kDown);
    EXPECT_EQ(state.buttons[0], 0);
    // The direction pad as a hat stands in for centred axes.
    pad.setAxis(0, 0);
    pad.setAxis(1, 0);
    pad.setHat(0, 0x01 | 0x02); // up and right
    ASSERT_TRUE(joystick->read(state));
    EXPECT_EQ(state.x, 1000);
    EXPECT_EQ(state.y, -1000);
}

} // namespace
} // namespace tavolle::platform
