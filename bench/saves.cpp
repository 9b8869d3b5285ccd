// Saving and loading on the demo game the build made, played to a scene of the prologue
// (the shop, both heroines standing, the stranger's line in the message window): saving a slot (the
// thumbnail, the block's encoding, the file written through its temporary file), and loading one to
// its first frame (the file read and checked, the block taken in, the scene rebuilt, the script
// loaded at its scene and one frame updated and drawn; the fade-out before it is time, not work,
// and is left out). Goal: each within 20 ms.

#include <benchmark/benchmark.h>

#include "app/application.h"
#include "app/game_controller.h"
#include "bench/support/demo_folder.h"
#include "game/modes.h"
#include "persist/game_state.h"
#include "platform/audio_offline.h"
#include "platform/fakes/fake_services.h"
#include "platform/gbk.h"
#include "screens/saves/saves_screen.h"
#include "screens/title/title_screen.h"
#include "screens/title/title_screen_task.h"

#include <memory>

namespace {

using namespace tavolle;

class DemoGame {
  public:
    DemoGame() {
        app_ = std::make_unique<Application>(host_.services(), [this](platform::Services s) {
            auto controller = std::make_unique<GameController>(
                s, [] { return std::make_unique<platform::OfflineAudioOutput>(); });
            controller_ = controller.get();
            return controller;
        });
        ok_ = app_->Run();
        if (!ok_) return;
        Frames(2);
        host_.input.mouse()->moveTo(400, 300); // the opening movie ends on a click
        host_.input.mouse()->press(platform::PointerButton::Left);
        host_.input.mouse()->release(platform::PointerButton::Left);
        Frames(3);
        if (TitleScreen* title = FindTitleScreen(game())) title->Remove();
        Frames(1);
        gameMode = mode::Normal;
        controller_->LoadScript(platform::gbk("僾儘儘乕僌.bin"), 0);
        waitState = wait::Run;
        // Read on until the second heroine has come in on the right, and her line shows.
        for (int frame = 0; frame < 3000 && gameState.standingPictures[2] < 0; ++frame) {
            if (waitState == wait::Message && frame % 2 == 0) {
                host_.input.mouse()->press(platform::PointerButton::Left);
                host_.input.mouse()->release(platform::PointerButton::Left);
            }
            Frames(1);
        }
        Frames(200);
    }
    ~DemoGame() { app_.reset(); }
    DemoGame(const DemoGame&) = delete;
    DemoGame& operator=(const DemoGame&) = delete;

    bool ok() const { return ok_; }
    Game& game() { return controller_->game(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->DispatchMessages();
            app_->Frame();
        }
    }

  private:
    bench::DemoFolder folder_{"saves"}; // first: the game runs in it and is gone before it
    platform::FakeServices host_;
    std::unique_ptr<Application> app_;
    GameController* controller_ = nullptr;
    bool ok_ = false;
};

void BM_SaveSlot(benchmark::State& state) {
    DemoGame demo;
    if (!demo.ok()) return state.SkipWithError("the demo game did not start");
    for (auto _ : state)
        if (!SaveSlot(demo.game(), 0)) return state.SkipWithError("the save was not written");
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

void BM_LoadSlotToItsFirstFrame(benchmark::State& state) {
    DemoGame demo;
    if (!demo.ok() || !SaveSlot(demo.game(), 0))
        return state.SkipWithError("the demo game did not start or save");
    for (auto _ : state) {
        if (!ReadSlotForLoad(demo.game(), 0)) return state.SkipWithError("the save did not read");
        if (!ApplyLoadedGame(demo.game())) return state.SkipWithError("nothing to load");
        demo.Frames(1);
    }
}
BENCHMARK(BM_LoadSlotToItsFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
