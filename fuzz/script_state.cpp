// "Save\Script.dat" from outside: any bytes read into records that write back and read again
// unchanged.

#include "script/read_flags.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto records = tavolle::parseReadFlagFile({data, size});
    const auto again = tavolle::parseReadFlagFile(tavolle::serializeReadFlagFile(records));
    if (again != records) std::abort();
    return 0;
}
