// Story sources: the compiler reports errors for any text and never crashes; whatever it
// compiles lists and assembles back to the same file, and runs.

#include "tools/scriptc/compiler.h"
#include "tools/scriptc/listing.h"
#include "tools/scriptc/trace.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavolle::scriptc;
    CompileOptions options;
    options.readFile = [](const std::filesystem::path&) -> std::optional<std::string> {
        return std::nullopt;
    };
    const CompileResult result =
        compileSource("fuzz.tvs", {reinterpret_cast<const char*>(data), size}, options);
    if (!result.ok()) return 0;
    const AssembleResult back = assemble(disassemble(result.image), "fuzz.lst");
    if (!back.ok() || !(back.image == result.image)) std::abort();
    TraceOptions trace;
    trace.maxCommands = 200;
    std::ostringstream out;
    traceScript(tavolle::serializeScriptImage(result.image), trace, out);
    return 0;
}
