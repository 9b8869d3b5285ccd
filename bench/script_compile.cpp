// Compile time of a long story: the goal is well under a second for 10,000 lines.

#include "tools/scriptc/compiler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// A story of exactly `lines` lines: scenes of narration, dialogue, a choice and a condition,
// then single lines of narration up to the count.
std::string storySource(int lines) {
    std::string source =
        "speaker yuki = 1, \"小雪\"\nspeaker haru = 2, \"小春\"\nalias affection = game[30]\n"
        "const SMILE = 31\nentry 0\n";
    const auto lineCount = [](const std::string& text) {
        return int(std::count(text.begin(), text.end(), '\n'));
    };
    for (int i = 0;; ++i) {
        std::string scene;
        scene += "showVisual(" + std::to_string(i % 40) + ", 0, 0, 0, 0)\n";
        scene += "fadeInBlack(50)\n";
        scene += "\"第" + std::to_string(i) + "幕。清晨的教室里，只有窗外的鸟鸣。\"\n";
        scene += "yuki[SMILE] \"早上好！你今天来得真早。\" voice \"yk" + std::to_string(i) + "\"\n";
        scene += "haru \"……嗯，早上好。@n今天也请多关照。\"\n";
        scene += "choice {\n    \"一起去图书馆\" {\n        affection += 1\n    }\n";
        scene += "    \"回家\" if affection > " + std::to_string(i % 5) +
                 " {\n        haru \"那明天见。\"\n    }\n}\n";
        scene += "if affection >= 3 && game[31] == 0 {\n    yuki \"谢谢你。\"\n} else {\n    "
                 "waitClick()\n}\n";
        if (lineCount(source) + lineCount(scene) > lines) break;
        source += scene;
    }
    for (int i = lineCount(source); i < lines; ++i)
        source += "\"第" + std::to_string(i) + "行。\"\n";
    if (lineCount(source) != lines) std::abort();
    return source;
}

void CompileTenThousandLines(benchmark::State& state) {
    const std::string source = storySource(10000);
    for (auto _ : state) {
        auto result = tavolle::scriptc::compileSource("story.tvs", source);
        if (!result.ok()) std::abort();
        benchmark::DoNotOptimize(result.image.code.data());
    }
    state.counters["lines/s"] = benchmark::Counter(
        10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(CompileTenThousandLines)->Unit(benchmark::kMillisecond);

} // namespace
