// The game's start on the demo game the build made: from creating the application to the
// first frame presented after the loading picture (goal: under 300 ms), and the CPU time of
// one Update + Draw of the idle scene that follows. The game runs on the platform doubles with
// an offline sound output, in a folder of its own linked to the demo game's archives, with a
// clean Save folder every start (so each start also writes the default configuration).

#include <benchmark/benchmark.h>

#include "app/application.h"
#include "app/game_controller.h"
#include "platform/audio_offline.h"
#include "platform/fakes/fake_services.h"

#include <filesystem>
#include <unistd.h>

namespace {

using namespace tavolle;
namespace fs = std::filesystem;

// A folder with the demo game's archives, the current directory while it lives.
class DemoFolder {
  public:
    DemoFolder() : previous_(fs::current_path()) {
        dir_ = fs::temp_directory_path() / ("tavolle-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path game = fs::path(TAVOLLE_BINARY_DIR) / "game";
        for (const auto& file : fs::directory_iterator(game))
            if (file.path().extension() == ".pac")
                fs::create_symlink(file.path(), dir_ / file.path().filename());
        fs::current_path(dir_);
    }
    ~DemoFolder() {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;

  private:
    fs::path previous_, dir_;
};

std::unique_ptr<Controller> MakeGame(platform::Services services) {
    return std::make_unique<GameController>(
        services, [] { return std::make_unique<platform::OfflineAudioOutput>(); });
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    DemoFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all("Save");
        auto host = std::make_unique<platform::FakeServices>();
        state.ResumeTiming();

        auto app = std::make_unique<Application>(host->services(), MakeGame);
        if (!app->Run()) {
            state.SkipWithError("the demo game did not start");
            break;
        }
        // The loading picture is the first present; the first frame of the game the second.
        while (host->windows.window()->presentCount() < 2) {
            app->DispatchMessages();
            app->Frame();
        }

        state.PauseTiming();
        app.reset();
        host.reset();
        state.ResumeTiming();
    }
}
// The first start of the process also builds the tables kept for the whole run (the ripple's
// distances and directions, the sine table), as a real start does; the later ones do not.
BENCHMARK(BM_StartUpToFirstFrame)
    ->Name("BM_FirstStartOfTheProcess")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IdleUpdateAndDraw(benchmark::State& state) {
    DemoFolder folder;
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
