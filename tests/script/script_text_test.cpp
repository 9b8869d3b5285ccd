// Script texts cut to a field's size end between whole characters and whole escapes; the
// command table says which arguments are out of their commands' range.

#include "script/command_table.h"
#include "script/script_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tavolle {
namespace {

TEST(ScriptText, ACutNeverEndsInsideACharacterOrAnEscape) {
    const std::string zhong = "\xD6\xD0"; // one GBK character
    const struct {
        std::string text;
        std::size_t max;
        std::size_t expected;
    } cases[] = {
        {"abc", 2, 2},
        {"a" + zhong, 2, 1},               // the character does not fit whole
        {"a" + zhong, 3, 3},               //
        {"ab@n", 3, 2},                    // "@n" line break
        {"a@i05b", 4, 1},                  // colour: "@i" and two digits
        {"a@i05b", 5, 5},                  //
        {"@s0024x", 5, 0},                 // size: four digits
        {"@o080@vxm0001" + zhong, 12, 5},  // a volume, then a voice of digits and small letters
        {"@o080@vxm0001" + zhong, 13, 13}, //
        {"@hXM_SMILE" + zhong, 10, 10},    // an expression name of capitals, digits and "_"
        {"@g" + zhong + "a", 3, 0},        // an outside glyph: "@g" and its two bytes
        {"a@1", 2, 2},                     // "@" before no letter is a character of its own
        {"ab@i0", 4, 2},                   // an escape cut short by the text's end is one unit
        {"ab@i0", 5, 5},                   //
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptTextPrefixLength(c.text, c.max), c.expected) << c.text << " / " << c.max;
}

TEST(ScriptText, IndicesOutsideTheirTablesAreOutOfRange) {
    const struct {
        int command;
        int position; // of the index
        std::int32_t lowest, highest;
    } cases[] = {
        {13, 0, 0, 15},          // choice slots
        {28, 0, 0, 127},         // script-picture slots
        {29, 0, INT32_MIN, 127}, // negative: every slot
        {69, 1, 0, 6},           // standing-picture slots
        {69, 0, 0, 2509},        // StandInfo records
        {71, 0, 0, 6},           // the move's two slots
        {71, 1, 0, 6},           //
        {97, 0, 0, 15},          // effect channels
        {101, 0, INT32_MIN, 15}, // negative: every one-shot effect
        {30, 0, 0, 543},         // visual numbers
        {90, 0, 0, 543},         //
        {86, 0, 0, 222},         // event numbers
        {94, 0, 0, 222},         //
        {102, 0, 0, 38},         // music tracks
        {105, 0, 0, 38},         //
        {91, 0, 0, 38},          //
        {47, 1, 0, 7},           // transition directions
        {51, 1, 0, 7},           //
        {81, 0, 0, 199},         // game and system variables
        {84, 0, 0, 199},         //
        {85, 0, 0, 33},          // persistent flags
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const CommandInfo* info = findCommand(c.command);
        ASSERT_NE(info, nullptr);
        std::array<std::int32_t, 32> args{};
        for (const std::int32_t fits : {c.lowest, c.highest}) {
            args[static_cast<std::size_t>(c.position)] = fits;
            EXPECT_LT(OutOfRangeArgument(*info, args), 0) << fits;
        }
        args[static_cast<std::size_t>(c.position)] = c.highest + 1;
        EXPECT_EQ(OutOfRangeArgument(*info, args), c.position);
        if (c.lowest > INT32_MIN) {
            args[static_cast<std::size_t>(c.position)] = c.lowest - 1;
            EXPECT_EQ(OutOfRangeArgument(*info, args), c.position);
        }
    }
}

} // namespace
} // namespace tavolle
