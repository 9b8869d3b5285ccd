#pragma once
// Task: the base of every element that lives on the screen for a while — backgrounds,
// sprites, windows, menus, buttons, the cursor, transitions. A creator allocates a task with
// new and hands it to AddTask; from then on the task manager owns it and is the only one that
// deletes it, after the task has killed itself (Kill) and the manager has called Destroy.
//
// The fields are the shared vocabulary of all task classes; the ones marked "reset" are set
// to their start values by registration, before Create runs.

#include <cstdint>

namespace tavolle {

class Animation;
class Surface;

// The one argument of Create: an integer chosen by the creator, or the address of a creation
// record (recordOf / paramOf).
using TaskParam = std::intptr_t;

template <class Record> TaskParam paramOf(Record* record) {
    return reinterpret_cast<TaskParam>(record);
}
template <class Record> Record* recordOf(TaskParam param) {
    return reinterpret_cast<Record*>(param);
}

inline constexpr int kDefaultLayer = 5;

class Task {
  public:
    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task() = default;

    virtual void Create(TaskParam param);
    // Called just before deletion: classes release their surface and animation here.
    virtual void Destroy();
    virtual void Update();
    // Draws onto the current target surface.
    virtual void Draw();
    // True when the next Draw would draw exactly what the last one did, at the same place. A
    // frame in which every task says so (and nothing else changed) keeps the last composite
    // instead of drawing it again; the default, false, always draws.
    virtual bool DrawsAsBefore() const { return false; }
    // Six actions and one with a value, whose meaning each class defines.
    virtual void Action1();
    virtual void Action2();
    virtual void Action3();
    virtual void Action4();
    virtual void Action5();
    virtual void Action6();
    virtual void ActionWithValue(int value);
    // Whether the point hits a non-empty pixel of the animation's cel for (motion, frame);
    // without an animation, HitTestRect.
    virtual bool HitTestOpaque(int px, int py);
    // Whether the point lies in the surface's rectangle at (x, y); false without a surface.
    virtual bool HitTestRect(int px, int py);
    // Marks the task for deletion at the next reap; overrides clean up first, then call this.
    virtual void Kill();
    virtual void SetTag(int value);
    virtual void SetPosition(int px, int py);
    virtual void SetX(int px);
    virtual void SetY(int py);
    virtual int GetX();
    virtual int GetY();

    Surface* surface = nullptr;     // reset; the still image, from the surface cache
    int work0 = 0;                  // reset
    Animation* animation = nullptr; // reset; from the animation cache
    int layer = kDefaultLayer;      // reset to 5; the layer it is filed into at the next flush
    int tag = 0;                    // set by the creator
    int x = 0, y = 0;               // reset; screen position of the origin
    int baseX = 0, baseY = 0;       // reset; commonly the home position
    int work1 = 0, work2 = 0;       // reset
    int motion = 0, frame = 0;      // reset; what of the animation is shown
    int state = 0;                  // reset; 0 idle, 1 shown, 2 appearing, 3 disappearing, ...
    int level = 0;                  // reset; commonly a fade level on the 256 scale
    int step = 0, limit = 0, extra = 0;
    bool killed = false; // reset
};

} // namespace tavolle
