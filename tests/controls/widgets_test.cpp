/*
 * Drives the control tasks by hand, as a frame loop would: Create takes the parameters, each
 * Update is one frame, and Action1 starts the closing that ends with killed set. Hover memory and
 * the control board are checked directly, without frames. The scroll bar tests share the global
 * config and the pointer tests the global inputState, so each sets the values it depends on before
 * its first frame.
 */
#include "controls/control_board.h"
#include "controls/help_chip.h"
#include "controls/hover_memory.h"
#include "controls/pointer_task.h"
#include "controls/scroll_bar.h"
#include "controls/system_pointer.h"
#include "controls/title_bar.h"

#include "input/input_state.h"
#include "persist/config.h"
#include "platform/fakes/fake_font_service.h"
#include "platform/fakes/fake_window_system.h"
#include "support/scoped_font_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace tavolle::controls {
namespace {

// A stored number is accepted only if it belongs to the group asked for; otherwise the group's own
// fallback is returned. 23 is valid for the save bar, while 24 is not and gives 11.
TEST(HoverMemory, OnlyControlsOfTheGroupAreTakenBack) {
    ConfigRecord record{};
    SetConfigDefaults(record);
    struct Case {
        HoverGroup group;
        int stored, taken;
    };
    const Case cases[] = {
        {HoverGroup::TopBar, 2, 2},         {HoverGroup::TopBar, 311, 1},
        {HoverGroup::TopBar, -3, 1},        {HoverGroup::MenuBar, 5, 24},
        {HoverGroup::SaveBar, 23, 23},      {HoverGroup::SaveBar, 24, 11},
        {HoverGroup::Tabs, 0, 150},         {HoverGroup::EventSheet, 0, 30},
        {HoverGroup::ConfigPage, 277, 277}, {HoverGroup::ExtraTabs, 171, 168},
    };
    for (const Case& c : cases) {
        record.lastHovered[static_cast<int>(c.group)] = c.stored;
        EXPECT_EQ(LastHovered(record, c.group), c.taken) << c.stored;
    }
    // Hovering remembers the control for its own group only.
    RememberHovered(record, 28);
    EXPECT_EQ(LastHovered(record, HoverGroup::AutoBar), 28);
    RememberHovered(record, 0); // the scroll bar belongs to no group
    // The loop's last top bar case left -3 in this slot, so the answer is the fallback again.
    EXPECT_EQ(LastHovered(record, HoverGroup::TopBar), 1);
}

// The bar runs from y 35 to 535 with 10 of 109 items on a page, so 99 is the last position.
ScrollBarRecord SaveList(int position) {
    return {770, 35, 800, 535, position, 10, 109};
}

// The first Update leaves the level at 0, then six frames raise it to 6, where it stays. Closing
// also takes six: the bar is still alive after the fifth and killed on the sixth.
TEST(ScrollBarTask, FadesInAfterAFrameAndOutBeforeItGoes) {
    config.fastMenus = 0;
    ScrollBar bar(nullptr);
    ScrollBarRecord record = SaveList(99);
    bar.Create(paramOf(&record));
    std::vector<int> levels;
    for (int i = 0; i < 8; ++i) {
        bar.Update();
        levels.push_back(bar.level);
    }
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 6}));
    EXPECT_EQ(bar.state, ScrollBar::Shown);
    EXPECT_EQ(bar.geometry().thumbTop(), 35 + 454);

    bar.Action1();
    for (int i = 0; i < 5; ++i)
        bar.Update();
    EXPECT_FALSE(bar.killed);
    bar.Update();
    EXPECT_TRUE(bar.killed);
}

// Even without a fade, opening takes two Updates, because the waiting frame remains; closing takes
// one.
TEST(ScrollBarTask, FastMenusShowItAtOnce) {
    config.fastMenus = 1;
    ScrollBar bar(nullptr);
    ScrollBarRecord record = SaveList(0);
    bar.Create(paramOf(&record));
    bar.Update();
    bar.Update();
    EXPECT_EQ(bar.state, ScrollBar::Shown);
    bar.Action1();
    bar.Update();
    EXPECT_TRUE(bar.killed);
    // The config is global, so the setting is put back for the tests that run afterwards.
    config.fastMenus = 0;
}

// The pulse moves by 4 a frame: 32 frames bring it to 128, then it turns back to 124. The hit area
// starts at x = 776, 6 pixels inside the record's left edge, and y = 535 is already outside.
TEST(ScrollBarTask, ArrowsPulseAndTheBarIsHitWhereItIsDrawn) {
    config.fastMenus = 1;
    ScrollBar bar(nullptr);
    ScrollBarRecord record = SaveList(40);
    bar.Create(paramOf(&record));
    bar.Update();
    bar.Update();
    std::vector<int> pulses;
    for (int i = 0; i < 34; ++i) {
        bar.Update();
        pulses.push_back(bar.pulse());
    }
    EXPECT_EQ(pulses[0], 4);
    EXPECT_EQ(pulses[31], 128);
    EXPECT_EQ(pulses[32], 124);
    EXPECT_TRUE(bar.HitTestOpaque(776, 35));
    EXPECT_FALSE(bar.HitTestOpaque(775, 35));
    EXPECT_FALSE(bar.HitTestOpaque(780, 535));
    bar.SetPosition(200);
    EXPECT_EQ(bar.geometry().position, 99);
    config.fastMenus = 0;
}

class HelpChipTask : public ::testing::Test {
  protected:
    platform::FakeFontService fonts;
    // Declared after fonts because it is built from it; members are destroyed in reverse order, so
    // the font service outlives its installation.
    const test::ScopedFontService installed{fonts};
};

TEST_F(HelpChipTask, BoxFollowsTheTextAndTheScreenEdge) {
    HelpChip chip(nullptr);
    const std::string text(20, 'a');
    HelpChipRecord record{790, 300, text};
    chip.Create(paramOf(&record));
    EXPECT_EQ(chip.box(), (Rect{656, 288, 792, 312}));
    EXPECT_EQ(chip.text(), text);
    // The task's x is the centre of the shifted box, 724, not the 790 it was asked for.
    EXPECT_EQ(chip.x, (656 + 792) / 2);
}

// The steps shrink from 6 to 1, which adds up to 21. Closing subtracts the same steps in the same
// order, so it too starts fast and ends slowly, and the chip is killed on reaching 0.
TEST_F(HelpChipTask, EasesInAndOut) {
    HelpChip chip(nullptr);
    HelpChipRecord record{400, 300, "abc"};
    chip.Create(paramOf(&record));
    std::vector<int> levels;
    while (chip.state == HelpChip::Opening && levels.size() < 30) {
        chip.Update();
        levels.push_back(chip.level);
    }
    EXPECT_EQ(levels, (std::vector<int>{6, 11, 15, 18, 20, 21}));
    chip.Action1();
    levels.clear();
    while (!chip.killed && levels.size() < 30) {
        chip.Update();
        levels.push_back(chip.level);
    }
    EXPECT_EQ(levels, (std::vector<int>{15, 10, 6, 3, 1, 0}));
}

// The title bar eases down from above the screen in eight frames (8 + 7 + ... + 1 = 36) and
// back up the same way when it closes, then goes.
TEST(TitleBarTask, SlidesDownEasedAndBackUpBeforeItGoes) {
    TitleBar bar(nullptr);
    bar.Create(3);
    EXPECT_EQ(bar.frame, 3);
    EXPECT_EQ(bar.y, -35);
    std::vector<int> ys;
    for (int i = 0; i < 9; ++i) {
        bar.Update();
        ys.push_back(bar.y);
    }
    // Levels 8, 15, 21, 26, 30, 33, 35, 36.
    EXPECT_EQ(ys, (std::vector<int>{-28, -21, -15, -10, -6, -3, -1, 0, 0}));
    EXPECT_EQ(bar.state, TitleBar::Shown);
    bar.Action1();
    ys.clear();
    while (!bar.killed && ys.size() < 20) {
        bar.Update();
        ys.push_back(bar.y);
    }
    // The steps 8, 7, ... 1 are now taken from 0. The seventh frame reaches -35, and the eighth,
    // which would give -36, is held there.
    EXPECT_EQ(ys, (std::vector<int>{-8, -15, -21, -26, -30, -33, -35, -35}));
    EXPECT_TRUE(bar.killed);
    CloseTitleBar(nullptr); // nothing to close
}

} // namespace
} // namespace tavolle::controls

namespace tavolle::controls {
namespace {

// The order of the members matters: the desktop pointer is built from the window and the task from
// the desktop pointer, and destruction runs the other way.
class PointerTaskTest : public ::testing::Test {
  protected:
    platform::FakeWindowSystem windows;
    std::unique_ptr<platform::NativeWindow> window = windows.createWindow("", {800, 600});
    SystemPointer desktop{window.get()};
    PointerTask pointer{nullptr, &desktop};
    void SetUp() override { inputState = {}; }
};

TEST_F(PointerTaskTest, DesktopPointerOnlyOutsideTheGame) {
    pointer.Create(PointerArrow);
    EXPECT_FALSE(window->systemPointerShown());
    // For a window of 800 by 600, 800 and 600 are the first coordinates outside, while 0 is still
    // inside.
    const std::pair<int, int> outside[] = {{-1, 10}, {800, 10}, {10, -1}, {10, 600}};
    for (auto [x, y] : outside) {
        inputState.mouseX = x;
        inputState.mouseY = y;
        pointer.Update();
        EXPECT_TRUE(window->systemPointerShown()) << x << "," << y;
        // Back inside, so that each case starts with the desktop's pointer hidden and has to show
        // it anew.
        inputState.mouseX = inputState.mouseY = 0;
        pointer.Update();
        EXPECT_FALSE(window->systemPointerShown());
    }
    // The desktop's pointer chosen: shown everywhere, hidden while idle.
    pointer.SetTag(PointerSystem);
    pointer.Update();
    EXPECT_TRUE(window->systemPointerShown());
    pointer.SetHideWhenIdle(true);
    pointer.Update();
    EXPECT_FALSE(window->systemPointerShown());
}

// Opacity falls by 32 a frame, starting with the first Update: 224 down to 0 in eight frames, and
// the ninth stays at 0. Once hiding is off it climbs by the same step, not at once.
TEST_F(PointerTaskTest, FadesWhileIdle) {
    pointer.Create(PointerEar);
    EXPECT_EQ(pointer.layer, kPointerLayer);
    EXPECT_EQ(pointer.type(), PointerEar);
    pointer.SetHideWhenIdle(true);
    std::vector<int> levels;
    for (int i = 0; i < 9; ++i) {
        pointer.Update();
        levels.push_back(pointer.opacity());
    }
    EXPECT_EQ(levels, (std::vector<int>{224, 192, 160, 128, 96, 64, 32, 0, 0}));
    pointer.SetHideWhenIdle(false);
    pointer.Update();
    EXPECT_EQ(pointer.opacity(), 32);
}

} // namespace
} // namespace tavolle::controls

namespace tavolle::controls {
namespace {

// One task may fill several slots, and Forget must clear all of them as well as hoverAid, since
// the board hands back the very pointers it was given. Click ranges include both ends, and a later
// registration wins where they overlap: 200 lies within 171 to 310 but reaches the second handler,
// which records it as -200.
TEST(ControlBoard, HoldsTasksAndTheScreensThatTakeClicks) {
    ControlBoard board;
    Task a, b;
    board.Put(5, &a);
    board.Put(6, &a);
    board.Put(314, &b); // no such control
    board.hoverAid = &a;
    EXPECT_EQ(board.at(5), &a);
    EXPECT_EQ(board.at(-1), nullptr);
    board.Forget(&a);
    EXPECT_EQ(board.at(5), nullptr);
    EXPECT_EQ(board.at(6), nullptr);
    EXPECT_EQ(board.hoverAid, nullptr);

    std::vector<int> clicked;
    EXPECT_EQ(board.ClickHandlerOf(200), nullptr);
    board.OnClick(171, 310, [&](int id, bool) { clicked.push_back(id); });
    board.OnClick(200, 200, [&](int id, bool) { clicked.push_back(-id); });
    (*board.ClickHandlerOf(171))(171, false);
    (*board.ClickHandlerOf(200))(200, true);
    EXPECT_EQ(clicked, (std::vector<int>{171, -200}));
    EXPECT_EQ(board.ClickHandlerOf(170), nullptr);
}

} // namespace
} // namespace tavolle::controls

namespace tavolle::controls {
namespace {

// Action3 fades the pointer out and Action2 brings it back. Eight frames of 32 use up the full
// opacity, but the desktop's pointer returns on the first frame after Action2, when opacity is
// just 32.
TEST(PointerTaskScript, HiddenByTheScriptUntilShownAgain) {
    platform::FakeWindowSystem windows;
    std::unique_ptr<platform::NativeWindow> window = windows.createWindow("", {800, 600});
    SystemPointer desktop{window.get()};
    PointerTask pointer{nullptr, &desktop};
    inputState = {};
    pointer.Create(PointerSystem);
    pointer.Update();
    EXPECT_TRUE(window->systemPointerShown());
    pointer.Action3();
    for (int i = 0; i < 8; ++i)
        pointer.Update();
    EXPECT_EQ(pointer.opacity(), 0);
    EXPECT_FALSE(window->systemPointerShown());
    pointer.Action2();
    pointer.Update();
    EXPECT_EQ(pointer.opacity(), 32);
    EXPECT_TRUE(window->systemPointerShown());
}

} // namespace
} // namespace tavolle::controls
