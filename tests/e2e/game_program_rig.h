#pragma once
// The rig of the tests that run the real game program on a virtual display of its own (Xvfb,
// with a window manager so that full screen behaves as on a desktop): child processes, the
// display and its tools (xdotool finds windows and presses keys, ImageMagick's import takes
// screenshots), and the display's screen watched directly through the memory-mapped file Xvfb
// keeps of it.

#include "graphics/surface.h"
#include "support/demo_game.h"
#include "support/host_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tavolle::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline bool OnPath(const std::string& tool) {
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

inline bool Near(Pixel a, Pixel b) {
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
    // (`extra` may give the runtime and configuration folders others.)
    std::vector<std::string> Environment(std::map<std::string, std::string> extra) const {
        extra["DISPLAY"] = displayName_;
        extra.try_emplace("XDG_RUNTIME_DIR", (dir_ / "run").string());
        // The game records where it runs in the player's configuration folder: a folder of
        // the test's own, not the real one.
        extra.try_emplace("XDG_CONFIG_HOME", (dir_ / "config").string());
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

} // namespace tavolle::test
