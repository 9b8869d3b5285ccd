#pragma once
// The scan codes the game tests by number (the PC keyboard's, 0x80 and above for the keys sent
// with the 0xE0 prefix). Every key array of the game is indexed by them.

#include <cstdint>

namespace tavolle {

inline constexpr std::uint8_t KeyEscape = 0x01;
inline constexpr std::uint8_t KeyEnter = 0x1C;
inline constexpr std::uint8_t KeyLeftCtrl = 0x1D;
inline constexpr std::uint8_t KeyLeftShift = 0x2A;
inline constexpr std::uint8_t KeyZ = 0x2C;
inline constexpr std::uint8_t KeyX = 0x2D;
inline constexpr std::uint8_t KeyC = 0x2E;
inline constexpr std::uint8_t KeyRightShift = 0x36;
inline constexpr std::uint8_t KeyLeftAlt = 0x38;
inline constexpr std::uint8_t KeySpace = 0x39;
inline constexpr std::uint8_t KeyF1 = 0x3B;
inline constexpr std::uint8_t KeyF2 = 0x3C;
inline constexpr std::uint8_t KeyF3 = 0x3D;
inline constexpr std::uint8_t KeyF4 = 0x3E;
inline constexpr std::uint8_t KeyF5 = 0x3F;
inline constexpr std::uint8_t KeyF6 = 0x40;
inline constexpr std::uint8_t KeyF7 = 0x41;
inline constexpr std::uint8_t KeyF8 = 0x42;
inline constexpr std::uint8_t KeyF9 = 0x43;
inline constexpr std::uint8_t KeyPadEnter = 0x9C;
inline constexpr std::uint8_t KeyRightCtrl = 0x9D;
inline constexpr std::uint8_t KeyRightAlt = 0xB8;
inline constexpr std::uint8_t KeyUp = 0xC8;
inline constexpr std::uint8_t KeyPageUp = 0xC9;
inline constexpr std::uint8_t KeyLeft = 0xCB;
inline constexpr std::uint8_t KeyRight = 0xCD;
inline constexpr std::uint8_t KeyDown = 0xD0;
inline constexpr std::uint8_t KeyPageDown = 0xD1;

} // namespace tavolle
