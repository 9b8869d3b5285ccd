// The message window's cost: laying out and drawing a three-line story text from a warm glyph
// cache, drawing it once laid out (what every frame of a shown text costs), and a whole frame
// (Update + Draw) of the demo game with its first line revealing (goal: within 0.5 ms on one
// core).
//
//   bench_message [--benchmark_filter=<regex>]

#include <benchmark/benchmark.h>

#include "app/application.h"
#include "app/game_controller.h"
#include "app/main_window.h"
#include "bench/support/demo_folder.h"
#include "game/game.h"
#include "game/modes.h"
#include "graphics/surface.h"
#include "persist/config.h"
#include "platform/audio_offline.h"
#include "platform/fakes/fake_services.h"
#include "platform/gbk.h"
#include "screens/message/message_screen.h"
#include "text/text_block.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace tavolle;
namespace fs = std::filesystem;

const std::string& ThreeLines() {
    static const std::string text = platform::gbk(
        "瓷砖铺成的拱廊下，卷帘门一扇接一扇地升起来。@n我拖着行李箱，在一家挂着麦穗招牌的小店"
        "前停下。@n她说，明晚就是灯河节，店里忙不过来。");
    return text;
}

std::unique_ptr<TextBlock> LayOut() {
    auto block = std::make_unique<TextBlock>();
    TextBlockRecord record{.x = kStoryTextX,
                           .y = kStoryTextY,
                           .kind = text_kind::Story,
                           .wrapWidth = kStoryWrapWidth,
                           .text = ThreeLines()};
    block->Create(paramOf(&record));
    block->CompleteAll();
    return block;
}

void BM_LayOutAndDrawThreeLines(benchmark::State& state) {
    SetConfigDefaults(config);
    Surface screen(800, 600, false);
    currentTarget = &screen;
    LayOut()->Destroy(); // warms the glyphs
    for (auto _ : state) {
        auto block = LayOut();
        block->Draw();
        block->Destroy();
    }
    currentTarget = nullptr;
}
BENCHMARK(BM_LayOutAndDrawThreeLines)->Unit(benchmark::kMicrosecond);

void BM_DrawThreeLinesShown(benchmark::State& state) {
    SetConfigDefaults(config);
    Surface screen(800, 600, false);
    currentTarget = &screen;
    auto block = LayOut();
    for (auto _ : state)
        block->Draw();
    block->Destroy();
    currentTarget = nullptr;
}
BENCHMARK(BM_DrawThreeLinesShown)->Unit(benchmark::kMicrosecond);

using bench::DemoFolder;

void BM_DemoFrameWithTheMessageRevealing(benchmark::State& state) {
    DemoFolder folder("message");
    windowActive = true; // the game runs as in the foreground
    platform::FakeServices host;
    Application app(host.services(), [](platform::Services services) {
        return std::make_unique<GameController>(
            services, [] { return std::make_unique<platform::OfflineAudioOutput>(); });
    });
    if (!app.Run()) {
        state.SkipWithError("the demo game did not start");
        return;
    }
    auto& controller = dynamic_cast<GameController&>(*gameController);
    Game& game = controller.game();
    // The frames before the measured ones run as the program's loop runs them.
    const auto frame = [&app] {
        app.DispatchMessages();
        app.Frame();
    };
    frame(); // the start-up script plays the opening movie; a click ends it
    host.input.mouse()->press(platform::PointerButton::Left);
    host.input.mouse()->release(platform::PointerButton::Left);
    for (int i = 0; i < 3; ++i)
        frame();
    game.LoadScript(platform::gbk("僾儘儘乕僌.bin"), 0);
    game.wait = wait::Run;
    MessageScreen& screen = *FindMessageScreen(game);
    for (int i = 0; i < 2000 && !screen.story; ++i)
        frame();
    if (!screen.story) {
        state.SkipWithError("the prologue showed no text");
        return;
    }
    const std::string first(screen.Story()->source());
    CommandCall::TextSlots texts{};
    std::copy(first.begin(), first.end(), texts[3].begin());
    const std::array<std::int32_t, ScriptVM::kMaxArguments> args{11, -1};
    for (auto _ : state) {
        if (screen.Story()->glyphs().back()->IsShown()) {
            state.PauseTiming(); // the line again, to keep it revealing
            game.commands.Execute(game, CommandCall{77, args, texts});
            state.ResumeTiming();
        }
        gameController->Update();
        gameController->Draw();
    }
}
BENCHMARK(BM_DemoFrameWithTheMessageRevealing)->Unit(benchmark::kMicrosecond);

} // namespace
