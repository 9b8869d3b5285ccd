// Whole frames (Update + Draw) of the demo game's story, on the platform doubles with an
// offline sound output, one core:
//   - a typical story frame: the shop's background, two standing pictures (Xiaoman on the left,
//     Xingyao on the right), the message window revealing the stranger's line "一个菠萝包。"
//     with the speaker's name and face, the bars hidden (goal: within 1 ms);
//   - the heaviest frame of the demo, found by --profile: the first frame of a story script,
//     which loads the script and decodes its first background (goal: within 4 ms).
//
//   bench_story_frames [--benchmark_filter=<regex>]
//   bench_story_frames --profile      plays every story script of the demo, clicking its
//                                      messages away as a reader does, and lists its heaviest
//                                      frames (processor time of Update + Draw) with where
//                                      they were

#include <benchmark/benchmark.h>

#include "app/application.h"
#include "app/game_controller.h"
#include "app/main_window.h"
#include "app/screen_output.h"
#include "bench/support/demo_folder.h"
#include "game/game.h"
#include "game/modes.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "platform/audio_offline.h"
#include "platform/fakes/fake_services.h"
#include "platform/gbk.h"
#include "screens/message/message_screen.h"
#include "screens/title/title_screen.h"
#include "screens/title/title_screen_task.h"
#include "text/text_block.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavolle;

// The demo game started on the doubles in a folder of its own, past its opening movie, the
// title taken away, ready to play a script from its start.
class DemoRun {
  public:
    explicit DemoRun(const char* name) : folder_(name) {
        windowActive = true;
        app_ = std::make_unique<Application>(host_.services(), [](platform::Services services) {
            return std::make_unique<GameController>(
                services, [] { return std::make_unique<platform::OfflineAudioOutput>(); });
        });
        started_ = app_->Run();
        if (!started_) return;
        host_.input.mouse()->moveTo(400, 300); // mid-screen, away from the bars
        Frame();                               // the opening movie; a click ends it
        Click();
        for (int i = 0; i < 3; ++i)
            Frame();
        // The title screen taken away at once, as if it had never been asked for.
        for (int i = 0; i < 10 && !FindTitleScreen(game()); ++i)
            Frame();
        if (TitleScreen* title = FindTitleScreen(game())) title->Remove();
        Frame();
    }
    ~DemoRun() { app_.reset(); }

    bool started() const { return started_; }
    GameController& controller() { return dynamic_cast<GameController&>(*gameController); }
    Game& game() { return controller().game(); }

    void Frame() {
        app_->DispatchMessages();
        app_->Frame();
    }
    void DispatchMessages() { app_->DispatchMessages(); }
    // A click where the pointer rests, on the story, over no control.
    void Click() {
        host_.input.mouse()->press(platform::PointerButton::Left);
        host_.input.mouse()->release(platform::PointerButton::Left);
    }
    void Play(const std::string& script) {
        gameMode = mode::Normal;
        controller().LoadScript(script, 0);
        waitState = wait::Run;
    }
    static bool WaitsForMessage() {
        for (std::uint32_t w : {0x4u, 0x8u, 0x10u, 0x20u, 0x100000u})
            if (waitState == w) return true;
        return false;
    }
    // Frames until `done`, a waited-for message clicked away every fourth frame; `each` sees
    // every frame. False when `done` never held within `limit` frames.
    bool PlayUntil(const std::function<bool()>& done, int limit,
                   const std::function<void()>& each = {}) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            if (WaitsForMessage() && frame % 4 == 0) Click();
            if (each)
                each();
            else
                Frame();
        }
        return done();
    }
    std::string StoryText() {
        MessageScreen* screen = FindMessageScreen(game());
        return screen && screen->Story() ? std::string(screen->Story()->source()) : std::string();
    }

  private:
    bench::DemoFolder folder_;
    platform::FakeServices host_;
    std::unique_ptr<Application> app_;
    bool started_ = false;
};

std::string ScriptName() {
    return {gameState.scriptName, ::strnlen(gameState.scriptName, sizeof gameState.scriptName)};
}

void BM_TypicalStoryFrame(benchmark::State& state) {
    DemoRun run("story-frame");
    if (!run.started()) {
        state.SkipWithError("the demo game did not start");
        return;
    }
    // The slowest reveal (a character every 32 frames), so that every measured frame reveals.
    config.textSpeed = 0;
    const std::string line = platform::gbk("一个菠萝包。");
    run.Play(platform::gbk("僾儘儘乕僌.bin"));
    if (!run.PlayUntil([&] { return run.StoryText().find(line) != std::string::npos; }, 20000)) {
        std::fprintf(stderr, "at: %s wait %#x mode %#x script %s\n",
                     platform::gbkToUtf8(run.StoryText()).c_str(), waitState, gameMode,
                     platform::gbkToUtf8(ScriptName()).c_str());
        state.SkipWithError("the prologue never came to the stranger's line");
        return;
    }
    MessageScreen* screen = FindMessageScreen(run.game());
    const auto shown = [&] {
        int count = 0;
        if (screen && screen->Story())
            for (const auto& glyph : screen->Story()->glyphs())
                count += glyph->IsShown();
        return count;
    };
    const int shownBefore = shown();
    for (auto _ : state) {
        gameController->Update();
        gameController->Draw();
    }
    state.counters["glyphs_shown_before"] = shownBefore;
    state.counters["glyphs_shown_after"] = shown();
    state.counters["glyphs"] =
        screen && screen->Story() ? double(screen->Story()->glyphs().size()) : 0;
}
// As many frames as the line takes to reveal at the slowest speed.
BENCHMARK(BM_TypicalStoryFrame)->Unit(benchmark::kMicrosecond)->Iterations(150);

// The heaviest frames of the demo (bench_story_frames --profile) are those that load: the
// first frame of a story script, which loads the script and decodes its first background
// (ev_kitchen.bin and day1_night.bin, about 20 ms each in the profile), and the staff roll's
// last, which goes back to the title and decodes its pictures. One such frame: the first of
// one of the two scripts, in turn, so that each comes to a background the cache no longer
// holds.
void BM_FirstFrameOfAStoryScript(benchmark::State& state) {
    DemoRun run("first-frame");
    if (!run.started()) {
        state.SkipWithError("the demo game did not start");
        return;
    }
    const char* scripts[] = {"ev_kitchen.bin", "day1_night.bin"};
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.Play(scripts[turn++ % 2]);
        run.DispatchMessages();
        state.ResumeTiming();
        gameController->Update();
        gameController->Draw();
        state.PauseTiming();
        for (int i = 0; i < 200; ++i) // the transition ends, the old background is let go
            run.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameOfAStoryScript)->Unit(benchmark::kMillisecond)->Iterations(20);

// Processor time of the calling thread, in nanoseconds.
std::int64_t ThreadCpuNs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct FrameCost {
    std::int64_t ns = 0, updateNs = 0;
    std::string script, text;
    int frame = 0;
    std::uint32_t mode = 0, wait = 0;
};

int Profile() {
    // The story scripts in the order a play meets them; each is played from its start until
    // it hands over to another script, halts, or has run 6000 frames.
    const std::vector<std::string> scripts = {platform::gbk("僾儘儘乕僌.bin"),
                                              "ev_fronthall.bin",
                                              "ev_kitchen.bin",
                                              "ev_foodcourt.bin",
                                              "ev_arcade.bin",
                                              "day1_night.bin",
                                              "day2.bin",
                                              "ending_xiaoman.bin",
                                              "ending_xingyao.bin",
                                              "staffroll.bin"};
    DemoRun run("story-profile");
    if (!run.started()) {
        std::fprintf(stderr, "the demo game did not start\n");
        return 1;
    }
    std::vector<FrameCost> costs;
    for (const std::string& script : scripts) {
        run.Play(script);
        int frame = 0;
        // Update and Draw called as the frame pacer calls them in a full frame, timed apart.
        const auto measured = [&] {
            run.DispatchMessages();
            const std::int64_t before = ThreadCpuNs();
            gameController->Update();
            const std::int64_t updated = ThreadCpuNs();
            gameController->Draw();
            const std::int64_t drawn = ThreadCpuNs();
            PresentScreen();
            costs.push_back({drawn - before, updated - before, platform::gbkToUtf8(script),
                             platform::gbkToUtf8(run.StoryText().substr(0, 40)), frame++, gameMode,
                             waitState});
        };
        // A choice or the map ends the script's part once it has opened (its opening frames
        // are measured); the next script starts where the offer would lead.
        int offered = 0;
        const auto done = [&] {
            if (frame > 0 && ScriptName() != script) return true;
            return waitState == wait::Stopped || offered > 90;
        };
        const auto each = [&] {
            if (waitState == wait::Choice || waitState == wait::Map) ++offered;
            measured();
        };
        (void)run.PlayUntil(done, 6000, each);
        std::printf("%-22s %6d frames\n", platform::gbkToUtf8(script).c_str(), frame);
    }
    std::sort(costs.begin(), costs.end(),
              [](const FrameCost& a, const FrameCost& b) { return a.ns > b.ns; });
    std::printf("\nheaviest frames (processor time of one Update + Draw):\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(15, costs.size()); ++i) {
        const FrameCost& c = costs[i];
        std::printf("%7.3f ms (update %7.3f)  %-20s frame %5d  mode %#x wait %#x  \"%s\"\n",
                    double(c.ns) / 1e6, double(c.updateNs) / 1e6, c.script.c_str(), c.frame, c.mode,
                    c.wait, c.text.c_str());
    }
    std::sort(costs.begin(), costs.end(), [](const FrameCost& a, const FrameCost& b) {
        return a.ns - a.updateNs > b.ns - b.updateNs;
    });
    std::printf("\nheaviest draws (processor time of one Draw):\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(8, costs.size()); ++i) {
        const FrameCost& c = costs[i];
        std::printf("%7.3f ms  %-20s frame %5d  mode %#x wait %#x  \"%s\"\n",
                    double(c.ns - c.updateNs) / 1e6, c.script.c_str(), c.frame, c.mode, c.wait,
                    c.text.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--profile") == 0) return Profile();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
