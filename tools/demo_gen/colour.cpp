/*
 * Turns a colour written as # and six or eight hex digits into a premultiplied Rgba, and answers
 * anything else with nullopt.
 */
#include "tools/demo_gen/colour.h"

#include <charconv>
#include <cstdint>

namespace tavolle::demo {

std::optional<Rgba> parseColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Six digits gain an opaque alpha byte, 0x102030 becoming 0x102030FF, so both lengths unpack
    // alike.
    if (text.size() == 7) value = value << 8 | 0xFF;
    return straight(((value >> 24) & 255) / 255.f, ((value >> 16) & 255) / 255.f,
                    ((value >> 8) & 255) / 255.f, (value & 255) / 255.f);
}

} // namespace tavolle::demo
