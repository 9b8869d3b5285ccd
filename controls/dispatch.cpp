/*
 * Turns the player's input into control actions: hovering, clicks, drags, scrolling, paging and
 * movement by arrow key. Dispatch tries the sources in a fixed order, and the first one that acts
 * ends the call. The id in hovered_ joins the two ways of pointing, since TrackHover sets it from
 * the mouse and Navigate from the arrows, both through HoverControl, and a click or cancel then
 * acts on it. Drags last over many calls: their state lives in listDrag_ and sliderDrag_, which
 * Dispatch looks at before anything else. The control table says which controls are live, and the
 * host carries out the effects.
 */
#include "controls/dispatch.h"

#include "controls/control_table.h"
#include "controls/navigation.h"
#include "controls/scroll_bar.h"
#include "game/modes.h"
#include "input/scan_codes.h"
#include "tasks/task.h"

#include <cstdlib>
#include <limits>

namespace tavolle::controls {
namespace {

constexpr int kCursorSound = 0;
// Rows per wheel event, whatever the size of the turn. At position 1 a turn up gives 1 - 2 = -1,
// which the caller clamps to 0.
constexpr int kWheelSaveRows = 2;
// The shortcut keys of the save menu, load menu, event sheet and config buttons.
constexpr std::uint8_t kShortcutKeys[4] = {KeyF5, KeyF6, KeyF7, KeyF8};
// Paired by index with kShortcutKeys, so both arrays must keep the same order and length.
constexpr int kShortcutControls[4] = {id::SaveMenu, id::LoadMenu, id::EventSheet, id::ConfigMenu};

// The map's four places, by their numbers, as the arrows reach them.
constexpr int kPlace0 = 0, kPlace1 = 1, kPlace2 = 2, kPlace3 = 3;

// These kinds appear both on the save bar during play and in the save menu, so callers also ask
// InSaveMenu to choose between the two behaviours.
bool IsSaveControl(int k) {
    return k == kind::SaveBar || k == kind::SaveRow;
}

// The range test relies on the kinds from OptionButton to Slider having consecutive numbers; a
// kind inserted between them becomes part of the grid.
bool IsGridKind(int k) {
    return k == kind::EventCell || (k >= kind::OptionButton && k <= kind::Slider);
}

} // namespace

// The id must be a record number. hovered_ can be -1, so it has to be tested before it is passed
// here.
bool ControlDispatch::Allows(int id) const {
    return Control(id).live(host_.Mode(), host_.WaitState());
}

bool ControlDispatch::InSaveMenu() const {
    return (host_.Mode() & mode::SaveMenu) != 0;
}
bool ControlDispatch::OnConfigPage() const {
    return (host_.Mode() & mode::Config) != 0;
}
bool ControlDispatch::OnEventSheet() const {
    return (host_.Mode() & mode::EventSheet) != 0;
}

// Meant to run once per input step. The order of the tests is the priority of the inputs, so
// moving a block changes which action wins when several arrive together.
void ControlDispatch::Dispatch() {
    const InputState& in = host_.Input();
    // A running drag takes the whole step, so wheel, arrows and clicks do nothing until it ends.
    // The step that ends it is used up as well.
    if (listDrag_) {
        StepListDrag();
        return;
    }
    if (sliderDrag_ != SliderDrag::None) {
        StepSliderDrag();
        return;
    }
    if (host_.StepKeyCapture()) return;

    // A turn that no list or backlog takes returns false, and the rest of the input is still
    // looked at.
    if (in.wheel != 0 && WheelTurned(in.wheel)) return;

    constexpr std::uint32_t directions[4] = {InputUp, InputDown, InputLeft, InputRight};
    // One arrow per step: with Up and Left triggered together only Up is followed, because it
    // comes first in the array.
    for (std::uint32_t d : directions) {
        if (in.triggered & d) {
            Navigate(d);
            return;
        }
    }

    // A control's task can disappear while its id is still in hovered_, so the task is fetched
    // anew and may be null.
    Task* hoveredTask = hovered_ >= 0 ? host_.ControlTask(hovered_) : nullptr;
    if (hoveredTask && Allows(hovered_)) {
        // A mouse button acts on the hovered control only with the pointer on it; FunctionA
        // and FunctionB act on it wherever the pointer is (the keyboard may have put it there).
        const bool onIt = hoveredTask->HitTestOpaque(in.mouseX, in.mouseY);
        const bool functionA = (in.triggered & InputFunctionA) != 0;
        const bool leftClick = (in.left & MousePressed) != 0 && onIt;
        // FunctionA does nothing on the scroll bar, as the bar needs a pointer position. If no bar
        // is open, ClickScrollBar returns false and the cancel test below still runs.
        if (hovered_ == id::ScrollBar) {
            if (leftClick && ClickScrollBar()) return;
        } else if (functionA || leftClick) {
            // The second argument is true for a click made by key. When FunctionA and a left click
            // on the control come in the same step, it counts as a mouse click.
            host_.Click(hovered_, !leftClick);
            return;
        }
        if (((in.right & MousePressed) && onIt) || (in.triggered & InputFunctionB)) {
            host_.Cancel(hovered_);
            return;
        }
    }
    // The close-window and auto actions (a button set to them) with nothing hovered, as far
    // as the buttons that do the same allow.
    if (hovered_ < 0) {
        const std::uint32_t actions = host_.ActionWord();
        if ((actions & ActionBitCloseWindow) && Allows(id::CloseWindow)) {
            host_.CloseWindows();
            return;
        }
        if ((actions & ActionBitAuto) && Allows(id::AutoMode) && !host_.ChoiceOpen() &&
            !host_.MapOpen()) {
            host_.StartAuto();
            return;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // The bar's buttons need not be out for their keys.
        if (in.keyNew(kShortcutKeys[i]) && Allows(kShortcutControls[i])) {
            host_.Click(kShortcutControls[i], true);
            return;
        }
    }
    if (in.keyNew(KeyPageUp) || in.keyNew(KeyPageDown)) {
        // With both page keys new in one step, Page Down wins.
        const int direction = in.keyNew(KeyPageDown) ? 1 : -1;
        if (InSaveMenu() || (host_.WaitState() & wait::TitleSaveMenu)) {
            StepSaveList(
                std::clamp(host_.SaveListPosition() + 10 * direction, 0, kLastSaveListPosition));
            return;
        }
        if (host_.Mode() & (mode::Config | mode::EventSheet | mode::Backlog | mode::kExtraModes)) {
            host_.PageList(direction);
            return;
        }
    }
    // Reached only when nothing above ended the step. Without the test for movement, a resting
    // pointer would take the hover back from the control the arrows had just chosen.
    if (host_.PointerMoved()) TrackHover();
}

// The wheel: away from the player (> 0) scrolls up, toward the player down.
bool ControlDispatch::WheelTurned(int wheel) {
    const int direction = wheel > 0 ? -1 : 1;
    const std::uint32_t mode = host_.Mode();
    const bool story = (mode & mode::kStoryModes) != 0;
    // During play the wheel scrolls the save list only while a row or one of its scroll arrows is
    // hovered; in the save menu it does so regardless of the hover.
    const bool saveHovered =
        hovered_ >= 0 && (Control(hovered_).kind == kind::SaveRow || hovered_ == id::ScrollUp ||
                          hovered_ == id::ScrollDown);
    if ((mode & mode::SaveMenu) || (story && saveHovered)) {
        StepSaveList(std::clamp(host_.SaveListPosition() + kWheelSaveRows * direction, 0,
                                kLastSaveListPosition));
        return true;
    }
    if (mode & (mode::Config | mode::EventSheet | mode::Backlog | mode::kExtraModes)) {
        host_.WheelList(direction);
        return true;
    }
    // Turning up over no control opens the backlog, provided the wait state is one in which the
    // backlog button is live and there is something to show.
    if (wheel > 0 && story && hovered_ < 0 && (host_.WaitState() & Control(id::Backlog).waitMask) &&
        host_.BacklogHasEntries()) {
        host_.OpenBacklog();
        return true;
    }
    return false;
}

// A press on the scroll bar: above or below the thumb pages, on it starts a drag.
bool ControlDispatch::ClickScrollBar() {
    ScrollBar* bar = host_.OpenScrollBar();
    if (!bar) return false;
    const InputState& in = host_.Input();
    switch (bar->geometry().HitPart(in.mouseY)) {
    case BarPart::AboveThumb:
        host_.PageList(-1);
        break;
    case BarPart::BelowThumb:
        host_.PageList(1);
        break;
    case BarPart::Thumb:
        listDrag_ = true;
        // The pointer and list positions at the press are both kept, so that each drag step is
        // worked out from the start and rounding errors do not add up.
        dragStartY_ = in.mouseY;
        dragStartPosition_ = bar->geometry().position;
        break;
    }
    return true;
}

void ControlDispatch::StepListDrag() {
    const InputState& in = host_.Input();
    ScrollBar* bar = host_.OpenScrollBar();
    // The drag also ends when the bar itself goes, for example because its page closed with the
    // button still down.
    if (!bar || !(in.left & (MousePressed | MouseHeld))) {
        listDrag_ = false;
        return;
    }
    const int position = bar->geometry().DragPosition(dragStartPosition_, dragStartY_, in.mouseY);
    if (position != bar->geometry().position) host_.DragList(position);
}

void ControlDispatch::StartSliderDrag(int id, SliderDrag how) {
    // The id is tested first because the other two tests look up its record. A maximum of 0 or
    // less marks a control that is not a slider.
    if (!IsControlId(id) || !OptionOf(host_.Configuration(), id) || Control(id).maximum <= 0)
        return;
    sliderDrag_ = how;
    sliderId_ = id;
    // The first step runs at once, so a press on the track sets the value without waiting for
    // movement. If the starting button is not down, the same step ends the drag again.
    StepSliderDrag();
}

// The slider follows the pointer (or the keys) and its setting takes each new value at once.
void ControlDispatch::StepSliderDrag() {
    const InputState& in = host_.Input();
    Task* task = host_.ControlTask(sliderId_);
    std::int32_t* option = OptionOf(host_.Configuration(), sliderId_);
    // Only the input that started the drag keeps it going: the left button for Mouse, FunctionA
    // otherwise.
    const bool held = sliderDrag_ == SliderDrag::Mouse ? (in.left & (MousePressed | MouseHeld)) != 0
                                                       : (in.held & InputFunctionA) != 0;
    if (!task || !option || !held) {
        sliderDrag_ = SliderDrag::None;
        return;
    }
    const UiControl& c = Control(sliderId_);
    int value = *option;
    if (sliderDrag_ == SliderDrag::Mouse) {
        value = SliderValueAt(in.mouseX, task->GetX(), c.frame, c.maximum);
    } else {
        // One step per key press; Left and Right together cancel out. At 0, Left gives -1, which
        // is clamped back to 0 and so reports no change.
        if (in.triggered & InputLeft) --value;
        if (in.triggered & InputRight) ++value;
        value = std::clamp(value, 0, c.maximum);
    }
    // SliderMoved is called only for a real change, not on every step of a held drag.
    if (value == *option) return;
    *option = value;
    host_.SliderMoved(sliderId_);
}

// The first control, in id order, that is shown, live and under the pointer.
void ControlDispatch::TrackHover() {
    const InputState& in = host_.Input();
    for (int id = 0; id < kControlCount; ++id) {
        Task* task = host_.ControlTask(id);
        if (!task || !Allows(id) || !task->HitTestOpaque(in.mouseX, in.mouseY)) continue;
        // Moving within the same control does not hover it again, which would repeat the cursor
        // sound and reopen its help.
        if (id != hovered_) HoverControl(id);
        byKeyboard_ = false;
        return;
    }
    // Off the controls the hover they had goes first: the map's place may then put its own
    // card into the popup slot.
    if (hovered_ >= 0) ClearHover();
    // Runs after ClearHover, whose CloseHoverAid would otherwise close the card just opened.
    if (host_.MapOpen()) (void)host_.MapHover(in.mouseX, in.mouseY);
}

// Makes `id` the hovered control. An unknown id or one without a task leaves the previous hover as
// it was, so callers may pass on a remembered id without checking it.
void ControlDispatch::HoverControl(int id) {
    // A control its screen does not show cannot be hovered (nor clicked).
    Task* task = IsControlId(id) ? host_.ControlTask(id) : nullptr;
    if (!task) return;
    // The old control gets Action5 before the new one gets Action4. Hovering the same id again
    // skips both, but still plays the sound and renews the help.
    if (hovered_ >= 0 && hovered_ != id) {
        if (Task* old = host_.ControlTask(hovered_)) old->Action5();
    }
    if (hovered_ != id) task->Action4();
    hovered_ = id;
    byKeyboard_ = !host_.PointerMoved();
    // Stored in the configuration, where LastHovered finds it when the arrows later return to this
    // bar or page.
    RememberHovered(host_.Configuration(), id);
    host_.PlaySystemSound(kCursorSound);

    // Must come before the early returns below, or the previous control's help would stay up
    // beside a control that shows none.
    host_.CloseHoverAid();
    const UiControl& c = Control(id);
    const HoverAid aid =
        HoverAidFor(c.kind, host_.ScreenRect(id), static_cast<int>(HelpText(id).size()));
    if (aid.shows == HoverShows::Nothing) return;
    // The setting turns off help chips only; other kinds of hover aid still appear.
    if (aid.shows == HoverShows::HelpChip && !host_.Configuration().helpChips) return;
    host_.ShowHoverAid(id, aid);
}

// Also closes the hover aid when nothing was hovered, and copes with a hovered control whose task
// is already gone.
void ControlDispatch::ClearHover() {
    if (hovered_ >= 0) {
        if (Task* task = host_.ControlTask(hovered_)) task->Action5();
    }
    hovered_ = -1;
    byKeyboard_ = false;
    host_.CloseHoverAid();
}

// The save list moved one step by the keyboard; the hover stays where it is.
void ControlDispatch::StepSaveList(int position) {
    // Callers clamp their target, so a step past either end arrives here as the current position
    // and passes without scroll or sound.
    if (position == host_.SaveListPosition()) return;
    host_.ScrollSaveList(position);
    host_.PlaySystemSound(kCursorSound);
}

void ControlDispatch::GoToBar(Bar bar, HoverGroup group) {
    const ConfigRecord& config = host_.Configuration();
    HoverControl(LastHovered(config, group));
    // The bar is requested even if HoverControl found no task for the remembered control and left
    // the hover unchanged.
    host_.RequestBar(bar);
}

void ControlDispatch::GoToMenuBar() {
    HoverControl(LastHovered(host_.Configuration(), HoverGroup::MenuBar));
}

void ControlDispatch::ScrollTo(int id) {
    // Scrolls first, because HoverControl reads the control's screen rectangle to place the help.
    host_.ScrollPageTo(id);
    HoverControl(id);
}

// With nothing hovered on a menu: back to where the player was on it.
void ControlDispatch::GoToLastOnPage() {
    const ConfigRecord& config = host_.Configuration();
    if (InSaveMenu()) {
        int id = LastHovered(config, HoverGroup::SaveBar);
        // The pin button is remembered in the same group as the rows; in the save menu the first
        // row stands in for it.
        if (id == id::PinSaveBar) id = id::FirstRow;
        HoverControl(id);
    } else if (OnConfigPage()) {
        ScrollTo(LastHovered(config, HoverGroup::ConfigPage));
    } else if (OnEventSheet()) {
        const int id = LastHovered(config, HoverGroup::EventSheet);
        // The remembered cell may not be shown on the sheet now, in which case the arrow does
        // nothing.
        if (host_.ControlTask(id)) ScrollTo(id);
    }
}

void ControlDispatch::Navigate(std::uint32_t direction) {
    if (host_.ConfirmationOpen() || host_.BacklogOpen() || host_.Mode() == mode::WindowsHidden)
        return;
    const bool vertical = direction == InputUp || direction == InputDown;
    const int delta = (direction == InputUp || direction == InputLeft) ? -1 : 1;
    // ClearHover sets hovered_ to -1, so the same key press goes on as one with nothing hovered.
    if (hovered_ >= 0 && host_.ControlTask(hovered_) == nullptr) ClearHover(); // its screen went
    if (vertical)
        hovered_ >= 0 ? UpDownHovered(delta) : UpDownNothingHovered(delta);
    else
        hovered_ >= 0 ? LeftRightHovered(delta) : LeftRightNothingHovered(delta);
    // HoverControl records a mouse hover if the pointer moved in this step; an arrow press
    // overrules that.
    if (hovered_ >= 0) byKeyboard_ = true;
}

void ControlDispatch::UpDownHovered(int delta) {
    const int id = hovered_;
    const int k = Control(id).kind;
    const bool down = delta > 0;
    // Leaving the top bar enters the choice or map from the matching edge: Down takes the first
    // choice, Up wraps round to the last.
    if (k == kind::TopBar) {
        ClearHover();
        host_.WithdrawBar(Bar::Top);
        if (host_.ChoiceOpen())
            down ? host_.ChoiceSelectFirst() : host_.ChoiceSelectLast();
        else if (host_.MapOpen())
            host_.MapSelect(down ? kPlace0 : kPlace2);
    } else if (IsSaveControl(k) && !InSaveMenu()) {
        if (host_.Mode() & Control(id::FirstRow).modeMask) HoverControl(NextOnSaveBar(id, delta));
    } else if (IsSaveControl(k)) {
        // At the edge rows the list moves under a hover that stays put. On the last row at
        // position 3, Down scrolls to 4 and keeps the row hovered; only at the end of the list
        // does it go on to the menu bar. Steps between rows rely on consecutive ids.
        const int position = host_.SaveListPosition();
        if (down) {
            if (id == id::ScrollDown)
                GoToMenuBar();
            else if (id == id::LastRow)
                position < kLastSaveListPosition ? StepSaveList(position + 1) : GoToMenuBar();
            else
                HoverControl(id + 1);
        } else {
            if (id == id::ScrollUp)
                GoToMenuBar();
            else if (id == id::FirstRow)
                position > 0 ? StepSaveList(position - 1) : GoToMenuBar();
            else
                HoverControl(id - 1);
        }
    } else if (k == kind::MenuBar) {
        if (InSaveMenu()) {
            // The list jumps to the end being entered: Down shows its start with the first row
            // hovered, Up its end with the last row hovered.
            StepSaveList(down ? 0 : kLastSaveListPosition);
            HoverControl(down ? id::FirstRow : id::LastRow);
        } else if (OnConfigPage()) {
            ScrollTo(down ? id::FirstConfig : id::ShiftFunctionFirst);
        } else if (OnEventSheet()) {
            EventSheetFromMenuBar(delta);
        }
    } else if (k == kind::AutoBar || k == kind::AutoSpeed) {
        ClearHover();
        host_.WithdrawBar(Bar::Auto);
    } else if (IsGridKind(k)) {
        const int next = NearestInColumn(id, delta);
        next >= 0 ? ScrollTo(next) : GoToMenuBar();
    }
}

// From the menu bar onto the event sheet: its first cell going down, the first cell of its
// last row going up.
void ControlDispatch::EventSheetFromMenuBar(int delta) {
    if (delta > 0) {
        for (int id = id::FirstCell; id <= id::LastCell; ++id) {
            if (host_.ControlTask(id)) {
                ScrollTo(id);
                return;
            }
        }
        return;
    }
    // Cells lie four to a row, so LastCell - 3 begins the last one. With ids 10 to 17 the rows
    // tried start at 14, then 10. Rows with no cell shown are passed over.
    for (int row = id::LastCell - 3; row >= id::FirstCell; row -= 4) {
        for (int id = row; id < row + 4; ++id) {
            if (host_.ControlTask(id)) {
                ScrollTo(id);
                return;
            }
        }
    }
}

void ControlDispatch::UpDownNothingHovered(int delta) {
    const bool down = delta > 0;
    const std::uint32_t mode = host_.Mode();
    const std::uint32_t wait = host_.WaitState();
    if (InSaveMenu() || OnConfigPage() || OnEventSheet()) {
        GoToLastOnPage();
    } else if (host_.ChoiceOpen()) {
        // With no choice highlighted, the first press only brings the highlight back. Later
        // presses move it, and a move that ChoiceMove refuses leads to the top bar.
        if (!host_.ChoiceHasCurrent())
            host_.ChoiceSelectCurrentIndex();
        else if (!host_.ChoiceMove(delta))
            GoToTopBar();
    } else if (host_.MapOpen()) {
        const int place = host_.MapPlace();
        // The target depends on the arrow alone: Up means place 0, Down place 2. From place 1,
        // Down selects 2, and a second Down leaves the map for the top bar.
        const int target = down ? kPlace2 : kPlace0;
        if (place < 0) {
            host_.MapSelect(kPlace0);
        } else if (place == target) {
            host_.MapUnhighlight();
            GoToTopBar();
        } else {
            host_.MapSelect(target);
        }
    } else if (Allows(id::CloseWindow)) {
        if (down)
            GoToTopBar();
        else if ((wait & Control(id::Backlog).waitMask) && host_.BacklogHasEntries())
            host_.OpenBacklog();
    } else if (mode & mode::Auto) {
        if (!down && (wait & Control(id::Backlog).waitMask) && host_.BacklogHasEntries())
            host_.OpenBacklog();
        else if (down && host_.BarsEnabled())
            GoToAutoBar();
    }
}

void ControlDispatch::LeftRightHovered(int delta) {
    const int id = hovered_;
    const int k = Control(id).kind;
    if (k == kind::TopBar) {
        HoverControl(NextOnTopBar(id, delta));
    } else if (k == kind::MenuBar) {
        HoverControl(NextOnMenuBar(id, delta));
    } else if (k == kind::AutoBar || k == kind::AutoSpeed) {
        HoverControl(NextOnAutoBar(id, delta));
    } else if (IsSaveControl(k) && InSaveMenu()) {
        // Left and Right page through the list while the hovered row stays the same.
        StepSaveList(PagedSavePosition(host_.SaveListPosition(), delta));
    } else if (IsSaveControl(k)) {
        // Leaving the save bar sideways enters the map from the opposite side: Right lands on
        // place 3, Left on place 1.
        ClearHover();
        host_.WithdrawBar(Bar::Save);
        if (host_.ChoiceOpen())
            host_.ChoiceSelectCurrentIndex();
        else if (host_.MapOpen())
            host_.MapSelect(delta > 0 ? kPlace3 : kPlace1);
    } else if (IsGridKind(k)) {
        const int next = NearestInRow(id, delta);
        if (next >= 0) ScrollTo(next);
    }
}

void ControlDispatch::LeftRightNothingHovered(int delta) {
    const bool right = delta > 0;
    if (InSaveMenu() || OnConfigPage() || OnEventSheet()) {
        GoToLastOnPage();
    } else if (host_.ChoiceOpen()) {
        if (!host_.ChoiceHasCurrent()) {
            host_.ChoiceSelectCurrentIndex();
        } else if (right) {
            // Only Right leaves the choices for the save bar; Left with a choice highlighted does
            // nothing.
            host_.ChoiceUnhighlight();
            GoToSaveBar();
        }
    } else if (host_.MapOpen()) {
        const int place = host_.MapPlace();
        const int target = right ? kPlace1 : kPlace3;
        if (place < 0) {
            host_.MapSelect(kPlace0);
        } else if (place == target) {
            host_.MapUnhighlight();
            GoToSaveBar();
        } else {
            host_.MapSelect(target);
        }
    } else if (Allows(id::FirstRow)) {
        if (right && !host_.ReplayRunning()) GoToSaveBar();
    }
}

// Whether `id` takes part in navigation on the page shown: its task exists and, when asked,
// an option button only while its setting holds its value (a group offers its chosen option).
bool ControlDispatch::OnPage(int id, bool pageOptionsChosenOnly) const {
    if (!host_.ControlTask(id)) return false;
    // The filter covers option buttons only; controls after LastConfigOption need just a task.
    if (pageOptionsChosenOnly && id >= id::FirstConfig && id <= id::LastConfigOption)
        return OptionChosen(host_.Configuration(), id);
    return true;
}

// The grid's controls of the same screen as `from`.
static void PageRange(int from, int& first, int& last) {
    // Every id that is not an event cell gets the config range, so `from` must be a grid control.
    if (from >= id::FirstCell && from <= id::LastCell) {
        first = id::FirstCell;
        last = id::LastCell;
    } else {
        first = id::FirstConfig;
        last = id::LastConfig;
    }
}

// Finds the nearest row in the direction first, then the control in it closest in x. From (100,
// 50) going down, with controls at (40, 90), (130, 90) and (100, 130), row 90 wins and x 130 is
// chosen (30 away against 60), although 130 lies straight below. Returns -1 if no row lies that
// way.
int ControlDispatch::NearestInColumn(int from, int delta) const {
    int first, last;
    PageRange(from, first, last);
    const PagePoint at = host_.PagePlace(from);
    int rowY = 0;
    bool found = false;
    for (int id = first; id <= last; ++id) {
        if (id == from || !OnPage(id, true)) continue;
        // Multiplying by delta makes the distance positive in the direction pressed: going up from
        // y 50 to y 30 gives -20 * -1 = 20.
        const int dy = (host_.PagePlace(id).y - at.y) * delta;
        if (dy <= 0) continue;
        const int y = host_.PagePlace(id).y;
        if (!found || std::abs(y - at.y) < std::abs(rowY - at.y)) rowY = y;
        found = true;
    }
    if (!found) return -1;
    int best = -1, bestDx = std::numeric_limits<int>::max();
    for (int id = first; id <= last; ++id) {
        if (id == from || !OnPage(id, true) || host_.PagePlace(id).y != rowY) continue;
        const int dx = std::abs(host_.PagePlace(id).x - at.x);
        // The strict comparison gives a tie to the lower id.
        if (dx < bestDx) {
            best = id;
            bestDx = dx;
        }
    }
    return best;
}

// Takes the nearest control in the direction, or wraps to the far end of the row. Going right from
// x 100 with others at 20 and 60, nothing lies ahead, so the farthest behind, 20, is taken.
// Returns -1 when the row holds no other control.
int ControlDispatch::NearestInRow(int from, int delta) const {
    int first, last;
    PageRange(from, first, last);
    const PagePoint at = host_.PagePlace(from);
    int nearest = -1, nearestDx = std::numeric_limits<int>::max();
    int farthest = -1, farthestDx = 0;
    for (int id = first; id <= last; ++id) {
        // Unlike the column search, this one includes options that are not chosen, so the arrows
        // can reach the other buttons of a group.
        if (id == from || !OnPage(id, false)) continue;
        const PagePoint p = host_.PagePlace(id);
        if (p.y != at.y) continue;
        const int dx = (p.x - at.x) * delta;
        if (dx > 0 && dx < nearestDx) {
            nearest = id;
            nearestDx = dx;
        } else if (dx < 0 && -dx > farthestDx) {
            farthest = id;
            farthestDx = -dx;
        }
    }
    return nearest >= 0 ? nearest : farthest;
}

} // namespace tavolle::controls
