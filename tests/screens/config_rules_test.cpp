// The configuration page's rules over the configuration record: tabs, options, check boxes,
// colour resets and the font faces.

#include "controls/control_kinds.h"
#include "controls/control_table.h"
#include "persist/config.h"
#include "platform/gbk.h"
#include "screens/config/config_rules.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace tavolle {
namespace {

using namespace config_page;
namespace id = controls::id;

// The first control of the page that edits `option` with `value`.
int ControlFor(int option, int value) {
    // Scans the page in id order, both ends included. Several controls can edit one field, so the
    // value decides between them; -1 means there is none, which the tests rule out before they use
    // the id.
    for (int i = id::FirstConfig; i <= id::LastConfig; ++i)
        if (controls::Control(i).option == option && controls::Control(i).value == value) return i;
    return -1;
}
// A macro because offsetof needs the field's name, not its value. It also takes elements, as in
// voiceSwitch[3], which gives the byte offset of that one entry.
#define CONTROL(field, value) ControlFor(static_cast<int>(offsetof(ConfigRecord, field)), value)

// The rules work on a plain ConfigRecord, so a record with its defaults is all they need here.
class ConfigRules : public ::testing::Test {
  protected:
    void SetUp() override { SetConfigDefaults(record); }
    ConfigRecord record;
};

TEST_F(ConfigRules, TabsSetTheirSectionsPositionAndOnlyTabsDo) {
    // The -1 rows show that neither a tab of the save menu nor an ordinary control of the page
    // moves it. The caller can tell them from the first tab, whose target is 0.
    const std::pair<int, int> cases[] = {
        {id::FirstConfigTab, 0}, {151, 720},           {152, 1440}, {id::LastConfigTab, 1920},
        {id::FirstSaveTab, -1},  {id::FirstConfig, -1}};
    for (const auto& [tab, target] : cases)
        EXPECT_EQ(TabTarget(tab), target) << tab;
    // The last section's target is kept inside the page (2460 high, 500 shown).
    EXPECT_EQ(ClampPosition(1920, 2460), 1920);
    // The furthest position is 2460 - 500 = 1960. A page of 300 is shorter than what is shown, so
    // its limit would be negative and 0 is used.
    EXPECT_EQ(ClampPosition(5000, 2460), 1960);
    EXPECT_EQ(ClampPosition(-80, 2460), 0);
    EXPECT_EQ(ClampPosition(100, 300), 0);
}

TEST_F(ConfigRules, AnOptionTakesItsValueOnceAndTheOthersOfItsGroupLetGo) {
    // Both controls edit the same field and differ in value, which is what makes them a group:
    // writing 1 for one of them is enough to release the other.
    const int type2 = CONTROL(cursorType, 1), type1 = CONTROL(cursorType, 0);
    ASSERT_GT(type2, 0);
    EXPECT_TRUE(controls::OptionChosen(record, type1));
    EXPECT_EQ(ChooseOption(record, type2), Choice::Set);
    EXPECT_EQ(record.cursorType, 1);
    EXPECT_FALSE(controls::OptionChosen(record, type1));
    EXPECT_EQ(ChooseOption(record, type2), Choice::AlreadySet);
    // Not an option: nothing.
    EXPECT_EQ(ChooseOption(record, id::FirstConfigTab), Choice::AlreadySet);
    const int speed = CONTROL(textSpeed, 0);
    // AlreadySet tells the caller that nothing was written, not that the value matches: the
    // control's value is 0 and the record keeps 16.
    EXPECT_EQ(ChooseOption(record, speed), Choice::AlreadySet);
    EXPECT_EQ(record.textSpeed, 16);
}

TEST_F(ConfigRules, ASystemVoiceCharacterNeedsHerRouteFinished) {
    const int second = CONTROL(systemVoiceCharacter, 2), none = CONTROL(systemVoiceCharacter, 0);
    ASSERT_GT(second, 0);
    ASSERT_GT(none, 0);
    // A refusal has its own result, apart from AlreadySet, and leaves the record as it was.
    // Character 2 is opened by systemVariables[1].
    EXPECT_EQ(ChooseOption(record, second), Choice::Refused);
    EXPECT_EQ(record.systemVoiceCharacter, 0);
    record.systemVariables[1] = 1; // her route is finished
    EXPECT_EQ(ChooseOption(record, second), Choice::Set);
    EXPECT_EQ(record.systemVoiceCharacter, 2);
    // Her route is closed again first, so choosing none cannot succeed because of it.
    record.systemVariables[1] = 0; // none is never refused
    EXPECT_EQ(ChooseOption(record, none), Choice::Set);
    EXPECT_EQ(record.systemVoiceCharacter, 0);
}

TEST_F(ConfigRules, ACheckBoxTogglesOnlyItsOwnSetting) {
    // The two boxes start from opposite defaults, 0 and 1, so the toggle is seen to work in both
    // directions.
    const int box = CONTROL(keepSoundInactive, 1), voice = CONTROL(voiceSwitch[3], 1);
    ASSERT_GT(box, 0);
    EXPECT_TRUE(ToggleCheck(record, box));
    EXPECT_EQ(record.keepSoundInactive, 1);
    EXPECT_TRUE(ToggleCheck(record, box));
    EXPECT_EQ(record.keepSoundInactive, 0);
    // Speaker slot 3's voice box: on by default.
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(ToggleCheck(record, voice));
    EXPECT_EQ(record.voiceSwitch[3], 0);
    // The neighbouring slot keeps its 1, which shows that the write went to one element of the
    // array.
    EXPECT_EQ(record.voiceSwitch[2], 1);
    // An option is not a check box, so the answer is false.
    EXPECT_FALSE(ToggleCheck(record, CONTROL(cursorType, 1)));
}

TEST_F(ConfigRules, AResetPutsItsGroupBackAndRecolours) {
    // Group 2's blue slider and its reset button.
    const int blue = CONTROL(colourLevels[2][2], 0);
    ASSERT_GT(blue, 0);
    EXPECT_EQ(ColourGroupOf(blue), 2);
    int reset = -1;
    // The search starts at the slider and takes the first reset button after it. This holds as
    // long as a group's button follows its sliders in the table; the check of its group below
    // would notice a change.
    for (int i = blue; i <= id::LastConfig && reset < 0; ++i)
        if (ButtonOf(i) == Button::ResetColour) reset = i;
    ASSERT_GT(reset, 0);
    EXPECT_EQ(ColourGroupOf(reset), 2);
    record.colourLevels[2][0] = 16;
    record.colourLevels[2][2] = 0;
    // The text colour is worked out from the changed levels first. Without this step it would
    // still have its default, and the last check could pass without the reset recolouring
    // anything.
    UpdateColour(record, 2);
    ResetColourGroup(record, 2);
    EXPECT_EQ(record.colourLevels[2][0], 15);
    EXPECT_EQ(record.colourLevels[2][2], 8);
    // A level counts 16 in its byte: red 15 gives 240, or F0, and blue 8 gives 128, or 80.
    EXPECT_EQ(record.textColours[2], 0xF08080);
    EXPECT_EQ(ColourGroupOf(CONTROL(musicVolume, 0)), -1);
}

TEST_F(ConfigRules, TheFontArrowsStepThroughTheFacesAndWrap) {
    const std::vector<std::string> faces = {"Alpha", "Beta", "Gamma"};
    // Past the last face comes the first, and before the first the last. A face that is no longer
    // in the list has no neighbour, so the fallback is taken whatever the direction.
    const struct {
        const char* current;
        int direction;
        const char* expected;
    } cases[] = {
        {"Alpha", 1, "Beta"},  {"Gamma", 1, "Alpha"},   {"Alpha", -1, "Gamma"},
        {"Beta", -1, "Alpha"}, {"Gone", 1, "Fallback"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepFace(faces, c.current, c.direction, "Fallback"), c.expected) << c.current;
    // An empty list has nothing to wrap around in, so it leads to the fallback too.
    EXPECT_EQ(StepFace({}, "Alpha", 1, "Fallback"), "Fallback");
}

TEST_F(ConfigRules, AFaceNameLongerThanTheFieldIsCutAtACharacterAndTerminated) {
    // Fills the field without a terminator, so that the short name ends correctly just because
    // StoreFaceName wrote the zero.
    std::memset(record.faceName, 'x', sizeof record.faceName);
    StoreFaceName(record, "Mono");
    EXPECT_STREQ(record.faceName, "Mono");
    EXPECT_EQ(record.faceName[kFaceNameSize - 1], 0);
    // 40 ASCII bytes: 31 kept.
    StoreFaceName(record, std::string(40, 'S'));
    // The field's last byte is kept for the terminator, which leaves 31 of the 40.
    EXPECT_EQ(std::string(record.faceName), std::string(31, 'S'));
    // One byte, then double-byte characters: the one that would straddle byte 31 goes whole.
    const std::string wide = "A" + platform::gbk("宋体宋体宋体宋体宋体宋体宋体宋体宋体");
    // One byte and fifteen double-byte characters make 1 + 30 = 31, so the cut falls between two
    // characters and the whole room is used.
    StoreFaceName(record, wide);
    EXPECT_EQ(std::strlen(record.faceName), 31u);
    EXPECT_EQ(std::string(record.faceName), wide.substr(0, 31));
    const std::string evenWide = platform::gbk("宋体宋体宋体宋体宋体宋体宋体宋体宋体");
    StoreFaceName(record, evenWide);
    // Without the single byte in front, fifteen characters fill 30 bytes and the sixteenth would
    // need bytes 30 and 31. Half of it would be a broken character, so it is dropped.
    EXPECT_EQ(std::strlen(record.faceName), 30u);
    // The name stored before this one had half a character in byte 30, so a zero here was written
    // by this call.
    EXPECT_EQ(record.faceName[30], 0);
    EXPECT_EQ(record.faceName[31], 0);
}

// Counts the buttons over the whole page, so a picture taken for the wrong button, or a control
// taken for a button, changes a total.
TEST_F(ConfigRules, ThePushButtonsAreKnownByTheirFaces) {
    int previous = 0, next = 0, resets = 0, keys = 0;
    for (int i = id::FirstConfig; i <= id::LastConfig; ++i) {
        switch (ButtonOf(i)) {
        case Button::FontPrevious:
            ++previous;
            break;
        case Button::FontNext:
            ++next;
            break;
        case Button::ResetColour:
            ++resets;
            break;
        case Button::KeyAssignment:
            ++keys;
            break;
        case Button::None:
            break;
        }
    }
    EXPECT_EQ(previous, 1);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(resets, 9);
    EXPECT_EQ(keys, 6);
}

} // namespace
} // namespace tavolle
