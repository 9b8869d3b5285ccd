#pragma once
// The game numbers keys by the PC keyboard's scan codes (0x01 Esc ... 0x3B F1 ... 0xC8 Up);
// SDL numbers them by USB usage. One table maps the second onto the first.

#include <cstdint>

namespace tavolle::platform {

// The game's scan code of an SDL_Scancode; 0 for keys the game has no code for.
std::uint8_t gameScanCode(int sdlScancode);

} // namespace tavolle::platform
