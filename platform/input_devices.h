#pragma once
// The keyboard, the mouse and the game controller as the game reads them once per frame.
// Keys are numbered by the game's scan codes (platform/sdl_scan_codes.h), mouse positions are in
// back-buffer pixels. Each device is an interface with an SDL implementation
// (sdl_input_devices.h) and a double for tests (fake_input_devices.h).
//
// The host reports keys and buttons as events, the game reads them as states. The latches below
// turn one into the other so that a press is never lost: a key pressed and released between two
// reads still reads as down once.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace tavolle::platform {

inline constexpr int kScanCodeCount = 256;
// The state byte of a key or button that is down.
inline constexpr std::uint8_t kDown = 0x80;

using KeyStates = std::array<std::uint8_t, kScanCodeCount>;

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Every key: kDown when it is down now or was pressed since the last read, else 0.
    // False when the keyboard cannot be read now; `keys` is then all 0.
    virtual bool read(KeyStates& keys) = 0;
};

enum class PointerButton : std::uint8_t { Left, Right, Middle };
inline constexpr int kPointerButtonCount = 3;

struct MouseReading {
    int x = 0; // back-buffer pixels; outside 0..799 / 0..599 when the pointer is elsewhere
    int y = 0;
    // By physical button (PointerButton): down now or pressed since the last read.
    std::array<bool, kPointerButtonCount> down{};
    std::uint32_t timeMs = 0; // when the reading was taken, on a millisecond clock
};

class Mouse {
  public:
    virtual ~Mouse() = default;
    virtual MouseReading read() = 0;
    // Wheel movement since the last call: +120 per notch turned away from the player.
    virtual int takeWheel() = 0;
    // True when the desktop asks for the left and right buttons to be exchanged and the device
    // reports them unexchanged.
    virtual bool buttonsSwapped() const = 0;
};

inline constexpr int kJoystickButtonCount = 32;
inline constexpr int kJoystickAxisMax = 1000;
// Dead zone of the two axes, in hundredths of a percent of the half range.
inline constexpr int kJoystickDeadZone = 2500;

struct JoystickReading {
    std::int32_t x = 0; // -1000 (left) .. 1000 (right), 0 inside the dead zone
    std::int32_t y = 0; // -1000 (up) .. 1000 (down)
    std::array<std::uint8_t, kJoystickButtonCount> buttons{}; // kDown while held
};

class Joystick {
  public:
    virtual ~Joystick() = default;
    // Polls the device. False when it cannot be read now (for example unplugged).
    virtual bool read(JoystickReading& state) = 0;
};

struct InputDevices {
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<Mouse> mouse;
    std::unique_ptr<Joystick> joystick; // null when the game runs without one
};

// Where a point of the window's own pixels lies in the back buffer. The window layer provides
// it: the identity for a plain window of the back buffer's size, the inverse of its scaling
// when full screen shows the back buffer larger, with bars.
struct PointerPosition {
    int x = 0;
    int y = 0;
};
using PointerMapping = std::function<PointerPosition(PointerPosition windowPoint)>;

// Follows key events and reads them as states (see the top of this file).
class KeyLatch {
  public:
    // Scan code 0 stands for keys the game has no code for; it never goes down.
    void keyDown(std::uint8_t scanCode);
    void keyUp(std::uint8_t scanCode);
    // Every key up, as when the window loses the keyboard.
    void releaseAll();
    void read(KeyStates& keys);

  private:
    std::array<bool, kScanCodeCount> down_{};
    std::array<bool, kScanCodeCount> pressed_{}; // pressed since the last read
};

// Follows pointer events; positions stay in the units they are given in.
class MouseLatch {
  public:
    void moveTo(PointerPosition at) { position_ = at; }
    void buttonDown(PointerButton button);
    void buttonUp(PointerButton button);
    void releaseAll();
    void addWheel(int delta) { wheel_ += delta; }

    PointerPosition position() const { return position_; }
    // Down now or pressed since the last call, per button; clears the presses.
    std::array<bool, kPointerButtonCount> readButtons();
    int takeWheel();

  private:
    PointerPosition position_;
    std::array<bool, kPointerButtonCount> down_{};
    std::array<bool, kPointerButtonCount> pressed_{};
    int wheel_ = 0;
};

} // namespace tavolle::platform
