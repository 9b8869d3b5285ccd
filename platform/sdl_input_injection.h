#pragma once
// For tests of the SDL input devices: hands SDL the events and joystick states that the host
// would, so the real devices run without a display, a keyboard or a pad. Keep an SDL device
// open while injecting (it starts the subsystems the events need).

#include "platform/input_devices.h"

#include <cstdint>

namespace tavolle::platform {

// A key event for the key of a game scan code; false when no SDL key has that code.
bool injectKey(std::uint8_t gameScanCode, bool down);
void injectPointerMotion(int windowX, int windowY);
void injectPointerButton(PointerButton button, bool down, int windowX, int windowY);
// Notches away from the player (negative: towards); `flipped` as a desktop with natural
// scrolling reports them.
void injectWheel(int notches, bool flipped = false);
void injectPointerLeave();
void injectFocusLost();

// A joystick that SDL lists like an attached one, for as long as the object lives.
class VirtualJoystick {
  public:
    VirtualJoystick(int axes, int buttons, int hats);
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    // The number of joysticks to skip to reach this one; negative when it could not attach.
    int skip() const { return deviceIndex_; }
    // SDL's own values (axes -32768..32767); they apply at the device's next read.
    void setAxis(int axis, std::int16_t value);
    void setButton(int button, bool down);
    // SDL hat bits: 1 up, 2 right, 4 down, 8 left.
    void setHat(int hat, std::uint8_t directions);

  private:
    bool started_ = false;
    int deviceIndex_ = -1;
    void* joystick_ = nullptr; // SDL_Joystick
};

} // namespace tavolle::platform
