/*
 * Turns what a test has set into the readings a poll returns: keys and buttons pass through
 * latches, while the pad's state is copied as it stands.
 */
#include "platform/fakes/fake_input_devices.h"

namespace tavolle::platform {

bool FakeKeyboard::read(KeyStates& keys) {
    // A failed read leaves the latch unread, so what it holds waits for the next read that
    // succeeds.
    if (failing) {
        keys.fill(0);
        return false;
    }
    latch_.read(keys);
    return true;
}

MouseReading FakeMouse::read() {
    MouseReading reading;
    reading.x = latch_.position().x;
    reading.y = latch_.position().y;
    reading.down = latch_.readButtons();
    reading.timeMs = timeMs;
    return reading;
}

bool FakeJoystick::read(JoystickReading& out) {
    out = failing ? JoystickReading{} : state;
    return !failing;
}

FakeInput makeFakeInput(bool withJoystick) {
    FakeInput fake;
    auto keyboard = std::make_unique<FakeKeyboard>();
    auto mouse = std::make_unique<FakeMouse>();
    // The raw pointers are taken before the moves below, which leave the local owners null.
    fake.keyboard = keyboard.get();
    fake.mouse = mouse.get();
    fake.devices.keyboard = std::move(keyboard);
    fake.devices.mouse = std::move(mouse);
    if (withJoystick) {
        auto joystick = std::make_unique<FakeJoystick>();
        fake.joystick = joystick.get();
        fake.devices.joystick = std::move(joystick);
    }
    return fake;
}

} // namespace tavolle::platform
