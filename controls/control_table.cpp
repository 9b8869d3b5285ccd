// The records of the control table, built once. Positions of bar buttons are relative to
// their bar (the bar adds its own position), config controls are on the config page, save rows
// and the save bar's buttons are in screen rows. Event-sheet cells take their place on the
// sheet from the event table, so their records hold none.

#include "controls/control_table.h"

#include "game/modes.h"
#include "platform/gbk.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

namespace tavolle::controls {
namespace {

// Wait states in which the story's screens take clicks: the script stopped, a message shown,
// the map or a choice open; the config page also from the title screen, the save list also
// when the title opened it.
constexpr std::uint32_t kStoryWaits = wait::Stopped | wait::Message | wait::Map | wait::Choice;
constexpr std::uint32_t kConfigWaits = kStoryWaits | wait::Title;
constexpr std::uint32_t kSaveWaits = kStoryWaits | wait::TitleSaveMenu;
constexpr std::uint32_t kMenuWaits = kConfigWaits | wait::TitleSaveMenu;
// The auto bar and the scroll bar work whatever the script waits for.
constexpr std::uint32_t kAnyWait = 0xFFFFFFFF;
static_assert(kStoryWaits == 0x0C0005 && kConfigWaits == 0x8C0005);

// The save bar and its rows: during play (normal and auto) and in the save menu.
constexpr std::uint32_t kSaveBarModes = mode::kStoryModes | mode::SaveMenu;
// The menu bar: the save menu, the config page, the event sheet.
constexpr std::uint32_t kMenuModes = mode::SaveMenu | mode::Config | mode::EventSheet;
// The scroll bar of whichever list is open: save menu, config page, event sheet, backlog and
// the extra mode's pages.
constexpr std::uint32_t kListModes = kMenuModes | mode::Backlog | mode::kExtraModes;

#define SETTING(field) static_cast<int>(offsetof(ConfigRecord, field))

// The configuration page's x positions.
constexpr int kPairX[2] = {310, 510};
constexpr int kTripleX[3] = {270, 410, 550};
constexpr int kCheckX = 60;
constexpr int kVoiceBoxX[6] = {65, 170, 275, 380, 485, 590};
constexpr int kColourSliderX[3] = {180, 340, 500};
constexpr int kSliderX = 310;
constexpr int kResetX = 635;
constexpr int kKeyButtonX = 410;
constexpr int kFontArrowX[2] = {295, 630};
// Track lengths of the page's sliders.
constexpr int kLongSlider = 256;
constexpr int kColourSlider = 128;
// Frames of the page's push buttons in its button animation, after the option buttons'.
constexpr int kResetFrame = 66;
constexpr int kArrowFrame = 67;
constexpr int kKeyFrame = 69;

using Table = std::array<UiControl, kControlCount>;

class Builder {
  public:
    explicit Builder(Table& table) : table_(table) {}
    int next() const { return next_; }

    UiControl& add(int x, int y, int frame, int kind, std::uint32_t wait, std::uint32_t mode,
                   std::string_view help) {
        UiControl& c = table_[next_++];
        c = {x, y, frame, kind, wait, mode, std::string(help)};
        return c;
    }
    UiControl& config(int x, int y, int frame, int kind, std::string_view help, int option,
                      int value, int maximum = 0) {
        UiControl& c = add(x, y, frame, kind, kConfigWaits, mode::Config, help);
        c.option = option;
        c.value = value;
        c.maximum = maximum;
        return c;
    }
    // The option buttons of one setting, one per value; each has a frame of its own.
    template <std::size_t N>
    void options(int y, const int (&xs)[N], int option,
                 std::array<std::pair<int, std::string_view>, N> values) {
        for (std::size_t i = 0; i < N; ++i)
            config(xs[i], y, optionFrame_++, kind::OptionButton, values[i].second, option,
                   values[i].first);
    }
    void pair(int y, int option, int on, std::string_view onHelp, int off,
              std::string_view offHelp) {
        options<2>(y, kPairX, option, {{{on, onHelp}, {off, offHelp}}});
    }
    void checkBox(int x, int y, int option) { config(x, y, 0, kind::CheckBox, "", option, 1); }
    void slider(int x, int y, int length, std::string_view help, int option, int maximum) {
        config(x, y, length, kind::Slider, help, option, 0, maximum);
    }
    // A push button of the page: it edits no setting; its value tells the page which it is.
    void button(int x, int y, int frame, std::string_view help, int value) {
        config(x, y, frame, kind::OptionButton, help, -1, value);
    }

  private:
    Table& table_;
    int next_ = 0;
    int optionFrame_ = 0;
};

void AddBars(Builder& b) {
    b.add(0, 0, 0, kind::ScrollBar, kAnyWait, kListModes, "");

    // The top bar, left to right.
    constexpr int topX[10] = {0, 32, 72, 112, 152, 192, 232, 312, 392, 472};
    constexpr int topFrame[10] = {0, 1, 1, 1, 1, 1, 2, 2, 2, 2};
    constexpr std::string_view topHelp[10] = {
        "固定菜单条",       "关闭窗口",       "播放音声",
        "显示历史文本信息", "切换到自动模式", "切换到快进模式",
        "打开存档菜单",     "打开读档菜单",   "开启事件位置（ｓｅａｔ）",
        "打开设定菜单"};
    for (int i = 0; i < 10; ++i)
        b.add(topX[i], 0, topFrame[i], kind::TopBar, kStoryWaits, mode::Normal, topHelp[i]);

    // The save bar: its up arrow, the ten rows hanging off it, its down arrow and its pin.
    b.add(0, 1, 0, kind::SaveBar, kSaveWaits, kSaveBarModes, "向上滚动");
    for (int row = 0; row < 10; ++row)
        b.add(0, 35 + 50 * row, 0, kind::SaveRow, kSaveWaits, kSaveBarModes, "");
    b.add(0, 537, 1, kind::SaveBar, kSaveWaits, kSaveBarModes, "向下滚动");
    b.add(0, 570, 2, kind::SaveBar, kSaveWaits, kSaveBarModes, "固定菜单条");

    // The menu bar of the save menu, the config page and the event sheet.
    b.add(8, 0, 2, kind::MenuBar, kMenuWaits, kMenuModes, "返回标题画面");
    b.add(88, 0, 2, kind::MenuBar, kMenuWaits, kMenuModes, "结束游戏");
    b.add(168, 0, 2, kind::MenuBar, kMenuWaits, kMenuModes, "关闭菜单");

    // The auto bar: stop, the speed slider (a track of 156 pixels over the auto wait) and
    // the pin.
    b.add(32, 0, 1, kind::AutoBar, kAnyWait, mode::Auto, "中止自动模式");
    UiControl& speed =
        b.add(114, 15, 156, kind::AutoSpeed, kAnyWait, mode::Auto, "变更自动模式速度");
    speed.option = SETTING(autoWait);
    speed.maximum = 32;
    b.add(0, 0, 0, kind::AutoBar, kAnyWait, mode::Auto, "固定菜单条");
}

void AddSheetAndTabs(Builder& b) {
    for (int cell = 0; cell < 120; ++cell)
        b.add(0, 0, 0, kind::EventCell, kStoryWaits, mode::EventSheet, "");

    // Tabs sit side by side on the tab bar, 80 pixels apart.
    constexpr std::string_view configTabs[4] = {"切换到系统关联项目", "切换到文本关联项目",
                                                "切换到音声关联项目", "切换到按键设置关联项目"};
    for (int i = 0; i < 4; ++i)
        b.add(80 * i, 0, 3, kind::Tab, kConfigWaits, mode::Config, configTabs[i]);
    constexpr std::string_view saveTabs[5] = {"切换到第１号存档处", "切换到第２５号存档处",
                                              "切换到第５０号存档处", "切换到第７５号存档处",
                                              "切换到自动存档处"};
    for (int i = 0; i < 5; ++i)
        b.add(80 * i, 0, 3, kind::Tab, kSaveWaits, mode::SaveMenu, saveTabs[i]);
    constexpr std::string_view sheetTabs[4] = {"切换到1stQuarter处", "切换到2ndQuarter处",
                                               "切换到3rdQuarter处", "切换到4thQuarter处"};
    for (int i = 0; i < 4; ++i)
        b.add(80 * i, 0, 3, kind::Tab, kStoryWaits, mode::EventSheet, sheetTabs[i]);

    // The music room's buttons on the sound bar.
    constexpr int musicX[5] = {8, 48, 88, 128, 168};
    constexpr int musicFrame[5] = {1, 1, 1, 1, 2};
    constexpr std::string_view musicHelp[5] = {"播放上一首", "开始播放", "播放下一首", "停止播放",
                                               "返回标题画面"};
    for (int i = 0; i < 5; ++i)
        b.add(musicX[i], 0, musicFrame[i], kind::MusicRoom, wait::Title, mode::ExtraMusic,
              musicHelp[i]);

    // The extra mode's page tabs, on the right of the page's title bar.
    constexpr std::string_view extraTabs[3] = {"切换到ＣＧ模式", "切换到音乐模式",
                                               "切换到回想模式"};
    for (int i = 0; i < 3; ++i)
        b.add(400 + 120 * i, 2, i, kind::ExtraTab, wait::Title, mode::kExtraModes, extraTabs[i]);
}

// The function a button can be set to do, as its help text names it.
constexpr std::pair<int, std::string_view> kButtonFunctions[3] = {
    {ActionCloseWindow, "的功能切换为［关闭窗口］"},
    {ActionAuto, "的功能切换为［自动阅读文本］"},
    {ActionSkip, "的功能切换为［快进文本］"}};

void AddConfigOptions(Builder& b) {
    // System section.
    b.pair(70, SETTING(fullScreen), 1, "将游戏切换为全屏模式", 0, "将游戏切换为窗口模式");
    b.pair(100, SETTING(originalMusic), 1, "使用原始版ＢＧＭ", 0, "使用arrange版ＢＧＭ");
    b.options<3>(130, kTripleX, SETTING(cursorType),
                 {{{0, "使用TYPE1光标"}, {1, "使用TYPE2光标"}, {2, "使用系统自带光标"}}});
    b.pair(160, SETTING(quickSaveBar), 1, "使用快速存档功能（画面右方菜单条）", 0,
           "不使用快速存档功能（画面右方菜单条）");
    b.pair(190, SETTING(dateDisplay), 1, "在画面左上显示日期", 0, "不显示日期");
    b.pair(220, SETTING(helpChips), 1, "显示菜单、按键等的简易提示信息", 0, "不显示简易提示信息");
    b.pair(250, SETTING(informationLine), 1, "在画面左下显示错误等情报信息", 0, "不显示情报信息");
    b.pair(280, SETTING(musicTitleDisplay), 1, "播放ＢＧＭ时，在画面右上显示曲名", 0, "不显示曲名");
    b.pair(400, SETTING(fastTransitions), 0, "视觉效果", 1, "视觉效果");
    b.pair(430, SETTING(fastStandingPictures), 0, "淡入淡出立绘", 1, "高速显示立绘");
    b.pair(460, SETTING(fastWindows), 0, "淡入淡出窗口", 1, "高速显示窗口");
    b.pair(490, SETTING(fastMenus), 0, "淡入淡出菜单", 1, "高速显示菜单");
    // Text section.
    b.pair(880, SETTING(skipReadOnly), 0, "全文快进可能", 1, "已读文本快进可能");
    b.pair(910, SETTING(pauseAtStops), 1, "停顿点处稍作停顿", 0, "停顿点处不作停顿");
    b.options<3>(1060, kTripleX, SETTING(fontEffect),
                 {{{0, "给字体附加阴影效果"}, {1, "给字体附加边框效果"}, {2, "一般字体效果"}}});
    b.pair(1090, SETTING(gradientFont), 1, "给字体附加渐变效果", 0, "普通字体样式");
    b.pair(1120, SETTING(boldFont), 1, "粗体字体样式", 0, "字体显示为通常大小");
    // Key section: what the buttons and keys do.
    constexpr std::pair<int, std::string_view> functionRows[6] = {
        {SETTING(rightClickAction), "单击右键"}, {SETTING(wheelClickAction), "单击滚轮"},
        {SETTING(functionBAction), "Ｂ键"},      {SETTING(functionCAction), "Ｃ键"},
        {SETTING(ctrlAction), "ＣＴＲＬ键"},     {SETTING(shiftAction), "ＳＨＩＦＴ键"}};
    for (int row = 0; row < 6; ++row) {
        const auto [option, prefix] = functionRows[row];
        std::string helps[3];
        for (int i = 0; i < 3; ++i)
            helps[i] = std::string(prefix) + std::string(kButtonFunctions[i].second);
        b.options<3>(2260 + 30 * row, kTripleX, option,
                     {{{kButtonFunctions[0].first, helps[0]},
                       {kButtonFunctions[1].first, helps[1]},
                       {kButtonFunctions[2].first, helps[2]}}});
    }
    // The confirmations (system section); each "on" button is followed by its "off".
    b.pair(550, SETTING(confirmSave), 1, "存档时显示确认窗口", 0, "存档时不显示确认窗口");
    b.pair(580, SETTING(confirmLoad), 1, "读档时显示确认窗口", 0, "读档时不显示确认窗口");
    b.pair(610, SETTING(confirmQuickSave), 1, "快速存档时显示确认窗口", 0,
           "快速存档时不显示确认窗口");
    b.pair(640, SETTING(confirmQuickLoad), 1, "快速读档时显示确认窗口", 0,
           "快速读档时不显示确认窗口");
    b.pair(670, SETTING(confirmReturnToTitle), 1, "返回标题画面时显示确认窗口", 0,
           "返回标题画面时不显示确认窗口");
    b.pair(700, SETTING(confirmExit), 1, "结束游戏时显示确认窗口", 0, "结束游戏时不显示确认窗口");
}

void AddConfigControls(Builder& b) {
    b.checkBox(kCheckX, 310, SETTING(keepRunningInactive));
    b.checkBox(kCheckX, 340, SETTING(keepSoundInactive));
    b.slider(kSliderX, 830, kLongSlider, "改变文本信息的显示速度", SETTING(textSpeed), 32);
    b.slider(kSliderX, 860, kLongSlider, "改变自动阅读文本的等待时间", SETTING(autoWait), 32);
    b.checkBox(kCheckX, 940, SETTING(showReadTextAtOnce));
    b.checkBox(kCheckX, 970, SETTING(normalModeAfterChoice));
    b.button(kFontArrowX[0], 1030, kArrowFrame, "切换字体类型", -1);
    b.button(kFontArrowX[1], 1030, kArrowFrame + 1, "切换字体类型", 1);

    // Text colours: per group a red, a green and a blue slider and a reset button.
    constexpr std::string_view groups[9] = {"Dorran", "Sefa",    "Ollin",  "Tamsi",   "Vey",
                                            "Noril",  "Bettane", "配角们", "其他文章"};
    constexpr std::string_view channels[3] = {"的文字颜色的红色亮度", "的文字颜色的绿色亮度",
                                              "的文字颜色的蓝色亮度"};
    for (int g = 0; g < 9; ++g) {
        const int y = 1190 + 30 * g;
        for (int c = 0; c < 3; ++c) {
            const int option = SETTING(colourLevels) + 4 * (3 * g + c);
            b.slider(kColourSliderX[c], y, kColourSlider,
                     "调整" + std::string(groups[g]) + std::string(channels[c]), option, 16);
        }
        b.button(kResetX, y, kResetFrame, std::string(groups[g]) + "的文字颜色恢复为默认色", g);
    }

    // Sound section.
    b.slider(kSliderX, 1550, kLongSlider, "改变ＢＧＭ的音量大小", SETTING(musicVolume), 64);
    b.slider(kSliderX, 1580, kLongSlider, "改变効果音的音量大小", SETTING(effectVolume), 64);
    b.slider(kSliderX, 1610, kLongSlider, "改变语音的音量大小", SETTING(voiceVolume), 64);
    b.slider(kSliderX, 1640, kLongSlider, "改变系统効果音的音量大小", SETTING(systemEffectVolume),
             32);
    b.slider(kSliderX, 1670, kLongSlider, "改变系统语音的音量大小", SETTING(systemVoiceVolume), 32);
    b.checkBox(kCheckX, 1690, SETTING(lowerMusicForVoice));
    b.checkBox(kCheckX, 1720, SETTING(lowerAmbientForVoice));
    // The voices of speaker slots 1..6 and 7..10.
    for (int slot = 1; slot <= 10; ++slot) {
        const int i = (slot - 1) % 6;
        b.checkBox(kVoiceBoxX[i], slot <= 6 ? 1780 : 1810, SETTING(voiceSwitch) + 4 * slot);
    }
    // The system voice's speaker: the six heroines, then none.
    for (int who = 1; who <= 6; ++who)
        b.config(kVoiceBoxX[who - 1], 1870, 0, kind::Radio, "", SETTING(systemVoiceCharacter), who);
    b.config(kVoiceBoxX[0], 1900, 0, kind::Radio, "", SETTING(systemVoiceCharacter), 0);

    // Key section: the function keys on the keyboard, then on the pad.
    constexpr std::string_view keys[6] = {
        "设置功能键Ａ在键盘上的按键",     "设置功能键Ｂ在键盘上的按键",
        "设置功能键Ｃ在键盘上的按键",     "设置功能键Ａ在游戏手柄上的按键",
        "设置功能键Ｂ在游戏手柄上的按键", "设置功能键Ｃ在游戏手柄上的按键"};
    constexpr int keyY[6] = {2020, 2050, 2080, 2140, 2170, 2200};
    for (int k = 0; k < 6; ++k)
        b.button(kKeyButtonX, keyY[k], kKeyFrame, keys[k], k);
}

Table BuildTable() {
    Table table;
    Builder b(table);
    AddBars(b);
    assert(b.next() == id::FirstCell);
    AddSheetAndTabs(b);
    assert(b.next() == id::FirstConfig);
    AddConfigOptions(b);
    assert(b.next() == id::LastConfigOption + 1);
    AddConfigControls(b);
    assert(b.next() == id::Yes);
    // The confirmation window's buttons take their slots but are never hovered through
    // the table: no masks.
    for (int i = 0; i < 3; ++i)
        b.add(0, 0, 0, kind::None, 0, 0, "");
    assert(b.next() == kControlCount);
    return table;
}

const Table& TheTable() {
    static const Table table = BuildTable();
    return table;
}

} // namespace

std::span<const UiControl> ControlTable() {
    return TheTable();
}

const UiControl& Control(int id) {
    assert(IsControlId(id));
    return TheTable()[id];
}

const std::string& HelpText(int id) {
    static const auto texts = [] {
        std::array<std::string, kControlCount> gbk;
        for (int i = 0; i < kControlCount; ++i)
            gbk[i] = platform::gbk(TheTable()[i].help);
        return gbk;
    }();
    static const std::string none;
    return IsControlId(id) ? texts[id] : none;
}

std::int32_t* OptionOf(ConfigRecord& record, int id) {
    if (!IsControlId(id)) return nullptr;
    const int offset = TheTable()[id].option;
    if (offset < 0) return nullptr;
    return reinterpret_cast<std::int32_t*>(reinterpret_cast<unsigned char*>(&record) + offset);
}

bool OptionChosen(const ConfigRecord& record, int id) {
    const std::int32_t* option = OptionOf(const_cast<ConfigRecord&>(record), id);
    return option && *option == TheTable()[id].value;
}

} // namespace tavolle::controls
