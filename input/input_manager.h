#pragma once
// The input devices of the game and the per-frame input words made from them.
//
// Once per frame pollInput samples every device once; everything else that frame (the
// triggered and held words, both key arrays, the mouse) comes from that one sample, so a key
// tapped between two frames shows consistently in all of them.

#include "input/input_state.h"
#include "input/joystick_device.h"
#include "input/keyboard_device.h"
#include "input/mouse_device.h"
#include "platform/input_devices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace tavolle {

// Per logical bit: 0 reports a held bit in its first frame only, 1 in every frame, r > 1 in
// the first frame and then in every fourth frame after the r-th (frames r+4-r%4 ...).
using RepeatTable = std::array<int, kLogicalInputCount>;
// The game's: the four directions repeat (frames 1, 20, 24, 28 ... of a hold), the rest not.
inline constexpr RepeatTable kGameRepeatTable = {16, 16, 16, 16};

class InputManager {
  public:
    // Takes the devices (the joystick may be null: the game runs without one), the keyboard map
    // (a scan code per logical bit) and the button map (a button number per logical bit 4..15).
    // Without a repeat table every held bit is reported every frame. False, and nothing kept,
    // when the keyboard or the mouse is missing.
    [[nodiscard]] bool init(platform::InputDevices devices,
                            std::span<const std::uint8_t, kLogicalInputCount> keyboardMap,
                            std::span<const std::uint8_t, kButtonMapSize> buttonMap,
                            const RepeatTable* repeatTable = &kGameRepeatTable);

    // Samples keyboard and joystick and returns the triggered word (updating the hold counters).
    std::uint32_t pollTriggered();
    // The held word of the last sample.
    std::uint32_t pollHeld() const { return raw_; }
    // The keys of the last sample that are in their first frame (advances the press counters);
    // false when the keyboard could not be read.
    bool readNewKeys(platform::KeyStates& out);
    // The keys of the last sample; false when the keyboard could not be read.
    bool readKeys(platform::KeyStates& out) const;
    // Reads the pointer and advances the button states; false when there is no mouse.
    bool readMouse(MouseState& out);
    // The result of the last readMouse, whatever the poll then passed on.
    const MouseState& lastMouse() const { return lastMouse_; }
    // Wheel movement since the last call (the window's record of the wheel).
    int takeWheel();

    void setKeyboardMap(std::span<const std::uint8_t, kLogicalInputCount> map);
    void setButtonMap(std::span<const std::uint8_t, kButtonMapSize> map);
    // The joystick's state of the last sample; null without a joystick.
    const platform::JoystickReading* joystickState() const;

    bool initialised() const { return keyboard_.has_value(); }

  private:
    std::optional<KeyboardDevice> keyboard_;
    std::optional<MouseDevice> mouse_;
    std::optional<JoystickDevice> joystick_;
    RepeatTable repeat_{};
    std::array<std::uint32_t, kLogicalInputCount> holdFrames_{};
    std::uint32_t raw_ = 0;
    MouseState lastMouse_;
};

// Fills `state` for this frame from the devices; called once per frame by the frame loop before
// the controller runs. Without a manager, or while the game window is not active, no key or
// button is seen.
void pollInput(InputManager* manager, bool windowActive, InputState& state = inputState);

} // namespace tavolle
