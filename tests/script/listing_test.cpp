// Listings of compiled scripts and the assembler that reads them back.

#include "platform/gbk.h"
#include "script/opcodes.h"
#include "tools/scriptc/compiler.h"
#include "tools/scriptc/listing.h"

#include <gmock/gmock.h>

namespace tavolle::scriptc {
namespace {

using ::testing::HasSubstr;

// The fixture puts a reference and its target in both states: JumpIfZero finds Label 7 further on,
// while no Label 9 follows Jump, so its note says it falls through. LoadImmediate 0 gets the text
// of string 0 because the next instruction pushes it with kStringTag. An operand of 0 is left out
// after PushValue and Halt, but Scene, LoadImmediate and Label show theirs.
TEST(Listing, ShowsInstructionsCommandsJumpTargetsAndStrings) {
    const ScriptImage image{{{Scene, 0},
                             {LoadImmediate, 0},
                             {PushArgument, kStringTag},
                             {Call, callOperand(78, 1)},
                             {JumpIfZero, 7},
                             {Jump, 9},
                             {PushValue, 0},
                             {Label, 7},
                             {Halt, 0}},
                            {platform::gbk("早上好。")}};
    EXPECT_EQ(disassemble(image),
              "; tavolle script listing: 9 instructions, 1 string\n"
              "code\n"
              "     0  Scene          0\n"
              "     1  LoadImmediate  0              ; \"早上好。\"\n"
              "     2  PushArgument   1\n"
              "     3  Call           78, 1          ; appendMessage\n"
              "     4  JumpIfZero     7              ; to 7\n"
              "     5  Jump           9              ; no label ahead: falls through\n"
              "     6  PushValue\n"
              "     7  Label          7\n"
              "     8  Halt\n"
              "strings\n"
              "     0  \"早上好。\"\n");
}

// What must survive is the image, not the text: each image is listed, assembled and compared
// whole. The second holds unknown opcodes (99 and -1), an operand on Halt, and strings with
// control bytes or broken GBK pairs, so the listing has to keep what it cannot explain.
TEST(Listing, RoundTripsEveryFileExactly) {
    const CompileResult compiled = compileSource("story.tvs", R"(
speaker yuki = 1, "小雪"
yuki "你好！" voice "yk01"
choice {
    "是" { game[3] = 1 }
    "否"
}
while game[3] < 5 { game[3] += 1 }
)");
    ASSERT_TRUE(compiled.ok());
    // Everything a file may hold, meaningful or not.
    const ScriptImage odd{
        {{99, -5},
         {Call, static_cast<std::int32_t>(0xFFFFFFFFu)},
         {PushValue, 3},
         {Halt, INT32_MIN},
         {Label, 0x2FFFF},
         {-1, 0}},
        {"", "a\"b\\c", "\x01\x7F\t", "\x81\x30", "x\xD6", platform::gbk("@n中文"), "\xFF\xFE"}};
    for (const ScriptImage& image : {compiled.image, odd}) {
        const std::string listing = disassemble(image);
        const AssembleResult back = assemble(listing, "x.lst");
        // The message is built only when the assertion fails, so reading errors[0] relies on a
        // failed result holding at least one error.
        ASSERT_TRUE(back.ok()) << back.errors[0].format() << "\n" << listing;
        EXPECT_EQ(back.image, image) << listing;
    }
}

TEST(Listing, AssemblerReportsWhereALineIsWrong) {
    struct Case {
        std::string listing;
        std::string expected;
    };
    // Lines and columns count from 1. A wrong token is reported at its first character: in "Halt 0
    // 0" the second 0 is column 8. Something missing is reported just past the text: LoadImmediate
    // has 13 letters, so the absent operand is at column 14. 4294967296 is 2^32, one more than 32
    // bits can hold.
    const Case cases[] = {
        {"code\n  Load 1\n", "x.lst:2:3: error: unknown instruction 'Load'"},
        {"code\nLoadImmediate\n", "x.lst:2:14: error: LoadImmediate needs an operand"},
        {"code\nLoadImmediate 1x\n", "x.lst:2:15: error: expected a 32-bit number"},
        {"code\nLoadImmediate 4294967296\n", "x.lst:2:15: error: expected a 32-bit number"},
        {"code\nCall 70000, 1\n",
         "x.lst:2:14: error: a call's command and argument count are 0 to 65535"},
        {"code\nHalt 0 0\n", "x.lst:2:8: error: unexpected text after the instruction"},
        {"strings\n0 \"open\n", "x.lst:2:3: error: the string is not closed"},
        {"strings\n0 \"\\q\"\n", "x.lst:2:4: error: unknown escape"},
        {"Halt\n", "x.lst:1:1: error: expected 'code' or 'strings'"},
    };
    for (const Case& c : cases) {
        const AssembleResult result = assemble(c.listing, "x.lst");
        ASSERT_FALSE(result.ok()) << c.listing;
        // Just the first error is compared, so an assembler that goes on and reports more still
        // passes.
        EXPECT_THAT(result.errors[0].format(), HasSubstr(c.expected));
    }
}

} // namespace
} // namespace tavolle::scriptc
