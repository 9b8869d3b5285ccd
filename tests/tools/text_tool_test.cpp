// tavolle-kit text, run as the authors run it.

#include "support/kit_run.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>

#include "platform/picture_decoder.h"

namespace tavolle {
namespace {

using test::kit;
using ::testing::HasSubstr;

class TextToolTest : public test::ScratchDir {};

TEST_F(TextToolTest, RendersALineAsAPngAndNamesTheFaceThatDrewIt) {
    const auto run = kit("text render '春眠不觉晓 Ab' --size 28 --style shadow,flat,bold "
                         "--colour FFE080 --background 304060 -o line.png");
    // Stops here on failure, because the checks below decode line.png, which a failed run need not
    // have written.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("line.png: 198 x 44, face 文泉驿微米黑 standing in for ＭＳ ゴシック"));
    const auto picture = platform::pictureDecoder().decode(readFile("line.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 198); // 8 + 5 x 28 + 3 x 14 + 8: a single byte takes half a cell
    // The height is one 28-pixel row with 8 pixels of margin above and below: 8 + 28 + 8.
    EXPECT_EQ(picture->height, 44);
    // The corner is the background.
    EXPECT_EQ(picture->rgba[0], 0x30);
    EXPECT_EQ(picture->rgba[1], 0x40);
    EXPECT_EQ(picture->rgba[2], 0x60);

    const auto named = kit("text render 一 --face 文泉驿等宽微米黑 -o one.png");
    // The newline right after the name shows that the line ends there, with no "standing in for"
    // part: the face given with --face drew the text itself.
    EXPECT_THAT(named.output, HasSubstr("face 文泉驿等宽微米黑\n"));
}

TEST_F(TextToolTest, RefusesWhatItCannotRender) {
    // Status 2 goes with arguments the tool rejects, such as a size of 0; status 1 goes with a
    // well-formed command that fails on its text or its output path.
    const test::KitCase cases[] = {
        {"text render 一", 2, "render needs TEXT and -o OUT.png"},
        {"text render 一 -o x.png --style bold,wavy", 2, "unknown style in 'bold,wavy'"},
        {"text render 一 -o x.png --size 0", 2, "--size takes a number"},
        {"text render 一 -o x.png --colour red", 2, "--colour takes a colour as RRGGBB"},
        {"text render '😀' -o x.png", 1, "a character GBK cannot hold"},
        {"text render 一 -o missing/x.png", 1, "missing/x.png"},

        {"text draw", 2, "unknown action 'draw'"},
    };
    test::expectKitRuns(cases);

    // 8 + 70 x 256 + 8 pixels wide: too wide a picture, which is not a failure to write.
    std::string line;
    for (int i = 0; i < 70; ++i)
        line += "一";
    const auto wide = kit("text render " + line + " --size 256 -o wide.png");
    EXPECT_EQ(wide.status, 1);
    EXPECT_THAT(wide.output, HasSubstr("would be a picture of 17936 x 272 pixels"));
    // An unwritable path also exits with 1, so the message alone tells the two failures apart.
    EXPECT_THAT(wide.output, ::testing::Not(HasSubstr("cannot write")));
}

} // namespace
} // namespace tavolle
