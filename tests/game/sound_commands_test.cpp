// The sound commands on the real sound channels: what they record for a saved game, the
// track that already plays going on, the music wait's target, and the wait for an effect
// ending when the effect has.

#include "game/game.h"
#include "game/modes.h"
#include "game/play.h"
#include "persist/game_state.h"
#include "sound_channels/channels_fixture.h"
#include "support/fake_game_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavolle {
namespace {

class SoundCommandsTest : public test::ChannelsTest {
  protected:
    void SetUp() override {
        ChannelsTest::SetUp();
        writeSound(set_, "Chime.wav", 200);
        writeSound(set_, "Rain.ogg", 1000);
        ClearGameState(gameState);
        gameMode = previousMode = mode::Normal;
        waitState = wait::Run;
        game.channels = channels_.get();
        game.tasks = manager_.get();
        RegisterPlayCommands(game);
        RegisterSoundCommands(game);
    }

    std::int32_t Call(int number, std::vector<std::int32_t> values = {}) {
        std::array<std::int32_t, ScriptVM::kMaxArguments> args{};
        std::copy(values.begin(), values.end(), args.begin());
        return game.commands.Execute(game, CommandCall{number, args, texts});
    }
    std::int32_t CallWithText(int number, int position, const std::string& text,
                              std::vector<std::int32_t> values) {
        auto& slot = texts[static_cast<std::size_t>(position)];
        slot.fill('\0');
        std::copy(text.begin(), text.end(), slot.begin());
        return Call(number, std::move(values));
    }
    bool WaitEnded() { return game.waits.HasEnded(game, waitState); }

    test::FakeGameOperations operations;
    Game game{operations};
    CommandCall::TextSlots texts{};
};

TEST_F(SoundCommandsTest, MusicIsRecordedAndTheTrackThatPlaysGoesOn) {
    Call(102, {kTheme, 80, 0});
    const MusicTask* first = channels_->music(MusicSlot::A);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gameState.musicTrackA, kTheme);
    EXPECT_EQ(gameState.musicLevelA, 80);

    game.frame.musicWaitPosition = 1500;
    Call(102, {kTheme, 50, 0}); // the same track: no restart, nothing changes
    EXPECT_EQ(channels_->music(MusicSlot::A), first);
    EXPECT_EQ(gameState.musicLevelA, 80);
    EXPECT_EQ(game.frame.musicWaitPosition, 1500);

    // A track that plays once is over when a saved game comes back: recorded as none.
    Call(105, {kJingle, 0, 70, 0, 0});
    EXPECT_NE(channels_->music(MusicSlot::B), nullptr);
    EXPECT_EQ(gameState.musicTrackB, -1);
    EXPECT_EQ(gameState.musicLevelB, 0);

    Call(108, {0, 40});
    EXPECT_EQ(gameState.musicLevelA, 40);
    Call(110);
    EXPECT_EQ(channels_->music(MusicSlot::A), nullptr);
    EXPECT_EQ(gameState.musicTrackA, -1);
    EXPECT_EQ(gameState.musicLevelA, 0);
}

TEST_F(SoundCommandsTest, TheMusicWaitsTargetAddsUpFromTheTracksStart) {
    Call(114, {1000});
    Call(114, {1000});
    EXPECT_EQ(game.frame.musicWaitPosition, 2000);
    EXPECT_EQ(waitState, wait::Music);
    Call(102, {kTheme, 100, 0}); // a new track: its time counts from its start
    EXPECT_EQ(game.frame.musicWaitPosition, 0);
    Call(114, {0});
    EXPECT_EQ(game.frame.musicWaitPosition, -1);

    // Fading out with the wait waits for the sounds the script waits for; none plays here.
    waitState = wait::Run;
    Call(106, {100, 1});
    EXPECT_EQ(waitState, wait::Music);
    EXPECT_EQ(gameState.musicTrackA, -1);
    EXPECT_TRUE(WaitEnded());
}

TEST_F(SoundCommandsTest, EffectChannelsAreRecordedUntilTheyEnd) {
    CallWithText(97, 1, "Rain", {3, 0, 90});
    EXPECT_EQ(std::string(gameState.effectNames[3]), "Rain");
    EXPECT_EQ(gameState.effectLevels[3], 90);
    Call(100, {3, 0, 40});
    EXPECT_EQ(gameState.effectLevels[3], 40);
    CallWithText(98, 1, "Rain", {4, 0, 100, 70, 0});
    EXPECT_EQ(gameState.effectLevels[4], 70); // the level it fades to
    Call(101, {4});
    EXPECT_EQ(gameState.effectNames[4][0], '\0');
    Call(99, {3, 0, 0});
    EXPECT_EQ(gameState.effectNames[3][0], '\0');
    EXPECT_EQ(gameState.effectLevels[3], 0);
    EXPECT_EQ(waitState, wait::Run);
}

TEST_F(SoundCommandsTest, TheWaitForAnEffectEndsWhenItHasFinished) {
    CallWithText(96, 0, "Chime", {0, 100, 1});
    EXPECT_EQ(waitState, wait::Effect);
    EXPECT_FALSE(WaitEnded());
    int frames = 0;
    while (waitState == wait::Effect && frames < 60) {
        frames += 1;
        this->frames(1);
        if (WaitEnded()) waitState = wait::Run;
    }
    EXPECT_EQ(waitState, wait::Run);
    EXPECT_GE(frames, 11); // 200 ms of sound
    EXPECT_LE(frames, 14);

    // A fading channel the script waits for.
    CallWithText(97, 1, "Rain", {2, 0, 100});
    Call(99, {2, 50, 1});
    EXPECT_EQ(waitState, wait::Effect);
    EXPECT_FALSE(WaitEnded());
    this->frames(31);
    EXPECT_TRUE(WaitEnded());

    // A wait whose effect is not there (a saved game's) is over at once.
    waitState = wait::Effect;
    EXPECT_TRUE(WaitEnded());
}

} // namespace
} // namespace tavolle
