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
};

} // namespace tavolle::platform
