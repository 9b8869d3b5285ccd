// The font program's search for the default-face field on arbitrary bytes: it never reads out
// of bounds, and a field it accepts follows the only marker and is a zero-padded name of at
// most 14 bytes with a zero byte after it.

#include "tools/font/default_face_writer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tavolle::font;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view program(reinterpret_cast<const char*>(data), size);
    const std::optional<std::size_t> field = findFaceField(program);
    if (!field) return 0;
    if (*field < kFieldMarker.size()) std::abort();
    const std::size_t marker = *field - kFieldMarker.size();
    if (program.substr(marker, kFieldMarker.size()) != kFieldMarker ||
        program.find(kFieldMarker) != marker || program.rfind(kFieldMarker) != marker)
        std::abort();
    const std::string_view bytes = program.substr(*field, kFieldSize + 1);
    const std::size_t end = bytes.find('\0');
    if (bytes.size() != kFieldSize + 1 || end == std::string_view::npos ||
        bytes.find_first_not_of('\0', end) != std::string_view::npos)
        std::abort();
    return 0;
}
