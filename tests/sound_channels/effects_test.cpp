// The effect channels and one-shot effects: levels, how one-shot effects end, waits, the
// records a saved game keeps, and numbers outside the sixteen channels.

#include "channels_fixture.h"

#include "input/input_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavolle {
namespace {

// Starts effects through channels_ and judges them by what the calls return, by the tasks the
// manager holds and by what host_ was told. A started effect is pending until a frame files it in
// its layer, so tests run a frame before counting one-shot effects. Channel effects share that
// layer and are told apart by their tag. Fade times are hundredths of a second and a second is 60
// frames, so 50 takes 30 frames. A call returns true when there is something to wait for; the test
// then raises host_.effectWait itself.
class EffectsTest : public test::ChannelsTest {
  protected:
    void SetUp() override {
        ChannelsTest::SetUp();
        // The lengths fix the frame counts used below: 200 ms is 12 frames, 1000 ms is 60.
        writeSound(set_, "Chime.wav", 200);
        writeSound(set_, "Rain.ogg", 1000);
    }
    // Gives null until a frame has filed a one-shot effect. The cast relies on this layer holding
    // EffectTask objects.
    const EffectTask* firstOneShot() const {
        for (const Task* task : manager_->Layer(EffectTask::kLayer))
            if (task->tag == kOneShotEffect) return static_cast<const EffectTask*>(task);
        return nullptr;
    }
    std::size_t oneShots() const {
        std::size_t n = 0;
        for (const Task* task : manager_->Layer(EffectTask::kLayer))
            n += task->tag == kOneShotEffect;
        return n;
    }
};

TEST_F(EffectsTest, LevelsSitHalfUnderTheMusic) {
    channels_->startEffectChannel(0, "Rain", 100);
    // With the master at 64 a full level would be 256; effects get half of that, so 100 % gives
    // 128 and 50 % gives 64.
    EXPECT_EQ(effectSoundLevel(0), 128); // -602
    channels_->startEffectChannel(1, "Rain", 50);
    EXPECT_EQ(effectSoundLevel(1), 64);
    EXPECT_FALSE(channels_->playEffect("Chime", 100, false));
    frames(1);
    const EffectTask* chime = firstOneShot();
    ASSERT_NE(chime, nullptr);
    EXPECT_EQ(chime->sound().level(), 128);

    config.effectVolume = 32;
    channels_->applyEffectLevels();
    EXPECT_EQ(effectSoundLevel(0), 64);
    EXPECT_EQ(effectSoundLevel(1), 32);
    EXPECT_EQ(chime->sound().level(), 128); // one-shot effects keep theirs
}

TEST_F(EffectsTest, OneShotEffectsEndWhenPlayedOrSkipped) {
    channels_->playEffect("Chime", 100, false);
    frames(1);
    EXPECT_EQ(oneShots(), 1u);
    EXPECT_TRUE(channels_->playEffect("Nothing", 100, true)); // missing: silent
    frames(1);
    EXPECT_EQ(oneShots(), 2u);
    frames(1); // its first update ends it
    EXPECT_EQ(oneShots(), 1u);
    // Three frames have run since the chime was started; these make 14, past its 12.
    frames(11); // 200 ms
    EXPECT_EQ(oneShots(), 0u);

    channels_->playEffect("Chime", 100, false);
    frames(2);
    host_.skip = true;
    EXPECT_FALSE(channels_->playEffect("Chime", 100, true)); // not started while skipping
    frames(1);
    EXPECT_EQ(oneShots(), 0u);
    // oneShots counts filed tasks only, so the pending ones are checked as well.
    EXPECT_EQ(manager_->Pending().Count(), 0);
}

TEST_F(EffectsTest, AWaitedEffectIsCutShortByThePlayer) {
    struct Case {
        const char* what;
        std::function<void()> input;
        bool cuts;
    };
    const Case cases[] = {
        {"left button pressed", [] { inputState.left = MousePressed; }, true},
        {"FunctionA", [] { inputState.triggered = InputFunctionA; }, true},
        {"wheel toward the player", [] { inputState.wheel = -120; }, true},
        {"wheel away", [] { inputState.wheel = 120; }, false},
        {"left button only held", [] { inputState.left = MouseHeld; }, false},
        {"right button", [] { inputState.right = MousePressed; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_.effectWaitsEnded = 0;
        ASSERT_TRUE(channels_->playEffect("Chime", 100, true));
        host_.effectWait = true; // the controller waits as the command asked
        // Files the task first, so that the input is there for its first update in the next frame.
        frames(1);
        c.input();
        frames(1);
        // Cleared so that the input lasts one frame and does not reach the next case.
        inputState = {};
        EXPECT_EQ(oneShots(), c.cuts ? 0u : 1u);
        EXPECT_EQ(host_.effectWaitsEnded, c.cuts ? 1 : 0);
        frames(12); // or it plays to its end, which ends the wait too
        EXPECT_EQ(oneShots(), 0u);
        // One in both kinds of case: where a cut has already ended the wait, the later frames must
        // not end it again.
        EXPECT_EQ(host_.effectWaitsEnded, 1);
        EXPECT_FALSE(host_.effectWait);
    }

    // An effect nobody waits for is not cut short, and ends no wait.
    channels_->playEffect("Chime", 100, false);
    host_.effectWait = true;
    frames(1);
    inputState.left = MousePressed;
    frames(1);
    EXPECT_EQ(oneShots(), 1u);
    frames(12);
    // 14 frames have passed, more than the chime's 12, and the flag still stands because the
    // effect was started without a wait.
    EXPECT_TRUE(host_.effectWait);
}

TEST_F(EffectsTest, ChannelsLoopUntilFadedOrStoppedAndKeepTheirRecord) {
    channels_->startEffectChannelFaded(2, "Rain", 50, 80, 0); // 30 frames from 0 to 80
    const EffectTask* rain = channels_->effectChannel(2);
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->tag, 2);
    EXPECT_TRUE(rain->sound().isLooping());
    EXPECT_EQ(rain->levelPercent(), 0);
    channels_->startEffectChannel(2, "Chime", 100); // busy: nothing
    EXPECT_EQ(channels_->effectChannel(2), rain);
    // One frame files the task, then 30 steps bring it to 80.
    frames(31);
    EXPECT_EQ(rain->levelPercent(), 80);
    frames(120); // two seconds of a one-second sound: it loops on
    EXPECT_TRUE(rain->sound().isPlaying());
    EXPECT_EQ(channels_->effectChannelRecord(2).name, "Rain");
    EXPECT_EQ(channels_->effectChannelRecord(2).level, 80);

    channels_->setEffectChannelLevel(2, 100, 40);
    EXPECT_EQ(channels_->effectChannelRecord(2).level, 40); // recorded at once
    // 100 hundredths are 60 frames. The task is already filed, so no extra frame is needed.
    frames(60);
    EXPECT_EQ(rain->levelPercent(), 40);

    EXPECT_TRUE(channels_->fadeOutEffectChannel(2, 50, true));
    host_.effectWait = true;
    // The channel is free at once, while the task stays in the layer for the 30 frames of its
    // fade.
    EXPECT_EQ(channels_->effectChannel(2), nullptr);
    EXPECT_EQ(channels_->effectChannelRecord(2).name, ""); // cleared at once
    frames(29);
    EXPECT_EQ(host_.effectWaitsEnded, 0);
    frames(1);
    EXPECT_EQ(host_.effectWaitsEnded, 1);
    EXPECT_EQ(tasksIn(EffectTask::kLayer), 0u);

    // A fade that ends at once leaves nothing to wait for.
    channels_->startEffectChannel(2, "Rain", 100);
    // One hundredth is 0.6 of a frame, which counts as none, so the answer is false although a
    // wait was asked for.
    EXPECT_FALSE(channels_->fadeOutEffectChannel(2, 1, true));
    channels_->startEffectChannel(2, "Rain", 100);
    channels_->stopEffect(2);
    EXPECT_EQ(channels_->effectChannel(2), nullptr);
    frames(1);
    EXPECT_EQ(tasksIn(EffectTask::kLayer), 0u);
}

TEST_F(EffectsTest, RecordedNamesFitTheirField) {
    // The literal ends before the b because a hex escape takes in every hex digit after it, and b
    // is one.
    const std::string longName =
        std::string(62, 'a') + "\xD3\xEA" + "b"; // a GBK character over byte 63
    channels_->startEffectChannel(0, longName, 100);
    // The character would take bytes 63 and 64. It does not fit whole, so both its bytes are
    // dropped.
    EXPECT_EQ(channels_->effectChannelRecord(0).name, std::string(62, 'a'));
    const std::string fits(kEffectNameLimit, 'c');
    channels_->startEffectChannel(1, fits + "dd", 100);
    EXPECT_EQ(channels_->effectChannelRecord(1).name, fits);
}

TEST_F(EffectsTest, StoppingOneShotEffectsLeavesTheChannels) {
    for (int channel = 0; channel < kEffectChannelCount; ++channel)
        channels_->startEffectChannel(channel, "Rain", 100);
    channels_->playEffect("Chime", 100, false);
    channels_->playEffect("Chime", 100, false);
    frames(1);
    EXPECT_EQ(oneShots(), 2u);
    // -1 picks out the one-shot effects, where a channel number would stop a channel.
    channels_->stopEffect(-1);
    frames(1);
    EXPECT_EQ(oneShots(), 0u);
    for (int channel = 0; channel < kEffectChannelCount; ++channel) {
        ASSERT_NE(channels_->effectChannel(channel), nullptr);
        EXPECT_TRUE(channels_->effectChannel(channel)->sound().isPlaying());
    }
}

TEST_F(EffectsTest, ChannelsOutsideTheSixteenDoNothing) {
    for (const int channel : {-1, kEffectChannelCount, 1000}) {
        SCOPED_TRACE(channel);
        channels_->startEffectChannel(channel, "Rain", 100);
        channels_->startEffectChannelFaded(channel, "Rain", 50, 100, 0);
        channels_->setEffectChannelLevel(channel, 0, 10);
        EXPECT_FALSE(channels_->fadeOutEffectChannel(channel, 0, true));
        channels_->stopEffect(channel);
        EXPECT_EQ(channels_->effectChannel(channel), nullptr);
        EXPECT_EQ(channels_->effectChannelRecord(channel).name, "");
    }
    // No frame runs in this test, so a task made by one of these calls would still be pending.
    EXPECT_EQ(manager_->Pending().Count(), 0);
}

} // namespace
} // namespace tavolle
