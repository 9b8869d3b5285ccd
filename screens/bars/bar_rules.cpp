/*
 * Decides from plain values where a bar or window goes next and how solid it looks, and keeps no
 * state of its own. For an edge bar, the tests for its current state give the new state; the
 * caller then slides the bar toward the matching place and fades it by its distance from there. A
 * window's easing level becomes zoom and opacity in the same way.
 */
#include "screens/bars/bar_rules.h"

#include "game/modes.h"

namespace tavolle {
namespace {

constexpr int kSlideStep = 5;

// The menus, the backlog and the extra mode's pages: the save bar stays out over them.
constexpr std::uint32_t kSaveBarForcedModes = 0x39CF0E8;

bool IsSave(BarKind kind) {
    return kind == BarKind::Save;
}

// The modes in which the bar may be out; the top bar also stays out while a quick
// confirmation it asked is open.
bool ModeAllowed(BarKind kind, int state, std::uint32_t m) {
    switch (kind) {
    case BarKind::Control:
        return state == 0 ? m == mode::Normal : (m == mode::Normal || m == mode::QuickConfirm);
    case BarKind::AutoMode:
        return m == mode::Auto;
    case BarKind::Save:
        return (m & mode::kStoryModes) != 0;
    default:
        return false;
    }
}

bool SaveBarForced(const BarView& view) {
    return (view.mode & kSaveBarForcedModes) != 0 || (view.wait & wait::TitleSaveMenu) != 0;
}

// The last test that applies wins, so a pin loses to a forbidden mode or to skipping, while a
// forced save bar comes out even with the bars switched off. The request arrives by value, so a
// refusal here leaves it pending.
int HiddenStateTests(BarKind kind, int state, const BarView& view, bool request) {
    if (view.pointerMoved && view.inRegion) state = 1;
    if (view.pinned) state = 1;
    if (request) state = 1;
    if (IsSave(kind) && !view.quickSaveBar) state = 0;
    if (!ModeAllowed(kind, 0, view.mode)) state = 0;
    if (!view.barsEnabled) state = 0;
    if (view.skip) state = 0;
    if (IsSave(kind) && view.replayRunning) state = 0;
    if (IsSave(kind) && SaveBarForced(view)) state = 1;
    return state;
}

// The strip is tested only when the pointer moves, so a resting pointer does not send the bar
// home. A refusal also drops the request, or it would bring the bar back out once the refusal
// ends.
int ShownStateTests(BarKind kind, int state, const BarView& view, bool& request) {
    if (view.pointerMoved) request = false;
    if (view.pointerMoved && !view.inRegion) state = 0;
    if (view.pinned) state = 1;
    if (!IsSave(kind) && request) state = 1;
    const bool refused = !ModeAllowed(kind, 1, view.mode) || !view.barsEnabled || view.skip;
    if (refused) {
        state = 0;
        request = false;
    }
    if (IsSave(kind) && SaveBarForced(view)) state = 1;
    return state;
}

} // namespace

// At y 585 the control bar gives -15 * 256 / 30 + 256 = 128. The sound bar's divisor of 24 makes
// it vanish sooner: at y 595 it is already at -10.
int BarOpacity(BarKind kind, int x, int y) {
    switch (kind) {
    case BarKind::Control:
    case BarKind::AutoMode:
    case BarKind::System:
        return (570 - y) * 256 / 30 + 256;
    case BarKind::Sound:
        return (570 - y) * 256 / 24 + 256;
    case BarKind::Save:
        return (770 - x) * 256 / 30 + 256;
    case BarKind::Tab:
        return (x + 30) * 256 / 30;
    }
    return 0;
}

int NextEdgeBarState(BarKind kind, int state, bool& request, const BarView& view) {
    return state == 0 ? HiddenStateTests(kind, state, view, request)
                      : ShownStateTests(kind, state, view, request);
}

// Tests the strip where the bar stands when out, not its present place, so a hidden bar can still
// be reached.
bool InBarRegion(BarKind kind, int barX, int px, int py) {
    if (IsSave(kind)) return px >= 770 && px < 800;
    return px >= barX && py >= 570 && py < 600;
}

bool AcceptsRequest(BarKind kind, std::uint32_t m, bool barsEnabled) {
    if (!barsEnabled) return false;
    switch (kind) {
    case BarKind::Control:
        return m == mode::Normal;
    // Taken in any mode, but ModeAllowed still holds the bar in until the mode is Auto.
    case BarKind::AutoMode:
        return true;
    case BarKind::Save:
        return (m & mode::kStoryModes) != 0;
    default:
        return false;
    }
}

int SlideToward(int position, int target, bool fast) {
    if (fast || position == target) return target;
    // The step is clamped at the target: from 572 toward 570 the result is 570, not 567.
    if (position < target) return position + kSlideStep > target ? target : position + kSlideStep;
    return position - kSlideStep < target ? target : position - kSlideStep;
}

ZoomFade OpeningLook(int level) {
    return {320 - level * 64 / Easing::kLimit, level * 256 / Easing::kLimit};
}

ZoomFade ClosingLook(int level) {
    return {256 - level * 32 / Easing::kLimit, 256 - level * 256 / Easing::kLimit};
}

} // namespace tavolle
