#include "platform/fakes/fake_input_source.h"

namespace tavolle::platform {

// Splits each new set of fakes: the caller takes ownership, opened_ keeps just the raw pointers. A
// negative joystickSkip leaves the joystick out.
InputDevices FakeInputDeviceSource::open(int joystickSkip, PointerMapping) {
    if (refuse) return {};
    FakeInput fake = makeFakeInput(withJoystick && joystickSkip >= 0);
    InputDevices devices = std::move(fake.devices);
    opened_ = std::move(fake);
    return devices;
}

} // namespace tavolle::platform
