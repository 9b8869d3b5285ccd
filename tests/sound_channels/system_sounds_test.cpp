// The seven system effects and the system voice.

#include "channels_fixture.h"

#include "platform/gbk.h"
#include "sound/sound_cache.h"

#include <gtest/gtest.h>

#include <climits>

namespace tavolle {
namespace {

// Loads the system effects into a SoundCache, plays them by index, and plays the system voice for
// the character set in config. Loading must come before effects are looked up or played, and it
// answers with a failure that names the file when one is missing. A changed system effect master
// reaches the loaded sounds through applySystemEffectLevels. The voice needs no such loading: its
// file name is built from character and cue at each play.
class SystemSoundsTest : public test::ChannelsTest {
  protected:
    void writeSystemEffects(std::string_view except = {}) {
        for (const std::string_view file : kSystemEffectFiles)
            if (file != except) writeSound(set_, std::string(file), 100);
    }
    SoundCache cache_;
};

TEST_F(SystemSoundsTest, LoadAtTheirMasterLevels) {
    writeSystemEffects();
    config.effectVolume = 48;
    ASSERT_EQ(channels_->loadSystemEffects(cache_), std::nullopt);
    EXPECT_EQ(cache_.size(), std::size_t{kSystemEffectCount});
    // The cache follows the effect master, 256 * 48 / 64 = 192, while the system effects below
    // follow their own master and stay at 256.
    EXPECT_EQ(cache_.level(), 192);
    for (int i = 0; i < kSystemEffectCount; ++i) {
        ASSERT_NE(channels_->systemSounds().effect(i), nullptr);
        EXPECT_EQ(channels_->systemSounds().effect(i)->level(), 256); // default master 64: 0 dB
    }
    config.systemEffectVolume = 32; // the slider's top
    channels_->applySystemEffectLevels();
    for (int i = 0; i < kSystemEffectCount; ++i)
        EXPECT_EQ(channels_->systemSounds().effect(i)->level(), 128);

    for (const int index : {-1, kSystemEffectCount, INT_MIN})
        channels_->playSystemEffect(index); // nothing
    for (int i = 0; i < kSystemEffectCount; ++i)
        EXPECT_FALSE(channels_->systemSounds().effect(i)->isPlaying());
    channels_->playSystemEffect(3);
    // Shows that the silence above came from the indexes and not from effects that cannot play.
    EXPECT_TRUE(channels_->systemSounds().effect(3)->isPlaying());
}

TEST_F(SystemSoundsTest, AMissingEffectIsNamed) {
    writeSystemEffects("SystemSE_Save.wav");
    const auto failure = channels_->loadSystemEffects(cache_);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->name, "SystemSE_Save.wav");
    EXPECT_EQ(failure->message, platform::gbk("WAVE(SystemSE_Save.wav)初始化失败"));
}

TEST_F(SystemSoundsTest, SystemVoiceOfTheConfiguredCharacter) {
    EXPECT_EQ(SystemSounds::voiceFileName(2, 11), "SystemVoice0211.ogg");
    EXPECT_EQ(SystemSounds::voiceFileName(6, 99), "SystemVoice0699.ogg");
    // Characters 0 and 7 and cues 0 and 100 are just out of range and give an empty name.
    for (const auto& [character, cue] :
         {std::pair{0, 1}, {7, 1}, {1, 0}, {1, 100}, {INT_MAX, INT_MAX}})
        EXPECT_EQ(SystemSounds::voiceFileName(character, cue), "") << character << " " << cue;

    writeSound(set_, "SystemVoice0211.ogg", 500);
    const Sound& voice = channels_->systemSounds().voice();
    channels_->playSystemVoice(10); // no character chosen: nothing
    EXPECT_FALSE(channels_->systemVoicePlaying());

    config.systemVoiceCharacter = 2;
    config.systemVoiceVolume = 20;
    // The cue is n + 1: -1 gives 0 and 99 gives 100, both out of range, and 3 gives cue 4, which
    // has no file here. INT_MAX has no next int.
    for (const int n : {-1, 99, INT_MAX, 3})
        channels_->playSystemVoice(n); // outside, or missing
    EXPECT_FALSE(channels_->systemVoicePlaying());
    channels_->playSystemVoice(10);
    EXPECT_TRUE(channels_->systemVoicePlaying());
    // 256 * 20 / 64 = 80.
    EXPECT_EQ(voice.level(), 80);
    // 500 ms is 30 frames; one more takes it past the end.
    frames(31);
    EXPECT_FALSE(channels_->systemVoicePlaying());
}

} // namespace
} // namespace tavolle
