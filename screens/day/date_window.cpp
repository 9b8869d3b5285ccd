/*
 * Draws the date plate and fades it with a small state machine. The actions choose a state and
 * leave the level alone; Update then moves the level one step per call towards 256 or 0, and Draw
 * composes the plate at the level it finds. A fade turned round halfway therefore goes on from the
 * level it had reached.
 */
#include "screens/day/date_window.h"

#include "graphics/animation.h"
#include "graphics/blend.h"
#include "graphics/surface.h"
#include "persist/game_state.h"

#include <algorithm>
#include <string>

namespace tavolle {
namespace {

// Inside the plate: the date from x 40, the weekday after a gap, all on the plate's middle.
constexpr int kDateLeft = 40;
constexpr int kWeekdayGap = 8;
constexpr int kMiddle = 23;

} // namespace

DateWindow::DateWindow(const Animation* window, const GameState& state)
    : window_(window), date_(state) {}

void DateWindow::Create(TaskParam) {
    layer = kLayer;
    x = kLeft;
    y = kTop;
    level = 0;
    state = kAppearing;
}

void DateWindow::Update() {
    switch (state) {
    case kAppearing:
        level = std::min(level + kFadeStep, 256);
        if (level == 256) state = kShown;
        break;
    case kHiding:
    case kClosing:
        level = std::max(level - kFadeStep, 0);
        if (level > 0) break;
        // A window that was already hidden has level 0, so closing it removes it at the next
        // update without a fade.
        if (state == kClosing)
            Kill();
        else
            state = kHidden;
        break;
    default:
        break;
    }
}

void DateWindow::Action1() {
    state = kClosing;
}

void DateWindow::Action2() {
    // A closing window is left out, so showing the windows again cannot revive it.
    if (state == kHiding || state == kHidden) state = kAppearing;
}

void DateWindow::Action3() {
    if (state == kShown || state == kAppearing) state = kHiding;
}

void DateWindow::Draw() {
    if (!currentTarget || !window_ || level <= 0) return;
    Surface& target = *currentTarget;
    const int flags = level >= 256 ? ModeCopy : ModeOpacity;
    // One cel of a motion, its top left at (px, the plate's middle less half its height);
    // returns its width.
    const auto put = [&](int motionNumber, int tick, int px) {
        const Cel* cel = window_->CelAt(motionNumber, tick);
        if (!cel) return 0;
        const int top = y + kMiddle - cel->celHeight() / 2;
        window_->DrawAlpha(target, px + cel->hotX(), top + cel->hotY(), motionNumber, tick, flags,
                           level);
        return cel->celWidth();
    };
    put(kPlate, 0, x);
    if (date_.month <= 0 || date_.day <= 0) return;
    // The pen advances by the width of each cel, and by 0 for a missing one. With x at 8 it starts
    // at 48.
    int pen = x + kDateLeft;
    for (const char digit : std::to_string(date_.month))
        pen += put(kDigits, digit - '0', pen);
    pen += put(kSigns, 0, pen);
    for (const char digit : std::to_string(date_.day))
        pen += put(kDigits, digit - '0', pen);
    pen += put(kSigns, 1, pen);
    if (date_.weekday >= 0 && date_.weekday < 7) put(kWeekdays, date_.weekday, pen + kWeekdayGap);
}

} // namespace tavolle
