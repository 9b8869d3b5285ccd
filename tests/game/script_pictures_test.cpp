// The script pictures' slots: a picture only into an empty slot, removal by slot or of all,
// the scripted jump's clearing, a picture that ended on its own leaving its slot, types that
// keep a picture loaded, and types whose screens are still to come saying so once.

#include "game/game.h"
#include "game/modes.h"
#include "game/script_pictures.h"
#include "graphics/animation_cache.h"
#include "graphics/surface_cache.h"
#include "resources/data_tables.h"
#include "support/fake_game_operations.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavolle {
namespace {

// A picture of a screen's type: counts what the table asks of it.
class CountingPicture final : public Task {
  public:
    void Action2() override { ++reshows; }
    void Action1() override {
        ++removals;
        Kill();
    }
    int removals = 0;
    int reshows = 0;
};

class ScriptPicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gameMode = mode::Normal;
        game.tasks = &tasks;
        RegisterScriptPictures(game);
        pictures = FindScriptPictures(game);
        ASSERT_NE(pictures, nullptr);
        pictures->RegisterType(8, [this](Game&, const ScriptPictures::Parameters& p) {
            made.push_back(p);
            return AddTask(new CountingPicture);
        });
    }
    std::int32_t Call(int number, std::vector<std::int32_t> values) {
        std::array<std::int32_t, ScriptVM::kMaxArguments> args{};
        std::copy(values.begin(), values.end(), args.begin());
        return game.commands.Execute(game, CommandCall{number, args, texts});
    }
    CountingPicture* At(int slot) {
        return static_cast<CountingPicture*>(pictures->At(game, slot));
    }

    test::FakeGameOperations operations;
    Game game{operations};
    CommandCall::TextSlots texts{};
    PlainScreenEffects effects;
    TaskManager tasks{effects};
    ScriptPictures* pictures = nullptr;
    std::vector<ScriptPictures::Parameters> made;
};

TEST_F(ScriptPicturesTest, APictureGoesIntoAnEmptySlotAndLeavesItOnRemoval) {
    Call(28, {5, 8, 1, 2, 3, 4, 5, 6});
    Call(28, {5, 8, 9, 9, 9, 9, 9, 9}); // the slot holds one: nothing
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], (ScriptPictures::Parameters{1, 2, 3, 4, 5, 6}));
    CountingPicture* first = At(5);
    ASSERT_NE(first, nullptr);
    Call(29, {5});
    EXPECT_EQ(first->removals, 1);
    EXPECT_EQ(At(5), nullptr);
    Call(29, {5}); // an empty slot: nothing
    tasks.FlushPending();
    tasks.ReapKilled();

    // Removing all: each picture once, every slot empty.
    Call(28, {0, 8, 0, 0, 0, 0, 0, 0});
    Call(28, {127, 8, 0, 0, 0, 0, 0, 0});
    CountingPicture* low = At(0);
    CountingPicture* high = At(127);
    pictures->ShowAgain(game); // the windows come back
    EXPECT_EQ(low->reshows + high->reshows, 2);
    Call(29, {-1});
    EXPECT_EQ(low->removals + high->removals, 2);
    EXPECT_EQ(At(0), nullptr);
    EXPECT_EQ(At(127), nullptr);
}

TEST_F(ScriptPicturesTest, AJumpClearsTheTableAndAPictureThatEndedAloneLeavesItsSlot) {
    Call(28, {3, 8, 0, 0, 0, 0, 0, 0});
    CountingPicture* picture = At(3);
    game.hooks.Run(HookPoint::ScriptedJump, game);
    EXPECT_EQ(picture->removals, 1);
    EXPECT_EQ(At(3), nullptr);

    Call(28, {4, 8, 0, 0, 0, 0, 0, 0});
    At(4)->Kill(); // it ends by itself
    tasks.FlushPending();
    tasks.ReapKilled();
    EXPECT_EQ(At(4), nullptr);
    Call(28, {4, 8, 0, 0, 0, 0, 0, 0}); // the slot is free again
    EXPECT_EQ(made.size(), 3u);
}

TEST_F(ScriptPicturesTest, TypesWithoutTheirScreenSaySoOnceAndNoPictureIsMade) {
    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round)
        for (int type : {0, 3, 4, 7, 12, 13, -1})
            Call(28, {10, type, 0, 0, 0, 0, 0, 0});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(At(10), nullptr);
    for (int type : {0, 3, 12}) {
        const std::string line = "script picture type " + std::to_string(type) + " is not";
        const auto first = said.find(line);
        EXPECT_NE(first, std::string::npos) << type;
        EXPECT_EQ(said.find(line, first + 1), std::string::npos) << type;
    }
    for (int type : {4, 7, 13, -1})
        EXPECT_EQ(said.find("type " + std::to_string(type) + " "), std::string::npos) << type;
}

TEST_F(ScriptPicturesTest, KeepingTypesHoldTheirRecordsAndNothingOutsideTheTables) {
    dataTables.visuals[2].image = "Missing.bmp";
    Call(28, {20, picture::KeepVisual, 2, 0, 0, 0, 0, 0});
    EXPECT_NE(pictures->At(game, 20), nullptr); // kept, even with nothing to keep
    Call(28, {21, picture::KeepVisual, 544, 0, 0, 0, 0, 0});
    Call(28, {22, picture::KeepStand, -1, 0, 0, 0, 0, 0});
    Call(28, {23, picture::KeepStand, 2510, 0, 0, 0, 0, 0});
    for (int slot : {21, 22, 23})
        EXPECT_EQ(pictures->At(game, slot), nullptr) << slot;
    Call(29, {20});
    EXPECT_EQ(pictures->At(game, 20), nullptr);
}

} // namespace
} // namespace tavolle
