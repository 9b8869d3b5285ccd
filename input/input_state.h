#pragma once
// The input words of one frame: what every screen and the controller test to see what the
// player does. Filled once per frame by pollInput (input/input_manager.h) before the controller
// runs.

#include <array>
#include <cstdint>

namespace tavolle {

// Logical buttons: the same bit in the triggered and the held word. The keyboard and the game
// controller each map onto them (keyboard map and button map of the configuration).
inline constexpr std::uint32_t InputUp = 0x1;
inline constexpr std::uint32_t InputDown = 0x2;
inline constexpr std::uint32_t InputLeft = 0x4;
inline constexpr std::uint32_t InputRight = 0x8;
inline constexpr std::uint32_t InputFunctionA = 0x10;
inline constexpr std::uint32_t InputFunctionB = 0x20;
inline constexpr std::uint32_t InputFunctionC = 0x40;
inline constexpr std::uint32_t InputFunctionKeys = InputFunctionA | InputFunctionB | InputFunctionC;
inline constexpr int kLogicalInputCount = 32;

// Bits of a mouse button's state byte.
inline constexpr std::uint8_t MousePressed = 0x01;  // pressed in this frame
inline constexpr std::uint8_t MouseReleased = 0x02; // released in this frame
inline constexpr std::uint8_t MouseHeld = 0x04;     // pressed in an earlier frame, still down
inline constexpr std::uint8_t MouseDouble = 0x10;   // the press was a double click; kept while
                                                    // held and on the release frame

// The state byte of a key that is down, in both key arrays.
inline constexpr std::uint8_t KeyIsDown = 0x80;

struct InputState {
    std::uint32_t triggered = 0; // logical bits newly pressed or auto-repeated this frame
    std::uint32_t held = 0;      // logical bits held now
    std::array<std::uint8_t, 256> newKeys{};  // by scan code: KeyIsDown in a key's first frame
    std::array<std::uint8_t, 256> heldKeys{}; // by scan code: KeyIsDown while down
    int mouseX = 0;                           // back-buffer pixels
    int mouseY = 0;
    std::uint8_t left = 0; // button state bytes (Mouse* bits), buttons as the desktop names them
    std::uint8_t right = 0;
    std::uint8_t middle = 0;
    // Wheel movement of this frame (+120 a notch away from the player). The controller moves
    // it here from InputManager::takeWheel once per frame; the poll clears it only when there
    // is no mouse.
    int wheel = 0;
    // Set when pending input must be dropped; the next poll drops it and clears the request.
    bool flushRequest = false;

    bool keyHeld(std::uint8_t scanCode) const { return heldKeys[scanCode] & KeyIsDown; }
    bool keyNew(std::uint8_t scanCode) const { return newKeys[scanCode] & KeyIsDown; }
    // A left click or FunctionA in this frame: the player's "go on".
    bool clicked() const { return (left & MousePressed) || (triggered & InputFunctionA); }
};

// The input of the current frame. Process-wide because the controller and every screen read it
// and several of them set the flush request, as the frame loop rewrites it.
extern InputState inputState;

} // namespace tavolle
