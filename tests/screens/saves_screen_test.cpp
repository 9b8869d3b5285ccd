// The saves screen over a bare game: the header a save writes, the confirmations' outcome and
// the modes they lead to, where a loaded game's script goes on, and the loaded values that
// index tables.

#include "screens/saves/saves_screen.h"

#include "game/game.h"
#include "game/modes.h"
#include "persist/config.h"
#include "persist/save_file.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "support/fake_game_operations.h"
#include "support/scratch_dir.h"
#include "text/backlog_history.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tavolle {
namespace {

using platform::gbk;

// Runs the save and load rules against a bare game whose operations are faked and only recorded.
// Slot headers, game state, mode and wait state are globals that outlive a test, so SetUp puts
// each back to a known value before the saves screen is registered and looked up. Tests then
// either call SaveSlot directly or ask through AskToSave and AskToLoad, set the mode by hand and
// step the mode machine, which polls the stubbed window for its answer.
class SavesScreenTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ClearGameState(gameState);
        slotHeaders.fill(EmptySlotHeader());
        gameMode = previousMode = mode::Normal;
        waitState = wait::Message;
        RegisterSavesScreen(game);
        saves = FindSavesScreen(game);
        // A fixed clock makes the saved time predictable: the header test expects 2026 in element
        // 0 and the 7 seconds in element 5.
        saves->answers.localTime = [] {
            return std::array<std::int32_t, 6>{2026, 12, 19, 0, 45, 7};
        };
    }

    // A confirmation window that stays open until answered.
    void WithConfirmationWindow() {
        // The stub keeps the window's state in the fixture's own members, so a test decides when
        // it closes. Returning true reports that the window opened.
        saves->confirmations.open = [this](Game&, bool load) {
            asked.push_back(load);
            open = true;
            return true;
        };
        saves->confirmations.isOpen = [this](const Game&) { return open; };
        saves->confirmations.answer = [this](const Game&) { return yes; };
    }
    // Only closes the window and sets the reply. Nothing is saved or loaded until the next Step
    // sees the window closed and reads the answer.
    void Answer(bool answer) {
        open = false;
        yes = answer;
    }

    test::FakeGameOperations operations;
    Game game{operations};
    SavesScreen* saves = nullptr;
    // One entry for each question asked: true for a load, false for a save.
    std::vector<bool> asked;
    bool open = false, yes = false;
};

TEST_F(SavesScreenTest, TheHeaderSaysWhatWasShownWhenSaving) {
    const struct {
        const char* what;
        const char* message; // UTF-8
        std::uint32_t wait;
        std::int32_t speaker;
        const char* excerpt; // UTF-8
    } cases[] = {
        {"a message", "「早上好。」@n今天也很冷。", wait::Message, 3, "「早上好。」今天也很冷。"},
        {"the choice menu", "", wait::Choice, 11, "【选择肢】"},
        {"the map", "", wait::Map, 11, "【目的地选择】"},
        {"nothing", "", wait::Run, 11, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole buffer is cleared because memcpy below brings no terminator, and a shorter
        // message would otherwise keep the tail of the case before.
        std::memset(gameState.lastMessage, 0, sizeof gameState.lastMessage);
        const std::string message = gbk(c.message);
        std::memcpy(gameState.lastMessage, message.data(), message.size());
        // The last speaker is 3 in all four cases, so the 11 expected for the choice menu, the map
        // and the running script comes from the wait state alone.
        gameState.lastSpeaker = 3;
        gameState.month = 10;
        gameState.day = 6;
        gameState.timeIndex = 12;
        SetGameVariable(kRouteVariable, 4);
        waitState = c.wait;
        ASSERT_TRUE(SaveSlot(game, 7));
        const SlotHeader& header = slotHeaders[7];
        EXPECT_EQ(header.speaker, c.speaker);
        EXPECT_EQ(std::string(header.excerpt), gbk(c.excerpt));
        EXPECT_EQ(header.month, 10);
        EXPECT_EQ(header.day, 6);
        EXPECT_EQ(header.timeIndex, 12);
        EXPECT_EQ(header.route, 4);
        EXPECT_EQ(header.savedAt[0], 2026);
        EXPECT_EQ(header.savedAt[5], 7);
        EXPECT_EQ(game.config.lastSavedSlot, 7);
        // What the file holds is what the table shows, and the wait it was saved in.
        auto block = std::make_unique<GameState>();
        SlotHeader read{};
        ASSERT_EQ(ReadSaveFile(7, *block, &read), SaveRead::Read);
        // Compares the raw bytes, including those after the excerpt's terminator, so the header
        // must go to the file and come back unaltered as a whole.
        EXPECT_EQ(std::memcmp(&read, &header, sizeof read), 0);
        EXPECT_EQ(static_cast<std::uint32_t>(block->waitState), c.wait);
    }
}

TEST_F(SavesScreenTest, TheExcerptLeavesTheEscapesOutAndKeepsWithinItsBudget) {
    const std::string han = gbk("汉");
    std::string twentyTwo, twentyThree;
    for (int i = 0; i < 22; ++i)
        twentyTwo += han;
    twentyThree = twentyTwo + han;
    // The budget is 44 bytes, and each of these characters takes two. After a leading "a", 21 of
    // them make 43 bytes; one more would make 45, so the excerpt ends a byte short instead of
    // splitting a character.
    const struct {
        std::string text, excerpt;
    } cases[] = {
        {"ab@ncd", "abcd"},
        {twentyThree, twentyTwo},                           // 44 bytes of characters
        {"a" + twentyThree, "a" + twentyTwo.substr(0, 42)}, // never a half character
        {std::string(60, 'x'), std::string(44, 'x')},
        {"@r@b", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainExcerpt(c.text), c.excerpt) << c.text.size();
    // A gaiji keeps its prefix and widens the budget; the field's 55 bytes still hold.
    std::string gaiji;
    // Thirty units of four bytes make 120, far beyond the field. With at most 55 bytes and whole
    // units only, no more than 13 units, or 52 bytes, can remain.
    for (int i = 0; i < 30; ++i)
        gaiji += "@g" + han;
    const std::string excerpt = PlainExcerpt(gaiji);
    EXPECT_LE(excerpt.size(), 55u);
    EXPECT_EQ(excerpt.substr(0, 4), "@g" + han);
    EXPECT_EQ(excerpt.size() % 4, 0u) << "whole gaiji only";
}

TEST_F(SavesScreenTest, AQuickSaveIsMadeOnYesAndNotOnNo) {
    WithConfirmationWindow();
    // No comes first because both rounds use slot 2: after a Yes, its header and file would
    // already be there and the check for No would fail.
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(AskToSave(game, 2));
        // Set by hand, since this mode's step is what watches the window. Starting from
        // QuickConfirm the game returns to Normal; from SaveConfirm a save returns to the save
        // menu.
        gameMode = mode::QuickConfirm;
        game.modes.Step(game);
        EXPECT_EQ(gameMode, mode::QuickConfirm) << "the window waits";
        Answer(answer);
        game.modes.Step(game);
        EXPECT_EQ(gameMode, mode::Normal);
        EXPECT_EQ(slotHeaders[2].empty(), !answer);
        // File names count from one while slots count from zero, so slot 2 is Save003.dat.
        EXPECT_EQ(platform::fileExists("Save\\Save003.dat"), answer);
    }
    EXPECT_EQ(asked, (std::vector<bool>{false, false}));
    EXPECT_FALSE(AskToSave(game, kFirstAutoSlot)) << "the automatic saves are the game's own";
}

TEST_F(SavesScreenTest, AConfirmedLoadFadesTheSceneOutAndWaitsForIt) {
    WithConfirmationWindow();
    ASSERT_TRUE(SaveSlot(game, 0));
    ASSERT_TRUE(AskToLoad(game, 0));
    EXPECT_EQ(asked, std::vector<bool>{true});
    gameMode = mode::SaveConfirm;
    Answer(true);
    game.modes.Step(game);
    EXPECT_EQ(gameMode, mode::Loading);
    EXPECT_EQ(waitState, wait::Stopped);
    EXPECT_EQ(operations.calls, std::vector<std::string>{"FadeOutAll 50"});
    // Emptied so that the next comparison sees only what the second step calls: the state is reset
    // before the script is loaded.
    operations.calls.clear();
    game.modes.Step(game); // nothing fades here: the block is taken in at once
    EXPECT_EQ(gameMode, mode::LoadDone);
    EXPECT_EQ(operations.calls, (std::vector<std::string>{"ResetGameState", "LoadScript  0"}));
    // The wait comes back from the saved block, replacing the Stopped that held the script during
    // the fade.
    EXPECT_EQ(waitState, wait::Message);
    game.modes.Step(game);
    EXPECT_EQ(gameMode, mode::Normal);

    // A save menu's save goes back to the menu.
    ASSERT_TRUE(AskToSave(game, 1));
    // The same mode served the load above. What was asked decides whether a Yes leads to Loading
    // or back to the menu.
    gameMode = mode::SaveConfirm;
    Answer(true);
    game.modes.Step(game);
    EXPECT_EQ(gameMode, mode::SaveMenu);
}

TEST_F(SavesScreenTest, ASaveThatCannotBeWrittenKeepsTheOldHeaderAndFile) {
    ASSERT_TRUE(SaveSlot(game, 0));
    const SlotHeader before = slotHeaders[0];
    // Slot 2's place is taken by a folder that cannot be replaced.
    ASSERT_TRUE(platform::makeDirectory("Save\\Save002.dat"));
    // The inner folder keeps the outer one from being empty, so it cannot simply be removed to
    // make room for the file.
    ASSERT_TRUE(platform::makeDirectory("Save\\Save002.dat\\kept"));
    // With the clock fixed, a second header would equal the first. The changed month makes an
    // accidental overwrite of slot 0 show up in the memcmp below.
    gameState.month = 11;
    EXPECT_FALSE(SaveSlot(game, 1));
    EXPECT_TRUE(slotHeaders[1].empty());
    // Still the slot of the first save: a failed write must not move it.
    EXPECT_EQ(game.config.lastSavedSlot, 0);
    EXPECT_TRUE(platform::directoryExists("Save\\Save002.dat\\kept"));
    EXPECT_EQ(std::memcmp(&slotHeaders[0], &before, sizeof before), 0);
}

TEST_F(SavesScreenTest, EmptyAndDamagedSlotsAreRefusedBeforeAnythingChanges) {
    EXPECT_FALSE(AskToLoad(game, 5));
    ASSERT_TRUE(platform::makeDirectory("Save\\"));
    // Slot 5 has no file at all, while slot 6 has one whose content is no save. Both must be
    // refused without a mode change or a recorded operation, so that the running game can go on.
    std::vector<std::uint8_t> junk(60000, 0x11);
    ASSERT_TRUE(platform::writeFileAtomic(SlotFileName(6), junk));
    EXPECT_FALSE(AskToLoad(game, 6));
    EXPECT_EQ(gameMode, mode::Normal);
    EXPECT_TRUE(operations.calls.empty());
}

TEST_F(SavesScreenTest, AGameSavedFromTheTitlesMenuGoesOnTwoScenesFurther) {
    // A save made from the title's menu resumes running two scenes on, so 5 becomes 7; other waits
    // resume where they were. The last case pins the overflow: 0x7FFFFFFF plus 2 wraps to
    // 0x80000001, which is -0x7FFFFFFF, and a plain signed addition would be undefined there.
    const struct {
        std::uint32_t saved;
        std::int32_t scene;
        ResumePoint expected;
    } cases[] = {
        {wait::TitleSaveMenu, 5, {wait::Run, 7}},
        {wait::Message, 5, {wait::Message, 5}},
        {wait::Choice, 9, {wait::Choice, 9}},
        {wait::TitleSaveMenu, 0x7FFFFFFF, {wait::Run, -0x7FFFFFFF}},
    };
    for (const auto& c : cases) {
        GameState state{};
        state.waitState = static_cast<std::int32_t>(c.saved);
        state.scene = c.scene;
        const ResumePoint resume = ResumePointOf(state);
        EXPECT_EQ(resume.wait, c.expected.wait);
        EXPECT_EQ(resume.scene, c.expected.scene);
    }
}

TEST_F(SavesScreenTest, TheBacklogGoesIntoTheBlockInOrderAndComesBackAlone) {
    BacklogHistory& history = game.Keep<BacklogHistory>();
    for (int n = 0; n < 70; ++n)
        history.Add(n % 12, n, "line " + std::to_string(n));
    auto state = std::make_unique<GameState>();
    StoreBacklog(game, *state);
    EXPECT_EQ(std::string(state->backlog[0].text), "line 6") << "the oldest of the 64 kept";
    EXPECT_EQ(std::string(state->backlog[63].text), "line 69");
    EXPECT_EQ(state->backlog[63].face, 69);
    // A list ends at its first empty text.
    state->backlog[2].text[0] = '\0';
    history.Add(1, 1, "from the play before");
    RestoreBacklog(game, *state);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.entries()[1].text, "line 7");
    EXPECT_EQ(history.entries()[1].speaker, 7);
}

TEST_F(SavesScreenTest, LoadedNumbersOutsideTheirTablesMeanNone) {
    auto state = std::make_unique<GameState>();
    ClearGameState(*state);
    // A table's size is the first index past its end, so this catches a bound that is off by one.
    state->visual = static_cast<std::int32_t>(dataTables.visuals.size());
    state->musicTrackA = 1000;
    state->musicTrackB = -7;
    state->standingPictures[3] = static_cast<std::int32_t>(dataTables.stands.size());
    state->standingPictures[4] = 2;
    state->timeIndex = 223;
    state->lastSpeaker = 99;
    state->lastFace = -50;
    state->messageWindowVariant = 9;
    state->eventVisited[0] = 5;
    ClampLoadedState(*state, game);
    EXPECT_EQ(state->visual, -1);
    EXPECT_EQ(state->musicTrackA, -1);
    EXPECT_EQ(state->musicTrackB, -1);
    EXPECT_EQ(state->standingPictures[3], -1);
    EXPECT_EQ(state->standingPictures[4], 2);
    EXPECT_EQ(state->timeIndex, -1);
    // The fallback differs by field: an unknown speaker becomes 0, while the face and the table
    // indices become -1. The visited mark is no index, and any 5 there is reduced to 1.
    EXPECT_EQ(state->lastSpeaker, 0);
    EXPECT_EQ(state->lastFace, -1);
    EXPECT_EQ(state->messageWindowVariant, -1);
    EXPECT_EQ(state->eventVisited[0], 1);
}

} // namespace
} // namespace tavolle
