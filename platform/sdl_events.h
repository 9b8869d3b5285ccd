#pragma once
// Inside the platform layer only: SDL's events in the game's terms. Mouse positions stay in
// window coordinates here; the window system maps them to frame pixels.

#include "platform/events.h"

#include <SDL2/SDL_events.h>

#include <optional>

namespace tavolle::platform {

// The game's event for an SDL event, or nullopt for events the game does not follow.
std::optional<Event> translateSdlEvent(const SDL_Event& sdl);

// The button of an SDL mouse button number; nullopt for the buttons the game has no use for.
std::optional<PointerButton> pointerButton(std::uint8_t sdlButton);

// The desktop's wheel delta of an SDL wheel event: +120 a notch turned away from the player,
// whichever way the desktop scrolls.
int wheelDelta(const SDL_MouseWheelEvent& wheel);

} // namespace tavolle::platform
