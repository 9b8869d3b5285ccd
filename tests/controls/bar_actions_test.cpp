/*
 * Clicks bar controls against an in-memory host and checks what each click left behind in it. A
 * test sets the host's answers, such as an open map or a list position, calls ClickBarControl or
 * QuickLoadRow with a control number, then reads the recorded mode, sounds, message, screen or
 * slot. Nothing in the host resets these records, so a case that must see its own effects alone
 * builds a fresh one.
 */
#include "controls/bar_actions.h"

#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tavolle::controls {
namespace {

class FakeBars : public BarActionHost {
  public:
    std::uint32_t Mode() const override { return mode; }
    void SetMode(std::uint32_t m) override { mode = m; }
    void SetPreviousMode(std::uint32_t m) override { previous = m; }
    bool FunctionAHeld() const override { return functionAHeld; }
    // The message arrives in GBK and is kept as UTF-8, so that it compares equal to the literals
    // in the tests. A later message replaces an earlier one.
    void ShowInfo(std::string_view gbk, bool isError) override {
        info = platform::gbkToUtf8(gbk);
        infoIsError = isError;
    }
    // Sounds and voices are kept in order and in full, so a comparison with a one-element vector
    // also fails when something is played twice.
    void PlaySystemSound(int n) override { sounds.push_back(n); }
    void PlaySystemVoice(int n) override { voices.push_back(n); }
    void RequestFlush() override { flushed = true; }
    void HideWindows() override { windowsHidden = true; }
    void TogglePin(Bar bar) override { pinned.push_back(bar); }
    void ResetAutoCounter() override { autoCounterReset = true; }
    bool ChoiceOpen() const override { return choice; }
    bool MapOpen() const override { return map; }
    bool ReplayRunning() const override { return replay; }
    bool SkipRefused() const override { return skipRefused; }
    bool ReplayVoice() override { return hasVoice; }
    bool OpenBacklog() override { return backlogEntries; }
    bool OpenSaveMenu(bool load) override { return Open(load ? "load menu" : "save menu"); }
    bool OpenEventSheet() override { return Open("event sheet"); }
    bool OpenConfigMenu() override { return Open("config"); }
    // Shared by the methods that open a screen. With missing set it fails before it touches
    // opened, so a refused screen leaves no trace.
    bool Open(const char* what) {
        if (missing) return false;
        opened = what;
        return true;
    }
    void CloseMenu() override { opened = "closed"; }
    bool ScrollList(int) override { return canScroll; }
    bool BacklogShown() const override { return false; }
    int SaveListPosition() const override { return position; }
    bool LoadMenuOpen() const override { return loadMenu; }
    // A slot counts as empty until its number is put into saved; a test of a successful load has
    // to fill it first.
    bool SlotEmpty(int slot) const override { return !saved.count(slot); }
    // Records which question was asked and for which slot, and returns whether it could be shown,
    // not what the player answered.
    bool Confirm(Confirmation what, int s) override {
        if (missing) return false;
        confirmation = what;
        slot = s;
        return true;
    }
    void StartSliderDrag(int, int how) override { drag = how; }

    std::uint32_t mode = 0x1, previous = 0;
    bool functionAHeld = false, choice = false, map = false, replay = false, skipRefused = false;
    bool missing = false; // the menus and the confirmation are not there
    // hasVoice and backlogEntries start false, which is why the first two refusals need no setup.
    // canScroll starts true, so scrolling is refused only where a test asks for it.
    bool hasVoice = false, backlogEntries = false, canScroll = true, loadMenu = false;
    int position = 0;
    std::set<int> saved;
    std::string info;
    bool infoIsError = false;
    std::vector<int> sounds, voices;
    bool flushed = false, windowsHidden = false, autoCounterReset = false;
    std::vector<Bar> pinned;
    std::string opened;
    Confirmation confirmation{};
    // No row produces this number, since a slot is the list position plus the row's offset. While
    // missing is false, finding it unchanged shows that Confirm was not called.
    int slot = -100;
    int drag = 0;
};

// Refusals say why, sound the failure and leave the mode alone.
TEST(BarActions, Refusals) {
    struct Case {
        const char* what;
        int id;
        std::uint32_t mode;
        void (*set)(FakeBars&);
        const char* info;
    };
    // The rows begin at control 12, so the slot is position + id - 12. Position 90 with row 21
    // gives slot 99, refused as automatic just like position 99 with row 12. Messages count from
    // 1: position 4 with row 13 is slot 5, shown as 6, and position 99 with row 21 is slot 108,
    // shown as AUTO 10 because the count starts again at slot 99.
    const Case cases[] = {
        {"no voice", 3, 0x1, [](FakeBars&) {}, "没有声音"},
        {"no history", 4, 0x1, [](FakeBars&) {}, "备份记录不存在"},
        {"auto at a choice", 5, 0x1, [](FakeBars& b) { b.choice = true; },
         "选择肢模式下不能使用此功能"},
        {"skip at the map", 6, 0x1, [](FakeBars& b) { b.map = true; },
         "地图选择模式中不能使用此功能"},
        {"skip unread", 6, 0x1, [](FakeBars& b) { b.skipRefused = true; }, "不能快进未读文本"},
        {"save in a replay", 7, 0x1, [](FakeBars& b) { b.replay = true; },
         "回想模式中不能使用此功能"},
        {"events in a replay", 9, 0x1, [](FakeBars& b) { b.replay = true; },
         "回想模式中不能使用此功能"},
        {"nothing to scroll", 11, 0x40, [](FakeBars& b) { b.canScroll = false; },
         "不能继续向上（下）滚动"},
        {"quick save into an automatic slot", 21, 0x1, [](FakeBars& b) { b.position = 90; },
         "自动存档专用"},
        {"save into an automatic slot", 12, 0x40, [](FakeBars& b) { b.position = 99; },
         "自动存档专用"},
        {"load an empty slot", 13, 0x40, [](FakeBars& b) { b.loadMenu = true, b.position = 4; },
         "6号存档上没有存档数据"},
        {"load an empty automatic slot", 21, 0x40,
         [](FakeBars& b) { b.loadMenu = true, b.position = 99; }, "AUTO 10号存档上没有存档数据"},
    };
    for (const Case& c : cases) {
        FakeBars bars;
        bars.mode = c.mode;
        c.set(bars);
        ClickBarControl(bars, c.id);
        EXPECT_EQ(bars.info, c.info) << c.what;
        EXPECT_TRUE(bars.infoIsError) << c.what;
        // One sound and nothing else: a select sound played before the check would appear here as
        // a second element.
        EXPECT_EQ(bars.sounds, std::vector<int>{3}) << c.what;
        EXPECT_EQ(bars.mode, c.mode) << c.what;
        EXPECT_EQ(bars.slot, -100) << c.what;
    }
}

TEST(BarActions, ButtonsOpenTheirScreens) {
    struct Case {
        int id;
        const char* opened;
        int voice;
        std::uint32_t mode;
    };
    // The save and load menus lead to the same mode 0x20 and differ in the flag passed to
    // OpenSaveMenu. The other tests use 0x40, not 0x20, for clicks inside the open menu.
    const Case cases[] = {
        {7, "save menu", 7, 0x20},
        {8, "load menu", 8, 0x20},
        {9, "event sheet", 9, 0x4000},
        {10, "config", 10, 0x1000},
    };
    for (const Case& c : cases) {
        FakeBars bars;
        ClickBarControl(bars, c.id);
        EXPECT_EQ(bars.opened, c.opened);
        EXPECT_TRUE(bars.windowsHidden);
        EXPECT_EQ(bars.voices, std::vector<int>{c.voice});
        EXPECT_EQ(bars.mode, c.mode);
    }
}

// Without the screen a button opens, the click changes nothing.
TEST(BarActions, MissingScreensLeaveTheModeAlone) {
    // 7 to 10 ask for a screen and 12, 24 and 25 for a confirmation; missing makes both fail. Row
    // 12 at position 0 means slot 0, which is not automatic, so nothing else refuses it. A played
    // sound cannot be taken back, so the host's answer has to come before any effect.
    for (int id : {7, 8, 9, 10, 12, 24, 25}) {
        FakeBars bars;
        bars.missing = true;
        ClickBarControl(bars, id);
        EXPECT_EQ(bars.mode, 0x1u) << id;
        EXPECT_TRUE(bars.sounds.empty()) << id;
        EXPECT_TRUE(bars.voices.empty()) << id;
        EXPECT_FALSE(bars.windowsHidden) << id;
    }
}

TEST(BarActions, RowsConfirmTheSlotTheyShow) {
    FakeBars bars;
    bars.position = 40;
    ClickBarControl(bars, 15); // quick save during play
    // 40 + (15 - 12) = 43. The slot is not in saved, and a save does not need it to be.
    EXPECT_EQ(bars.slot, 43);
    EXPECT_EQ(bars.confirmation, Confirmation::Save);
    EXPECT_EQ(bars.mode, 0x8u);
    EXPECT_EQ(bars.previous, 0x1u);

    FakeBars menu;
    menu.mode = 0x40;
    menu.loadMenu = true;
    menu.position = 99;
    // 99 + (13 - 12) = 100. A save is refused from slot 99 on, but a load from there is allowed
    // once the slot holds data.
    menu.saved = {100};
    ClickBarControl(menu, 13);
    EXPECT_EQ(menu.slot, 100);
    EXPECT_EQ(menu.confirmation, Confirmation::Load);
    // A confirmation asked from the open menu gets mode 0x80, one asked during play 0x8.
    EXPECT_EQ(menu.mode, 0x80u);
    EXPECT_EQ(menu.sounds, std::vector<int>{1}) << "the select sound";

    // The right click during play loads after asking; an empty slot is refused.
    FakeBars quick;
    quick.mode = 0x10000;
    quick.position = 3;
    quick.saved = {3};
    QuickLoadRow(quick, 12);
    EXPECT_EQ(quick.confirmation, Confirmation::Load);
    EXPECT_EQ(quick.slot, 3);
    // The click came in mode 0x10000, yet 0x1 is noted as the previous mode, so auto mode is not
    // what the game would go back to.
    EXPECT_EQ(quick.previous, 0x1u);
    EXPECT_EQ(quick.mode, 0x8u);
    EXPECT_EQ(quick.sounds, std::vector<int>{1});
    // 3 + (13 - 12) = 4, a slot that saved lacks, shown as 5. This comes after the sound check
    // because a refusal would add its own sound to the same host.
    QuickLoadRow(quick, 13);
    EXPECT_EQ(quick.info, "5号存档上没有存档数据");
}

TEST(BarActions, ModesOfTheBars) {
    FakeBars bars;
    ClickBarControl(bars, 2);
    EXPECT_EQ(bars.mode, 0x2u);
    EXPECT_TRUE(bars.flushed && bars.windowsHidden);

    FakeBars autoBars;
    ClickBarControl(autoBars, 5);
    EXPECT_EQ(autoBars.mode, 0x10000u);
    EXPECT_TRUE(autoBars.autoCounterReset);
    ClickBarControl(autoBars, 27);
    EXPECT_EQ(autoBars.mode, 0x1u);
    // A new host starts with 0 here, so the 0x1 proves that ending auto mode writes the previous
    // mode as well.
    EXPECT_EQ(autoBars.previous, 0x1u);
    autoBars.functionAHeld = true;
    ClickBarControl(autoBars, 28);
    EXPECT_EQ(autoBars.drag, 2);
    for (int pin : {1, 23, 29})
        ClickBarControl(autoBars, pin);
    EXPECT_EQ(autoBars.pinned, (std::vector<Bar>{Bar::Top, Bar::Save, Bar::Auto}));

    FakeBars menu;
    menu.mode = 0x2000;
    ClickBarControl(menu, 24);
    EXPECT_EQ(menu.confirmation, Confirmation::ReturnToTitle);
    EXPECT_EQ(menu.voices, std::vector<int>{12});
    EXPECT_EQ(menu.mode, 0x40000u);
    ClickBarControl(menu, 25);
    // The mode is still 0x40000 from the click before; the second question replaces it.
    EXPECT_EQ(menu.mode, 0x80000u);
    ClickBarControl(menu, 26);
    EXPECT_EQ(menu.opened, "closed");
}

} // namespace
} // namespace tavolle::controls
