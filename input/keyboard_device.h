#pragma once
// The keyboard as the game reads it: one read per frame, the logical word through the keyboard
// map, and the keys in their first frame.

#include "input/input_state.h"
#include "platform/input_devices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace tavolle {

class KeyboardDevice {
  public:
    explicit KeyboardDevice(std::unique_ptr<platform::Keyboard> keyboard);

    // Takes this frame's key states; false (every key up) when the keyboard cannot be read.
    bool read();
    bool lastReadOk() const { return ok_; }
    // The keys of the last read.
    const platform::KeyStates& keys() const { return keys_; }
    // Bit i set when the key of map entry i is down (code 0 is never down).
    std::uint32_t mappedWord() const;
    // The keys of the last read that were up in the read before (counted per read, so call it
    // once per read).
    void newKeys(platform::KeyStates& out);

    void setMap(std::span<const std::uint8_t, kLogicalInputCount> map);

  private:
    std::unique_ptr<platform::Keyboard> keyboard_;
    std::array<std::uint8_t, kLogicalInputCount> map_{};
    std::array<std::uint8_t, platform::kScanCodeCount> pressCount_{}; // reads down in a row
    platform::KeyStates keys_{};
    bool ok_ = false;
};

} // namespace tavolle
