/*
 * Feeds frames of input into ControlDispatch and checks the hover, the settings and the requests
 * that follow, with FakeGame answering its questions. A test shows the controls it needs, sets
 * keys, pointer or mode in the game's fields, calls Dispatch once per frame and compares. Input
 * stays as set until the test clears it, so repeated calls are frames with the same input. The
 * Navigation tests call the plain functions for rings, slots, pages and slider values directly,
 * without a dispatch. A hovered value of -1 means no control.
 */
#include "controls/dispatch.h"

#include "controls/navigation.h"
#include "controls/scroll_bar.h"
#include "dispatch_rig.h"
#include "input/scan_codes.h"
#include "persist/config.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavolle::controls {
namespace {

using testing::FakeGame;

constexpr std::uint32_t kNormal = 0x1, kSaveMenu = 0x40, kConfig = 0x2000, kSheet = 0x8000,
                        kAuto = 0x10000;

// Looks for an exact entry anywhere in the log, whatever its order or number. An entry from an
// earlier step also counts, so a test that needs a fresh answer clears the log first.
bool Logged(const FakeGame& game, const std::string& entry) {
    return std::find(game.log.begin(), game.log.end(), entry) != game.log.end();
}

TEST(Navigation, BarsJoinAtTheirEnds) {
    struct Case {
        int from, delta, to;
    };
    // The top bar is a ring of 1 to 10: a step right from 10 lands on 1, a step left from 1 on 10.
    const Case topBar[] = {{10, 1, 1}, {1, -1, 10}, {4, 1, 5}, {4, -1, 3}};
    for (const Case& c : topBar)
        EXPECT_EQ(NextOnTopBar(c.from, c.delta), c.to);
    const Case menuBar[] = {{24, 1, 25}, {25, 1, 26}, {26, 1, 24}, {24, -1, 26}, {26, -1, 25}};
    for (const Case& c : menuBar)
        EXPECT_EQ(NextOnMenuBar(c.from, c.delta), c.to);
    const Case autoBar[] = {{27, 1, 28}, {29, 1, 27}, {27, -1, 29}};
    for (const Case& c : autoBar)
        EXPECT_EQ(NextOnAutoBar(c.from, c.delta), c.to);
    // The save bar's ring runs from the up arrow 11 through the rows to the pin 23, then back to
    // 11.
    const Case saveBar[] = {{23, 1, 11}, {11, -1, 23}, {12, 1, 13}};
    for (const Case& c : saveBar)
        EXPECT_EQ(NextOnSaveBar(c.from, c.delta), c.to);
}

TEST(Navigation, SlotsAndPagesOfTheSaveList) {
    EXPECT_EQ(SlotOfRow(0, id::FirstRow), 0);
    // 90 + (21 - 12) = 99. With the list at its last position, 99, the same row shows slot 108.
    EXPECT_EQ(SlotOfRow(90, id::LastRow), 99);
    EXPECT_EQ(SlotOfRow(99, id::LastRow), 108);
    struct Case {
        int position, delta, paged;
    };
    // A page is ten positions, held within 0 to 99: 95 + 10 = 105 becomes 99, 89 + 10 reaches 99
    // exactly, and 5 - 10 becomes 0.
    const Case cases[] = {{95, 1, 99}, {89, 1, 99}, {99, 1, 99}, {0, 1, 10},
                          {5, -1, 0},  {0, -1, 0},  {50, -1, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(PagedSavePosition(c.position, c.delta), c.paged) << c.position << " " << c.delta;
}

// Arrow keys as the dispatch receives them: one direction triggered in a frame.
void Press(FakeGame& game, ControlDispatch& dispatch, std::uint32_t direction) {
    game.input.triggered = direction;
    dispatch.Dispatch();
    // Without this the next plain Dispatch would take the same key as pressed again.
    game.input.triggered = 0;
}

TEST(Dispatch, TopBarByKeysAlone) {
    FakeGame game;
    ControlDispatch dispatch(game);
    // While the bar shows no buttons there is nothing to hover, though the bar is asked out.
    Press(game, dispatch, InputDown);
    // The bar is requested even so, because in the game its buttons appear only after it has been
    // asked out.
    EXPECT_EQ(dispatch.hovered(), -1);
    EXPECT_TRUE(game.sounds.empty());
    EXPECT_TRUE(Logged(game, "request top"));

    game.ShowRange(id::TopBarFirst, id::TopBarLast);

    Press(game, dispatch, InputDown); // the bar comes out on its last hovered button
    // Nothing was hovered before, so this 2 comes from the default settings.
    EXPECT_EQ(dispatch.hovered(), 2);
    EXPECT_TRUE(dispatch.hoveredByKeyboard());
    EXPECT_TRUE(Logged(game, "request top"));
    EXPECT_TRUE(game.task(2)->lit);

    // Eight steps from 2 reach 10; the ninth, below, wraps to 1.
    for (int i = 0; i < 8; ++i)
        Press(game, dispatch, InputRight);
    EXPECT_EQ(dispatch.hovered(), 10);
    Press(game, dispatch, InputRight);
    EXPECT_EQ(dispatch.hovered(), 1);
    EXPECT_FALSE(game.task(10)->lit);
    // Element 0 belongs to the top bar. It follows each hover, which is how the bar later comes
    // out on the same button.
    EXPECT_EQ(game.config.lastHovered[0], 1);

    game.input.triggered = InputFunctionA;
    dispatch.Dispatch();
    EXPECT_TRUE(Logged(game, "click 1 by key"));

    Press(game, dispatch, InputUp); // leaves the bar
    EXPECT_EQ(dispatch.hovered(), -1);
    EXPECT_TRUE(Logged(game, "withdraw top"));
}

TEST(Dispatch, StoryScreenWithNothingHovered) {
    FakeGame game;
    ControlDispatch dispatch(game);
    Press(game, dispatch, InputUp); // no history: nothing
    EXPECT_FALSE(Logged(game, "backlog"));
    game.backlogEntries = true;
    Press(game, dispatch, InputUp);
    EXPECT_TRUE(Logged(game, "backlog"));

    // Right to the save bar, on its last hovered control; not during a replay.
    game.ShowRange(id::ScrollUp, id::PinSaveBar);
    game.replay = true;
    Press(game, dispatch, InputRight);
    EXPECT_EQ(dispatch.hovered(), -1);
    game.replay = false;
    Press(game, dispatch, InputRight);
    // As with the top bar, the first control is the default one, here the first row.
    EXPECT_EQ(dispatch.hovered(), 12);
    EXPECT_TRUE(Logged(game, "request save"));

    // Down and up the folded rows, round from the pin to the up arrow.
    for (int i = 0; i < 11; ++i)
        Press(game, dispatch, InputDown);
    EXPECT_EQ(dispatch.hovered(), 23);
    Press(game, dispatch, InputDown);
    EXPECT_EQ(dispatch.hovered(), 11);
    Press(game, dispatch, InputUp);
    EXPECT_EQ(dispatch.hovered(), 23);

    // Left lets the save bar go.
    Press(game, dispatch, InputLeft);
    EXPECT_EQ(dispatch.hovered(), -1);
    EXPECT_TRUE(Logged(game, "withdraw save"));
}

TEST(Dispatch, NavigationStopsWhileSomethingIsInFront) {
    // One obstacle per pass: an open confirmation, an open backlog, then mode 0x2. The top bar's
    // buttons are shown each time, so only the obstacle can stop the key.
    for (int which = 0; which < 3; ++which) {
        FakeGame game;
        game.ShowRange(id::TopBarFirst, id::TopBarLast);
        game.confirmation = which == 0;
        game.backlogOpen = which == 1;
        if (which == 2) game.mode = 0x2; // the windows hidden
        ControlDispatch dispatch(game);
        Press(game, dispatch, InputDown);
        EXPECT_EQ(dispatch.hovered(), -1) << which;
    }
}

TEST(Dispatch, SaveMenuRowsScrollTheList) {
    FakeGame game;
    game.mode = kSaveMenu;
    game.ShowRange(id::ScrollUp, id::CloseMenu);
    ControlDispatch dispatch(game);
    dispatch.HoverControl(id::LastRow);

    struct Step {
        int position;
        std::uint32_t key;
        int positionAfter, hoveredAfter;
    };
    // At the last row, down moves the list and not the hover until position 99 is reached; only
    // then does the key leave the rows. Left and right page by ten from any row position, 95 to 99
    // and 5 to 0.
    const Step steps[] = {
        {90, InputDown, 91, id::LastRow},  // scrolls, the hover stays
        {99, InputDown, 99, 26},           // the list's end: on to the menu bar
        {95, InputRight, 99, id::LastRow}, // pages by ten, at most 99
        {5, InputLeft, 0, id::LastRow},    // and at least 0
        {0, InputLeft, 0, id::LastRow},
    };
    for (const Step& s : steps) {
        dispatch.HoverControl(id::LastRow);
        game.savePosition = s.position;
        // Cleared after HoverControl, so that only sounds of the key press are compared.
        game.sounds.clear();
        Press(game, dispatch, s.key);
        EXPECT_EQ(game.savePosition, s.positionAfter) << s.position;
        EXPECT_EQ(dispatch.hovered(), s.hoveredAfter) << s.position;
        // A list that moved gives one hover sound, although the hovered row stays the same.
        if (s.positionAfter != s.position) {
            EXPECT_EQ(game.sounds, std::vector<int>{0});
        }
    }

    // Up from the first row at the top goes to the menu bar; from the menu bar down to row 12
    // with the list at 0, up to row 21 with it at 99.
    game.savePosition = 0;
    dispatch.HoverControl(id::FirstRow);
    Press(game, dispatch, InputUp);
    EXPECT_EQ(Control(dispatch.hovered()).kind, kind::MenuBar);
    // A position away from both ends, so that the jumps to 0 and then to 99 are visible.
    game.savePosition = 40;
    Press(game, dispatch, InputDown);
    EXPECT_EQ(game.savePosition, 0);
    EXPECT_EQ(dispatch.hovered(), id::FirstRow);
    dispatch.HoverControl(id::CloseMenu);
    Press(game, dispatch, InputUp);
    EXPECT_EQ(game.savePosition, 99);
    EXPECT_EQ(dispatch.hovered(), id::LastRow);

    // The menu bar's buttons in a ring.
    dispatch.HoverControl(id::ToTitle);
    for (int expected : {25, 26, 24}) {
        Press(game, dispatch, InputRight);
        EXPECT_EQ(dispatch.hovered(), expected);
    }
}

TEST(Dispatch, ConfigPageOffersTheChosenOptionOfEachRow) {
    FakeGame game;
    game.mode = kConfig;
    // In config mode the page's controls are live in this wait state, which the default 0x4 is not
    // shown to allow.
    game.wait = 0x800000;
    game.ShowRange(id::FirstConfig, id::LastConfig);
    game.ShowRange(id::ToTitle, id::CloseMenu);
    game.config.fullScreen = 0;    // 172 chosen
    game.config.originalMusic = 1; // 173
    game.config.cursorType = 2;    // 177
    ControlDispatch dispatch(game);

    // The row is entered at its chosen option: originalMusic is 1, so down from 172 lands on 173
    // and not on 174 beside it.
    dispatch.HoverControl(id::FullScreenOff);
    Press(game, dispatch, InputDown);
    EXPECT_EQ(dispatch.hovered(), 173);
    // The page has to follow the hover, or a control reached by key could lie out of view.
    EXPECT_EQ(game.scrolledTo, 173);
    Press(game, dispatch, InputDown);
    EXPECT_EQ(dispatch.hovered(), 177);
    Press(game, dispatch, InputUp);
    EXPECT_EQ(dispatch.hovered(), 173);
    // Along a row every button counts, and the row wraps.
    Press(game, dispatch, InputRight);
    EXPECT_EQ(dispatch.hovered(), 174);
    Press(game, dispatch, InputRight);
    EXPECT_EQ(dispatch.hovered(), 173);
    Press(game, dispatch, InputLeft);
    EXPECT_EQ(dispatch.hovered(), 174);

    // Off the bottom of the page to the menu bar, and from there back to its top and bottom.
    dispatch.HoverControl(id::ShiftFunctionFirst);
    Press(game, dispatch, InputDown);
    EXPECT_EQ(Control(dispatch.hovered()).kind, kind::MenuBar);
    Press(game, dispatch, InputDown);
    // From the menu bar the page is entered at a fixed control. fullScreen is 0, so 172 is the
    // chosen option, yet 171 gets the hover.
    EXPECT_EQ(dispatch.hovered(), id::FirstConfig);
    dispatch.HoverControl(id::CloseMenu);
    Press(game, dispatch, InputUp);
    EXPECT_EQ(dispatch.hovered(), id::ShiftFunctionFirst);
}

TEST(Dispatch, EventSheetRowsWrap) {
    FakeGame game;
    game.mode = kSheet;
    // Two rows of four cells, 30 to 33 at height 100 and 34 to 37 at 200, 50 pixels apart. The
    // positions are given explicitly because neighbours are found by place.
    for (int i = 0; i < 4; ++i) {
        game.Show(30 + i, {}, {10 + 50 * i, 100});
        game.Show(34 + i, {}, {10 + 50 * i, 200});
    }
    game.Show(140, {}, {10, 300}); // the last row that has a cell
    game.ShowRange(id::ToTitle, id::CloseMenu);
    ControlDispatch dispatch(game);

    struct Step {
        int from;
        std::uint32_t key;
        int to;
    };
    // Left and right wrap within a row, 30 to 33 and back, and up and down keep the column. From
    // 37 at x 160 the next row has only 140 at x 10, which is taken despite the distance.
    const Step steps[] = {
        {30, InputLeft, 33}, {33, InputRight, 30}, {31, InputRight, 32},
        {31, InputDown, 35}, {35, InputUp, 31},    {37, InputDown, 140},
    };
    for (const Step& s : steps) {
        dispatch.HoverControl(s.from);
        Press(game, dispatch, s.key);
        EXPECT_EQ(dispatch.hovered(), s.to) << s.from;
    }
    dispatch.HoverControl(140);
    Press(game, dispatch, InputDown);
    EXPECT_EQ(Control(dispatch.hovered()).kind, kind::MenuBar);
    // Up from the menu bar enters at the last row that has a cell, not at the last cell number of
    // the sheet; down enters at cell 30.
    Press(game, dispatch, InputUp);
    EXPECT_EQ(dispatch.hovered(), 140);
    Press(game, dispatch, InputUp);
    dispatch.HoverControl(id::CloseMenu);
    Press(game, dispatch, InputDown);
    EXPECT_EQ(dispatch.hovered(), 30);
}

TEST(Dispatch, ChoiceAndMapFromTheBars) {
    FakeGame game;
    game.ShowRange(id::TopBarFirst, id::TopBarLast);
    game.choiceOpen = true;
    ControlDispatch dispatch(game);
    // With a choice open, up from the top bar goes to its last entry and the bar's hover ends, so
    // only one of the two is highlighted.
    dispatch.HoverControl(5);
    Press(game, dispatch, InputUp);
    EXPECT_TRUE(Logged(game, "choice last"));
    EXPECT_EQ(dispatch.hovered(), -1);

    // Past the end of the choices: on to the top bar.
    game.choiceCurrent = true;
    game.choiceMoves = false;
    Press(game, dispatch, InputDown);
    EXPECT_EQ(Control(dispatch.hovered()).kind, kind::TopBar);

    game.choiceOpen = false;
    game.mapOpen = true;
    Press(game, dispatch, InputDown); // off the top bar onto the map's top place
    EXPECT_EQ(game.mapPlace, 0);
    Press(game, dispatch, InputDown);
    // MapSelect stored 0, so this press starts there. Down passes over place 1 and reaches 2, then
    // the next press leaves the map.
    EXPECT_EQ(game.mapPlace, 2);
    Press(game, dispatch, InputDown); // from the bottom place to the top bar
    EXPECT_EQ(game.mapPlace, -1);
    EXPECT_EQ(Control(dispatch.hovered()).kind, kind::TopBar);
}

TEST(Dispatch, AutoModeKeys) {
    FakeGame game;
    game.mode = kAuto;
    game.ShowRange(id::StopAuto, id::PinAutoBar);
    ControlDispatch dispatch(game);
    // While the bars are disabled a key may not bring one out; the same press works once they are
    // enabled.
    game.barsEnabled = false;
    Press(game, dispatch, InputDown);
    EXPECT_EQ(dispatch.hovered(), -1);
    game.barsEnabled = true;
    Press(game, dispatch, InputDown);
    EXPECT_EQ(dispatch.hovered(), id::StopAuto);
    EXPECT_TRUE(Logged(game, "request auto"));
    // From 27 the ring runs over the speed slider 28 and the pin 29 back to 27.
    for (int expected : {28, 29, 27}) {
        Press(game, dispatch, InputRight);
        EXPECT_EQ(dispatch.hovered(), expected);
    }
    Press(game, dispatch, InputUp);
    EXPECT_EQ(dispatch.hovered(), -1);
    EXPECT_TRUE(Logged(game, "withdraw auto"));
}

TEST(Dispatch, PointerHoversTheLowestLiveControl) {
    FakeGame game;
    // The pointer takes over the hover only after it has moved. The flag stays set for the whole
    // test.
    game.moved = true;
    game.config.helpChips = 1;
    game.Show(5, {100, 100, 200, 200});
    // Shown after 5 and overlapping it from 150 to 200. At 160, 160 both are hit and the lower
    // number wins, whatever the order of showing.
    game.Show(3, {150, 150, 250, 250});
    game.Show(id::FullScreenOn, {100, 100, 300, 300}); // not live in normal play
    ControlDispatch dispatch(game);

    game.input.mouseX = 160;
    game.input.mouseY = 160;
    dispatch.Dispatch();
    EXPECT_EQ(dispatch.hovered(), 3);
    EXPECT_FALSE(dispatch.hoveredByKeyboard());
    EXPECT_EQ(game.sounds, std::vector<int>{0});
    EXPECT_EQ(game.aidFor, 3);
    EXPECT_EQ(game.aid.y, 552);
    EXPECT_EQ(game.config.lastHovered[0], 3);

    // 110, 110 lies in 5 alone, since 3 begins at 150. The old control must go dark as the new one
    // lights up.
    game.input.mouseX = 110;
    game.input.mouseY = 110;
    dispatch.Dispatch();
    EXPECT_EQ(dispatch.hovered(), 5);
    EXPECT_FALSE(game.task(3)->lit);
    EXPECT_TRUE(game.task(5)->lit);
    dispatch.Dispatch(); // resting on it: no second hover
    EXPECT_EQ(game.task(5)->hovers, 1);

    // A click acts on it; a click with its masks shut does nothing.
    game.input.left = MousePressed;
    dispatch.Dispatch();
    EXPECT_TRUE(Logged(game, "click 5"));
    game.log.clear();
    // The hover on 5 remains, so a click has to check the masks again and not rely on the hover.
    game.wait = 0x40;
    dispatch.Dispatch();
    EXPECT_TRUE(game.log.empty());
    game.wait = 0x4;
    game.input.left = 0;

    game.input.mouseX = 700;
    dispatch.Dispatch();
    EXPECT_EQ(dispatch.hovered(), -1);
    EXPECT_EQ(game.aidFor, -1);
}

TEST(Dispatch, KeyboardHoverStaysWhileThePointerRests) {
    FakeGame game;
    game.ShowRange(id::TopBarFirst, id::TopBarLast);
    ControlDispatch dispatch(game);
    Press(game, dispatch, InputDown);
    ASSERT_EQ(dispatch.hovered(), 2);
    dispatch.Dispatch(); // the pointer, outside every control, has not moved
    EXPECT_EQ(dispatch.hovered(), 2);
}

TEST(Dispatch, HelpChipsOnlyWhenTheSettingIsOn) {
    FakeGame game;
    game.Show(4, {100, 570, 140, 600});
    ControlDispatch dispatch(game);
    game.config.helpChips = 0;
    dispatch.HoverControl(4);
    EXPECT_EQ(game.aidFor, -1);
    // Ends the hover first, so that the next HoverControl is a new one and not a repeat on the
    // same control.
    dispatch.ClearHover();
    game.config.helpChips = 1;
    dispatch.HoverControl(4);
    EXPECT_EQ(game.aidFor, 4);
    // The middle of the control: (100 + 140) / 2 = 120.
    EXPECT_EQ(game.aid.x, 120);
}

TEST(Dispatch, ShortcutsWithNothingHovered) {
    FakeGame game;
    ControlDispatch dispatch(game);
    // No control is shown in this test, so the shortcut does not depend on a button being on the
    // screen. The key stays set for both frames, and only the mode decides between nothing and a
    // click on 10.
    game.input.newKeys[KeyF8] = KeyIsDown;
    game.mode = kConfig; // the config button's masks shut
    dispatch.Dispatch();
    EXPECT_TRUE(game.log.empty());
    game.mode = kNormal;
    dispatch.Dispatch();
    EXPECT_TRUE(Logged(game, "click 10 by key"));
    game.input.newKeys[KeyF8] = 0;

    game.actions = 0x1;
    dispatch.Dispatch();
    EXPECT_TRUE(Logged(game, "close windows"));
    // Replaces the earlier action bit, so that closing windows is not asked for again.
    game.actions = 0x2;
    game.mapOpen = true; // no auto mode while the map is open
    dispatch.Dispatch();
    EXPECT_FALSE(Logged(game, "auto"));
    game.mapOpen = false;
    dispatch.Dispatch();
    EXPECT_TRUE(Logged(game, "auto"));
}

TEST(Dispatch, MouseButtonsActOnlyWithThePointerOnTheControl) {
    FakeGame game;
    game.Show(5, {100, 100, 200, 200});
    ControlDispatch dispatch(game);
    dispatch.HoverControl(5); // by the keyboard, the pointer elsewhere
    game.input.mouseX = 500;
    // The hovered control and the pointer disagree, so neither mouse button may act. The cancel
    // key below works all the same, since it goes by the hover.
    game.input.left = MousePressed;
    dispatch.Dispatch();
    game.input.left = 0;
    game.input.right = MousePressed;
    dispatch.Dispatch();
    EXPECT_TRUE(game.log.empty());
    game.input.right = 0;
    game.input.triggered = InputFunctionB;
    dispatch.Dispatch();
    EXPECT_TRUE(Logged(game, "cancel 5"));
    game.input.triggered = 0;
    // moved is still false: for a click it is enough that the pointer lies on the control.
    game.input.mouseX = game.input.mouseY = 150;
    game.input.left = MousePressed;
    dispatch.Dispatch();
    EXPECT_TRUE(Logged(game, "click 5"));
}

TEST(Dispatch, TheScrollBarPagesAndDrags) {
    FakeGame game;
    game.mode = kSaveMenu;
    game.moved = true;
    // This is the global configuration, not the game's own copy, so it is set back at the end for
    // the tests that follow.
    config.fastMenus = 1;
    ScrollBar bar(nullptr);
    // The track of 500 pixels from 35 to 535 stands for 109 items, and the list is at 50: 35 + 500
    // * 50 / 109 puts the thumb's top at 264.
    ScrollBarRecord record{770, 35, 800, 535, 50, 10, 109}; // thumb 264..311
    bar.Create(paramOf(&record));
    bar.Update();
    bar.Update();
    game.scrollBar = &bar;
    // The bar is given twice, as the hoverable task of its control number and as the open scroll
    // bar the game reports.
    game.ShowTask(id::ScrollBar, &bar);
    ControlDispatch dispatch(game);

    game.input.mouseX = 785;
    game.input.mouseY = 100;
    dispatch.Dispatch(); // hovers the bar
    ASSERT_EQ(dispatch.hovered(), id::ScrollBar);
    game.input.left = MousePressed;
    dispatch.Dispatch(); // above the thumb: a page up
    EXPECT_TRUE(Logged(game, "page -1"));

    game.input.mouseY = 280; // on the thumb: a drag
    dispatch.Dispatch();
    EXPECT_TRUE(dispatch.draggingList());
    game.input.left = MouseHeld;
    game.input.mouseY = 380; // 100 pixels: 21 items further
    dispatch.Dispatch();
    // 100 * 109 / 500 = 21.8, cut to 21, and 50 + 21 = 71. The distance counts from where the drag
    // began.
    EXPECT_EQ(game.dragged, 71);
    game.input.left = MouseReleased;
    dispatch.Dispatch();
    EXPECT_FALSE(dispatch.draggingList());
    config.fastMenus = 0;
}

TEST(Navigation, SliderValues) {
    struct Case {
        int pointer, track, length, maximum, value;
    };
    // The value is the pointer's distance from the track's start times maximum over length, held
    // within 0 and maximum. 252 * 32 / 256 = 31.5 gives 32, and 60 * 16 / 128 = 7.5 gives 8. A
    // length or maximum of 0 gives 0, which also avoids a division by zero.
    const Case cases[] = {
        {310, 310, 256, 32, 0},  {562, 310, 256, 32, 32}, {900, 310, 256, 32, 32},
        {0, 310, 256, 32, 0},    {438, 310, 128, 16, 16}, {370, 310, 128, 16, 8},
        {648, 570, 156, 32, 16}, {100, 100, 0, 32, 0},    {100, 100, 10, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderValueAt(c.pointer, c.track, c.length, c.maximum), c.value) << c.pointer;
}

TEST(Dispatch, SlidersFollowTheMouseOrTheKeys) {
    FakeGame game;
    game.mode = kAuto;
    game.config.autoWait = 10;
    // The track is measured from the task's x, so this makes 570 its left end.
    game.Show(id::AutoSpeed)->x = 570;
    ControlDispatch dispatch(game);

    game.input.left = MousePressed;
    game.input.mouseX = 648;
    dispatch.StartSliderDrag(id::AutoSpeed, ControlDispatch::SliderDrag::Mouse);
    // The start of a drag sets the value at once, before a Dispatch: (648 - 570) * 32 / 156 = 16.
    EXPECT_EQ(game.config.autoWait, 16);
    game.input.left = MouseHeld;
    game.input.mouseX = 700;
    game.input.triggered = InputDown; // nothing else is dispatched meanwhile
    dispatch.Dispatch();
    // (700 - 570) * 32 / 156 = 26.7, which becomes 27.
    EXPECT_EQ(game.config.autoWait, 27);
    EXPECT_EQ(dispatch.hovered(), -1);
    game.input = {};
    dispatch.Dispatch(); // released
    EXPECT_EQ(dispatch.sliderDrag(), ControlDispatch::SliderDrag::None);
    // One report from the start and one from the held frame; the frame of the release adds none.
    EXPECT_EQ(std::count(game.log.begin(), game.log.end(), "slider 28"), 2);

    // The drag by keys lasts while this key is held, so it is set before the start and clearing
    // the input ends it.
    game.input.held = InputFunctionA;
    dispatch.StartSliderDrag(id::AutoSpeed, ControlDispatch::SliderDrag::Keys);
    game.input.triggered = InputRight;
    dispatch.Dispatch();
    EXPECT_EQ(game.config.autoWait, 28);
    game.input.triggered = InputLeft;
    dispatch.Dispatch();
    dispatch.Dispatch(); // the same frame's input again: one more step
    EXPECT_EQ(game.config.autoWait, 26);
    game.input = {};
    dispatch.Dispatch();
    EXPECT_EQ(dispatch.sliderDrag(), ControlDispatch::SliderDrag::None);
}

TEST(Dispatch, PagingKeys) {
    FakeGame game;
    ControlDispatch dispatch(game);
    // The key stays down for all three frames, and the mode alone decides where the paging goes.
    game.input.newKeys[KeyPageDown] = KeyIsDown;
    dispatch.Dispatch(); // no list open in the story: nothing
    EXPECT_TRUE(game.log.empty());
    EXPECT_EQ(game.savePosition, 0);
    game.mode = kSaveMenu;
    game.savePosition = 95;
    dispatch.Dispatch();
    EXPECT_EQ(game.savePosition, 99);
    game.mode = kConfig;
    dispatch.Dispatch();
    // The save list is paged by the dispatch itself; on the configuration page the request is
    // passed to the game.
    EXPECT_TRUE(Logged(game, "page 1"));
}

TEST(Dispatch, WheelMovesTheOpenList) {
    FakeGame game;
    game.mode = kSaveMenu;
    game.savePosition = 1;
    ControlDispatch dispatch(game);
    game.input.wheel = 120; // away from the player: up, by two rows, not below 0
    dispatch.Dispatch();
    // 1 - 2 would be -1, so the list stops at 0; the turn back then adds the full two rows.
    EXPECT_EQ(game.savePosition, 0);
    game.input.wheel = -120;
    dispatch.Dispatch();
    EXPECT_EQ(game.savePosition, 2);

    game.mode = kConfig;
    dispatch.Dispatch();
    // The wheel still reads -120 and the game gets 1: towards the player means down the page.
    EXPECT_TRUE(Logged(game, "wheel 1"));

    // In the story, away from the player opens the backlog when it has entries.
    game.mode = kNormal;
    game.backlogEntries = true;
    game.input.wheel = 120;
    dispatch.Dispatch();
    EXPECT_TRUE(Logged(game, "backlog"));
}

} // namespace
} // namespace tavolle::controls
