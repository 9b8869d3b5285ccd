/*
 * Fills in SDL events by hand and pushes each one, so that SDL's event watches have seen it by the
 * time the inject call returns. The virtual joystick goes another way: it attaches a device to SDL
 * and changes that device's state, which a polling reader picks up later.
 */
#include "platform/sdl_input_injection.h"

#include "platform/sdl_scan_codes.h"

#include <SDL2/SDL.h>

namespace tavolle::platform {
namespace {

// The event reaches every event watch as it is pushed; the queue is then emptied again, as
// no loop pumps it in a test.
void push(SDL_Event& event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
    // This drops everything queued of the same type, not just the event pushed above.
    SDL_FlushEvent(event.type);
}

Uint8 sdlButton(PointerButton button) {
    switch (button) {
    case PointerButton::Left:
        return SDL_BUTTON_LEFT;
    case PointerButton::Right:
        return SDL_BUTTON_RIGHT;
    case PointerButton::Middle:
        return SDL_BUTTON_MIDDLE;
    }
    return SDL_BUTTON_LEFT;
}

void pushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    push(event);
}

SDL_Joystick* handle(void* joystick) {
    return static_cast<SDL_Joystick*>(joystick);
}

} // namespace

bool injectKey(std::uint8_t gameScanCode, bool down) {
    // Searches the table backwards, so the lowest SDL code wins if several map to one game code.
    // Pass a nonzero code: 0 is the table's answer for keys the game has no code for.
    for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl) {
        if (tavolle::platform::gameScanCode(sdl) != gameScanCode) continue;
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(sdl);
        push(event);
        return true;
    }
    return false;
}

void injectPointerMotion(int windowX, int windowY) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = windowX;
    event.motion.y = windowY;
    push(event);
}

void injectPointerButton(PointerButton button, bool down, int windowX, int windowY) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = sdlButton(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = windowX;
    event.button.y = windowY;
    push(event);
}

void injectWheel(int notches, bool flipped) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // SDL reports the opposite sign for a flipped wheel: 2 notches away go out as y = -2 with the
    // flipped mark, and a reader that undoes the flip gets 2 again.
    event.wheel.y = flipped ? -notches : notches;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    push(event);
}

void injectPointerLeave() {
    pushWindowEvent(SDL_WINDOWEVENT_LEAVE);
}
void injectFocusLost() {
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
}

VirtualJoystick::VirtualJoystick(int axes, int buttons, int hats) {
    started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!started_) return;
    deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
    if (deviceIndex_ >= 0) joystick_ = SDL_JoystickOpen(deviceIndex_);
    // skip() and the setters rely on both members agreeing: a device that attached but could not
    // be opened counts as absent.
    if (!joystick_) deviceIndex_ = -1;
}

VirtualJoystick::~VirtualJoystick() {
    if (joystick_) {
        // Device indexes shift as joysticks come and go, so the device is found again by its
        // instance id, which has to be read before the close.
        const SDL_JoystickID id = SDL_JoystickInstanceID(handle(joystick_));
        SDL_JoystickClose(handle(joystick_));
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualJoystick::setAxis(int axis, std::int16_t value) {
    if (joystick_) SDL_JoystickSetVirtualAxis(handle(joystick_), axis, value);
}

void VirtualJoystick::setButton(int button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(handle(joystick_), button, down ? 1 : 0);
}

void VirtualJoystick::setHat(int hat, std::uint8_t directions) {
    if (joystick_) SDL_JoystickSetVirtualHat(handle(joystick_), hat, directions);
}

} // namespace tavolle::platform
