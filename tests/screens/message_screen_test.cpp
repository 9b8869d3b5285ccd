// The message screen on a game of doubles: the script's window and message commands, the
// frames its waits last, the advance by click and by auto mode, the name kept between lines,
// the windows hidden and shown again, and the last message kept for saves.

#include "screens/message/message_screen.h"

#include "game/backlog.h"
#include "game/game.h"
#include "game/modes.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "platform/fakes/fake_font_service.h"
#include "platform/gbk.h"
#include "screens/message/message_windows.h"
#include "support/fake_game_operations.h"
#include "support/scoped_font_service.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace tavolle {
namespace {

std::string G(std::string_view utf8) {
    return platform::gbk(utf8);
}

class MessageScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetConfigDefaults(config);
        config.fastWindows = 0;
        inputState = {};
        game.tasks = &tasks;
        gameMode = mode::Normal;
        previousMode = mode::Normal;
        waitState = wait::Run;
        RegisterMessageScreen(game);
    }
    // One frame as the controller runs it: the text advance, then the tasks, then the mode.
    void Frame() {
        game.hooks.Run(HookPoint::TextAdvance, game);
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
        game.modes.Step(game);
        inputState.left = 0;
        inputState.right = 0;
        inputState.triggered = 0;
        inputState.flushRequest = false;
    }
    // Frames until the script's wait ends (the driver's test of the current wait), at most
    // `limit`; the number of frames it took.
    int FramesOfWait(int limit = 100) {
        for (int frames = 0; frames < limit; ++frames) {
            if (waitState == wait::Run || game.waits.HasEnded(game, waitState)) return frames;
            Frame();
        }
        return -1;
    }
    void Command(int number, std::array<std::int32_t, ScriptVM::kMaxArguments> args = {},
                 std::initializer_list<std::string> strings = {}) {
        int position = 0;
        for (const std::string& s : strings) {
            auto& slot = texts[args[position] = position];
            std::fill(slot.begin(), slot.end(), '\0');
            std::copy(s.begin(), s.end(), slot.begin());
            ++position;
        }
        game.commands.Execute(game, CommandCall{number, args, texts});
    }
    // Message (77) from a speaker with a name and text (in text slots 2 and 3).
    void Say(int speaker, std::string_view name, std::string_view text, int face = -1) {
        for (auto& slot : texts)
            std::fill(slot.begin(), slot.end(), '\0');
        std::copy(name.begin(), name.end(), texts[2].begin());
        std::copy(text.begin(), text.end(), texts[3].begin());
        std::array<std::int32_t, ScriptVM::kMaxArguments> args{speaker, face};
        game.commands.Execute(game, CommandCall{77, args, texts});
    }
    void OpenWindow() {
        Command(75);
        ASSERT_GE(FramesOfWait(), 0);
        waitState = wait::Run;
    }
    MessageScreen& screen() { return *FindMessageScreen(game); }
    int WindowState() { return screen().window ? screen().window->state : -1; }
    void Click() { inputState.left = MousePressed; }

    platform::FakeFontService fonts;
    const test::ScopedFontService installed{fonts};
    test::FakeGameOperations operations;
    Game game{operations};
    PlainScreenEffects effects;
    TaskManager tasks{effects};
    CommandCall::TextSlots texts{};
};

TEST_F(MessageScreenTest, TheWindowOpensAndClosesInTwelveFramesUnlessFastWindowsAreChosen) {
    Command(75);
    EXPECT_EQ(waitState, wait::WindowShown);
    EXPECT_EQ(FramesOfWait(), 13); // added, then twelve frames of easing
    Command(76);
    EXPECT_EQ(waitState, wait::WindowGone);
    EXPECT_EQ(FramesOfWait(), 12);
    config.fastWindows = 1;
    Command(75);
    EXPECT_EQ(FramesOfWait(), 0); // shown at once
    Command(76);
    EXPECT_EQ(FramesOfWait(), 0); // and gone at once
}

TEST_F(MessageScreenTest, AClickCompletesTheLineAndTheNextDismissesItKeepingTheName) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Say(1, G("小满"), G("欢迎光临。"));
    EXPECT_EQ(waitState, wait::Message);
    Frame();
    const TextBlock* story = screen().Story();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->x, kStoryTextX);
    EXPECT_EQ(story->y, kStoryTextY);
    Task* name = screen().name;
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 114 - 4 * 10 / 2);
    EXPECT_NE(screen().nameWindow, nullptr);

    Click();
    Frame();
    EXPECT_TRUE(story->glyphs().back()->IsShown());
    EXPECT_EQ(waitState, wait::Message);
    Click();
    Frame();
    EXPECT_EQ(waitState, wait::Run);
    EXPECT_EQ(screen().story, nullptr);
    // The same speaker again keeps the name as it is; another name replaces it; narration
    // has none.
    Say(1, G("小满"), G("今天也是老样子呀。"));
    EXPECT_EQ(screen().name, name);
    Say(3, G("星遥"), G("嗯。"));
    EXPECT_NE(screen().name, nullptr);
    EXPECT_NE(screen().name, name);
    Say(11, "", G("她付了钱。"));
    EXPECT_EQ(screen().name, nullptr);
    EXPECT_EQ(screen().last.speaker, 11);
    EXPECT_EQ(screen().last.text, G("她付了钱。"));
}

TEST_F(MessageScreenTest, ANameThatComesWhileTheNameWindowClosesGetsAWindowOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Say(1, G("小满"), G("嗯。"));
    for (int i = 0; i < 13; ++i)
        Frame();
    Say(11, "", G("她付了钱。")); // the name window starts closing
    Frame();
    Say(1, G("小满"), G("再见。"));
    for (int i = 0; i < 30; ++i)
        Frame();
    ASSERT_NE(screen().nameWindow, nullptr);
    EXPECT_EQ(screen().nameWindow->state, window_state::Shown);
    EXPECT_NE(screen().name, nullptr);
}

TEST_F(MessageScreenTest, EachLineThatStartsGetsARuleAndTheRulesGoWithTheText) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    config.textSpeed = kInstantSpeed;
    Say(11, "", G("第一行") + "@n" + G("第二行") + "@n" + G("第三行"));
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_EQ(screen().rules.size(), 3u);
    EXPECT_EQ(screen().rules.front()->y, kStoryTextY + 30 + 2);
    EXPECT_EQ(screen().rules.back()->y, kStoryTextY + 2 * 38 + 30 + 2);
    Command(79);
    EXPECT_TRUE(screen().rules.empty());
    EXPECT_EQ(screen().story, nullptr);
    for (int i = 0; i < 10; ++i)
        Frame(); // the rules fade out and go on their own
}

TEST_F(MessageScreenTest, ASpeakerSlotOutsideTheTableIsOtherText) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    config.textColours[11] = 0x00ABCDEF;
    for (int speaker : {-1, 13, 1000}) {
        Say(speaker, "", G("字"));
        ASSERT_NE(screen().Story(), nullptr);
        EXPECT_EQ(screen().Story()->speaker(), 11) << speaker;
        EXPECT_EQ(screen().Story()->glyphs().front()->colour, 0x00ABCDEFu) << speaker;
        EXPECT_EQ(screen().last.speaker, 11) << speaker;
    }
}

TEST_F(MessageScreenTest, ANewTextColourShowsOnTheMessageAndTheNameAlreadyThere) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Say(2, G("名"), G("字字"));
    tasks.FlushPending();
    ASSERT_NE(screen().name, nullptr);
    config.textColours[2] = 0x00123456;
    game.hooks.Run(HookPoint::TextStyleChanged, game);
    for (Task* text : {screen().story, screen().name})
        for (const auto& glyph : static_cast<TextBlock*>(text)->glyphs())
            EXPECT_EQ(glyph->colour, 0x00123456u);
}

TEST_F(MessageScreenTest, APageWaitLeavesTheTextAndTheScriptRunsOn) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    config.textSpeed = kInstantSpeed;
    Say(11, "", G("第一页") + "@p");
    EXPECT_EQ(waitState, text_wait::Page);
    Frame();
    Click(); // completes the fade-in
    Frame();
    EXPECT_EQ(waitState, text_wait::Page);
    Click();
    Frame();
    EXPECT_EQ(waitState, wait::Run);
    EXPECT_NE(screen().story, nullptr);
    // Appended text goes on in the same block.
    Command(78, {0}, {G("第二页")});
    EXPECT_EQ(waitState, wait::Message);
    EXPECT_EQ(screen().Story()->glyphs().size(), 6u);
}

TEST_F(MessageScreenTest, AutoModeAdvancesOnTheFrameItsLawGives) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    config.textSpeed = kInstantSpeed;
    config.autoWait = 16;
    EXPECT_EQ(AutoAdvanceFrames(80, 16), 145);
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += G("字");
    Say(11, "", forty);
    gameMode = mode::Auto;
    while (!screen().Story()->HasStarted())
        Frame();
    int frames = 0; // from the frame in which the last glyph started
    while (waitState == wait::Message && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 145);
    // Outside auto mode the line waits for its click.
    gameMode = mode::Normal;
    Say(11, "", forty);
    for (int i = 0; i < 400; ++i)
        Frame();
    EXPECT_EQ(waitState, wait::Message);
}

TEST_F(MessageScreenTest, WithoutAWindowTheTextIsCentredOnTheScreen) {
    Say(11, "", G("十月五日"));
    const TextBlock* story = screen().Story();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->y + story->renderSurface().height() / 2, kBareTextMiddle);
    // Four characters centred on the 760-pixel line: (760 + 20 - 80 + 16) / 2 - 20 = 338.
    EXPECT_EQ(story->glyphs().front()->x, kBareTextX + 338);
}

TEST_F(MessageScreenTest, TheCloseWindowActionHidesTheWindowsUntilAPress) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Say(11, "", G("拱廊下"));
    Frame();
    game.frame.actions = ActionBitCloseWindow;
    Frame();
    game.frame.actions = 0;
    EXPECT_EQ(gameMode, mode::WindowsHidden);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(WindowState(), window_state::Hidden);
    EXPECT_EQ(waitState, wait::Message); // the text still waits
    Click();
    Frame();
    EXPECT_EQ(gameMode, mode::WindowsReshowing);
    int frames = 0;
    while (gameMode == mode::WindowsReshowing && frames < 30) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(gameMode, mode::Normal);
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(WindowState(), window_state::Shown);
}

TEST_F(MessageScreenTest, TheEndOfTheSceneTakesTheTextAndTheWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Say(1, G("小满"), G("拱廊下"));
    game.hooks.Run(HookPoint::SceneEnd, game);
    EXPECT_EQ(screen().story, nullptr);
    EXPECT_EQ(screen().name, nullptr);
    for (int i = 0; i < 13; ++i)
        Frame();
    EXPECT_EQ(screen().window, nullptr);
    EXPECT_EQ(screen().nameWindow, nullptr);
}

TEST_F(MessageScreenTest, AfterALoadTheKeptMessageShowsAtOnceInItsWindow) {
    config.textSpeed = 0;
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Say(1, G("小满"), G("你是林澈吧！") + "@n" + G("我是温小满。"));
    const LastMessage kept = screen().last;
    EXPECT_EQ(kept.name, G("小满"));
    // A new play: everything goes, then the load brings the message back.
    game.hooks.Run(HookPoint::SceneEnd, game);
    for (int i = 0; i < 13; ++i)
        Frame();
    ASSERT_EQ(screen().window, nullptr);
    waitState = wait::Run;
    RestoreLastMessage(game, kept, false);
    Frame();
    Frame();
    const TextBlock* story = screen().Story();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->kind(), text_kind::StoryAtOnce);
    EXPECT_EQ(story->source(), kept.text);
    EXPECT_EQ(story->lineCount(), 1);
    EXPECT_TRUE(story->HasStarted()); // every character at once, speed 0 or not
    EXPECT_NE(screen().name, nullptr);
    EXPECT_NE(screen().window, nullptr);
    EXPECT_EQ(waitState, wait::Run); // the script is not made to wait
}

TEST_F(MessageScreenTest, APendingAutomaticSaveIsMadeAtTheNextMessageWait) {
    int saves = 0;
    game.hooks.Attach(HookPoint::AutoSave, [&](Game&) { ++saves; });
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    game.autoSavePending = true;
    Frame(); // no text waits yet
    EXPECT_EQ(saves, 0);
    Say(11, "", G("拱廊下"));
    Frame();
    Frame();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(game.autoSavePending);
}

TEST(BoundedText, CutsNeitherACharacterNorAnEscape) {
    const struct {
        std::string text;
        std::size_t size;
        std::string kept;
    } cases[] = {
        {"abc", 64, "abc"},
        {"ab\xD7\xD6", 4, "ab"}, // the character would need the fourth byte
        {"ab\xD7\xD6", 5, "ab\xD7\xD6"},
        {"a@w0100b", 6, "a"}, // "@w0100" is six bytes
        {"a@w0100b", 8, "a@w0100"},
        {"@vxm0001\xD7\xD6", 8, ""},      // the voice name stays whole
        {"\xD7\xD6\xD7", 64, "\xD7\xD6"}, // a lead byte without its second
        {"abc", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoundedText(c.text, c.size), c.kept) << c.text << " " << c.size;
}

TEST_F(MessageScreenTest, EachMessageAndAppendedTextGoesToTheBacklog) {
    OpenWindow();
    Say(3, G("小满"), G("早上好"), 2);
    Say(11, "", G("风很轻"));
    Command(78, {}, {G("……")});
    Say(40, "", "x"); // a slot outside the colour table is other text
    const auto& entries = BacklogOf(game).entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].speaker, 3);
    EXPECT_EQ(entries[0].face, 2);
    EXPECT_EQ(entries[0].text, G("【小满】") + "@n" + G("早上好"));
    EXPECT_EQ(entries[1].speaker, 11);
    EXPECT_EQ(entries[1].face, -1);
    EXPECT_EQ(entries[1].text, G("风很轻……"));
    EXPECT_EQ(entries[2].speaker, 11);
}

} // namespace
} // namespace tavolle
