// The voice: where it is looked up, its level, one at a time, and the lowering of music and
// effects while it speaks.

#include "channels_fixture.h"

#include <gtest/gtest.h>

namespace tavolle {
namespace {

class VoiceTest : public test::ChannelsTest {};

TEST_F(VoiceTest, LooksForOggThenWavInTheVoiceSet) {
    struct Case {
        const char* what;
        bool ogg, wav, inMainSet;
        std::uint32_t heardAt500; // where a seek to 500 ms lands: 0 when refused or silent
    };
    // The ".ogg" entry lasts a second, the ".wav" one a quarter: a seek to 500 ms tells them
    // apart.
    const Case cases[] = {
        {"both: the .ogg one", true, true, false, 500},
        {"only the .wav one", false, true, false, 0},
        {"none", false, false, false, 0},
        {"only in the main set: not found", true, false, true, 0},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Line" + std::to_string(serial++);
        if (c.ogg) writeSound(c.inMainSet ? set_ : voices_, name + ".ogg", 1000);
        if (c.wav) writeSound(voices_, name + ".wav", 250);
        channels_->playVoice(name, 100);
        ASSERT_NE(channels_->voice(), nullptr);
        EXPECT_EQ(channels_->voice()->sound().loaded(), c.ogg != c.inMainSet || c.wav);
        channels_->seekVoiceMs(500);
        EXPECT_EQ(channels_->voicePositionMs(), c.heardAt500);
        frames(2); // a voice that did not load ends at its first update
        EXPECT_EQ(channels_->voicePlaying(), c.ogg != c.inMainSet || c.wav);
        channels_->stopVoice();
    }
}

TEST_F(VoiceTest, OneVoiceAtATimeAtItsLevel) {
    writeSound(voices_, "First.wav", 1000);
    writeSound(voices_, "Second.wav", 300);
    channels_->playVoice("First", 100);
    EXPECT_EQ(channels_->voice()->sound().level(), 256);
    frames(2);
    config.voiceVolume = 32; // from the next voice on
    EXPECT_EQ(channels_->voice()->sound().level(), 256);
    channels_->playVoice("Second", 100);
    EXPECT_EQ(channels_->voice()->sound().level(), 128);
    frames(1);
    EXPECT_EQ(tasksIn(VoiceTask::kLayer), 1u); // the first one ended
    frames(18);                                // 300 ms
    EXPECT_FALSE(channels_->voicePlaying());
    EXPECT_EQ(tasksIn(VoiceTask::kLayer), 0u);

    channels_->playVoice("First", 150);
    EXPECT_EQ(channels_->voice()->sound().level(), 192); // a voice is not held at 256
    frames(1);
    channels_->fadeOutVoice(50);
    EXPECT_FALSE(channels_->voicePlaying()); // no longer the current voice
    EXPECT_EQ(channels_->voicePositionMs(), 0u);
    frames(29);
    EXPECT_EQ(tasksIn(VoiceTask::kLayer), 1u); // still fading
    frames(1);
    EXPECT_EQ(tasksIn(VoiceTask::kLayer), 0u);
}

TEST_F(VoiceTest, MusicAndEffectsLowerWhileAVoiceSpeaks) {
    writeSound(set_, "Rain.wav", 1000);
    writeSound(voices_, "Speech.wav", 1000);
    for (const bool lower : {true, false}) {
        SCOPED_TRACE(lower);
        config.lowerMusicForVoice = lower;
        config.lowerAmbientForVoice = lower;
        channels_->playMusic(MusicSlot::A, kTheme, 100, false);
        channels_->startEffectChannel(0, "Rain", 100);
        frames(1);
        const MusicTask* music = channels_->music(MusicSlot::A);
        const EffectTask* rain = channels_->effectChannel(0);

        channels_->playVoice("Speech", 100);
        frames(8);
        EXPECT_EQ(rain->lowering(), lower ? 128 : 256);
        EXPECT_EQ(music->lowering(), lower ? 256 - 8 * 4 : 256);
        frames(24);
        EXPECT_EQ(music->lowering(), lower ? 128 : 256);
        EXPECT_EQ(musicSoundLevel(MusicSlot::A), lower ? 128 : 256);
        EXPECT_EQ(effectSoundLevel(0), lower ? 64 : 128);

        // The voice ends after its second; music and effects recover at the same speeds,
        // from the frame it ends in.
        for (int frame = 0; channels_->voicePlaying() && frame < 60; ++frame)
            frames(1);
        EXPECT_FALSE(channels_->voicePlaying());
        EXPECT_EQ(rain->lowering(), lower ? 128 + 16 : 256);
        frames(7);
        EXPECT_EQ(rain->lowering(), 256);
        EXPECT_EQ(music->lowering(), lower ? 128 + 8 * 4 : 256);
        frames(24);
        EXPECT_EQ(music->lowering(), 256);
        EXPECT_EQ(musicSoundLevel(MusicSlot::A), 256);
        EXPECT_EQ(effectSoundLevel(0), 128);
        channels_->stopEffect(0);
    }
}

} // namespace
} // namespace tavolle
