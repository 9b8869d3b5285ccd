#pragma once
// The input devices on SDL. Keyboard and mouse follow SDL's events through an event watch, so
// they see every event whoever pumps the queue (the window's event loop); they start SDL's event
// subsystem themselves (SDL counts the starts), but expect the window code to have started SDL.
// The game controller is SDL's first joysticks, polled.

#include "platform/input_devices.h"

namespace tavolle::platform {

// Null when SDL cannot deliver events.
std::unique_ptr<Keyboard> openSdlKeyboard();
// `mapping` turns window pixels into back-buffer pixels; without one they are taken as equal.
std::unique_ptr<Mouse> openSdlMouse(PointerMapping mapping = {});
// The attached game controller after skipping `skip` of them (0: the first one); null when
// there is none, or `skip` is negative.
std::unique_ptr<Joystick> openSdlJoystick(int skip);

// All three; keyboard or mouse null when that device could not be opened.
InputDevices openSdlInputDevices(int joystickSkip, PointerMapping mapping = {});

// The game's joystick axis value (-1000..1000 with the dead zone applied) of an SDL axis value.
int joystickAxisValue(int sdlAxisValue);

} // namespace tavolle::platform
