/*
 * Builds SDL events by hand and checks what translateSdlEvent() makes of each, without a window or
 * an event queue. The helpers set the type, which decides the union member that counts, and then
 * fill in fields of that member. The result is optional: input the game does not follow yields no
 * event, so each test also covers what is dropped or, for keys, passed on with code 0.
 */
#include "platform/sdl_events.h"

#include <gtest/gtest.h>

using namespace tavolle::platform;

namespace {

SDL_Event Button(Uint32 type, Uint8 button, Uint8 clicks) {
    SDL_Event e{};
    e.type = type;
    // The window number and the two coordinates all differ, so fields mixed up in the translation
    // would show.
    e.button.windowID = 7;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = 12;
    e.button.y = 34;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Wheel(Sint32 y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

} // namespace

TEST(SdlEvents, MouseButtonsFollowTheDesktopsDoubleClickRule) {
    struct Case {
        SDL_Event sdl;
        EventType type;
        PointerButton button;
    };
    // SDL goes on counting in a run of quick clicks, while the game expects presses and double
    // clicks to alternate. Even counts therefore become DoubleClick: 1 is a press, 2 a double
    // click, 3 a press again and 4 a double click. The count has no influence on a release.
    const Case cases[] = {
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1), EventType::ButtonDown,
         PointerButton::Left},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2), EventType::DoubleClick,
         PointerButton::Left},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3), EventType::ButtonDown,
         PointerButton::Left},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 4), EventType::DoubleClick,
         PointerButton::Right},
        {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2), EventType::ButtonUp, PointerButton::Right},
        {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1), EventType::ButtonUp,
         PointerButton::Middle},
    };
    for (const Case& c : cases) {
        std::optional<Event> e = translateSdlEvent(c.sdl);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->type, c.type);
        EXPECT_EQ(e->button, c.button);
        EXPECT_EQ(e->windowId, 7u);
        EXPECT_EQ(e->x, 12);
        EXPECT_EQ(e->y, 34);
    }
    // The side buttons have no counterpart in PointerButton and are dropped.
    EXPECT_FALSE(translateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1)));
}

TEST(SdlEvents, KeysArriveAsTheGamesScanCodes) {
    struct Case {
        SDL_Scancode key;
        std::uint8_t scanCode;
    };
    // Extended keys have the high bit set on top of the code they share with another key: left
    // Ctrl is 0x1D and right Ctrl 0x1D + 0x80 = 0x9D, just as Return is 0x1C and keypad Enter
    // 0x9C.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_Z, 0x2C},        {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F2, 0x3C},
        {SDL_SCANCODE_F4, 0x3E},       {SDL_SCANCODE_F9, 0x43},     {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x9D},    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_F20, 0}, // no code in the game's set
    };
    for (const Case& c : cases) {
        std::optional<Event> down = translateSdlEvent(Key(SDL_KEYDOWN, c.key));
        // Even F20 must produce an event. A key without a code is delivered with scanCode 0,
        // unlike an unknown mouse button, which gives nothing.
        ASSERT_TRUE(down);
        EXPECT_EQ(down->type, EventType::KeyDown);
        EXPECT_EQ(down->scanCode, c.scanCode) << SDL_GetScancodeName(c.key);
    }
    // Repeats from a held key are passed on with a flag, which leaves it to the receiver to ignore
    // them.
    std::optional<Event> repeat = translateSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, 1));
    EXPECT_TRUE(repeat && repeat->repeat);
    std::optional<Event> up = translateSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_F2));
    EXPECT_TRUE(up && up->type == EventType::KeyUp && up->scanCode == 0x3C);
}

TEST(SdlEvents, WheelNotchesAreSignedDeltasAwayFromThePlayer) {
    // One notch counts as 120, so -2 gives -240.
    EXPECT_EQ(translateSdlEvent(Wheel(1, SDL_MOUSEWHEEL_NORMAL))->wheel, 120);
    EXPECT_EQ(translateSdlEvent(Wheel(-2, SDL_MOUSEWHEEL_NORMAL))->wheel, -240);
    // A flipped device reports the opposite sign, and the translation turns it back.
    EXPECT_EQ(translateSdlEvent(Wheel(1, SDL_MOUSEWHEEL_FLIPPED))->wheel, -120);
    // 1000 * 120 = 120000 exceeds a signed 16-bit delta and is held at 32767 instead of wrapping
    // to a wrong value or sign.
    EXPECT_EQ(translateSdlEvent(Wheel(1000, SDL_MOUSEWHEEL_NORMAL))->wheel, 32767);
    EXPECT_FALSE(translateSdlEvent(Wheel(0, SDL_MOUSEWHEEL_NORMAL))); // a sideways scroll
}

TEST(SdlEvents, WindowEventsTheGameFollows) {
    struct Case {
        Uint8 sdl;
        EventType type;
        bool active;
    };
    // Gaining and losing focus share one event type, as do showing and hiding, and active tells
    // the two apart. For closing and exposing it stays false.
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, EventType::Activate, true},
        {SDL_WINDOWEVENT_FOCUS_LOST, EventType::Activate, false},
        {SDL_WINDOWEVENT_CLOSE, EventType::CloseRequest, false},
        {SDL_WINDOWEVENT_EXPOSED, EventType::Expose, false},
        {SDL_WINDOWEVENT_SHOWN, EventType::Shown, true},
        {SDL_WINDOWEVENT_HIDDEN, EventType::Shown, false},
    };
    for (const Case& c : cases) {
        std::optional<Event> e = translateSdlEvent(WindowEvent(c.sdl));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->type, c.type);
        EXPECT_EQ(e->active, c.active);
    }
    // Window events outside the table give no event at all.
    EXPECT_FALSE(translateSdlEvent(WindowEvent(SDL_WINDOWEVENT_ENTER)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quitting the application is kept apart from closing a window, which arrives as CloseRequest.
    EXPECT_EQ(translateSdlEvent(quit)->type, EventType::Quit);
}
