// The controller's frame on the smallest game: the script driver and its waits, the commands
// the executor carries out, the function keys, the cover screen, screenshots, skipping and the
// modes that end on their own.

#include "app/game_controller.h"
#include "game/command_table.h"
#include "game/info_line.h"
#include "input/scan_codes.h"
#include "persist/config_file.h"
#include "platform/gbk.h"
#include "support/mini_game_test.h"
#include "transitions/transitions.h"

#include <fstream>

namespace tavolle {
namespace {

class FrameTest : public test::MiniGameTest {
  protected:
    // Starts the game on a start-up script of these lines (entry 0 first).
    void StartWith(const std::string& lines) {
        game.systemScript = "entry 0\n" + lines + "\nhalt\nentry 1\nsetVar(9, 1)\nhalt\n";
        ASSERT_TRUE(Start());
    }
    GameController& controller() { return driver->game(); }
    // Frames until variable 1 reaches `value`, at most `limit`; -1 when it never does.
    int FramesUntil(int value, int limit = 400) {
        for (int frames = 1; frames <= limit; ++frames) {
            if (!driver->Step()) return -1;
            if (GameVariable(1) == value) return frames;
        }
        return -1;
    }
};

TEST_F(FrameTest, TheScriptRunsUntilItWaitsAndStopsAtItsEnd) {
    StartWith("setVar(1, 1)\nsetVar(2, getVar(1) + 1)");
    EXPECT_EQ(waitState, wait::Run);
    driver->Steps(1);
    EXPECT_EQ(GameVariable(2), 2);
    EXPECT_EQ(waitState, wait::Stopped);
}

TEST_F(FrameTest, ATimedPauseEndsAfterItsTimeOrEarlierAsItsKindAllows) {
    struct Case {
        const char* what;
        int kind;
        bool click, skip;
        int frames; // after the frame that started the pause (100 hundredths: 60 frames)
    };
    const Case cases[] = {
        {"clickable, waited out", 0, false, false, 60},   {"clickable, clicked", 0, true, false, 1},
        {"not clickable, clicked", 1, true, false, 60},   {"skipped", 1, false, true, 1},
        {"hard, skipped and clicked", 2, true, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameDriver::SaveSettings([](ConfigRecord& r) { r.skipReadOnly = 0; });
        StartWith("setVar(1, 1)\npause(100, " + std::to_string(c.kind) + ")\nsetVar(1, 2)");
        driver->Steps(1);
        ASSERT_EQ(waitState, wait::Pause);
        if (c.click) driver->Click(400, 300);
        if (c.skip) driver->Hold(KeyLeftCtrl); // Ctrl skips by default
        EXPECT_EQ(FramesUntil(2), c.frames);
        driver.reset();
    }
}

TEST_F(FrameTest, TheEffectWaitsLastAsLongAsTheirEffects) {
    struct Case {
        const char* command;
        int frames; // after the frame that started it; 100 hundredths of a second: 60 frames
    };
    const Case cases[] = {
        {"shake(8, 100, 1, 0)", 60},
        {"wave(20, 64, 100, 1)", 60},
        {"zoom(150, 400, 300, 0, 100, 1)", 60},
        {"zoom(150, 400, 300, 0, 0, 1)", 1}, // no duration: at once
        {"shake(8, 100, 0, 0)", 0},          // without the wait flag the script runs on at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        StartWith(std::string(c.command) + "\nsetVar(1, 2)");
        driver->Steps(1);
        EXPECT_EQ(GameVariable(1) == 2, c.frames == 0);
        if (c.frames > 0) {
            EXPECT_EQ(FramesUntil(2), c.frames);
        }
        driver.reset();
    }
}

TEST_F(FrameTest, TheScreenEffectsMoveAsTheScriptSays) {
    StartWith("zoom(150, 500, 200, 1, 100, 0)\nwave(20, -100, 100, 0)\nshake(9, 0, 0, 1)");
    driver->Steps(1); // the commands ran in this frame's script step, after the effects' step
    const ScreenMotion& motion = controller().motion();
    EXPECT_EQ(motion.zoom.target, 384);
    EXPECT_EQ(motion.zoom.factor, 256);
    driver->Steps(30);
    EXPECT_EQ(motion.zoom.factor, 256 + (384 - 256) * 30 / 60);
    // From the centre a new play starts with, (320, 240).
    EXPECT_EQ(motion.zoom.x, 320 + (500 - 320) * 30 / 60);
    EXPECT_EQ(motion.wave.amplitude, 20 * 30 / 60);
    EXPECT_EQ(motion.wave.phase, ((-100 * 30) % 8192 + 8192) % 8192);
    // An endless vertical shake moves the scene and the text down by its amplitude.
    EXPECT_EQ(motion.offsets.sceneY, 9);
    EXPECT_EQ(motion.offsets.textY, 9);
    EXPECT_EQ(controller().screenHost().PostEffects().zoom, motion.zoom.factor);
    EXPECT_NE(controller().screenHost().PostEffects().previousZoom, motion.zoom.factor);
    EXPECT_TRUE(controller().screenHost().PostEffects().zoomBlur);
}

TEST_F(FrameTest, ATransitionWaitHoldsTheScriptUntilTheTransitionEnds) {
    StartWith("setVar(1, 1)\nwaitTransition()\nsetVar(1, 2)");
    FadeRecord fade{.kind = 2, .duration = 50}; // 30 frames
    AddTask(new FadeTransition, paramOf(&fade));
    ASSERT_NE(controller().screenHost().CurrentTransition(), nullptr);
    const int frames = FramesUntil(2);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_EQ(controller().screenHost().CurrentTransition(), nullptr);
    // A fade out to black leaves the screen black behind it.
    EXPECT_EQ(controller().screenHost().BackgroundOverride(), Pixel{0});
}

TEST_F(FrameTest, LoadingAScriptRunsItFromItsEntryWithItsReadFlags) {
    game.scripts["Second.bin"] = "entry 0\nsetVar(1, 10)\nhalt\nentry 2\nsetVar(1, 12)\nhalt\n";
    StartWith("setVar(3, 1)\nloadScript(\"Second.bin\", 2)\nsetVar(3, 2)");
    driver->Steps(1);
    EXPECT_EQ(GameVariable(1), 12);
    EXPECT_EQ(GameVariable(3), 1);
    EXPECT_STREQ(gameState.scriptName, "Second.bin");
    EXPECT_EQ(gameState.entry, 2);
    driver->Exit();
    const std::vector<ReadFlagRecord> flags = parseReadFlagFile(readFile("Save/Script.dat"));
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0].name, "System.bin");
    EXPECT_EQ(flags[1].name, "Second.bin");
}

TEST_F(FrameTest, SystemVariablesAreKeptInTheConfiguration) {
    StartWith("setSystemVar(3, 44)\nsetVar(1, getSystemVar(3))\nsetSystemVar(getVar(9) + 500, 1)");
    driver->Steps(1);
    EXPECT_EQ(GameVariable(1), 44);
    ConfigRecord saved;
    ASSERT_TRUE(decodeConfigFile(readFile("Save/Config.dat"), saved));
    EXPECT_EQ(saved.systemVariables[3], 44);
}

TEST_F(FrameTest, TheExecutorIgnoresTheCommandsItDoesNotCarryOutYet) {
    // The map is not carried out yet: the script runs past it.
    StartWith("mapSelect()\nremoveVisual()\nsetVar(1, 2)");
    EXPECT_FALSE(controller().game().commands.Handles(12));
    EXPECT_TRUE(controller().game().commands.Handles(81));
    EXPECT_EQ(FramesUntil(2), 1);
}

TEST_F(FrameTest, F3SavesTheScreenUnderTheFirstFreeNumber) {
    StartWith("");
    for (const char* name : {"Screen001.bmp", "Screen002.bmp", "Screen003.bmp"})
        writeFile(name, "taken");
    driver->Steps(1);
    driver->Tap(KeyF3);
    const auto shot = readFile("Screen004.bmp");
    EXPECT_EQ(shot.size(), 1440054u);
    EXPECT_EQ(readFile("Screen003.bmp").size(), 5u);
    ASSERT_NE(CurrentInfo(), nullptr);
    EXPECT_EQ(CurrentInfo()->text(), platform::gbk("Screen004.bmp保存完成"));
    driver->Tap(KeyF3);
    EXPECT_TRUE(std::filesystem::exists("Screen005.bmp"));
}

TEST_F(FrameTest, F1CoversTheGameAndStopsItUntilPressedAgain) {
    StartWith("setVar(1, 1)\npause(100, 0)\nsetVar(1, 2)");
    driver->Steps(10);
    driver->Tap(KeyF1);
    EXPECT_TRUE(controller().IsBossScreenShown());
    EXPECT_EQ(driver->window().lastFramePixel(400, 300), game.coverColour);
    // The caret at x 3, rows 41..58, shows for 32 of every 64 frames.
    int caretFrames = 0;
    for (int i = 0; i < 64; ++i) {
        driver->Steps(1);
        caretFrames += driver->window().lastFramePixel(3, 50) == 0;
        EXPECT_EQ(driver->window().lastFramePixel(4, 50), game.coverColour);
    }
    EXPECT_EQ(caretFrames, 32);
    driver->Steps(100); // the pause does not run out behind the cover
    EXPECT_EQ(GameVariable(1), 1);
    driver->Tap(KeyF1);
    EXPECT_FALSE(controller().IsBossScreenShown());
    EXPECT_EQ(driver->window().lastFramePixel(400, 300), 0u);
    EXPECT_EQ(FramesUntil(2), 60 - 10 - 1);
}

TEST_F(FrameTest, SkipRunsOnlyOnTextReadBeforeUnlessAllTextMaySkip) {
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read text only" : "all text");
        test::GameDriver::SaveSettings([&](ConfigRecord& r) { r.skipReadOnly = readOnly; });
        StartWith("");
        driver->Hold(KeyLeftCtrl);
        driver->Steps(2);
        EXPECT_EQ(controller().actions(), ActionBitSkip);
        EXPECT_EQ(controller().skipFlag(), !readOnly); // the start-up script has no read scene
        driver.reset();
    }
}

TEST_F(FrameTest, AutoAndSkipModesEndOnTheCancel) {
    for (std::uint32_t m : {mode::Auto, mode::Skip}) {
        SCOPED_TRACE(m);
        test::GameDriver::SaveSettings([](ConfigRecord& r) { r.skipReadOnly = 0; });
        StartWith("");
        gameMode = m;
        driver->Steps(3);
        EXPECT_EQ(gameMode, m);
        driver->Click(400, 300, platform::PointerButton::Right);
        driver->Steps(1);
        EXPECT_EQ(gameMode, mode::Normal);
        EXPECT_EQ(previousMode, mode::Normal);
        driver.reset();
    }
}

TEST_F(FrameTest, TheReturnToTheTitleRestartsTheStartUpScriptAtItsSecondEntry) {
    StartWith("setVar(1, 1)");
    driver->Steps(1);
    controller().FadeOutAll(50);
    gameMode = mode::ReturningToTitle;
    driver->Steps(10);
    EXPECT_EQ(gameMode, mode::ReturningToTitle); // the fade is still running
    EXPECT_EQ(GameVariable(1), 1);
    driver->Steps(30);
    EXPECT_EQ(gameMode, mode::Normal);
    EXPECT_EQ(GameVariable(1), 0); // a new play
    EXPECT_EQ(GameVariable(9), 1); // entry 1 ran
}

TEST_F(FrameTest, TheEndOfTheGameQuitsOnceTheFadeIsOver) {
    StartWith("");
    driver->Steps(1);
    controller().FadeOutAll(200);
    gameMode = mode::Ending;
    int frames = 0;
    while (driver->Step())
        ASSERT_LT(++frames, 200);
    EXPECT_GE(frames, 120);
    EXPECT_EQ(gameMode, mode::Exiting);
}

TEST_F(FrameTest, ScriptedJumpsSendAClickOnReadTextToTheEnding) {
    for (bool readBefore : {false, true}) {
        SCOPED_TRACE(readBefore ? "read before" : "unread");
        if (readBefore) { // the flags of an earlier run
            const std::vector<ReadFlagRecord> flags = {{"System.bin", {1}}};
            ASSERT_TRUE(platform::makeDirectory("Save\\"));
            writeFile("Save/Script.dat", serializeReadFlagFile(flags));
        }
        game.systemScript = "entry 0\nsetVar(21, 1)\n\"line\"\nhalt\nentry 4\nsetVar(1, 4)\nhalt\n";
        ASSERT_TRUE(Start());
        driver->Steps(1);
        ASSERT_EQ(controller().script()->IsCurrentSceneRead(), readBefore);
        driver->Click(400, 300);
        driver->Steps(1);
        // On unread text the click only completes the line, which still waits.
        EXPECT_EQ(waitState, readBefore ? wait::Transition : wait::Message);
        EXPECT_EQ(FramesUntil(4, 40) > 0, readBefore); // once the scene has faded out
        driver.reset();
    }
}

TEST_F(FrameTest, TheMomentsOfThePlayRunTheStepsScreensAttachedToThem) {
    game.systemScript = "entry 0\nsetVar(21, 1)\n\"line\"\nhalt\nentry 4\nhalt\n";
    const std::vector<ReadFlagRecord> flags = {{"System.bin", {1}}};
    ASSERT_TRUE(platform::makeDirectory("Save\\"));
    writeFile("Save/Script.dat", serializeReadFlagFile(flags));
    ASSERT_TRUE(Start());
    std::vector<std::string> log;
    Hooks& hooks = controller().game().hooks;
    const struct {
        HookPoint point;
        const char* name;
    } points[] = {{HookPoint::SceneEnd, "scene end"},
                  {HookPoint::NewPlay, "new play"},
                  {HookPoint::ScriptedJump, "jump"},
                  {HookPoint::FullScreenToggled, "full screen"}};
    for (const auto& p : points)
        hooks.Attach(p.point, [&log, name = p.name](Game&) { log.push_back(name); });
    driver->Steps(1);
    driver->Click(400, 300); // read text: the jump, then the scene's end
    driver->Steps(1);
    controller().ResetGameState();
    driver->Tap(KeyF4);
    EXPECT_EQ(log, (std::vector<std::string>{"jump", "scene end", "new play", "full screen"}));
}

} // namespace
} // namespace tavolle
