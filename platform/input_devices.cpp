/*
 * Events set a held flag and a press flag per key or button; a read reports either, then clears
 * only the press flags, so a held key stays down.
 */
#include "platform/input_devices.h"

namespace tavolle::platform {

void KeyLatch::keyDown(std::uint8_t scanCode) {
    if (scanCode == 0) return;
    down_[scanCode] = true;
    pressed_[scanCode] = true;
}

void KeyLatch::keyUp(std::uint8_t scanCode) {
    down_[scanCode] = false;
}

void KeyLatch::releaseAll() {
    // Presses not yet read stay in pressed_ and still show as down in the next read.
    down_.fill(false);
}

void KeyLatch::read(KeyStates& keys) {
    for (int i = 0; i < kScanCodeCount; ++i)
        keys[i] = down_[i] || pressed_[i] ? kDown : 0;
    pressed_.fill(false);
}

void MouseLatch::buttonDown(PointerButton button) {
    const auto i = static_cast<std::size_t>(button);
    down_[i] = true;
    pressed_[i] = true;
}

void MouseLatch::buttonUp(PointerButton button) {
    down_[static_cast<std::size_t>(button)] = false;
}

void MouseLatch::releaseAll() {
    down_.fill(false);
}

std::array<bool, kPointerButtonCount> MouseLatch::readButtons() {
    std::array<bool, kPointerButtonCount> result{};
    for (int i = 0; i < kPointerButtonCount; ++i)
        result[i] = down_[i] || pressed_[i];
    pressed_.fill(false);
    return result;
}

int MouseLatch::takeWheel() {
    // Movement adds up between calls: +120, +120 and -120 return 120, and the next call returns 0
    // unless more arrived.
    const int delta = wheel_;
    wheel_ = 0;
    return delta;
}

} // namespace tavolle::platform
