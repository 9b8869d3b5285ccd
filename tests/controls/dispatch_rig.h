/*
 * Lets a test play the game's part towards ControlDispatch. Tests show controls and set the public
 * fields, the getters hand those values to the dispatch, and its requests come back either as text
 * in log or as changed state. State such as savePosition and mapPlace is really updated, so the
 * next frame starts from what the last one did. A control that was not shown has no task, which
 * the dispatch sees as a null pointer.
 */
#pragma once
// A game for the control dispatch: controls as plain rectangles that count their hovers, and
// a record of what the dispatch asked the game to do.

#include "controls/control_table.h"
#include "controls/dispatch.h"
#include "controls/dispatch_host.h"
#include "tasks/task.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tavolle::controls::testing {

// Action4 lights the control and counts a hover, Action5 puts it out. The count tells a repeated
// hover from one that merely lasts, which lit alone could not.
class FakeControl : public Task {
  public:
    explicit FakeControl(Rect r) : rect(r) {}
    bool HitTestOpaque(int px, int py) override { return rect.contains(px, py); }
    void Action4() override { ++hovers, lit = true; }
    void Action5() override { lit = false; }
    Rect rect;
    int hovers = 0;
    bool lit = false;
};

class FakeGame : public DispatchHost {
  public:
    // Starts from the default settings, because the first key press onto a bar depends on the
    // remembered controls in the configuration.
    FakeGame() { SetConfigDefaults(config); }

    // A control shown at `rect` (screen) and `place` (its page position).
    FakeControl* Show(int id, Rect rect = {}, PagePoint place = {-1, -1}) {
        tasks[id] = std::make_unique<FakeControl>(rect);
        places[id] = place.x < 0 ? PagePoint{Control(id).x, Control(id).y} : place;
        return tasks[id].get();
    }
    // A task of the test's own under `id` (not owned).
    void ShowTask(int id, Task* task) { external[id] = task; }
    // Both ends are included. The rectangles are left at their default, so this suits tests that
    // move by keys.
    void ShowRange(int first, int last) {
        for (int id = first; id <= last; ++id)
            Show(id);
    }
    FakeControl* task(int id) { return tasks[id].get(); }

    std::uint32_t Mode() const override { return mode; }
    std::uint32_t WaitState() const override { return wait; }
    ConfigRecord& Configuration() override { return config; }
    const InputState& Input() const override { return input; }
    bool PointerMoved() const override { return moved; }
    std::uint32_t ActionWord() const override { return actions; }
    // Null when neither kind of task exists for the number.
    Task* ControlTask(int id) const override {
        return external[id] ? external[id] : tasks[id].get();
    }
    PagePoint PagePlace(int id) const override { return places[id]; }
    // Looks only at controls made by Show; a task given through ShowTask reports an empty
    // rectangle.
    Rect ScreenRect(int id) const override { return tasks[id] ? tasks[id]->rect : Rect{}; }
    ScrollBar* OpenScrollBar() const override { return scrollBar; }
    void PlaySystemSound(int number) override { sounds.push_back(number); }
    void ShowHoverAid(int id, const HoverAid& aid) override {
        aidFor = id;
        this->aid = aid;
    }
    // Only the number is reset; aid keeps the last content, so check aidFor before reading it.
    void CloseHoverAid() override { aidFor = -1; }
    bool ConfirmationOpen() const override { return confirmation; }
    bool BacklogOpen() const override { return backlogOpen; }
    bool ChoiceOpen() const override { return choiceOpen; }
    bool MapOpen() const override { return mapOpen; }
    bool BarsEnabled() const override { return barsEnabled; }
    bool ReplayRunning() const override { return replay; }
    bool BacklogHasEntries() const override { return backlogEntries; }
    void RequestBar(Bar bar) override { log.push_back("request " + Name(bar)); }
    void WithdrawBar(Bar bar) override { log.push_back("withdraw " + Name(bar)); }
    void ChoiceSelectFirst() override { log.push_back("choice first"); }
    void ChoiceSelectLast() override { log.push_back("choice last"); }
    void ChoiceSelectCurrentIndex() override { log.push_back("choice current"); }
    // The attempt is logged even when it fails. A false result stands for a move past the end of
    // the choices.
    bool ChoiceMove(int delta) override {
        log.push_back(delta > 0 ? "choice next" : "choice previous");
        return choiceMoves;
    }
    bool ChoiceHasCurrent() const override { return choiceCurrent; }
    void ChoiceUnhighlight() override { log.push_back("choice none"); }
    int MapPlace() const override { return mapPlace; }
    // Stored so that the next key press moves on from this place; -1 means none is selected.
    void MapSelect(int place) override { mapPlace = place; }
    void MapUnhighlight() override { mapPlace = -1; }
    bool MapHover(int, int) override { return false; }
    int SaveListPosition() const override { return savePosition; }
    // Stores the position as given, without limits, so a result within 0 to 99 is the work of the
    // dispatch.
    void ScrollSaveList(int position) override { savePosition = position; }
    void ScrollPageTo(int id) override { scrolledTo = id; }
    void WheelList(int direction) override { log.push_back("wheel " + std::to_string(direction)); }
    void PageList(int direction) override { log.push_back("page " + std::to_string(direction)); }
    void DragList(int position) override { dragged = position; }
    void OpenBacklog() override { log.push_back("backlog"); }
    void CloseWindows() override { log.push_back("close windows"); }
    void StartAuto() override { log.push_back("auto"); }
    // The suffix separates a key from the mouse: "click 5" and "click 5 by key" are different
    // entries, and tests compare the whole text.
    void Click(int id, bool byKeyboard) override {
        log.push_back("click " + std::to_string(id) + (byKeyboard ? " by key" : ""));
    }
    void Cancel(int id) override { log.push_back("cancel " + std::to_string(id)); }
    void SliderMoved(int id) override { log.push_back("slider " + std::to_string(id)); }
    bool StepKeyCapture() override { return false; }

    static std::string Name(Bar bar) {
        return bar == Bar::Top ? "top" : bar == Bar::Save ? "save" : "auto";
    }

    // Together these two values open the masks of the bar buttons in normal play. Tests change
    // either one to shut them.
    std::uint32_t mode = 0x1, wait = 0x4, actions = 0;
    ConfigRecord config{};
    InputState input;
    bool moved = false;
    ScrollBar* scrollBar = nullptr;
    bool confirmation = false, backlogOpen = false, choiceOpen = false, mapOpen = false;
    bool barsEnabled = true, replay = false, backlogEntries = false;
    bool choiceCurrent = false, choiceMoves = true;
    int mapPlace = -1;
    int savePosition = 0;
    int scrolledTo = -1;
    int dragged = -1;
    int aidFor = -1;
    HoverAid aid;
    std::vector<int> sounds;
    std::vector<std::string> log;

  private:
    // tasks owns its controls, while external only borrows. Both are indexed by control number
    // without a range check.
    std::array<std::unique_ptr<FakeControl>, kControlCount> tasks;
    std::array<PagePoint, kControlCount> places{};
    std::array<Task*, kControlCount> external{};
};

} // namespace tavolle::controls::testing
