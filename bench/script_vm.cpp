// Script machine speed: instructions per second on expression-heavy code, the work a script
// does between two commands.

#include "script/script_vm.h"
#include "tools/scriptc/compiler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class NullVM : public tavolle::ScriptVM {
  public:
    std::int32_t ExecuteCommand(int, Arguments args) override { return args[0]; }
};

// Writes 2000 rounds of one assignment and one if, laid end to end with no loop in the script, so
// a run passes through all the code once. No round calls a command.
std::vector<std::uint8_t> expressionScript() {
    std::string source = "entry 0\nvar a = 3\nvar b = 7\nvar c = -11\nvar d\n";
    for (int i = 0; i < 2000; ++i) {
        source += "d = (a + b * " + std::to_string(i % 13) +
                  " - c / 3) & 255 | (a < b && c != " + std::to_string(i) + ")\n";
        source += "if d > 100 || a == b {\n  a = a + 1\n} else {\n  b = b - d / 7\n}\n";
    }
    const auto result = tavolle::scriptc::compileSource("bench.tvs", source);
    if (!result.ok()) std::abort();
    return tavolle::serializeScriptImage(result.image);
}

void ExpressionHeavyScript(benchmark::State& state) {
    NullVM vm;
    if (!vm.LoadFromMemory(expressionScript())) std::abort();
    std::int64_t instructions = 0;
    for (auto _ : state) {
        // The image is loaded once, before the timed loop; each iteration only goes back to entry
        // 0.
        vm.SeekEntry(0);
        // The count goes up before the step, so the step that returns kStopped is counted too:
        // stopping on the third step adds 3.
        do
            ++instructions;
        while (vm.Step() != tavolle::ScriptVM::kStopped);
        benchmark::DoNotOptimize(vm.A());
    }
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(ExpressionHeavyScript);

} // namespace
