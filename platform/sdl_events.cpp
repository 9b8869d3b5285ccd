/*
 * Translates one SDL event at a time into the game's Event and keeps no state between calls.
 * translateSdlEvent() picks the case by event type and passes window events on to windowEvent();
 * an event with no counterpart gives nullopt. Button numbers and wheel movement go through
 * pointerButton() and wheelDelta(), which the input devices also call, so both paths read the
 * mouse by the same rules.
 */
#include "platform/sdl_events.h"

#include "platform/sdl_scan_codes.h"

#include <algorithm>

namespace tavolle::platform {
namespace {

// The desktop's delta for one notch of the wheel.
constexpr int kWheelNotch = 120;

std::optional<Event> windowEvent(const SDL_WindowEvent& w) {
    Event e;
    e.windowId = w.windowID;
    switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        e.type = EventType::Activate;
        e.active = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        e.type = EventType::Activate;
        e.active = false;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        e.type = EventType::CloseRequest;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        e.type = EventType::Expose;
        break;
    case SDL_WINDOWEVENT_SHOWN:
        e.type = EventType::Shown;
        e.active = true;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        e.type = EventType::Shown;
        e.active = false;
        break;
    case SDL_WINDOWEVENT_MOVED:
        e.type = EventType::Moved;
        e.x = w.data1;
        e.y = w.data2;
        break;
    // SDL sends this for size changes made by the program as well as by the user, whereas
    // SDL_WINDOWEVENT_RESIZED covers just the latter. Here x and y carry the new width and height.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        e.type = EventType::Resized;
        e.x = w.data1;
        e.y = w.data2;
        break;
    default:
        return std::nullopt;
    }
    return e;
}

} // namespace

std::optional<PointerButton> pointerButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return PointerButton::Left;
    case SDL_BUTTON_RIGHT:
        return PointerButton::Right;
    case SDL_BUTTON_MIDDLE:
        return PointerButton::Middle;
    default:
        return std::nullopt;
    }
}

// A flipped event has its sign reversed by SDL, so negating it restores the physical direction: y
// = -1 flipped becomes 1 notch, giving +120.
int wheelDelta(const SDL_MouseWheelEvent& wheel) {
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    return notches * kWheelNotch;
}

std::optional<Event> translateSdlEvent(const SDL_Event& sdl) {
    Event e;
    switch (sdl.type) {
    case SDL_QUIT:
        e.type = EventType::Quit;
        return e;
    case SDL_WINDOWEVENT:
        return windowEvent(sdl.window);
    case SDL_MOUSEMOTION:
        e.type = EventType::MouseMove;
        e.windowId = sdl.motion.windowID;
        e.x = sdl.motion.x;
        e.y = sdl.motion.y;
        return e;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        auto button = pointerButton(sdl.button.button);
        if (!button) return std::nullopt;
        // The desktop's double-click rule decides: the second press of a quick pair is the
        // double click; a third press starts a new pair.
        if (sdl.type == SDL_MOUSEBUTTONUP)
            e.type = EventType::ButtonUp;
        else
            e.type = sdl.button.clicks % 2 == 0 ? EventType::DoubleClick : EventType::ButtonDown;
        e.windowId = sdl.button.windowID;
        e.button = *button;
        e.x = sdl.button.x;
        e.y = sdl.button.y;
        return e;
    }
    case SDL_MOUSEWHEEL: {
        const int delta = wheelDelta(sdl.wheel);
        // A purely horizontal scroll has y = 0 and produces no event.
        if (delta == 0) return std::nullopt;
        e.type = EventType::Wheel;
        e.windowId = sdl.wheel.windowID;
        // Keeps the delta within a signed 16-bit range: 300 notches make 36000, which is cut to
        // 32767.
        e.wheel = std::clamp(delta, -32768, 32767);
        return e;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e.type = sdl.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        e.windowId = sdl.key.windowID;
        e.scanCode = gameScanCode(sdl.key.keysym.scancode);
        // SDL reports a held key as further key-down events; this flag tells them from the first
        // press.
        e.repeat = sdl.key.repeat != 0;
        return e;
    default:
        return std::nullopt;
    }
}

} // namespace tavolle::platform
