// tavolle-kit check, run as the authors run it: the demo game passes, and each broken fixture
// (the demo game with one mistake added in its add-on archive, whose entries win) is found,
// named by its place and reported with a failing status.

#include "script/opcodes.h"
#include "script/script_image.h"
#include "support/demo_game.h"
#include "support/kit_run.h"
#include "support/mini_game.h"
#include "support/pac_files.h"
#include "support/scratch_dir.h"
#include "tools/tables/table_source.h"

#include <gmock/gmock.h>

#include <map>

namespace tavolle {
namespace {

using test::kit;
using ::testing::HasSubstr;

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// The folder is needed twice: compileFile gets it to build a fixture script here, and the kit gets
// it as -I. Both must name the same folder, so that the script and the check of its sources see
// the same included text.
const std::string kInclude = TAVOLLE_SOURCE_DIR "/demo/scripts/include";

// Each test lays out game/, and where needed src/, in its scratch folder, runs the kit on it by
// command line and looks only at the exit status and the printed text. The paths are relative, so
// the working directory has to stay the scratch folder throughout.
class CheckTest : public test::ScratchDir {
  protected:
    // The demo game in game/, with `files` in its add-on archive Vestry.pac.
    void makeGame(const Files& files) {
        std::filesystem::create_directories("game");
        test::linkDemoGame("game");
        // The archive is removed before it is written. If the name is a link to the built demo
        // game, opening it for writing would change that shared file instead of making a new one
        // here.
        std::filesystem::remove("game/Vestry.pac");
        test::writePac("game/Vestry.pac", Compression::Stored, files);
    }

    // Encodes table source held in a string. Problems reported beside a successful parse also fail
    // the expectation, though the bytes are still returned.
    static std::vector<std::uint8_t> table(const std::string& source) {
        std::vector<std::string> problems;
        const auto parsed = tables::parseTableSource(source, "fixture.toml", problems);
        EXPECT_TRUE(parsed && problems.empty()) << source;
        // EXPECT lets the code run on, and ASSERT cannot be used in a function that returns a
        // value, so this return keeps the empty result from being dereferenced below.
        if (!parsed) return {};
        return tables::encodeTable(parsed->table, *parsed->records);
    }

    // The demo's music table with the first track's loop point moved.
    static std::vector<std::uint8_t> musicLoopingAt(std::int32_t frames) {
        auto bytes = readFile(TAVOLLE_BINARY_DIR "/demo/stage/tables/BGMInfo.dat");
        // The size is checked before the bytes at offsets 128 to 131 are overwritten; a short
        // table is returned unchanged and the test has already failed.
        EXPECT_GE(bytes.size(), 136u);
        if (bytes.size() < 136) return bytes;
        // Writes the number low byte first: 100000000 is 0x05F5E100, so the bytes become 00 E1 F5
        // 05. The cast to unsigned makes the shifts work on the plain bit pattern.
        for (int i = 0; i < 4; ++i)
            bytes[128 + i] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(frames) >> (8 * i));
        return bytes;
    }

    // A script of instructions and strings, for what the compiler would never write.
    static std::vector<std::uint8_t> image(std::vector<Instruction> code,
                                           std::vector<std::string> strings = {}) {
        return serializeScriptImage({std::move(code), std::move(strings)});
    }
};

TEST_F(CheckTest, TheDemoGamePassesFromItsFolderAndWithItsSources) {
    // The same game is checked by its folder alone and then with its sources; both runs must count
    // the same 15 scripts.
    for (const std::string& arguments :
         {std::string(TAVOLLE_BINARY_DIR "/game"),
          std::string(TAVOLLE_BINARY_DIR "/game --sources " TAVOLLE_SOURCE_DIR
                                         "/demo/scripts -I ") +
              kInclude}) {
        const test::KitRun run = kit("check " + arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_THAT(run.output, HasSubstr("no problems in 15 scripts"));
    }
}

// Each story script is compiled from src/Broken.tvs (its line 1 includes the story's names) and
// packed as Broken.bin; the problem is named by its source line.
TEST_F(CheckTest, EachMistakeInAScriptIsNamedByItsSourceLine) {
    struct Case {
        const char* source;
        const char* says;
    };
    // A case may hold one mistake only, since the count is tested too. Code after halt is not
    // reported as unreachable, unlike code after goto, which is why halt can stand before the call
    // under test.
    const Case cases[] = {
        {"halt\nshowVisual(543, 0, 0, 0, 0)\n",
         "Broken.tvs:3: visual 543 has no picture in VisualInfo.dat"},
        {"halt\nshowVisual(BG_STREET, 0, 0, 0, 0)\nshowStand(2000, 0, 0, 30)\n",
         "Broken.tvs:4: standing picture record 2000 is empty in StandInfo.dat"},
        {"playEffect(\"SE_Nothing\", 90, 0)\n",
         "Broken.tvs:2: the sound effect 'SE_Nothing' is in the main set neither as .ogg nor as "
         ".wav"},
        {"\n\"……\" voice \"zz0001\"\n",
         "Broken.tvs:3: the voice 'zz0001' is in the voice set neither as .ogg nor as .wav"},
        {"movie(\"Opening.mpg\", 100, 0)\n",
         "Broken.tvs:2: the movie 'Opening.mpg' is not in the archives of the main set"},
        {"playMusic(30, 100, 0)\n", "Broken.tvs:2: music track 30 has no file in BGMInfo.dat"},
        {"loadScript(\"day3.bin\", 0)\n",
         "Broken.tvs:2: the script 'day3.bin' is not in the archives of the main set"},
        {"loadScript(\"day2.bin\", 7)\n", "Broken.tvs:2: the script 'day2.bin' has no entry 7"},
        {"entry 0\nseekEntry(3)\n", "Broken.tvs:3: seekEntry: this script has no entry 3"},
        {"gotoEvent(222)\n", "Broken.tvs:2: gotoEvent: event 222 has no script"},
        {"\"一\"\nlabel unused\n\"二\"\n", "Broken.tvs:3: label 1 is never jumped to"},
        {"goto later\n\"再也不会显示\"\nlabel later\n",
         "Broken.tvs:3: this code follows an unconditional jump and is never run"},
        {"xiaoman[XM_NORMAL] \"嗯@hWINK。\"\n",
         "Broken.tvs:2: '@hWINK' matches no expression of the face's character (it has NORMAL, "
         "SMILE, LAUGH, SAD, SURPRISED, SHY)"},
        {"\"没有脸@hSMILE。\"\n",
         "Broken.tvs:2: '@hSMILE' changes nothing: the message shows no face"},
    };
    std::filesystem::create_directories("src");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = "include \"story.tvs\"\n" + std::string(c.source);
        ASSERT_TRUE(writeFile("src/Broken.tvs", source));
        scriptc::CompileOptions options;
        options.includeDirs = {kInclude};
        const auto compiled = scriptc::compileFile(dir() / "src/Broken.tvs", options);
        // The mistakes must be ones the compiler accepts, or there would be no image to pack. The
        // error text is read only on failure, when the list of errors has a first element.
        ASSERT_TRUE(compiled.ok()) << compiled.errors.front().format();
        // Starts from an empty folder, so that nothing of the previous case's game remains when
        // the demo game is linked in again.
        std::filesystem::remove_all("game");
        makeGame({{"Broken.bin", serializeScriptImage(compiled.image)}});
        const test::KitRun run = kit("check game --sources src -I " + kInclude);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.output, HasSubstr(c.says)) << run.output;
        // The demo's 15 scripts and Broken.bin make 16. The exact count also catches a second,
        // unwanted report about the same fixture.
        EXPECT_THAT(run.output, HasSubstr("1 problem in 16 scripts")) << run.output;
    }
}

// What only a damaged or hand-made file holds, and the content beside the scripts.
TEST_F(CheckTest, EachMistakeOfTheFilesIsNamedByItsFileAndRecord) {
    // In GBK an ASCII letter takes one byte, so this name is 64 bytes, just one over the limit of
    // 63.
    const std::string longName(64, 'n');
    struct Case {
        const char* what;
        Files files;
        const char* says;
        // Ends before the number of scripts, because some fixtures add a script while others
        // replace a table or add a picture. The singular word keeps it from matching "2 problems
        // in".
        const char* count = "1 problem in";
    };
    // Instructions are counted from zero: the third one, Scene 1, is instruction 2. Arguments are
    // loaded and pushed one at a time before the call, and kStringTag marks the loaded number as
    // an index into the strings. So the call with two arguments is instruction 4, and the one with
    // four is instruction 8.
    const Case cases[] = {
        {"scene markers out of order",
         {{"Order.bin", image({{Scene, 0}, {Scene, 2}, {Scene, 1}, {Halt, 0}})}},
         "Order.bin, instruction 2: scene marker 1 does not follow 2"},
        {"a name over its field",
         {{"Long.bin", image({{LoadImmediate, 0},
                              {PushArgument, kStringTag},
                              {LoadImmediate, 0},
                              {PushArgument, 0},
                              {Call, callOperand(93, 2)}},
                             {longName})}},
         "Long.bin, instruction 4: loadScript's script is 64 bytes in GBK, more than the 63",
         "2 problems in"}, // nor is there a script of that name
        {"bytes of no GBK character",
         {{"Bytes.bin", image({{LoadImmediate, 11},
                               {PushArgument, 0},
                               {LoadImmediate, -1},
                               {PushArgument, 0},
                               {LoadImmediate, 0},
                               {PushArgument, kStringTag},
                               {LoadImmediate, 1},
                               {PushArgument, kStringTag},
                               {Call, callOperand(77, 4)}},
                              {"", "ok\x80\xff"})}},
         "Bytes.bin, instruction 8: message's text holds bytes that are no GBK character"},
        {"a string outside the table",
         {{"Index.bin", image({{LoadImmediate, 5},
                               {PushArgument, kStringTag},
                               {LoadImmediate, 0},
                               {PushArgument, 0},
                               {Call, callOperand(93, 2)}})}},
         "Index.bin, instruction 4: string 5 is not in the script's string table"},
        {"names that clash by case",
         {{"bg_STREET.bmp", test::MiniGame::Bitmap(4, 4, 0)}},
         "'BG_Street.bmp' and 'bg_STREET.bmp' (Vestry.pac) differ only by case in the main set"},
        {"an event's missing script",
         {{"EventInfo.dat", table("table = \"EventInfo.dat\"\n[[event]]\nnumber = 0\n"
                                  "characters = [1]\nscript = \"ev_missing.bin\"\n")}},
         "EventInfo.dat: record 0: the script 'ev_missing.bin' is not in the archives"},
        {"an album place of a visual without picture",
         {{"CGInfo.dat", table("table = \"CGInfo.dat\"\n[[album]]\nnumber = 3\n"
                               "visuals = [543]\n")}},
         "CGInfo.dat: record 3: visual 543 has no picture",
         "2 problems in"}, // nor a thumbnail
        {"a loop point beyond the track",
         {{"BGMInfo.dat", musicLoopingAt(100000000)}},
         "BGMInfo.dat: record 0: the loop point 100000000 lies beyond the end of "
         "'BGM_Morning.ogg'"},
        {"a gaiji picture of the wrong size",
         {{"GaijiFont02C.bmp", test::MiniGame::Bitmap(28, 20, 0xFFFFFF)}},
         "GaijiFont02C.bmp: the gaiji picture is 28 x 20, its cell is 28 x 28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("game");
        makeGame(c.files);
        // No sources are given here, so places are named by file and instruction or record instead
        // of by source line.
        const test::KitRun run = kit("check game");
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.output, HasSubstr(c.says)) << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.count)) << run.output;
    }
}

TEST_F(CheckTest, AFolderThatIsNoGameIsSaidSo) {
    // Status 2 is for a command line without its folder, status 1 for a folder that cannot be
    // used. The last case names a good game, so only the --sources folder can cause its failure.
    const test::KitCase cases[] = {
        {"check nowhere", 1, "no such game folder: 'nowhere'"},
        {"check", 2, "give one game folder"},
        {"check " TAVOLLE_BINARY_DIR "/game --sources nowhere", 1,
         "nowhere: no such folder of sources"},
    };
    test::expectKitRuns(cases);
}

} // namespace
} // namespace tavolle
