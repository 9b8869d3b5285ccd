#pragma once
// TaskManager: owns every live task, keeps them in eleven numbered layers and, once a frame,
// updates them, files the newly added ones, deletes the killed ones and draws them in a fixed
// layer order onto the current target, with the screen-wide wave and zoom applied to the
// background.
//
// Layers: 1 and 2 are the background (frozen while a transition sits in layer 7, which then
// draws instead of them); 3, 4, 5 (the default), 6 and 0 (the cursor, topmost) are drawn over
// it in that order; 8, 9 and 10 are updated but never drawn.
//
// Each frame the controller calls UpdateAll, FlushPending and ReapKilled, and later DrawAll.
// A task added during a frame is drawn in that frame (right after its Create) and first
// updated in the next; a task killed in Update is never drawn again, one killed in Draw is
// drawn once more.

#include <array>
#include <cstdint>
#include <utility>

#include "graphics/cel.h"
#include "graphics/surface.h"
#include "resources/cursor_list.h"
#include "tasks/task.h"

namespace tavolle {

class ScreenEffects;

inline constexpr int kLayerCount = 11;

class TaskManager {
  public:
    // Becomes the manager that AddTask hands tasks to, while none other is.
    explicit TaskManager(ScreenEffects& effects);
    // Kills every task, then destroys and deletes them all (the pending ones too).
    ~TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    // Takes ownership of task (allocated with new): files it as pending, resets its base
    // fields, runs its Create with param, and returns it.
    Task* Add(Task* task, TaskParam param);

    void UpdateAll();
    // Files the pending tasks, in the order added, into the layers their `layer` names now.
    void FlushPending();
    // Destroys and deletes the killed tasks of every layer. Called from inside an update or
    // draw pass (a task creating a transition) it does nothing: the pass may still be running
    // the task that killed itself; the controller's reap after the pass deletes them.
    void ReapKilled();
    void DrawAll();
    // Whether the current target still holds what the next DrawAll would draw: the last
    // DrawAll drew onto it without a transition, a background override, a wave or a zoom;
    // since then no task was added, filed or deleted and no DrawBackground ran; and every
    // task reports DrawsAsBefore. The controller then skips the draw.
    [[nodiscard]] bool LastDrawStands() const;
    // Something other than DrawAll drew onto the screen: the next frame is drawn in full.
    void ForgetLastDraw() { lastDrawTarget_ = nullptr; }
    // Only the background (layer 7 during a transition; layers 1 and 2; or the override or
    // black fill) onto the current target, without post effects and with the scene's shake
    // cleared: transitions render the incoming scene with it.
    void DrawBackground();

    const CursorList<Task>& Layer(int number) const { return layers_[number]; }
    const CursorList<Task>& Pending() const { return pending_; }

  private:
    void drawLayer(int number);
    void drawBackgroundLayers();
    void destroyTask(Task* task);
    std::array<CursorList<Task>*, kLayerCount + 1> allLists();

    ScreenEffects& effects_;
    Surface effectSurface_;
    Cel effectCel_;
    std::array<CursorList<Task>, kLayerCount> layers_;
    CursorList<Task> pending_;
    int passDepth_ = 0; // update or draw passes running
    // For LastDrawStands: the target of the last plain DrawAll (null when there is none) and
    // the count of changes to the task lists at its end.
    const Surface* lastDrawTarget_ = nullptr;
    std::uint64_t listChanges_ = 0;
    std::uint64_t lastDrawChanges_ = 0;
};

// The one task manager of the program, to which AddTask hands tasks (every creator uses
// AddTask, from any depth of the program, hence a process-wide pointer). Not owned.
extern TaskManager* taskManager;

// Hands a new task to the task manager (see TaskManager::Add).
Task* AddTask(Task* task, TaskParam param = 0);

// Adds a task of class T built from args and returns it as a T*.
template <class T, class... Args> T* AddNewTask(TaskParam param, Args&&... args) {
    return static_cast<T*>(AddTask(new T(std::forward<Args>(args)...), param));
}

} // namespace tavolle
