/*
 * Turns each joystick poll into a logical word: the signs of the axes give the directions, and the
 * map copied in by setMap decides which button drives each higher bit.
 */
#include "input/joystick_device.h"

#include "input/input_state.h"

#include <algorithm>

namespace tavolle {

JoystickDevice::JoystickDevice(std::unique_ptr<platform::Joystick> joystick)
    : joystick_(std::move(joystick)) {}

std::uint32_t JoystickDevice::read() {
    if (!joystick_->read(state_)) {
        state_ = {};
        return 0;
    }
    std::uint32_t word = 0;
    if (state_.x < 0) word |= InputLeft;
    if (state_.x > 0) word |= InputRight;
    if (state_.y < 0) word |= InputUp;
    if (state_.y > 0) word |= InputDown;
    // Entry i drives bit 4 + i: button 5 in entry 2 sets 0x40.
    for (int i = 0; i < kButtonMapSize; ++i) {
        const std::uint8_t button = map_[i];
        if (button < platform::kJoystickButtonCount && (state_.buttons[button] & KeyIsDown))
            word |= InputFunctionA << i;
    }
    return word;
}

void JoystickDevice::setMap(std::span<const std::uint8_t, kButtonMapSize> map) {
    std::copy(map.begin(), map.end(), map_.begin());
}

} // namespace tavolle
