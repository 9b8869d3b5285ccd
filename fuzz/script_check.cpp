// A damaged or hand-made script file under the whole-game checker: any
// instructions and strings are followed without reading past what is there.

#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "script/script_image.h"
#include "tools/check/game_check.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto sets = std::make_unique<tavolle::ArchiveSets>();
    static const auto tables = std::make_unique<tavolle::DataTables>();
    auto image = tavolle::parseScriptImage({data, size});
    if (!image) return 0;
    const tavolle::check::Script script{
        "Fuzz.bin", std::move(*image), {}, std::set<std::int32_t>{1}};
    (void)tavolle::check::checkScripts(*sets, *tables, {&script, 1});
    return 0;
}
