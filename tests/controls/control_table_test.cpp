/*
 * Pins down the table of interface controls by number: the kind of each, its help text, the
 * setting it edits, when it is live and where it lies on the configuration page. The tests read
 * entries through Control and reach a ConfigRecord through OptionOf, which turns a control number
 * into the address of a field, and OptionChosen, which tells whether a button's value is the
 * current one. The number is the key everywhere, so a control inserted in the middle would shift
 * the later ones and break these ranges.
 */
#include "controls/control_table.h"

#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace tavolle::controls {
namespace {

TEST(ControlTable, GroupsHaveTheirKinds) {
    // Both ends are inclusive. kinds lists what is allowed in the range; the counts further down
    // check how often each kind occurs.
    struct Group {
        int first, last;
        std::set<int> kinds;
    };
    const Group groups[] = {
        {0, 0, {kind::ScrollBar}},
        {1, 10, {kind::TopBar}},
        {11, 11, {kind::SaveBar}},
        {12, 21, {kind::SaveRow}},
        {22, 23, {kind::SaveBar}},
        {24, 26, {kind::MenuBar}},
        {27, 27, {kind::AutoBar}},
        {28, 28, {kind::AutoSpeed}},
        {29, 29, {kind::AutoBar}},
        {30, 149, {kind::EventCell}},
        {150, 162, {kind::Tab}},
        {163, 167, {kind::MusicRoom}},
        {168, 170, {kind::ExtraTab}},
        {171, 236, {kind::OptionButton}},
        {237, 310, {kind::OptionButton, kind::CheckBox, kind::Radio, kind::Slider}},
        {311, 313, {kind::None}},
    };
    // A fatal check, because the loops below look up every number up to 313.
    ASSERT_EQ(ControlTable().size(), 314u);
    int covered = 0;
    for (const Group& g : groups) {
        for (int id = g.first; id <= g.last; ++id, ++covered)
            EXPECT_TRUE(g.kinds.count(Control(id).kind)) << "control " << id;
    }
    // The ranges add up to 314 only when none is missing; a gap would lower the sum.
    EXPECT_EQ(covered, 314);

    // The 140 configuration controls: how many of each.
    std::map<int, int> counts;
    // The loop variable hides the scope of the same name, but before :: C++ considers only
    // namespaces and types, so id::FirstConfig still resolves.
    for (int id = id::FirstConfig; id <= id::LastConfig; ++id)
        ++counts[Control(id).kind];
    // The first 66 are the numbers 171 to 236, the other 17 lie among 237 to 310. With 16 boxes, 7
    // radios and 34 sliders that makes 83 + 57 = 140, which leaves no room for a further kind.
    EXPECT_EQ(counts[kind::OptionButton], 66 + 9 + 2 + 6); // options, resets, arrows, keys
    EXPECT_EQ(counts[kind::CheckBox], 16);
    EXPECT_EQ(counts[kind::Radio], 7);
    EXPECT_EQ(counts[kind::Slider], 34);
}

TEST(ControlTable, HelpTexts) {
    // Some letters are full-width, as in 9, 224 and 310, others plain ASCII, as in 159. The
    // strings have to match byte for byte, so the two forms are not interchangeable.
    const std::pair<int, const char*> cases[] = {
        {1, "固定菜单条"},
        {9, "开启事件位置（ｓｅａｔ）"},
        {11, "向上滚动"},
        {12, ""},
        {22, "向下滚动"},
        {23, "固定菜单条"},
        {26, "关闭菜单"},
        {28, "变更自动模式速度"},
        {29, "固定菜单条"},
        {153, "切换到按键设置关联项目"},
        {158, "切换到自动存档处"},
        {159, "切换到1stQuarter处"},
        {167, "返回标题画面"},
        {170, "切换到回想模式"},
        {171, "将游戏切换为全屏模式"},
        {172, "将游戏切换为窗口模式"},
        {224, "ＳＨＩＦＴ键的功能切换为［快进文本］"},
        {207, "单击右键的功能切换为［关闭窗口］"},
        {225, "存档时显示确认窗口"},
        {236, "结束游戏时不显示确认窗口"},
        {310, "设置功能键Ｃ在游戏手柄上的按键"},
    };
    for (const auto& [id, text] : cases) {
        EXPECT_EQ(Control(id).help, text) << "control " << id;
        // The table keeps its text in UTF-8, while HelpText hands out the same words in GBK.
        EXPECT_EQ(HelpText(id), platform::gbk(text)) << "control " << id;
    }
    // Every colour group: three sliders named after it and its reset button.
    int resets = 0;
    for (int id = id::FirstConfig; id <= id::LastConfig; ++id) {
        const std::string& help = Control(id).help;
        if (help.find("的文字颜色恢复为默认色") != std::string::npos) ++resets;
    }
    EXPECT_EQ(resets, 9);
    // A colour group takes four numbers from 245 on, three sliders and then the reset: 245 + 8 * 4
    // = 277 begins the ninth group and 280 is its reset.
    EXPECT_EQ(Control(280).help, "其他文章的文字颜色恢复为默认色");
}

TEST(ControlTable, ConfirmationButtonsComeInOnOffPairs) {
    ConfigRecord record{};
    SetConfigDefaults(record);
    // A pointer to member names a field without a record; record.*field below applies it to this
    // one, both to compare addresses and to write.
    const std::pair<int, std::int32_t ConfigRecord::*> confirmations[] = {
        {id::ConfirmSaveOn, &ConfigRecord::confirmSave},
        {id::ConfirmLoadOn, &ConfigRecord::confirmLoad},
        {id::ConfirmQuickSaveOn, &ConfigRecord::confirmQuickSave},
        {id::ConfirmQuickLoadOn, &ConfigRecord::confirmQuickLoad},
        {id::ConfirmTitleOn, &ConfigRecord::confirmReturnToTitle},
        {id::ConfirmExitOn, &ConfigRecord::confirmExit},
    };
    for (const auto& [on, field] : confirmations) {
        EXPECT_EQ(OptionOf(record, on), &(record.*field)) << on;
        // Both buttons of a pair edit one field, and the off button has the next number after the
        // on button.
        EXPECT_EQ(OptionOf(record, on + 1), &(record.*field)) << on;
        EXPECT_EQ(Control(on).value, 1);
        EXPECT_EQ(Control(on + 1).value, 0);
        // 0 is the off button's value, so writing it must move the choice from on to on + 1.
        record.*field = 0;
        EXPECT_FALSE(OptionChosen(record, on));
        EXPECT_TRUE(OptionChosen(record, on + 1));
    }
}

TEST(ControlTable, SettingsReachTheirFields) {
    ConfigRecord record{};
    struct Case {
        int id;
        std::int32_t* field;
    };
    // The fields are compared by address, so OptionOf has to point into the record it was given
    // and not into a copy. 288 and 297 mark the ends of a run in which the index is the number
    // less 287.
    const Case cases[] = {
        {id::FullScreenOn, &record.fullScreen},
        {id::AutoSpeed, &record.autoWait},
        {177, &record.cursorType},
        {id::ShiftFunctionFirst, &record.shiftAction},
        {245, &record.colourLevels[0][0]},
        {279, &record.colourLevels[8][2]},
        {287, &record.lowerAmbientForVoice},
        {288, &record.voiceSwitch[1]},
        {297, &record.voiceSwitch[10]},
        {304, &record.systemVoiceCharacter},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OptionOf(record, c.id), c.field) << c.id;
    EXPECT_EQ(OptionOf(record, id::CloseWindow), nullptr);
    EXPECT_EQ(OptionOf(record, id::LastConfig), nullptr); // a key button edits no setting
    // One past the last number: the lookup has to check the range before it reads the table.
    EXPECT_EQ(OptionOf(record, 314), nullptr);
}

// Each option button stands for a different value of its setting, so that exactly one of a
// group is chosen.
TEST(ControlTable, OptionButtonsOfASettingDiffer) {
    std::map<int, std::set<int>> values;
    for (int id = id::FirstConfig; id <= id::LastConfigOption; ++id) {
        const UiControl& c = Control(id);
        ASSERT_GE(c.option, 0) << id;
        // insert reports false for a value already in the set, so two buttons of one setting with
        // the same value fail here.
        EXPECT_TRUE(values[c.option].insert(c.value).second) << id;
    }
    // 21 * 2 + 8 * 3 = 66, which accounts for each button from 171 to 236.
    EXPECT_EQ(values.size(), 29u); // 21 pairs and 8 triples
}

TEST(ControlTable, LiveOnlyWhereTheMasksMeet) {
    // live takes the mode and the wait state as separate words. The bit 0x40 occurs in both with
    // different meanings, so the arguments must not be swapped.
    const std::uint32_t normal = 0x1, saveMenu = 0x40, config = 0x2000, automatic = 0x10000;
    const std::uint32_t message = 0x4, transition = 0x40, title = 0x800000;
    EXPECT_TRUE(Control(id::CloseWindow).live(normal, message));
    EXPECT_FALSE(Control(id::CloseWindow).live(normal, transition));
    EXPECT_FALSE(Control(id::CloseWindow).live(config, message));
    EXPECT_TRUE(Control(id::FirstRow).live(automatic, message));
    EXPECT_TRUE(Control(id::FirstRow).live(saveMenu, 0x400000));
    EXPECT_TRUE(Control(id::FullScreenOn).live(config, title));
    EXPECT_TRUE(Control(id::StopAuto).live(automatic, transition));
    // Even with every bit set in both words these do not become live, so no mode can open them to
    // the dispatch.
    for (int id = id::Yes; id <= id::ConfirmCheck; ++id)
        EXPECT_FALSE(Control(id).live(0xFFFFFFFF, 0xFFFFFFFF));
}

TEST(ControlTable, ConfigPageRows) {
    // The first control of the page is the top row; 222 begins the bottom row.
    int top = id::FirstConfig, bottomY = 0;
    for (int id = id::FirstConfig; id <= id::LastConfig; ++id) {
        // The strict comparison keeps the lowest number among controls of equal height, so top
        // ends as the first control of its row.
        if (Control(id).y < Control(top).y) top = id;
        bottomY = std::max(bottomY, Control(id).y);
    }
    EXPECT_EQ(top, id::FullScreenOn);
    EXPECT_EQ(Control(id::ShiftFunctionFirst).y, bottomY);
    EXPECT_EQ(Control(id::ShiftFunctionFirst).x, 270);
    // The control numbered just before belongs to the row above, 30 pixels higher.
    EXPECT_EQ(Control(id::ShiftFunctionFirst - 1).y, bottomY - 30);
}

} // namespace
} // namespace tavolle::controls
