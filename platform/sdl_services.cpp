/*
 * Shuts SDL down when the service bundle is destroyed and passes requests for input devices on to
 * SDL's.
 */
#include "platform/sdl_services.h"

#include "platform/sdl_input_devices.h"

#include <SDL2/SDL.h>

namespace tavolle::platform {

SdlServices::Library::~Library() {
    SDL_Quit();
}

InputDevices SdlInputDeviceSource::open(int joystickSkip, PointerMapping mapping) {
    return openSdlInputDevices(joystickSkip, std::move(mapping));
}

} // namespace tavolle::platform
