#pragma once
// The game controller as the game reads it: the two axes as the four directions and the
// buttons of the button map as logical bits 4..15.

#include "platform/input_devices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace tavolle {

inline constexpr int kButtonMapSize = 12;

class JoystickDevice {
  public:
    explicit JoystickDevice(std::unique_ptr<platform::Joystick> joystick);

    // Polls the controller; its logical word, 0 when it cannot be read.
    std::uint32_t read();
    // The state of the last poll (all at rest after a failed one).
    const platform::JoystickReading& state() const { return state_; }
    // Button numbers 32 and above name no button and never count as down.
    void setMap(std::span<const std::uint8_t, kButtonMapSize> map);

  private:
    std::unique_ptr<platform::Joystick> joystick_;
    std::array<std::uint8_t, kButtonMapSize> map_{};
    platform::JoystickReading state_;
};

} // namespace tavolle
