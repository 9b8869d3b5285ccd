#pragma once
// The real host services: the system clock, SDL's windows and message boxes.

#include "platform/sdl_message_box.h"
#include "platform/sdl_window_system.h"
#include "platform/services.h"

namespace tavolle::platform {

class SdlServices {
public:
    Services services() { return {clock_, windows_, messageBoxes_}; }

private:
    SystemClock clock_;
    SdlWindowSystem windows_;
    SdlMessageBoxes messageBoxes_;
};

} // namespace tavolle::platform
