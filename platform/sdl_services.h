#pragma once
// The real host services: the system clock, SDL's windows, message boxes and input devices.

#include "platform/sdl_message_box.h"
#include "platform/sdl_window_system.h"
#include "platform/services.h"

namespace tavolle::platform {

class SdlInputDeviceSource final : public InputDeviceSource {
  public:
    InputDevices open(int joystickSkip, PointerMapping mapping) override;
};

class SdlServices {
  public:
    Services services() { return {clock_, windows_, messageBoxes_, input_}; }

  private:
    // Ends SDL as a whole once every service below has closed its part of it.
    struct Library {
        Library() = default;
        ~Library();
        Library(const Library&) = delete;
        Library& operator=(const Library&) = delete;
    };

    Library library_;
    SystemClock clock_;
    SdlWindowSystem windows_;
    SdlMessageBoxes messageBoxes_;
    SdlInputDeviceSource input_;
};

} // namespace tavolle::platform
