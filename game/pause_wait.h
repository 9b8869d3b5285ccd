#pragma once
// The script's timed pause (wait::Pause): a number of frames, ended early by a click unless
// the pause says otherwise, and at once while skipping unless it is a hard pause.

#include <cstdint>

namespace tavolle {

struct InputState;

class PauseWait {
  public:
    // Pause kinds.
    static constexpr int kClickable = 0;
    static constexpr int kUnclickable = 1;
    static constexpr int kHard = 2; // neither clicks nor skipping end it

    // `frames` 0 or less: until clicked.
    void Start(int frames, int kind) {
        frames_ = frames;
        kind_ = kind;
    }
    // One frame of the pause; true when it is over.
    bool Ended(bool skipping, const InputState& input);

  private:
    int frames_ = 0;
    int kind_ = kClickable;
};

} // namespace tavolle
