#pragma once
// The mouse as the game reads it: per button a state byte (input/input_state.h) that says
// whether the button went down, is held or came up in this frame, and whether its press was
// a double click.

#include "platform/input_devices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace tavolle {

struct MouseState {
    int x = 0;
    int y = 0;
    std::uint8_t left = 0;
    std::uint8_t right = 0;
    std::uint8_t middle = 0;
};

// A press is a double click when it comes less than this long after the last single press of
// the same button, and less than kDoubleClickDistance pixels from it on each axis.
inline constexpr std::uint32_t kDoubleClickMs = 320;
inline constexpr int kDoubleClickDistance = 4;

class MouseDevice {
  public:
    explicit MouseDevice(std::unique_ptr<platform::Mouse> mouse);

    // Reads the pointer and advances every button's state byte by one frame.
    MouseState read();
    int takeWheel() { return mouse_->takeWheel(); }

  private:
    struct Button {
        std::uint8_t state = 0;
        // The last single press, from which a double click is measured.
        std::optional<std::uint32_t> pressTime;
        int pressX = 0;
        int pressY = 0;

        void advance(bool down, std::uint32_t timeMs, int x, int y);
    };

    std::unique_ptr<platform::Mouse> mouse_;
    std::array<Button, platform::kPointerButtonCount> buttons_{};
};

} // namespace tavolle
