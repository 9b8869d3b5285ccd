#pragma once
// Input devices for a test: each open hands out a new set of fakes and keeps pointers to them,
// through which the test presses keys and moves the pointer.

#include "platform/fakes/fake_input_devices.h"
#include "platform/services.h"

namespace tavolle::platform {

class FakeInputDeviceSource final : public InputDeviceSource {
  public:
    bool withJoystick = false;
    bool refuse = false; // open hands out no devices at all

    // The fakes of the last open; valid while the game holds them.
    FakeKeyboard* keyboard() const { return opened_.keyboard; }
    FakeMouse* mouse() const { return opened_.mouse; }
    FakeJoystick* joystick() const { return opened_.joystick; }

    InputDevices open(int joystickSkip, PointerMapping mapping) override;

  private:
    FakeInput opened_;
};

} // namespace tavolle::platform
