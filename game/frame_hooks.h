#pragma once
// The named points of the frame's update that screens attach their work to, so that the
// controller's Update stays the plain list of steps in their order. Each point runs its
// steps in the order they were attached.

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace tavolle {

class Game;

enum class FramePoint : std::size_t {
    // After the screen effects: hover, clicks, cancels and keyboard navigation over the
    // on-screen controls.
    ControlDispatch,
    // Before the script driver: the story text's reveal, completion and dismissal.
    TextAdvance,
    Count
};

class FrameHooks {
  public:
    using Step = std::function<void(Game&)>;

    void Attach(FramePoint point, Step step);
    void Run(FramePoint point, Game& game) const;

  private:
    std::array<std::vector<Step>, static_cast<std::size_t>(FramePoint::Count)> steps_;
};

} // namespace tavolle
