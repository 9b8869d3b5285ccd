/*
 * Runs a small state machine per button: each read passes the current up or down level to
 * Button::advance, which works out the new state byte from the one of the frame before.
 */
#include "input/mouse_device.h"

#include "input/input_state.h"

#include <cstdlib>
#include <utility>

namespace tavolle {

MouseDevice::MouseDevice(std::unique_ptr<platform::Mouse> mouse) : mouse_(std::move(mouse)) {}

void MouseDevice::Button::advance(bool down, std::uint32_t timeMs, int x, int y) {
    // The released bit does not count as down, so a release shows for one frame and the byte then
    // returns to 0.
    const bool wasDown = state & (MousePressed | MouseHeld);
    const std::uint8_t keptDouble = state & MouseDouble;
    if (!down) {
        state = wasDown ? MouseReleased | keptDouble : 0;
    } else if (wasDown) {
        state = MouseHeld | keptDouble;
    } else if (pressTime && timeMs - *pressTime < kDoubleClickMs &&
               std::abs(x - pressX) < kDoubleClickDistance &&
               std::abs(y - pressY) < kDoubleClickDistance) {
        // Single clicks at 0, 200 and 400 ms therefore give single, double, single, as 400 is
        // measured from 0.
        state = MousePressed | MouseDouble; // the reference press stays where it was
    } else {
        state = MousePressed;
        pressTime = timeMs;
        pressX = x;
        pressY = y;
    }
}

MouseState MouseDevice::read() {
    const platform::MouseReading reading = mouse_->read();
    for (int i = 0; i < platform::kPointerButtonCount; ++i)
        buttons_[i].advance(reading.down[i], reading.timeMs, reading.x, reading.y);

    MouseState out;
    out.x = reading.x;
    out.y = reading.y;
    out.left = buttons_[static_cast<int>(platform::PointerButton::Left)].state;
    out.right = buttons_[static_cast<int>(platform::PointerButton::Right)].state;
    out.middle = buttons_[static_cast<int>(platform::PointerButton::Middle)].state;
    // Swapping only the output keeps each physical button's click history its own.
    if (mouse_->buttonsSwapped()) std::swap(out.left, out.right);
    return out;
}

} // namespace tavolle
