#pragma once
// Every platform service as a double, bundled for a test that runs the game.

#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_input_source.h"
#include "platform/fakes/fake_window_system.h"
#include "platform/fakes/scripted_message_boxes.h"
#include "platform/services.h"

namespace tavolle::platform {

struct FakeServices {
    FakeClock clock;
    FakeWindowSystem windows;
    ScriptedMessageBoxes messageBoxes;
    FakeInputDeviceSource input;

    Services services() { return {clock, windows, messageBoxes, input}; }
};

} // namespace tavolle::platform
