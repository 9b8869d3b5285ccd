// Runs the real game program on the demo game, on a virtual display of its own (Xvfb, with a
// window manager so that full screen behaves as on a desktop), finds its window and looks at
// what it shows. The display's screen is also watched directly, through the memory-mapped
// file Xvfb keeps of it, to see the loading picture that shows only while the game loads.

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
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tavolle::Pixel;
using tavolle::test::kDemoGame;

namespace {

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / tool).c_str(), X_OK) == 0) return true;
    return false;
}

// A child process, ended when the object goes if it still runs.
class Child {
  public:
    // Starts argv[0] (looked up on PATH) in `folder` with `env`; standard output and error go
    // to `log`, standard input is empty. `keepFd` stays open in the child.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          const fs::path& folder, const fs::path& log, int keepFd = -1) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) _exit(126);
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd) ::close(fd);
        std::vector<char*> args, vars;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        for (const auto& v : env)
            vars.push_back(const_cast<char*>(v.c_str()));
        args.push_back(nullptr);
        vars.push_back(nullptr);
        ::execvpe(args[0], args.data(), vars.data());
        _exit(127);
    }
    ~Child() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() { return pid_ > 0 && !Wait(0ms); }
    void Signal(int signal) const { ::kill(pid_, signal); }
    // The exit status once the process ended within `timeout`, else nullopt.
    std::optional<int> Wait(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!status_) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                break;
            }
            if (std::chrono::steady_clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        return status_;
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Pixel at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return static_cast<Pixel>(p[0] << 16 | p[1] << 8 | p[2]);
    }
};

bool Near(Pixel a, Pixel b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 8)
            return false;
    return true;
}

// The virtual display's screen as Xvfb keeps it in a memory-mapped file (an XWD image): read
// while the display runs, it shows what is on the screen at that moment.
class ScreenWatch {
  public:
    explicit ScreenWatch(const fs::path& file) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0) return;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size > 100) {
            void* map = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                               MAP_SHARED, fd, 0);
            if (map != MAP_FAILED) {
                data_ = static_cast<const std::uint8_t*>(map);
                size_ = static_cast<std::size_t>(info.st_size);
            }
        }
        ::close(fd);
        if (!data_) return;
        // The header's words are big-endian: its size, then the image's format.
        const auto word = [&](int i) {
            const std::uint8_t* p = data_ + 4 * i;
            return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                   std::uint32_t(p[2]) << 8 | p[3];
        };
        width_ = static_cast<int>(word(4));
        height_ = static_cast<int>(word(5));
        bitsPerPixel_ = static_cast<int>(word(11));
        pitch_ = word(12);
        pixels_ = word(0) + word(19) * 12; // the header, then 12 bytes a colour map entry
        if (bitsPerPixel_ != 32 || word(7) != 0 || pixels_ + pitch_ * height_ > size_) width_ = 0;
    }
    ~ScreenWatch() {
        if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool valid() const { return width_ > 0; }
    Pixel at(int x, int y) const {
        const std::uint8_t* p = data_ + pixels_ + pitch_ * static_cast<std::size_t>(y) + 4 * x;
        return Pixel(p[2]) << 16 | Pixel(p[1]) << 8 | p[0];
    }
    // Where the row of pixels shows now (its left end) with its right end in the bottom right
    // quarter of the screen, if anywhere.
    std::optional<std::pair<int, int>> FindBottomRight(const std::vector<Pixel>& row) const {
        const std::size_t first =
            std::find_if(row.begin(), row.end(), [](Pixel p) { return p != 0; }) - row.begin();
        if (first == row.size()) return std::nullopt;
        const int length = static_cast<int>(row.size());
        const int fromX = std::max(0, width_ / 2 - length) + static_cast<int>(first);
        for (int y = height_ / 2; y < height_; ++y)
            for (int x = fromX; x + length - static_cast<int>(first) <= width_; ++x) {
                if (!Near(at(x, y), row[first])) continue;
                const int left = x - static_cast<int>(first);
                bool all = true;
                for (int i = 0; i < length && all; ++i)
                    all = Near(at(left + i, y), row[i]);
                if (all) return std::pair{left, y};
            }
        return std::nullopt;
    }

  private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    int width_ = 0, height_ = 0, bitsPerPixel_ = 0;
    std::size_t pitch_ = 0, pixels_ = 0;
};

class GameProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "import"})
            if (!OnPath(tool))
                GTEST_SKIP() << "needs Xvfb, openbox, xdotool and ImageMagick's import on PATH "
                                "(scripts/install-deps.sh installs them); missing: "
                             << tool;
        dir_ = fs::temp_directory_path() / ("tavolle-program-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "game");
        ASSERT_NO_FATAL_FAILURE(tavolle::test::linkDemoGame(dir_ / "game"));
        fs::create_directories(dir_ / "screen");
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
        ASSERT_NO_FATAL_FAILURE(StartDisplay());
    }
    void TearDown() override {
        windowManager_.reset();
        display_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    void StartDisplay() {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        display_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                     "1280x1024x24", "-fbdir", (dir_ / "screen").string(),
                                     "-nolisten", "tcp"},
            Environment({}), fs::path(), dir_ / "xvfb.log", ready[1]);
        ::close(ready[1]);
        // The display number and a newline, written once the server accepts clients; the
        // pipe stays open until the newline, or the server fails writing it.
        std::string number;
        for (char c = 0; c != '\n';) {
            pollfd wait{ready[0], POLLIN, 0};
            if (::poll(&wait, 1, 30000) != 1 || ::read(ready[0], &c, 1) != 1) break;
            if (c != '\n') number += c;
        }
        ::close(ready[0]);
        ASSERT_TRUE(!number.empty() && std::isdigit(static_cast<unsigned char>(number[0])))
            << "the virtual display did not start: " << Log("xvfb.log");
        displayName_ = ":" + number;
        windowManager_ =
            std::make_unique<Child>(std::vector<std::string>{"openbox", "--sm-disable"},
                                    Environment({}), fs::path(), dir_ / "wm.log");
        // A window mapped while the window manager is still starting may stay unmapped: wait
        // for the window it makes once it manages the display.
        for (int i = 0; i < 200; ++i) {
            auto found = Tool({"xdotool", "search", "--class", "openbox"});
            if (found && !found->empty()) break;
            std::this_thread::sleep_for(50ms);
        }
        std::this_thread::sleep_for(300ms);
    }

    // This process's environment with the display, the runtime folder and `extra` set.
    std::vector<std::string> Environment(std::map<std::string, std::string> extra) const {
        extra["DISPLAY"] = displayName_;
        extra["XDG_RUNTIME_DIR"] = (dir_ / "run").string();
        // The game records where it runs in the player's configuration folder: a folder of
        // the test's own, not the real one.
        extra["XDG_CONFIG_HOME"] = (dir_ / "config").string();
        extra["SDL_AUDIODRIVER"] = "dummy";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (!extra.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
        }
        for (const auto& [name, value] : extra)
            env.push_back(name + "=" + value);
        return env;
    }

    std::unique_ptr<Child> StartGame(const std::string& log) {
        // In the sanitizer build the desktop's own libraries (the software renderer, the
        // session bus) leave allocations behind at exit; the game's code is leak-checked by the
        // tests that run it in process.
        return std::make_unique<Child>(std::vector<std::string>{TAVOLLE_BINARY_DIR "/tavolle"},
                                       Environment({{"ASAN_OPTIONS", "detect_leaks=0"}}),
                                       dir_ / "game", dir_ / log);
    }
    std::string Log(const std::string& log) const { return tavolle::test::readText(dir_ / log); }

    // Runs a tool on the display and returns what it printed (nullopt when it failed).
    std::optional<std::string> Tool(const std::vector<std::string>& argv) const {
        const fs::path out = dir_ / "tool.out";
        Child tool(argv, Environment({}), fs::path(), out);
        std::optional<int> status = tool.Wait(20s);
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
        return tavolle::test::readText(out);
    }

    // The game's visible window, waited for.
    std::string FindWindow(pid_t pid, std::chrono::seconds timeout = 30s) const {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            auto found = Tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid),
                               "--name", "Tavolle"});
            if (found && !found->empty()) return found->substr(0, found->find('\n'));
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    std::map<std::string, int> Geometry(const std::string& window) const {
        std::map<std::string, int> values;
        auto text = Tool({"xdotool", "getwindowgeometry", "--shell", window});
        std::stringstream lines(text.value_or(""));
        for (std::string line; std::getline(lines, line);)
            if (auto eq = line.find('='); eq != std::string::npos)
                values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        return values;
    }

    bool WaitForSize(const std::string& window, int width, int height) const {
        for (int i = 0; i < 100; ++i) {
            auto g = Geometry(window);
            if (g["WIDTH"] == width && g["HEIGHT"] == height) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // A screenshot of the window ("root": the whole screen), from a frame drawn after the call.
    Image Screenshot(const std::string& window) const {
        std::this_thread::sleep_for(200ms);
        Image image;
        auto ppm = Tool({"import", "-window", window, "-depth", "8", "ppm:-"});
        if (!ppm) return image;
        std::istringstream in(*ppm);
        std::string magic;
        int maxValue = 0;
        in >> magic >> image.width >> image.height >> maxValue;
        in.get();
        if (magic != "P6" || maxValue != 255) return {};
        image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
        in.read(reinterpret_cast<char*>(image.rgb.data()),
                static_cast<std::streamsize>(image.rgb.size()));
        return image;
    }

    // Whether the picture shows `expected` placed at (left, top), `scale` times its size: of a
    // grid of its pixels, nine in ten match (scaling blends the pixels at sharp edges).
    static bool Shows(const Image& image, int left, int top, double scale,
                      const tavolle::Surface& expected) {
        int samples = 0, matches = 0;
        for (int y = 2; y < expected.height(); y += 37)
            for (int x = 2; x < expected.width(); x += 41) {
                const int sx = left + static_cast<int>(x * scale);
                const int sy = top + static_cast<int>(y * scale);
                ++samples;
                matches += sx < image.width && sy < image.height &&
                           Near(image.at(sx, sy), expected.at(x, y) & 0xFFFFFF);
            }
        return matches * 10 >= samples * 9;
    }

    // Whether the window's picture shows the title screen: its background picture, panned left
    // by at most `maxPan` pixels, in a band between the logo and the menu where the title draws
    // nothing over it (nine in ten of a grid of pixels match).
    static bool ShowsTitle(const Image& image, const tavolle::Surface& background, int maxPan) {
        if (image.width < 800 || image.height < 600 || background.height() < 600) return false;
        for (int pan = 0; pan <= std::min(maxPan, background.width() - 800); ++pan) {
            int samples = 0, matches = 0;
            for (int y = 225; y < 296; y += 10)
                for (int x = 50; x < 750; x += 23) {
                    ++samples;
                    matches += Near(image.at(x, y), background.at(x + pan, y) & 0xFFFFFF);
                }
            if (matches * 10 >= samples * 9) return true;
        }
        return false;
    }

    fs::path dir_;
    std::string displayName_;
    std::unique_ptr<Child> display_, windowManager_;
};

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
