// Runs the real game program on the demo game, on a virtual display of its own
// (e2e/game_program_rig.h), finds its window and looks at what it shows. The display's screen
// is also watched directly, to see the loading picture that shows only while the game loads.

#include "e2e/game_program_rig.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "persist/config_file.h"
#include "resources/archive_set.h"
#include "script/script_image.h"
#include "support/demo_game.h"
#include "support/host_files.h"
#include "support/pac_files.h"
#include "support/run_command.h"
#include "tools/scriptc/compiler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tavolle::Pixel;
using tavolle::test::Child;
using tavolle::test::GameProgramTest;
using tavolle::test::Image;
using tavolle::test::kDemoGame;
using tavolle::test::ScreenWatch;

namespace {

TEST_F(GameProgramTest, ShowsTheStorysFirstLineInTheMessageWindow) {
    // An add-on archive's start-up script wins over the demo's and starts the prologue at
    // once, as the title screen's start does.
    const tavolle::scriptc::CompileResult compiled = tavolle::scriptc::compileSource(
        "start.tvs", "entry 0\nloadScript(\"僾儘儘乕僌.bin\", 0)\nhalt\nentry 1\nhalt\n");
    ASSERT_TRUE(compiled.ok());
    const std::map<std::string, std::vector<std::uint8_t>> files = {
        {"System.bin", tavolle::serializeScriptImage(compiled.image)}};
    tavolle::test::writePac(dir_ / "game" / "Classic.pac", tavolle::Compression::Stored, files);
    std::unique_ptr<Child> game = StartGame("game.log");
    std::string window;
    for (int i = 0; i < 300 && window.empty() && game->running(); ++i) {
        window = FindWindow(game->pid());
        if (window.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window.empty()) << "no game window; log: " << Log("game.log");
    ASSERT_TRUE(WaitForSize(window, 800, 600));
    ASSERT_TRUE(Tool({"xdotool", "windowactivate", window}) ||
                Tool({"xdotool", "windowfocus", window}));
    // The window's frame fills its place at the bottom; the line's glyphs are light strokes
    // on the window's dark inside, where the text starts.
    const auto until = std::chrono::steady_clock::now() + 60s;
    int framed = 0, strokes = 0;
    while ((framed < 40000 || strokes < 300) && std::chrono::steady_clock::now() < until) {
        const Image now = Screenshot(window);
        ASSERT_EQ(now.width, 800);
        framed = strokes = 0;
        for (int y = 420; y < 580; ++y)
            for (int x = 40; x < 770; ++x)
                framed += now.at(x, y) != 0;
        for (int y = 434; y < 462; ++y)
            for (int x = 154; x < 520; ++x)
                strokes += (now.at(x, y) & 0xFF) > 0xC0;
    }
    EXPECT_GE(framed, 40000) << "no message window; log: " << Log("game.log");
    EXPECT_GE(strokes, 300) << "no text in the window";
    game.reset();
}
} // namespace

// A picture of the demo game, as the game loads it.
tavolle::Surface DemoPicture(std::string_view name) {
    tavolle::ArchiveSet system;
    tavolle::Surface picture;
    EXPECT_TRUE(system.addArchive((kDemoGame / "System.pac").string()) &&
                Load(picture, system, name, false))
        << name;
    return picture;
}

TEST_F(GameProgramTest, StartsOnTheDemoGameShowsItsFramesAndEndsOnTheCloseQuestionsYes) {
    const tavolle::Surface loading = DemoPicture("Loading.bmp");
    const tavolle::Surface cover = DemoPicture("Fake.bmp");
    const tavolle::Surface byDay = DemoPicture("TitleBG01.bmp");
    const tavolle::Surface byNight = DemoPicture("TitleBG02.bmp");
    ASSERT_FALSE(loading.empty());
    ASSERT_EQ(cover.width(), 800);
    // The loading picture's busiest row: found on the screen, it is the loading picture.
    int busiest = 0, most = -1;
    for (int y = 0; y < loading.height(); ++y) {
        const int count =
            static_cast<int>(std::count_if(loading.row(y), loading.row(y) + loading.width(),
                                           [](Pixel p) { return (p & 0xFFFFFF) > 0x202020; }));
        if (count > most) {
            most = count;
            busiest = y;
        }
    }
    std::vector<Pixel> signature(loading.row(busiest), loading.row(busiest) + loading.width());
    for (Pixel& p : signature)
        p &= 0xFFFFFF;

    const ScreenWatch screen(dir_ / "screen" / "Xvfb_screen0");
    ASSERT_TRUE(screen.valid()) << "the virtual display's screen cannot be read";
    std::unique_ptr<Child> game = StartGame("game.log");
    // The loading picture shows while the game loads; then the game's first frames: the opening
    // movie, and after it the title screen.
    std::optional<std::pair<int, int>> seen;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!seen && game->running() && std::chrono::steady_clock::now() < until)
        seen = screen.FindBottomRight(signature);
    ASSERT_TRUE(seen) << "the loading picture never showed; log: " << Log("game.log");
    const auto [left, row] = *seen;

    const std::string window = FindWindow(game->pid());
    ASSERT_FALSE(window.empty()) << "no game window; log: " << Log("game.log") << Log("wm.log");
    ASSERT_TRUE(WaitForSize(window, 800, 600));
    // The player's click on it: the game runs while its window has the focus.
    ASSERT_TRUE(Tool({"xdotool", "windowactivate", window}) ||
                Tool({"xdotool", "windowfocus", window}));
    // It sat in the bottom right corner of the window's picture (the window manager may have
    // moved the window a little since, framing it), where the game's frames show now.
    auto g = Geometry(window);
    EXPECT_NEAR(left + loading.width(), g["X"] + 800, 8);
    EXPECT_NEAR(row - busiest + loading.height(), g["Y"] + 600, 32); // give or take a title bar
    // Loading may still go on (the window shows before the slow steps); then the opening movie
    // plays, pictures over the whole window, until a click on it ends the movie.
    bool movie = false;
    while (!movie && game->running() && std::chrono::steady_clock::now() < until) {
        const Image now = Screenshot(window);
        ASSERT_EQ(now.width, 800);
        // The movie's first picture fades in from black; the loading picture is black there.
        movie =
            (now.at(400, 100) & 0xFFFFFF) > 0x303030 && (now.at(100, 500) & 0xFFFFFF) > 0x303030;
    }
    ASSERT_TRUE(movie) << "the opening movie never showed; log: " << Log("game.log");
    ASSERT_TRUE(Tool({"xdotool", "mousemove", "--window", window, "400", "300", "click", "1"}));
    // Then the title comes, by day or by night as the clock says, its picture panning one pixel
    // every five frames: the band is matched wherever the pan has reached.
    constexpr int kMaxPan = 1 << 16;
    auto showsTitle = [&](const Image& image) {
        return ShowsTitle(image, byDay, kMaxPan) || ShowsTitle(image, byNight, kMaxPan);
    };
    bool title = false;
    while (!title && std::chrono::steady_clock::now() < until)
        title = showsTitle(Screenshot(window));
    EXPECT_TRUE(title) << "the title screen never showed; log: " << Log("game.log");

    // F1 covers the game, F4 takes the cover to full screen (1.6 times as large, between black
    // bars on the 1280 x 1024 screen), F4 and F1 again bring the game back in its window.
    ASSERT_TRUE(Tool({"xdotool", "key", "F1"}));
    const Image covered = Screenshot(window);
    ASSERT_EQ(covered.width, 800);
    EXPECT_TRUE(Shows(covered, 0, 0, 1.0, cover)) << "the cover screen did not show";
    ASSERT_TRUE(Tool({"xdotool", "key", "F4"}));
    ASSERT_TRUE(WaitForSize(window, 1280, 1024)) << "did not go full screen";
    const Image full = Screenshot("root");
    ASSERT_EQ(full.width, 1280);
    EXPECT_EQ(full.at(640, 10), 0u);
    EXPECT_EQ(full.at(640, 1013), 0u);
    EXPECT_TRUE(Shows(full, 0, 32, 1.6, cover));
    ASSERT_TRUE(Tool({"xdotool", "key", "F4"}));
    ASSERT_TRUE(WaitForSize(window, 800, 600)) << "did not come back from full screen";
    std::this_thread::sleep_for(500ms); // the window manager frames it again
    g = Geometry(window);
    EXPECT_NEAR(g["X"], (1280 - 800) / 2, 8);
    EXPECT_NEAR(g["Y"], (1024 - 600) / 2, 32);
    ASSERT_TRUE(Tool({"xdotool", "key", "F1"}));
    const Image back = Screenshot(window);
    ASSERT_EQ(back.width, 800);
    EXPECT_TRUE(showsTitle(back)) << "the title did not come back";
    EXPECT_FALSE(Shows(back, 0, 0, 1.0, cover));

    // A second copy ends at once, silently, with code 0, and opens no window.
    {
        std::unique_ptr<Child> second = StartGame("second.log");
        std::optional<int> status = second->Wait(15s);
        ASSERT_TRUE(status) << "the second copy kept running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        EXPECT_EQ(Log("second.log"), "");
        EXPECT_FALSE(Tool({"xdotool", "search", "--pid", std::to_string(second->pid())}));
    }

    // Closing the window (Alt+F4, which the window manager turns into a close request) asks
    // first; Return answers Yes, and the game ends cleanly, leaving its settings and read flags
    // in its Save folder.
    ASSERT_TRUE(Tool({"xdotool", "key", "alt+F4"}));
    std::optional<int> status;
    for (int i = 0; i < 100 && !status; ++i) {
        std::this_thread::sleep_for(200ms);
        Tool({"xdotool", "key", "Return"});
        status = game->Wait(0ms);
    }
    if (!status) status = game->Wait(20s);
    ASSERT_TRUE(status) << "the game did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Log("game.log");
    EXPECT_TRUE(fs::is_regular_file(dir_ / "game" / "Save" / "Config.dat"));
    EXPECT_TRUE(fs::is_regular_file(dir_ / "game" / "Save" / "Script.dat"));
}

// The place the player left the window at is where it opens next time, also once the window
// manager has framed it (which comes after the game asked for the place), and an end by
// SIGTERM saves it like a close does.
TEST_F(GameProgramTest, OpensWhereTheWindowWasLeftAndSavesThePlaceOnSigterm) {
    tavolle::ConfigRecord settings;
    tavolle::SetConfigDefaults(settings);
    settings.windowX = 100;
    settings.windowY = 80;
    ASSERT_TRUE(tavolle::test::writeFile(dir_ / "game" / "Save" / "Config.dat",
                                         tavolle::encodeConfigFile(settings)));
    std::unique_ptr<Child> game = StartGame("game.log");
    const std::string window = FindWindow(game->pid());
    ASSERT_FALSE(window.empty()) << "no game window; log: " << Log("game.log");
    ASSERT_TRUE(WaitForSize(window, 800, 600));
    // Long enough for the frame to come and for any centring that waited for it.
    std::this_thread::sleep_for(1500ms);
    auto g = Geometry(window); // the client area: inside the frame's border and title
    EXPECT_NEAR(g["X"], 100, 8);
    EXPECT_GE(g["Y"], 80);
    EXPECT_LE(g["Y"], 80 + 40);

    game->Signal(SIGTERM);
    const std::optional<int> status = game->Wait(20s);
    ASSERT_TRUE(status) << "SIGTERM did not end the game";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Log("game.log");
    tavolle::ConfigRecord saved;
    ASSERT_TRUE(tavolle::decodeConfigFile(
        tavolle::test::readFile(dir_ / "game" / "Save" / "Config.dat"), saved));
    EXPECT_EQ(saved.windowX, 100);
    EXPECT_EQ(saved.windowY, 80);
}

// A start that fails tells whoever started the game: the status is not 0. (No display here:
// the window cannot open, which says nothing on screen.)
TEST(GameProgram, AStartThatFailsEndsWithAStatusOtherThanZero) {
    const fs::path dir =
        fs::temp_directory_path() / ("tavolle-failed-start-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all);
    const tavolle::test::CommandRun run = tavolle::test::runCommand(
        "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none " +
        "XDG_RUNTIME_DIR='" + (dir / "run").string() + "' ASAN_OPTIONS=detect_leaks=0 '" +
        TAVOLLE_BINARY_DIR "/tavolle'");
    fs::remove_all(dir);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.status, -1) << "it ended by a signal: " << run.output;
}
