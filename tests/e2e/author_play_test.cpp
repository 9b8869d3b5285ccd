// The demo game started as an author starts it: straight at a script, with an overlay folder
// and its reload key, and a play recorded and replayed frame by frame.

#include "app/game_controller.h"
#include "input/scan_codes.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/run_command.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"
#include "tools/scriptc/compiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavolle {
namespace {

namespace fs = std::filesystem;

class AuthorPlay : public test::DemoGameTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp()); }
    bool Start(const AuthorOptions& options) {
        driver = std::make_unique<test::GameDriver>();
        return driver->Start(options);
    }
    static std::string ScriptName() {
        return {gameState.scriptName, ::strnlen(gameState.scriptName, sizeof gameState.scriptName)};
    }
    // A compiled script written into the overlay folder.
    void WriteScript(const std::string& path, const std::string& source) {
        const scriptc::CompileResult compiled = scriptc::compileSource("edit.tvs", source);
        ASSERT_TRUE(compiled.ok()) << compiled.errors.front().format();
        ASSERT_TRUE(writeFile(path, serializeScriptImage(compiled.image)));
    }
    std::vector<std::uint32_t> Frame() const { return driver->LastFrame(); }
};

TEST_F(AuthorPlay, TheGameStartsAtTheNamedScriptAndEntryOrAsUsual) {
    const struct {
        const char* script; // none: a player's start
        std::int32_t entry;
        const char* runs;
        std::int32_t entryRemembered;
    } cases[] = {
        {nullptr, 0, "System.bin", 0},
        {"ev_kitchen.bin", 0, "ev_kitchen.bin", 0},
        {"EV_KITCHEN.BIN", 0, "EV_KITCHEN.BIN", 0}, // names are found whatever their case
        {"System.bin", 1, "System.bin", 1},
        {"day3.bin", 0, "System.bin", 0}, // not there: said, and the game starts as usual
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script ? c.script : "(none)");
        AuthorOptions options;
        if (c.script) options.script = c.script;
        options.entry = c.entry;
        ASSERT_TRUE(Start(options));
        driver->Steps(3);
        EXPECT_EQ(ScriptName(), c.runs);
        EXPECT_EQ(gameState.entry, c.entryRemembered);
        driver.reset();
    }
}

TEST_F(AuthorPlay, AScriptStartedStraightAwayShowsItsScene) {
    AuthorOptions options;
    options.script = "ev_kitchen.bin";
    ASSERT_TRUE(Start(options));
    driver->Steps(40); // fading in from black
    ASSERT_NE(backBuffer, nullptr);
    test::ExpectGolden("author_script_start", kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer));
}

TEST_F(AuthorPlay, TheOverlayIsReadBeforeTheArchivesAndF5ReloadsTheScriptAtItsScene) {
    // The start-up script of the overlay stands in for the game's; it waits at its line, in
    // scene 0.
    ASSERT_NO_FATAL_FAILURE(WriteScript("edits/System.bin", "setVar(5, 1)\n"
                                                            "\"一\"\n"
                                                            "pause(100000, 2)\n"));
    AuthorOptions options;
    options.overlay = dir() / "edits";
    ASSERT_TRUE(Start(options));
    driver->Steps(3);
    EXPECT_EQ(gameState.variables[5], 1);
    EXPECT_EQ(driver->game().script()->currentScene(), 0);

    // Edited (and longer): F5 runs it again from the marker of scene 0, so what comes before
    // the marker does not run again, and the scene's line waits for its click again.
    ASSERT_NO_FATAL_FAILURE(WriteScript("edits/System.bin", "setVar(5, 7)\n"
                                                            "\"一\"\n"
                                                            "setVar(6, 9)\n"
                                                            "pause(100000, 2)\n"));
    driver->Tap(KeyF5);
    EXPECT_EQ(driver->game().script()->currentScene(), 0);
    EXPECT_EQ(gameState.variables[5], 1);
    EXPECT_EQ(gameState.variables[6], 0);
    for (int click = 0; click < 3; ++click) { // the line shown whole, then dismissed
        driver->Click(400, 300);
        driver->Steps(10);
    }
    EXPECT_EQ(gameState.variables[5], 1);
    EXPECT_EQ(gameState.variables[6], 9);
}

TEST_F(AuthorPlay, WithoutAnOverlayF5DoesNothing) {
    ASSERT_NO_FATAL_FAILURE(WriteScript("edits/System.bin", "setVar(5, 1)\nhalt\n"));
    ASSERT_TRUE(Start({}));
    driver->Steps(3);
    const int pc = driver->game().script()->pc();
    driver->Tap(KeyF5);
    EXPECT_EQ(ScriptName(), "System.bin");
    EXPECT_EQ(gameState.variables[5], 0); // the loose file is not the game's
    EXPECT_EQ(driver->game().script()->pc(), pc);
}

TEST_F(AuthorPlay, AReplayedPlayEndsOnTheRecordedFrameExactly) {
    constexpr int kFrames = 60;
    // The play: the scene runs on; the cover screen (F1) holds it for ten frames, and the
    // mouse and the wheel move. Each run starts from no saved state, as the first did.
    const auto play = [&](bool withInput) {
        driver->Steps(10);
        if (withInput) {
            driver->MoveMouse(700, 500);
            driver->Tap(KeyF1);
        }
        driver->Steps(10);
        if (withInput) {
            driver->Tap(KeyF1);
            driver->TurnWheel(-120);
        }
        driver->Steps(kFrames - 20 - (withInput ? 4 : 0));
    };
    AuthorOptions recording;
    recording.script = "ev_kitchen.bin";
    recording.record = dir() / "play.txt";
    ASSERT_TRUE(Start(recording));
    play(true);
    const std::vector<std::uint32_t> recorded = Frame();
    driver.reset(); // the record ends with the game

    fs::remove_all("Save");
    AuthorOptions untouched;
    untouched.script = "ev_kitchen.bin";
    ASSERT_TRUE(Start(untouched));
    play(false);
    EXPECT_NE(Frame(), recorded) << "the input played no part: the replay would prove nothing";
    driver.reset();

    fs::remove_all("Save");
    AuthorOptions replaying;
    replaying.script = "ev_kitchen.bin";
    replaying.replay = dir() / "play.txt";
    ASSERT_TRUE(Start(replaying));
    driver->Steps(kFrames); // nobody touches anything: the record does
    EXPECT_EQ(Frame(), recorded);

    std::ifstream file("play.txt");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().rfind("tavolle record 1\nseed ", 0), 0u) << text.str();
    EXPECT_NE(text.str().find(" 3b:80:80"), std::string::npos) << "F1 pressed" << text.str();
    EXPECT_NE(text.str().find("end " + std::to_string(kFrames)), std::string::npos) << text.str();
}

TEST_F(AuthorPlay, ARecordThatCannotBeReadEndsTheStartWithItsReason) {
    ASSERT_TRUE(writeFile("broken.txt", "tavolle record 1\nseed x\n"));
    AuthorOptions options;
    options.replay = dir() / "broken.txt";
    EXPECT_FALSE(Start(options));
    options.replay = dir() / "missing.txt";
    EXPECT_FALSE(Start(options));
}

TEST(AuthorOptionsOfTheProgram, AWrongCommandLineIsSaidWithTheUsageBeforeAnythingStarts) {
    const struct {
        const char* arguments;
        int status;
        const char* says;
    } cases[] = {
        {"--help", 0, "usage: tavolle [--script NAME [--entry N]]"},
        {"--entry 3", 2, "tavolle: --entry needs --script\nusage: tavolle"},
        {"--record a --replay b", 2, "--record and --replay do not go together"},
        {"--windowed", 2, "tavolle: unknown option '--windowed'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const test::CommandRun run =
            test::runCommand(TAVOLLE_BINARY_DIR "/tavolle " + std::string(c.arguments));
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

} // namespace
} // namespace tavolle
