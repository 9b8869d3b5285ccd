// The cover screen's pause and resume of everything, and the channels and the task manager
// ending in either order.

#include "channels_fixture.h"

#include <gtest/gtest.h>

namespace tavolle {
namespace {

class LifetimeTest : public test::ChannelsTest {
  protected:
    void SetUp() override {
        ChannelsTest::SetUp();
        writeSound(set_, "Rain.wav", 1000);
        writeSound(voices_, "Speech.wav", 1000);
        channels_->playMusic(MusicSlot::A, kTheme, 100, false);
        channels_->playMusic(MusicSlot::B, kJingle, 100, false);
        channels_->startEffectChannel(0, "Rain", 100);
        channels_->startEffectChannel(1, "Rain", 100);
        channels_->fadeOutEffectChannel(1, 100, false);
        channels_->playVoice("Speech", 100);
        frames(10);
    }
};

TEST_F(LifetimeTest, CoverScreenPausesEverythingAndResumesIt) {
    const MusicTask* a = channels_->music(MusicSlot::A);
    const EffectTask* rain = channels_->effectChannel(0);
    const EffectTask* fading = nullptr;
    for (const Task* task : manager_->Layer(EffectTask::kLayer))
        if (task != rain) fading = static_cast<const EffectTask*>(task);
    ASSERT_NE(fading, nullptr);
    config.effectVolume = 32;

    channels_->pauseAll();
    EXPECT_EQ(a->stream().state(), StreamState::Paused);
    EXPECT_EQ(channels_->music(MusicSlot::B)->stream().state(), StreamState::Paused);
    EXPECT_FALSE(rain->sound().isPlaying());
    EXPECT_FALSE(fading->sound().isPlaying()); // nothing loops on under the cover
    EXPECT_FALSE(channels_->voicePlaying());
    render(44100); // time passes; nothing is updated

    channels_->resumeAll();
    settle();
    EXPECT_EQ(a->stream().state(), StreamState::Playing);
    EXPECT_EQ(a->stream().currentFrame(), 10 * test::kFrameAudio);
    EXPECT_TRUE(rain->sound().isPlaying());
    EXPECT_EQ(rain->sound().positionMs(), 0u); // again from its start
    EXPECT_EQ(rain->sound().level(), 64);      // at the level of now
    EXPECT_TRUE(fading->sound().isPlaying());
}

TEST_F(LifetimeTest, ChannelsEndingFirstEndTheirTasks) {
    channels_.reset();
    frames(1);
    for (const int layer : {MusicTask::kLayer, EffectTask::kLayer, VoiceTask::kLayer})
        EXPECT_EQ(tasksIn(layer), 0u) << layer;
}

TEST_F(LifetimeTest, ManagerEndingFirstEmptiesTheChannels) {
    manager_.reset(); // kills and deletes every task
    EXPECT_EQ(channels_->music(MusicSlot::A), nullptr);
    EXPECT_EQ(channels_->music(MusicSlot::B), nullptr);
    EXPECT_EQ(channels_->effectChannel(0), nullptr);
    EXPECT_FALSE(channels_->voicePlaying());
    EXPECT_FALSE(channels_->musicPlaying());
    // With no manager nothing starts, and nothing breaks.
    channels_->playMusic(MusicSlot::A, kTheme, 100, false);
    channels_->startEffectChannel(0, "Rain", 100);
    channels_->playVoice("Speech", 100);
    EXPECT_FALSE(channels_->playEffect("Rain", 100, true));
    EXPECT_EQ(channels_->music(MusicSlot::A), nullptr);
    channels_->pauseAll();
    channels_->resumeAll();
}

} // namespace
} // namespace tavolle
