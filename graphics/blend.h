#pragma once

#include <cstdint>

namespace tavolle {

// One pixel: 0xAARRGGBB in a little-endian word (blue, green, red, alpha in memory).
// 0 is the empty pixel that colour-keyed copies skip.
using Pixel = std::uint32_t;

// The blend word of every copy: one mode value, optionally combined with these flags.
inline constexpr int FlagMirror = 0x10000000; // read the source right to left
inline constexpr int FlagFlip = 0x20000000;   // read the source bottom to top
inline constexpr int FlagMosaic = 0x40000000; // Blit only: block mosaic (modes 0, 16, 32)
inline constexpr int FlagMask = FlagMirror | FlagFlip | FlagMosaic;

// Blend modes. The parameter of a copy is a level on the 256 scale (L) or a colour,
// depending on the mode.
inline constexpr int ModeCopy = 0;
inline constexpr int ModeSolid = 1; // colour
inline constexpr int ModeGrey = 2;
inline constexpr int ModeTintHalf = 4; // colour
inline constexpr int ModeDither = 8;   // level, 16 steps (param >> 4)
inline constexpr int ModeDarken = 16;  // L
inline constexpr int ModeLighten = 32; // L
inline constexpr int ModeHalf = 64;
inline constexpr int ModeOpacity = 128;       // L
inline constexpr int ModeAdd = 256;           // L
inline constexpr int ModeHalfAdd = 320;       // L: ModeHalf, then ModeAdd
inline constexpr int ModeSubtract = 512;      // L
inline constexpr int ModeMultiply = 1024;     // colour
inline constexpr int ModeMultiplySoft = 2048; // colour
inline constexpr int ModeMonoTint = 4096;     // colour
inline constexpr int ModeInvert = 8192;
inline constexpr int ModeBlur = 0x4000;
inline constexpr int ModeShadow = 0x8000; // L, per-pixel-alpha copies only

// The mode of a blend word, without the flags.
constexpr int blendMode(int flags) {
    return flags & ~FlagMask;
}

} // namespace tavolle
