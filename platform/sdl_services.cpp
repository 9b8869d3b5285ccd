#include "platform/sdl_services.h"

#include <SDL2/SDL.h>

namespace tavolle::platform {

SdlServices::Library::~Library() {
    SDL_Quit();
}

} // namespace tavolle::platform
