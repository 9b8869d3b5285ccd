#pragma once
// The game's own mouse pointer, drawn over everything in place of the desktop's: an arrow or
// a wheat ear as the configuration chooses, or the desktop's pointer itself. It fades away
// while the controller says the pointer is idle and comes back when it is used; outside the
// game's 800 x 600 the desktop's pointer shows instead.

#include "tasks/drawn_key.h"
#include "tasks/task.h"

namespace tavolle {
class Animation;
} // namespace tavolle

namespace tavolle::controls {

class SystemPointer;

// Pointer types, as the configuration holds them.
inline constexpr int PointerArrow = 0;
inline constexpr int PointerEar = 1;
inline constexpr int PointerSystem = 2;

inline constexpr int kPointerLayer = 0;

class PointerTask : public Task {
  public:
    // `pointers`: the pointer pictures (motion 0, a frame per type), from the animation cache,
    // which the task releases when it goes; `desktop`: the desktop's pointer, which the task
    // hides while it draws its own, not owned. Either may be null.
    PointerTask(const Animation* pointers, SystemPointer* desktop)
        : pointers_(pointers), desktop_(desktop) {}

    void Create(TaskParam param) override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    bool DrawsAsBefore() const override { return drawn_.Same(DrawnValues()); }
    // The pointer type (PointerArrow, PointerEar, PointerSystem).
    void SetTag(int type) override;
    // Shown again (Action2) after the script hid it (Action3): hidden, it fades out as when
    // idle, whatever the mouse does.
    void Action2() override { hiddenByScript_ = false; }
    void Action3() override { hiddenByScript_ = true; }

    // Fades the pointer out (true) or back in (false).
    void SetHideWhenIdle(bool hide) { hideWhenIdle_ = hide; }
    int type() const { return tag; }
    int opacity() const { return level; }

  private:
    DrawnKey<4>::Values DrawnValues() const;
    // Holds the desktop's pointer hidden (one Hide of its count) or lets it go.
    void ShowSystemPointer(bool shown);

    const Animation* pointers_;
    SystemPointer* desktop_;
    bool hidingDesktop_ = false;
    bool hideWhenIdle_ = false;
    bool hiddenByScript_ = false;
    DrawnKey<4> drawn_;
};

} // namespace tavolle::controls
