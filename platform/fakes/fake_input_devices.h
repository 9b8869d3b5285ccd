#pragma once
// Input devices driven by a test: keys, buttons, pointer, clock and pad are set by hand between
// two polls of the game.

#include "platform/input_devices.h"

namespace tavolle::platform {

class FakeKeyboard final : public Keyboard {
  public:
    void press(std::uint8_t scanCode) { latch_.keyDown(scanCode); }
    void release(std::uint8_t scanCode) { latch_.keyUp(scanCode); }
    // While set, reads fail as those of a keyboard that lost the window's focus.
    bool failing = false;

    bool read(KeyStates& keys) override;

  private:
    KeyLatch latch_;
};

class FakeMouse final : public Mouse {
  public:
    void moveTo(int x, int y) { latch_.moveTo({x, y}); }
    void press(PointerButton button) { latch_.buttonDown(button); }
    void release(PointerButton button) { latch_.buttonUp(button); }
    void turnWheel(int delta) { latch_.addWheel(delta); }
    std::uint32_t timeMs = 0;
    bool swapped = false;

    MouseReading read() override;
    int takeWheel() override { return latch_.takeWheel(); }
    bool buttonsSwapped() const override { return swapped; }

  private:
    MouseLatch latch_;
};

class FakeJoystick final : public Joystick {
  public:
    JoystickReading state;
    bool failing = false;

    bool read(JoystickReading& out) override;
};

// A set of fakes handed to the game as its devices; the pointers stay valid while the game
// owns them.
struct FakeInput {
    FakeKeyboard* keyboard = nullptr;
    FakeMouse* mouse = nullptr;
    FakeJoystick* joystick = nullptr; // null when made without one
    InputDevices devices;
};
FakeInput makeFakeInput(bool withJoystick = true);

} // namespace tavolle::platform
