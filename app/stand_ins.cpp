/*
 * Turns key events into the key arrays of a frame. Events collect in the keyboard object between
 * polls; pollInput then has Read copy them into inputState and forget the presses.
 */
#include "app/stand_ins.h"

#include "app/main_window.h"

namespace tavolle {

StandInInputState inputState;
StandInKeyboard* standInKeyboard = nullptr;
StandInConfig config;

void StandInKeyboard::onEvent(const platform::Event& event) {
    using platform::EventType;
    switch (event.type) {
    case EventType::KeyDown:
        // Auto-repeat is left out, or a held key would count as new again and again.
        if (event.scanCode != 0 && !event.repeat) {
            down_[event.scanCode] = true;
            pressedSincePoll_[event.scanCode] = true;
        }
        break;
    case EventType::KeyUp:
        down_[event.scanCode] = false;
        break;
    case EventType::Activate:
        if (!event.active) down_.fill(false); // releases while away are never reported
        break;
    default:
        break;
    }
}

void StandInKeyboard::Read(StandInInputState& state) {
    for (std::size_t key = 0; key < 256; ++key) {
        state.heldKeys[key] = down_[key] || pressedSincePoll_[key] ? 0x80 : 0;
        state.newKeys[key] = pressedSincePoll_[key] ? 0x80 : 0;
        pressedSincePoll_[key] = false;
    }
}

void pollInput() {
    if (!standInKeyboard || !windowActive) {
        inputState.newKeys.fill(0);
        inputState.heldKeys.fill(0);
        return;
    }
    standInKeyboard->Read(inputState);
    // Read has already cleared the press marks, so dropped presses do not return next frame; held
    // keys stay held. A request made while the window is inactive waits for the first active poll.
    if (inputState.flushRequest) {
        inputState.newKeys.fill(0);
        inputState.flushRequest = false;
    }
}

} // namespace tavolle
