#pragma once
// The vertical scroll bar of a list (save menu, backlog, config page, event sheet, the extra
// mode's pages): a track with a thumb as long as the visible part, sliding in from the right as
// it fades in, with pulsing arrows at the top and bottom of the screen while there is more to
// see. It is control 0: the dispatch hit-tests it, pages by presses beside the thumb and drags
// the thumb.

#include "controls/scroll_geometry.h"
#include "graphics/surface.h"
#include "tasks/task.h"

namespace tavolle {
class Animation;
}

namespace tavolle::controls {

// What Create receives (through paramOf).
struct ScrollBarRecord {
    int left = 0, top = 0, right = 0, bottom = 0;
    int position = 0, page = 1, range = 1;
};

class ScrollBar : public Task {
  public:
    // `sheet`: the scroll bar's animation (track, thumb and arrows); not owned.
    explicit ScrollBar(const Animation* sheet) : sheet_(sheet) {}

    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    // Close: fade out, then the bar removes itself.
    void Action1() override;
    bool HitTestRect(int px, int py) override;

    // The list position; the task's own SetPosition(x, y) stays reachable beside it.
    using Task::SetPosition;
    void SetPosition(int p) { geometry_.SetPosition(p); }
    const ScrollGeometry& geometry() const { return geometry_; }
    int pulse() const { return pulse_; }

    // States.
    static constexpr int Opening = 0, Shown = 1, Closing = 2;
    static constexpr int kFullLevel = 6;

  private:
    void BuildSurfaces();

    const Animation* sheet_;
    ScrollGeometry geometry_;
    int left_ = 0, right_ = 0;
    Surface track_, thumb_;
    int pulse_ = 0, pulseStep_ = 4;
    bool delayed_ = false; // the one frame the bar waits before it fades in
};

} // namespace tavolle::controls
