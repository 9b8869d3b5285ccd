#pragma once
// The frame pacer: one pass per idle moment of the message loop. The game logic runs at a fixed
// rate of about 60 updates a second on a 16/17/17 ms cadence; when drawing falls behind, up to
// `maximumSkip` updates in a row skip their draw, and the next one is drawn regardless.

#include "platform/clock.h"

#include <cstdint>

namespace tavolle {

class FramePacer {
  public:
    // What a pass calls in the layers above.
    class Hooks {
      public:
        virtual ~Hooks() = default;
        virtual void PollInput() = 0;
        virtual bool IsFastForwardHeld() = 0; // F2: no waiting at all
        // The window is inactive and the game is not set to keep running in the background.
        virtual bool IsSuspended() = 0;
        virtual void Update() = 0;
        virtual void Draw() = 0;
        virtual void Present() = 0;
    };

    FramePacer(platform::Clock& clock, Hooks& hooks) : clock_(clock), hooks_(hooks) {}

    void SetTiming(std::uint32_t interval, std::uint32_t minimumRun, std::uint32_t maximumSkip);
    // One pass.
    void Frame();

    std::uint32_t framesSincePresent() const { return framesSincePresent_; }
    std::uint32_t frameCount() const { return frameCount_; }
    std::uint32_t presentCount() const { return presentCount_; }
    std::uint32_t lastPresentTime() const { return lastPresentTime_; }

  private:
    // Milliseconds from the last present to the moment this pass's frame is due.
    std::uint32_t Wait();
    void FullFrame(std::uint32_t now);

    platform::Clock& clock_;
    Hooks& hooks_;
    std::uint32_t interval_ = 16;
    std::uint32_t minimumRun_ = 1;
    std::uint32_t maximumSkip_ = 5;
    std::uint32_t framesSincePresent_ = 1;
    std::uint32_t lastPresentTime_ = 0;
    std::uint32_t cycle_ = 0; // 0, 1, 2: the first frame of three is one millisecond shorter
    std::uint32_t frameCount_ = 0;
    std::uint32_t presentCount_ = 0;
};

} // namespace tavolle
