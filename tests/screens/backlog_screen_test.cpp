// The backlog on a game of doubles: the boxes' heights, the list's scroll range and clamps,
// the keys' selection, the history's limit, the cancel that closes it, and the music title's
// slide.

#include "screens/backlog/backlog_screen.h"

#include "controls/control_board.h"
#include "controls/scroll_bar.h"
#include "game/backlog.h"
#include "game/game.h"
#include "game/modes.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "platform/fakes/fake_font_service.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "screens/backlog/backlog_box.h"
#include "screens/backlog/backlog_layout.h"
#include "screens/backlog/music_title.h"
#include "support/fake_game_operations.h"
#include "support/scoped_font_service.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"
#include "text/text_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavolle {
namespace {

using namespace backlog;

// The height is the content plus 22, but at least 124 with a face: 30 + 22 = 52 is raised to 124,
// while 120 + 22 = 142 is already enough.
TEST(BacklogLayout, BoxHeightsKeepRoomForAFace) {
    const struct {
        int content;
        bool face;
        int height;
    } cases[] = {{30, true, 124}, {30, false, 52}, {60, false, 82}, {120, true, 142}};
    for (const auto& c : cases)
        EXPECT_EQ(BoxHeight(c.content, c.face), c.height) << c.content << " " << c.face;
}

// Index 0 is the newest box and count - 1 the oldest. A page moves four boxes and is cut at the
// end: from 2 of 5 it would reach 6 and stops at 4.
TEST(BacklogLayout, KeysWrapAtTheEndsAndPagesStopThere) {
    EXPECT_EQ(OlderBox(4, 5), 0); // Up on the oldest: the newest
    EXPECT_EQ(OlderBox(1, 5), 2);
    EXPECT_EQ(NewerBox(0, 5), 4);
    EXPECT_EQ(NewerBox(3, 5), 2);
    EXPECT_EQ(PageOlder(2, 5), 4);
    EXPECT_EQ(PageOlder(0, 10), 4);
    EXPECT_EQ(PageNewer(2), 0);
    EXPECT_EQ(PageNewer(9), 5);
}

class BacklogScreenTest : public ::testing::Test {
  protected:
    // The configuration, input and game state live outside the fixture and would carry over from
    // one test to the next, so they are reset here. The control board is kept in the game because
    // the tests look up the scroll bar and the wheel there.
    void SetUp() override {
        SetConfigDefaults(config);
        inputState = {};
        gameState = {};
        game.tasks = &tasks;
        gameMode = mode::Normal;
        previousMode = mode::Normal;
        waitState = wait::Message;
        game.Keep<controls::ControlBoard>();
        RegisterBacklogScreen(game);
    }
    // One turn of the game loop: tasks update, newly added ones join, killed ones are removed,
    // then the mode is stepped. Input is wiped at the end, so a key or click set before the call
    // lasts exactly one frame and has to be set again for the next.
    void Frame() {
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
        game.modes.Step(game);
        inputState.left = inputState.right = 0;
        inputState.triggered = 0;
        game.frame.pointerMoved = false;
    }
    // Adds one message of the given number of lines, joined by the line break code "@n". Any
    // number below 1 still gives one line.
    void Add(int lines) {
        std::string text = platform::gbk("说");
        for (int i = 1; i < lines; ++i)
            text += "@n" + platform::gbk("话");
        AddToBacklog(game, 0, -1, text);
    }
    // Opening the mode is followed by one frame before the screen is looked up. The result is null
    // when no screen was built, so callers check it.
    BacklogScreen* Open() {
        game.modes.Open(game, mode::Backlog);
        Frame();
        return OpenBacklogScreen(game);
    }
    std::vector<int> Heights(const BacklogScreen& screen) {
        std::vector<int> heights;
        for (const BacklogBox* box : screen.boxes())
            heights.push_back(box->height());
        return heights;
    }

    platform::FakeFontService fonts;
    // Declared after fonts and so destroyed before it; the font service is never left installed
    // after its object is gone.
    const test::ScopedFontService installed{fonts};
    test::FakeGameOperations operations;
    Game game{operations};
    PlainScreenEffects effects;
    // Declared after game and so built later, which is why SetUp, not the constructor of game,
    // hands over its address.
    TaskManager tasks{effects};
};

TEST_F(BacklogScreenTest, AnEmptyHistoryOpensNothing) {
    EXPECT_EQ(Open(), nullptr);
}

TEST_F(BacklogScreenTest, ThreeShortMessagesStandAtTheBottomAndCannotScroll) {
    for (int i = 0; i < 3; ++i)
        Add(1);
    BacklogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // One line is 30 pixels high, and 22 around it make 52.
    EXPECT_EQ(Heights(*screen), (std::vector<int>{52, 52, 52}));
    EXPECT_EQ(screen->boxes()[0]->y, 600 - 52); // the newest at the bottom
    EXPECT_EQ(screen->boxes()[2]->y, 600 - 3 * 52);
    EXPECT_EQ(screen->position(), 0);
    // Three boxes take 156 of the 600 pixels, so neither direction has anywhere to go.
    screen->Wheel(-1);
    screen->Wheel(1);
    EXPECT_EQ(screen->position(), 0);
    EXPECT_EQ(screen->boxes()[0]->y, 600 - 52);
}

TEST_F(BacklogScreenTest, TheListStartsAtTheNewestAndTheWheelStopsAtBothEnds) {
    for (int i = 0; i < 20; ++i)
        Add(2); // two lines, 30 + 8 + 30, and 22 around them: 90 each
    BacklogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Twenty boxes of 90 make 1800 pixels. With the newest resting on the bottom edge, the oldest
    // starts at 600 - 1800 = -1200.
    EXPECT_EQ(screen->oldestTop(), 600 - 20 * 90);
    EXPECT_EQ(screen->range(), 20 * 90);
    const int last = 20 * 90 - 600;
    ASSERT_EQ(screen->lastPosition(), last);
    // Opened without the mouse moving, the newest is selected and stays where it is.
    EXPECT_EQ(screen->selected(), 0);
    // Positions count from the oldest end: 0 puts the oldest box at the top, and 1200 puts the
    // newest at the bottom.
    EXPECT_EQ(screen->position(), last);
    EXPECT_EQ(screen->boxes()[0]->y, 600 - 90);
    // The cast gives null if the control under this id is not a scroll bar, which the check below
    // would catch.
    auto* bar = dynamic_cast<controls::ScrollBar*>(
        game.Find<controls::ControlBoard>()->at(controls::id::ScrollBar));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().position, last);

    screen->Wheel(-1);
    // One notch is 80 pixels. Going back in time lowers the position and moves the boxes down, so
    // the newest goes from 510 to 590, and the bar has to follow.
    EXPECT_EQ(screen->position(), last - 80);
    EXPECT_EQ(screen->boxes()[0]->y, 600 - 90 + 80);
    EXPECT_EQ(bar->geometry().position, last - 80);
    // Thirty notches would be 2400 pixels, twice the way there is, so the list has to stop at the
    // end by itself.
    for (int i = 0; i < 30; ++i)
        screen->Wheel(-1);
    EXPECT_EQ(screen->position(), 0);
    EXPECT_EQ(screen->boxes().back()->y, 0); // the oldest at the top
    for (int i = 0; i < 30; ++i)
        screen->Wheel(1);
    EXPECT_EQ(screen->position(), last);
    screen->ScrollTo(-5);
    EXPECT_EQ(screen->position(), 0);
    screen->ScrollTo(100000);
    EXPECT_EQ(screen->position(), last);
}

TEST_F(BacklogScreenTest, SelectingABoxBringsItToTheMiddle) {
    for (int i = 0; i < 20; ++i)
        Add(2);
    BacklogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->Select(10);
    const BacklogBox& box = *screen->boxes()[10];
    // Box 10 has nine older boxes above it and starts at 810 in the list. To stand at y 255 it
    // needs position 555, well inside 0 to 1200, so no clamp interferes. Box 0 could not be
    // centred, as it has nothing below it.
    EXPECT_EQ(box.y, (600 - 90) / 2);
    EXPECT_TRUE(box.highlighted());
    EXPECT_FALSE(screen->boxes()[0]->highlighted());
}

TEST_F(BacklogScreenTest, UpOnTheOldestSelectsTheNewestAndDownWrapsBack) {
    for (int i = 0; i < 3; ++i)
        Add(1);
    BacklogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Lets the opening run out first, so that the keys below are sent to a live screen.
    while (screen->state != BacklogScreen::Live)
        Frame();
    const struct {
        std::uint32_t key;
        int selected;
    } steps[] = {{InputUp, 1}, {InputUp, 2}, {InputUp, 0}, {InputDown, 2}, {InputDown, 1}};
    for (const auto& step : steps) {
        // Frame clears the trigger, so each step is a fresh key press. The selection starts at 0,
        // the newest.
        inputState.triggered = step.key;
        Frame();
        EXPECT_EQ(screen->selected(), step.selected);
    }
}

TEST_F(BacklogScreenTest, TheSixtyFifthMessageDropsTheOldest) {
    for (int i = 0; i < 65; ++i)
        AddToBacklog(game, 0, -1, std::to_string(i));
    ASSERT_EQ(BacklogOf(game).size(), 64u);
    // The history is stored oldest first, so its front is "1" once "0" has been dropped. The boxes
    // of the screen run the other way, newest first.
    EXPECT_EQ(BacklogOf(game).entries().front().text, "1");
    BacklogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->boxes().size(), 64u);
}

TEST_F(BacklogScreenTest, OnlyBoxesOnScreenHoldTheirTextsPictures) {
    for (int i = 0; i < 20; ++i)
        Add(2);
    BacklogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // At the start box 19 stands at -1200, far above the screen. After scrolling to 0 it is at the
    // top and box 0 is at 1710, so the two change roles. Each check comes after a frame, which
    // lets the boxes update.
    Frame();
    EXPECT_TRUE(screen->boxes()[0]->text()->onScreen());
    EXPECT_FALSE(screen->boxes()[19]->text()->onScreen());
    screen->ScrollTo(0);
    Frame();
    EXPECT_FALSE(screen->boxes()[0]->text()->onScreen());
    EXPECT_TRUE(screen->boxes()[19]->text()->onScreen());
}

TEST_F(BacklogScreenTest, ACancelClosesItAndTheWindowsComeBack) {
    Add(1);
    BacklogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(gameMode, mode::Backlog);
    Frame();
    EXPECT_EQ(gameMode, mode::Backlog); // no cancel yet
    // The right button is the cancel. The frame before this one ran without input, which shows
    // that the screen does not close by itself.
    inputState.right = MousePressed;
    Frame();
    EXPECT_EQ(gameMode, mode::WindowsReshowing);
    EXPECT_EQ(OpenBacklogScreen(game), nullptr);
    // The board outlives the screen, so its wheel entry must not stay set once the screen has
    // closed.
    EXPECT_FALSE(game.Find<controls::ControlBoard>()->list.wheel);
    // The boxes fade out and the screen goes after sixteen frames.
    for (int i = 0; i < 17; ++i)
        Frame();
    int left = 0;
    // Counts the tasks in every layer, so a box or helper left behind by the screen fails the test
    // wherever it was put.
    for (int layer = 0; layer < kLayerCount; ++layer)
        left += tasks.Layer(layer).Count();
    EXPECT_EQ(left, 0);
}

class MusicTitleTest : public BacklogScreenTest {
  protected:
    void SetUp() override {
        BacklogScreenTest::SetUp();
        config.musicTitleDisplay = 1;
        config.originalMusic = 1;
        dataTables.music[3].title = "0123456789"; // ten bytes
        dataTables.music[4].title = "Other";
    }
    // The tables are shared and the base SetUp does not reset them, so the titles set above would
    // reach later tests.
    void TearDown() override { dataTables = {}; }
    // Plays the part of the script that starts music: it sets the track of slot A, raises the
    // event and flushes, so the title is found without running a frame. Returns null if no title
    // was made.
    MusicTitle* Start(int trackA) {
        gameState.musicTrackA = trackA;
        game.scene.musicStarted(); // from a script command, before the frame's flush
        tasks.FlushPending();
        return ShownMusicTitle(game);
    }
};

TEST_F(MusicTitleTest, TheTitleSlidesInAndClosesOnItsHundredAndSixtiethFrame) {
    MusicTitle* title = Start(3);
    ASSERT_NE(title, nullptr);
    std::vector<int> progress;
    for (int i = 0; i < 9; ++i) {
        Frame();
        if (i == 0) {
            ASSERT_TRUE(title->hasText());
            EXPECT_EQ(title->symbolX(), 644 + 8 * 32 / 36);
        }
        progress.push_back(title->progress());
    }
    // The steps shrink from 8 to 1 and add up to 36, after which the title stays. These 36 units
    // are scaled to a slide of 32 pixels.
    EXPECT_EQ(progress, (std::vector<int>{8, 15, 21, 26, 30, 33, 35, 36, 36}));
    // Ten bytes at 7 pixels each give the symbol's start, 730 - 70 - 16 = 644. The title stands 18
    // to its right, and the finished slide adds 32: 694.
    EXPECT_EQ(title->titleX(), 694);
    EXPECT_EQ(title->symbolX(), 644 + 32);
    EXPECT_EQ(title->symbolY(), 3);
    // The title must still be the shown one after each frame, since the loop goes on to read it.
    // The frame after the loop is the 160th and closes it.
    while (title->frames() < 159) {
        Frame();
        ASSERT_EQ(ShownMusicTitle(game), title);
    }
    Frame();
    EXPECT_EQ(ShownMusicTitle(game), nullptr);
}

TEST_F(MusicTitleTest, TheSymbolBobsAndComesBackToRest) {
    MusicTitle* title = Start(3);
    ASSERT_NE(title, nullptr);
    // The y axis points down, so the lowest point is the greatest value. Both start at the resting
    // height of 3.
    int lowest = 3, highest = 3;
    for (int i = 0; i < 80; ++i) {
        Frame();
        lowest = std::max(lowest, title->symbolY());
        highest = std::min(highest, title->symbolY());
    }
    EXPECT_EQ(lowest, 7);
    EXPECT_EQ(highest, 1);
    EXPECT_EQ(title->symbolY(), 3);
}

TEST_F(MusicTitleTest, ItShowsSlotAsTrackWhicheverSlotStartedTheMusic) {
    // The music of slot B starts while slot A keeps track 4.
    gameState.musicTrackB = 3;
    MusicTitle* title = Start(4);
    ASSERT_NE(title, nullptr);
    Frame();
    // "Other" has five bytes, so the symbol starts at 730 - 35 - 16 = 679 and the title is at 704
    // after the first step. The ten-byte title of track 3 would stand at 669.
    EXPECT_EQ(title->titleX(), 730 - 7 * 5 - 16 + 18 + 8 * 32 / 36);
}

TEST_F(MusicTitleTest, NewMusicClosesTheTitleShowingEvenWithTitlesSwitchedOff) {
    MusicTitle* first = Start(3);
    ASSERT_NE(first, nullptr);
    Frame();
    MusicTitle* second = Start(4);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Start flushes new tasks but does not reap killed ones, so the old title can still be read
    // here.
    EXPECT_TRUE(first->killed);
    config.musicTitleDisplay = 0;
    // With titles switched off no new one appears, yet the old one is closed: closing does not
    // depend on the setting.
    EXPECT_EQ(Start(3), nullptr);
    EXPECT_TRUE(second->killed);
    // Nor does the title screen show one; a track without a title shows no text.
    config.musicTitleDisplay = 1;
    game.title.present = [] { return true; };
    EXPECT_EQ(Start(3), nullptr);
    game.title.present = nullptr;
    // Track 7 was given no title in SetUp. The object still exists but gets no text, which is
    // checked after a frame because the text is set up by then.
    MusicTitle* untitled = Start(7);
    ASSERT_NE(untitled, nullptr);
    Frame();
    EXPECT_FALSE(untitled->hasText());
}

TEST_F(MusicTitleTest, BuildingTheBacklogClosesTheTitle) {
    Add(1);
    MusicTitle* title = Start(3);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ShownMusicTitle(game), nullptr);
}

} // namespace
} // namespace tavolle
