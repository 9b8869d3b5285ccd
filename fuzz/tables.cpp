// Content table reading: any bytes as any of the six table files, and the expression names
// of whatever standing-picture records result.

#include "resources/data_tables.h"
#include "resources/file_stream.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto tables = std::make_unique<tavolle::DataTables>();
    if (size < 1) return 0;
    const auto& file = tavolle::dataTableFiles[data[0] % tavolle::dataTableFiles.size()];
    tavolle::FileStream stream;
    if (!stream.openBytes({data + 1, size - 1})) return 0;
    tavolle::readDataTable(stream, file, *tables);
    for (std::size_t i = 0; i < 8; ++i)
        tavolle::expressionName(tables->stands[i]);
    return 0;
}
