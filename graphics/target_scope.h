#pragma once
// Draws into another surface for the length of a scope: the current target is put back when
// the scope ends, however it ends, so a pass that draws into a work surface cannot leave the
// screen's later drawing going astray.

#include "graphics/surface.h"

namespace tavolle {

class TargetScope {
  public:
    explicit TargetScope(Surface& target) : previous_(currentTarget) { currentTarget = &target; }
    ~TargetScope() { currentTarget = previous_; }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;

  private:
    Surface* previous_;
};

} // namespace tavolle
