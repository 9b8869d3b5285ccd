// The table builder's reading of a source on arbitrary text, and the encoding of what it
// accepted.

#include <cstdint>
#include <string_view>

#include "tools/tables/table_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> problems;
    const auto source = tavolle::tables::parseTableSource(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.toml", problems);
    if (source) {
        const auto bytes = tavolle::tables::encodeTable(source->table, *source->records);
        if (bytes.size() != tavolle::tables::tableFile(source->table).recordSize *
                                tavolle::tables::tableFile(source->table).capacity)
            __builtin_trap();
    }
    return 0;
}
