#pragma once
// What the control dispatch needs of the game: the two state words, the input, the tasks that
// show the controls, and the operations of the screens and bars that navigation and clicks
// reach. The game implements it over its screens; tests implement it with a small double.

#include "controls/help_chip_layout.h"
#include "graphics/rect.h"
#include "input/input_state.h"
#include "persist/config.h"

#include <cstdint>

namespace tavolle {
class Task;
}

namespace tavolle::controls {

class ScrollBar;

// The bars that keyboard navigation asks out and lets go.
enum class Bar { Top, Save, Auto };

struct PagePoint {
    int x = 0, y = 0;
};

class DispatchHost {
  public:
    virtual ~DispatchHost() = default;

    virtual std::uint32_t Mode() const = 0;
    virtual std::uint32_t WaitState() const = 0;
    virtual ConfigRecord& Configuration() = 0;
    virtual const InputState& Input() const = 0;
    // The pointer moved, a button is down or the wheel turned since the last key press: the
    // mouse, not the keyboard, decides the hover.
    virtual bool PointerMoved() const = 0;
    // The frame's action word: bit 0 close the windows, bit 1 auto mode.
    virtual std::uint32_t ActionWord() const = 0;

    // The task registered for a control, or null while its screen does not show it.
    virtual Task* ControlTask(int id) const = 0;
    // Where control `id` is on its page (config page and event sheet), for navigation.
    virtual PagePoint PagePlace(int id) const = 0;
    // The screen rectangle the control covers, for placing its help chip.
    virtual Rect ScreenRect(int id) const = 0;
    // The scroll bar of the open list, or null.
    virtual ScrollBar* OpenScrollBar() const = 0;

    virtual void PlaySystemSound(int number) = 0;
    // The help chip, save card or event popup of a hovered control (one at a time): showing
    // one closes the one shown.
    virtual void ShowHoverAid(int id, const HoverAid& aid) = 0;
    virtual void CloseHoverAid() = 0;

    // What is open.
    virtual bool ConfirmationOpen() const = 0;
    virtual bool BacklogOpen() const = 0;
    virtual bool ChoiceOpen() const = 0;
    virtual bool MapOpen() const = 0;
    virtual bool BarsEnabled() const = 0;
    virtual bool ReplayRunning() const = 0;
    virtual bool BacklogHasEntries() const = 0;

    // Bars: ask one out for the keyboard (when it has no request yet), or let it go.
    virtual void RequestBar(Bar bar) = 0;
    virtual void WithdrawBar(Bar bar) = 0;

    // The choice menu: highlight its first or last present item, or the item at its current
    // index; move the highlight by one present item (false past either end, which leaves
    // none highlighted); whether one is highlighted; highlight none.
    virtual void ChoiceSelectFirst() = 0;
    virtual void ChoiceSelectLast() = 0;
    virtual void ChoiceSelectCurrentIndex() = 0;
    virtual bool ChoiceMove(int delta) = 0;
    virtual bool ChoiceHasCurrent() const = 0;
    virtual void ChoiceUnhighlight() = 0;
    // The map: the selected place (-1 none), select one, select none.
    virtual int MapPlace() const = 0;
    virtual void MapSelect(int place) = 0;
    virtual void MapUnhighlight() = 0;
    // The map's own hit test where no control is hit (places are not controls).
    virtual bool MapHover(int x, int y) = 0;

    // The save list: its position (0..99) and moving it (the scroll bar, the rows and a shown
    // save card follow).
    virtual int SaveListPosition() const = 0;
    virtual void ScrollSaveList(int position) = 0;
    // The config page or the event sheet brought to control `id` (its top 220 pixels above
    // the control, as far as the page goes).
    virtual void ScrollPageTo(int id) = 0;
    // The open list (config page, event sheet, backlog, extra-mode page) by a wheel notch
    // (+1 down, -1 up) or a page (Page Down / Page Up); a list drag to `position`.
    virtual void WheelList(int direction) = 0;
    virtual void PageList(int direction) = 0;
    virtual void DragList(int position) = 0;

    // Hide the windows and open the backlog (remembering the mode).
    virtual void OpenBacklog() = 0;
    // The close-window and auto actions with nothing hovered.
    virtual void CloseWindows() = 0;
    virtual void StartAuto() = 0;

    // What a click (left button or FunctionA) and a cancel (right button or FunctionB) on a
    // control do; `byKeyboard`: FunctionA, not the mouse.
    virtual void Click(int id, bool byKeyboard) = 0;
    virtual void Cancel(int id) = 0;

    // A slider's setting took a new value: apply it at once (a volume, a text colour).
    virtual void SliderMoved(int id) = 0;
    // The key capture of the config page: runs instead of the rest of the dispatch while it is
    // active and says so.
    virtual bool StepKeyCapture() = 0;
};

} // namespace tavolle::controls
