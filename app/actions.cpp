/*
 * Turns one frame's input into the action word and tracks whether the pointer is in use.
 * ModifierHold counts held frames and MapActions reads a count of 1 as a fresh press, so Follow
 * has to run once per frame before it. PointerActivity edits the InputState it is given, so code
 * that reads the input after Step no longer sees clicks made outside the screen.
 */
#include "app/actions.h"

#include "game/modes.h"
#include "graphics/screen_surface.h"
#include "input/scan_codes.h"

namespace tavolle {
namespace {

constexpr std::uint8_t kButtonDown = MousePressed | MouseHeld;

bool EitherHeld(const InputState& input, std::uint8_t a, std::uint8_t b) {
    return input.keyHeld(a) || input.keyHeld(b);
}

} // namespace

void ModifierHold::Follow(const InputState& input) {
    // Changing from one Ctrl key to the other without a gap keeps the count running and gives no
    // second press.
    ctrl_ = EitherHeld(input, KeyLeftCtrl, KeyRightCtrl) ? ctrl_ + 1 : 0;
    shift_ = EitherHeld(input, KeyLeftShift, KeyRightShift) ? shift_ + 1 : 0;
}

std::uint32_t MapActions(const InputState& input, const ConfigRecord& settings,
                         const ModifierHold& hold) {
    struct Source {
        bool pressed;
        bool held;
        std::int32_t setting;
    };
    const Source sources[] = {
        {(input.right & MousePressed) != 0, (input.right & kButtonDown) != 0,
         settings.rightClickAction},
        {(input.middle & MousePressed) != 0, (input.middle & kButtonDown) != 0,
         settings.wheelClickAction},
        {(input.triggered & InputFunctionB) != 0, (input.held & InputFunctionB) != 0,
         settings.functionBAction},
        {(input.triggered & InputFunctionC) != 0, (input.held & InputFunctionC) != 0,
         settings.functionCAction},
        {hold.ctrl() == 1, hold.ctrl() > 0, settings.ctrlAction},
        {hold.shift() == 1, hold.shift() > 0, settings.shiftAction},
    };
    // A setting from a foreign configuration file may hold other bits; they mean nothing.
    constexpr std::uint32_t kKnown = ActionBitCloseWindow | ActionBitAuto | ActionBitSkip;
    // A pressed source ends the search even if its setting holds no known bit: a right click set
    // to nothing returns 0 although Ctrl is held for skip. With Ctrl at count 3, only a setting
    // equal to ActionSkip still acts.
    for (const Source& s : sources)
        if (s.pressed || (s.held && s.setting == ActionSkip))
            return static_cast<std::uint32_t>(s.setting) & kKnown;
    return 0;
}

void PointerActivity::Step(InputState& input, bool autoMode) {
    const bool inside = input.mouseX >= 0 && input.mouseX < kScreenWidth && input.mouseY >= 0 &&
                        input.mouseY < kScreenHeight;
    // The held bit stays, so a drag that leaves the screen still counts as activity below.
    if (!inside) {
        constexpr std::uint8_t kClick = MousePressed | MouseDouble;
        input.left &= static_cast<std::uint8_t>(~kClick);
        input.right &= static_cast<std::uint8_t>(~kClick);
    }
    // The first step has no earlier position to compare, so it never counts as a move.
    const bool moved = seen_ && (input.mouseX != lastX_ || input.mouseY != lastY_);
    seen_ = true;
    lastX_ = input.mouseX;
    lastY_ = input.mouseY;
    if (moved || input.left != 0 || input.wheel != 0) {
        moved_ = true;
        idleFrames_ = 0;
    } else if (autoMode && ++idleFrames_ >= kAutoIdleFrames) {
        moved_ = false;
    }
    // Comes last so that a logical button wins over pointer movement in the same frame.
    if (input.triggered != 0) moved_ = false;
}

} // namespace tavolle
