/*
 * Keeps the key sample of the last read and derives two results from it: mappedWord changes
 * nothing, while newKeys advances a counter per key and so depends on being called in step with
 * read.
 */
#include "input/keyboard_device.h"

#include <algorithm>

namespace tavolle {

KeyboardDevice::KeyboardDevice(std::unique_ptr<platform::Keyboard> keyboard)
    : keyboard_(std::move(keyboard)) {}

bool KeyboardDevice::read() {
    ok_ = keyboard_->read(keys_);
    if (!ok_) keys_.fill(0);
    return ok_;
}

std::uint32_t KeyboardDevice::mappedWord() const {
    std::uint32_t word = 0;
    for (int i = 0; i < kLogicalInputCount; ++i)
        if (map_[i] != 0 && (keys_[map_[i]] & KeyIsDown)) word |= 1u << i;
    return word;
}

void KeyboardDevice::newKeys(platform::KeyStates& out) {
    for (int i = 0; i < platform::kScanCodeCount; ++i) {
        if (keys_[i] & KeyIsDown) {
            // Stopping at 2 also keeps the byte from wrapping round to 1 in a long hold.
            if (pressCount_[i] < 2) ++pressCount_[i]; // only "first frame or not" matters
            out[i] = pressCount_[i] == 1 ? keys_[i] : 0;
        } else {
            pressCount_[i] = 0;
            out[i] = 0;
        }
    }
}

void KeyboardDevice::setMap(std::span<const std::uint8_t, kLogicalInputCount> map) {
    std::copy(map.begin(), map.end(), map_.begin());
}

} // namespace tavolle
