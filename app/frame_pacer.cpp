#include "app/frame_pacer.h"

namespace tavolle {

void FramePacer::SetTiming(std::uint32_t interval, std::uint32_t minimumRun,
                           std::uint32_t maximumSkip) {
    interval_ = interval;
    minimumRun_ = minimumRun;
    maximumSkip_ = maximumSkip;
}

std::uint32_t FramePacer::Wait() {
    if (hooks_.IsFastForwardHeld()) return 0;
    // 16, 17, 17: three frames take 50 ms.
    return (cycle_ == 0 ? interval_ : interval_ + 1) * framesSincePresent_;
}

void FramePacer::FullFrame(std::uint32_t now) {
    lastPresentTime_ = now;
    hooks_.Update();
    hooks_.Draw();
    hooks_.Present();
    framesSincePresent_ = 1;
    ++presentCount_;
}

void FramePacer::Frame() {
    std::uint32_t now = clock_.now();
    hooks_.PollInput();
    std::uint32_t wait = Wait();

    // All time differences are unsigned, so they stay right across the wrap of the clock.
    if (hooks_.IsSuspended()) {
        clock_.sleep(wait);
        lastPresentTime_ = clock_.now();
    } else if (framesSincePresent_ < minimumRun_) {
        hooks_.Update();
        ++framesSincePresent_;
    } else if (now - lastPresentTime_ < wait) {
        // Ahead of schedule: sleep until the frame is due, waking a millisecond early to
        // re-check the clock rather than oversleeping.
        while (now - lastPresentTime_ < wait) {
            clock_.sleep(lastPresentTime_ + wait - now - 1);
            now = clock_.now();
            wait = Wait();
        }
        FullFrame(now);
    } else if (framesSincePresent_ <= maximumSkip_) {
        hooks_.Update(); // late: skip this draw
        ++framesSincePresent_;
    } else {
        FullFrame(now);
    }

    ++frameCount_;
    cycle_ = (cycle_ + 1) % 3;
}

} // namespace tavolle
