#pragma once
// The controls on screen: the task each screen shows for a control, under the control's id,
// and the one help chip, save card or event popup shown beside the hovered control. Screens
// put their controls' tasks here when they show them and take them out when they go; the
// dispatch reads the table every frame.

#include "controls/control_kinds.h"
#include "controls/control_table.h"

#include <array>

namespace tavolle {
class Task;
}

namespace tavolle::controls {

class ControlDispatch;

struct ControlBoard {
    std::array<Task*, kControlCount> tasks{};
    // The help chip, save card or event popup shown (one at a time), or null.
    Task* hoverAid = nullptr;
    // The frame's dispatch (hover, navigation), once the controls are registered.
    ControlDispatch* dispatch = nullptr;

    Task* at(int id) const { return IsControlId(id) ? tasks[id] : nullptr; }
    void Put(int id, Task* task) {
        if (IsControlId(id)) tasks[id] = task;
    }
    // A task that is going away leaves every place it holds.
    void Forget(const Task* task) {
        for (Task*& t : tasks)
            if (t == task) t = nullptr;
        if (hoverAid == task) hoverAid = nullptr;
    }
};

} // namespace tavolle::controls
