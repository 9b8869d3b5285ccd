#pragma once
// The host services the game runs on (a bundle of references, passed by value), handed down
// from the program's entry (SDL, see sdl_services.h) or from a test (fakes/fake_services.h).
// The game reaches the host only through these.

#include "platform/clock.h"
#include "platform/input_devices.h"
#include "platform/message_box.h"
#include "platform/window_system.h"

namespace tavolle::platform {

// Opens the game's input devices: keyboard, mouse (its window positions turned into
// back-buffer pixels by `mapping`) and the game controller after skipping `joystickSkip`
// attached ones (negative: none).
class InputDeviceSource {
  public:
    virtual ~InputDeviceSource() = default;
    virtual InputDevices open(int joystickSkip, PointerMapping mapping) = 0;
};

struct Services {
    Clock& clock;
    WindowSystem& windows;
    MessageBoxes& messageBoxes;
    InputDeviceSource& input;
};

} // namespace tavolle::platform
