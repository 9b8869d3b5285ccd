// The game's start on the demo game the build made: from creating the application to the
// first frame presented after the loading picture (goal: under 300 ms), the first start of a
// fresh process (the program starts itself again for each one, so nothing is warm), and the
// CPU time of one Update + Draw of the idle scene that follows. The game runs on the platform
// doubles with an offline sound output, in a folder of its own linked to the demo game's archives,
// with a clean Save folder every start (so each start also writes the default configuration).

#include <benchmark/benchmark.h>

#include "app/application.h"
#include "app/game_controller.h"
#include "app/main_window.h"
#include "bench/support/demo_folder.h"
#include "platform/audio_offline.h"
#include "platform/fakes/fake_services.h"
#include "screens/title/title_screen.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace tavolle;
namespace fs = std::filesystem;

using bench::DemoFolder;

std::unique_ptr<Controller> MakeGame(platform::Services services) {
    return std::make_unique<GameController>(
        services, [] { return std::make_unique<platform::OfflineAudioOutput>(); });
}

// Monotonic time in nanoseconds, comparable between processes.
std::int64_t nowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// One frame of the application as its loop runs it.
void RunFrame(Application& app) {
    app.DispatchMessages();
    app.Frame();
}

// The demo started on `host` and run to its first frame: the loading picture is the first
// present, the first frame of the game the second. Null when the game did not start.
std::unique_ptr<Application> StartToFirstFrame(platform::FakeServices& host) {
    auto app = std::make_unique<Application>(host.services(), MakeGame);
    if (!app->Run()) return nullptr;
    while (host.windows.window()->presentCount() < 2)
        RunFrame(*app);
    return app;
}

constexpr const char* kOneFreshStart = "--one-fresh-start";

// The child's side: prints the time before the application was made and at its first frame.
int RunOneFreshStart() {
    DemoFolder folder("startup");
    const std::int64_t begin = nowNs();
    auto host = std::make_unique<platform::FakeServices>();
    const auto app = StartToFirstFrame(*host);
    if (!app) return 1;
    const std::int64_t firstFrame = nowNs();
    std::printf("%lld %lld\n", static_cast<long long>(begin), static_cast<long long>(firstFrame));
    std::fflush(stdout);
    std::_Exit(0); // the shut-down is not measured, nor waited for
}

// Each iteration starts this program again, which makes one start and reports its times. The
// time measured is the child's own, from creating the application to the first frame; the
// counter from_exec adds what comes before (loading the program and its libraries, static
// construction), from the spawn to the first frame.
void BM_FirstStartInAFreshProcess(benchmark::State& state) {
    double fromExecMs = 0;
    for (auto _ : state) {
        int out[2];
        if (::pipe(out) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char self[] = "/proc/self/exe";
        char flag[64];
        std::snprintf(flag, sizeof flag, "%s", kOneFreshStart);
        char* argv[] = {self, flag, nullptr};
        const std::int64_t spawned = nowNs();
        pid_t child = 0;
        const int failed = posix_spawn(&child, self, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string report;
        char buffer[128];
        for (ssize_t n; !failed && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, std::size_t(n));
        ::close(out[0]);
        int status = 0;
        if (!failed) ::waitpid(child, &status, 0);
        long long begin = 0, firstFrame = 0;
        if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            std::sscanf(report.c_str(), "%lld %lld", &begin, &firstFrame) != 2) {
            state.SkipWithError("the fresh process did not start the demo game");
            break;
        }
        state.SetIterationTime(double(firstFrame - begin) / 1e9);
        fromExecMs += double(firstFrame - spawned) / 1e6;
    }
    if (state.iterations() > 0)
        state.counters["from_exec_ms"] = fromExecMs / double(state.iterations());
}
BENCHMARK(BM_FirstStartInAFreshProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_StartUpToFirstFrame(benchmark::State& state) {
    DemoFolder folder("startup");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all("Save");
        auto host = std::make_unique<platform::FakeServices>();
        state.ResumeTiming();

        auto app = StartToFirstFrame(*host);
        if (!app) {
            state.SkipWithError("the demo game did not start");
            break;
        }

        state.PauseTiming();
        app.reset();
        host.reset();
        state.ResumeTiming();
    }
}
// The first start of the process also builds the tables kept for the whole run (the ripple's
// distances and directions, the sine table), as a real start does; the later ones do not.
// Measured once per run of the program (with repetitions, only the first is a first start:
// BM_FirstStartInAFreshProcess measures that one properly).
BENCHMARK(BM_StartUpToFirstFrame)
    ->Name("BM_FirstStartOfTheProcess")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Later starts in the same process, warm.
BENCHMARK(BM_StartUpToFirstFrame)
    ->Name("BM_RepeatedStart")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Start-up to the title screen's first frame, as a player who clicks the opening movie away at
// its first frame sees it (goal: 150 ms): the start to the first frame, the movie's first
// frame, the click, and the frames until the title's first one is presented. The counter
// frames_after_click says how many frames ran from the click to the title's first.
void BM_StartUpToTheTitlesFirstFrame(benchmark::State& state) {
    DemoFolder folder("startup");
    windowActive = true;
    double movieFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all("Save");
        auto host = std::make_unique<platform::FakeServices>();
        state.ResumeTiming();

        auto app = StartToFirstFrame(*host); // the movie's first frame
        if (!app) {
            state.SkipWithError("the demo game did not start");
            break;
        }
        auto& game = dynamic_cast<GameController&>(*gameController).game();
        platform::FakeWindow& window = *host->windows.window();
        const auto frame = [&] { RunFrame(*app); };
        host->input.mouse()->press(platform::PointerButton::Left);
        host->input.mouse()->release(platform::PointerButton::Left);
        int frames = 0;
        for (; gameController->IsMoviePlaying() && frames < 600; ++frames)
            frame();
        // The title's first frame is the first present once its screen exists.
        while (!FindTitleScreen(game) && frames < 600) {
            frame();
            ++frames;
        }
        const int presented = window.presentCount();
        while (window.presentCount() == presented)
            frame();
        movieFrames += frames;
        if (!FindTitleScreen(game)) {
            state.SkipWithError("the title screen never came");
            break;
        }

        state.PauseTiming();
        app.reset();
        host.reset();
        state.ResumeTiming();
    }
    if (state.iterations() > 0)
        state.counters["frames_after_click"] = movieFrames / double(state.iterations());
}
BENCHMARK(BM_StartUpToTheTitlesFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_IdleUpdateAndDraw(benchmark::State& state) {
    DemoFolder folder("startup");
    platform::FakeServices host;
    Application app(host.services(), MakeGame);
    if (!app.Run()) {
        state.SkipWithError("the demo game did not start");
        return;
    }
    for (int i = 0; i < 10; ++i) // the start-up script runs to its end
        gameController->Update();
    for (auto _ : state) {
        gameController->Update();
        gameController->Draw();
    }
}
BENCHMARK(BM_IdleUpdateAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kOneFreshStart) == 0) return RunOneFreshStart();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
