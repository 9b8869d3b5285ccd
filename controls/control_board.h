#pragma once
// The controls on screen: the task each screen shows for a control, under the control's id,
// and the one help chip, save card or event popup shown beside the hovered control. Screens
// put their controls' tasks here when they show them and take them out when they go; the
// dispatch reads the table every frame.

#include "controls/control_kinds.h"
#include "controls/control_table.h"

#include <array>
#include <functional>
#include <vector>

namespace tavolle {
class Task;
}

namespace tavolle::controls {

class ControlDispatch;

// A page that scrolls and carries sliders and a key capture (the config page): while it is
// open the dispatch's scrolling, slider changes and key capture go to it.
class OpenPage {
  public:
    virtual ~OpenPage() = default;
    // Brought to control `id` (its top 220 pixels above the control, as far as the page goes).
    virtual void ScrollPageTo(int id) = 0;
    // By a wheel notch (+1 down, -1 up), by a page, to a scroll-bar drag's position.
    virtual void WheelList(int direction) = 0;
    virtual void PageList(int direction) = 0;
    virtual void DragList(int position) = 0;
    // A slider's setting took a new value.
    virtual void SliderMoved(int id) = 0;
    // Runs the key capture instead of the rest of the dispatch while it is active.
    virtual bool StepKeyCapture() = 0;
};

struct ControlBoard {
    // What a click (left button or FunctionA) on a control of a screen does; `byKeyboard`:
    // FunctionA rather than the mouse.
    using ClickHandler = std::function<void(int id, bool byKeyboard)>;

    std::array<Task*, kControlCount> tasks{};
    // The help chip, save card or event popup shown (one at a time), or null.
    Task* hoverAid = nullptr;
    // The frame's dispatch (hover, navigation), once the controls are registered.
    ControlDispatch* dispatch = nullptr;
    // The open page that takes scrolling, sliders and the key capture, or null.
    OpenPage* openPage = nullptr;

    // The list of the screen open now (the backlog, ...), moved by a wheel notch (+1 down, -1
    // up), a page key (+1 Page Down, -1 Page Up) or a drag of its scroll bar to a position.
    // The screen sets these while its list shows and clears them when it closes.
    struct OpenList {
        std::function<void(int direction)> wheel;
        std::function<void(int direction)> page;
        std::function<void(int position)> drag;
    };
    OpenList list;

    // The system menu bar and the tab bar of the menu open now (the config page, the event
    // sheet): shown as the menu opens, hidden as it closes. The game connects them.
    struct MenuBars {
        std::function<void()> show, hide;
    };
    MenuBars menuBars;

    Task* at(int id) const { return IsControlId(id) ? tasks[id] : nullptr; }
    void Put(int id, Task* task) {
        if (IsControlId(id)) tasks[id] = task;
    }
    // The screen that owns controls first..last takes their clicks (a later handler for the
    // same control wins).
    void OnClick(int first, int last, ClickHandler handler) {
        clickHandlers_.push_back({first, last, std::move(handler)});
    }
    // The handler of a control's clicks, or null when no screen took them.
    const ClickHandler* ClickHandlerOf(int id) const {
        for (auto it = clickHandlers_.rbegin(); it != clickHandlers_.rend(); ++it)
            if (id >= it->first && id <= it->last) return &it->handler;
        return nullptr;
    }
    // A task that is going away leaves every place it holds.
    void Forget(const Task* task) {
        for (Task*& t : tasks)
            if (t == task) t = nullptr;
        if (hoverAid == task) hoverAid = nullptr;
    }

  private:
    struct Range {
        int first, last;
        ClickHandler handler;
    };
    std::vector<Range> clickHandlers_;
};

} // namespace tavolle::controls
