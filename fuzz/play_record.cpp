// A record of a play (tavolle --replay FILE) from outside: any bytes are read or refused,
// never read past, and the frames of a record that reads increase.

#include "app/author_session.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unsigned seed = 0;
    std::map<std::uint64_t, tavolle::RecordedInput> frames;
    std::uint64_t end = 0;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (tavolle::ReadRecord(text, seed, frames, end, error) && !frames.empty() &&
        frames.rbegin()->first >= end)
        std::abort();
    return 0;
}
