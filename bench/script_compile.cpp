// Compile time of a long story: the goal is well under a second for 10,000 lines.

#include "tools/scriptc/compiler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string storySource(int lines) {
    std::string source =
        "speaker yuki = 1, \"小雪\"\nspeaker haru = 2, \"小春\"\nalias affection = game[30]\n"
        "const SMILE = 31\nentry 0\n";
    int written = 5;
    for (int i = 0; written < lines; ++i) {
        source += "showVisual(" + std::to_string(i % 40) + ", 0, 0, 0, 0)\n";
        source += "fadeInBlack(50)\n";
        source += "\"第" + std::to_string(i) + "幕。清晨的教室里，只有窗外的鸟鸣。\"\n";
        source +=
            "yuki[SMILE] \"早上好！你今天来得真早。\" voice \"yk" + std::to_string(i) + "\"\n";
        source += "haru \"……嗯，早上好。@n今天也请多关照。\"\n";
        source += "choice {\n    \"一起去图书馆\" {\n        affection += 1\n    }\n";
        source += "    \"回家\" if affection > " + std::to_string(i % 5) +
                  " {\n        haru \"那明天见。\"\n    }\n}\n";
        source += "if affection >= 3 && game[31] == 0 {\n    yuki \"谢谢你。\"\n} else {\n    "
                  "waitClick()\n}\n";
        written += 21;
    }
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
