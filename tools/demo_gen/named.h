#pragma once
// The recipes name their choices in words (a hair style, a voice, a blend); these are looked
// up in small tables of names.

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace tavolle::demo {

template <class T, std::size_t N>
std::optional<T> byName(const std::pair<std::string_view, T> (&names)[N], std::string_view name) {
    for (const auto& [n, value] : names)
        if (n == name) return value;
    return std::nullopt;
}

} // namespace tavolle::demo
