#include "app/frame_pacer.h"
#include "platform/fakes/fake_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavolle;

namespace {

// Records what each pass did: 'U' update only, 'F' a full frame, '-' nothing; and when each
// present happened. Updates and draws take the time the test gives them.
class PacerTest : public ::testing::Test, protected FramePacer::Hooks {
  protected:
    void PollInput() override { ++polls; }
    bool IsFastForwardHeld() override { return fastForward; }
    bool IsSuspended() override { return suspended; }
    void Update() override {
        ++updates;
        clock.advance(updateCost);
    }
    void Draw() override {
        ++draws;
        clock.advance(drawCost);
    }
    void Present() override { presents.push_back(clock.now()); }

    // Runs `passes` passes and tells what each did.
    std::string Run(int passes) {
        std::string trace;
        for (int i = 0; i < passes; ++i) {
            const int updatesBefore = updates, drawsBefore = draws;
            pacer.Frame();
            trace += draws > drawsBefore ? 'F' : updates > updatesBefore ? 'U' : '-';
        }
        return trace;
    }
    // Runs until the first present, so that a test starts in step with the cadence.
    void SettleAfterStart() {
        while (presents.empty())
            pacer.Frame();
        clock.clearSleeps();
        presents.clear();
        polls = updates = draws = 0;
    }
    std::vector<std::uint32_t> PresentIntervals(std::uint32_t from) const {
        std::vector<std::uint32_t> intervals;
        for (std::uint32_t t : presents) {
            intervals.push_back(t - from);
            from = t;
        }
        return intervals;
    }

    platform::FakeClock clock{1000};
    FramePacer pacer{clock, *this};
    bool fastForward = false, suspended = false;
    std::uint32_t updateCost = 0, drawCost = 0;
    int polls = 0, updates = 0, draws = 0;
    std::vector<std::uint32_t> presents;
};

} // namespace

TEST_F(PacerTest, StartsBehindAndCatchesUpWithFiveSkippedDraws) {
    EXPECT_EQ(Run(7), "UUUUUFF");
    EXPECT_EQ(polls, 7);
}

TEST_F(PacerTest, OnTimeFramesFollowTheSixteenSeventeenSeventeenCadence) {
    SettleAfterStart();
    const std::uint32_t start = pacer.lastPresentTime();
    EXPECT_EQ(Run(9), "FFFFFFFFF");
    EXPECT_EQ(PresentIntervals(start),
              (std::vector<std::uint32_t>{16, 17, 17, 16, 17, 17, 16, 17, 17}));
    // It sleeps to wake a millisecond early, then once more for the last millisecond.
    EXPECT_EQ(clock.sleeps(), (std::vector<std::uint32_t>{15, 0, 16, 0, 16, 0, 15, 0, 16, 0, 16, 0,
                                                          15, 0, 16, 0, 16, 0}));
}

TEST_F(PacerTest, SlowFramesDrawOnlyEverySixthUpdate) {
    SettleAfterStart();
    updateCost = 20; // from now on every frame is late
    EXPECT_EQ(Run(1), "F");
    clock.clearSleeps();
    EXPECT_EQ(Run(18), "UUUUUFUUUUUFUUUUUF");
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(PacerTest, SlowDrawingSkipsDrawsButKeepsUpdating) {
    SettleAfterStart();
    drawCost = 40; // a draw takes more than two frames: the next updates run without waiting
    const std::uint32_t start = pacer.lastPresentTime();
    EXPECT_EQ(Run(12), "FUUFUUFUUFUU");
    // Presents (taken after each 40 ms draw) come every three frames' wait: 3 × 16 ms.
    EXPECT_EQ(PresentIntervals(start), (std::vector<std::uint32_t>{56, 48, 48, 48}));
}

TEST_F(PacerTest, HoldingFastForwardNeverWaits) {
    SettleAfterStart();
    fastForward = true;
    EXPECT_EQ(Run(12), "UUUUUFUUUUUF");
    EXPECT_TRUE(clock.sleeps().empty());
    fastForward = false;
    EXPECT_EQ(Run(2), "FF");
}

TEST_F(PacerTest, AnInactiveWindowSleepsAFramesWaitAndRunsNothing) {
    SettleAfterStart();
    suspended = true;
    EXPECT_EQ(Run(6), "------");
    EXPECT_EQ(clock.sleeps(), (std::vector<std::uint32_t>{16, 17, 17, 16, 17, 17}));
    EXPECT_EQ(polls, 6); // input is still polled
    suspended = false;
    EXPECT_EQ(Run(1), "F");
}

TEST_F(PacerTest, TheCadenceHoldsAcrossTheWrapOfTheClock) {
    clock.set(0xFFFFFFFFu - 40);
    SettleAfterStart();
    const std::uint32_t start = pacer.lastPresentTime();
    EXPECT_EQ(Run(9), "FFFFFFFFF");
    EXPECT_LT(clock.now(), 200u); // it did wrap
    EXPECT_EQ(PresentIntervals(start),
              (std::vector<std::uint32_t>{16, 17, 17, 16, 17, 17, 16, 17, 17}));
    for (std::uint32_t sleep : clock.sleeps())
        EXPECT_LE(sleep, 16u);
}
