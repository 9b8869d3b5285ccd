#pragma once
// The host services the game runs on (a bundle of references, passed by value), handed down from
// the program's entry (SDL, see sdl_services.h) or from a test (fakes/fake_services.h). The game
// reaches the host only through these.

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/window_system.h"

namespace tavolle::platform {

struct Services {
    Clock& clock;
    WindowSystem& windows;
    MessageBoxes& messageBoxes;
};

} // namespace tavolle::platform
