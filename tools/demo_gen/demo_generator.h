#pragma once
// The whole generation run: every art and sound recipe of the demo game's sources into the
// staging folder, one folder per archive.

#include <filesystem>
#include <string>
#include <vector>

namespace tavolle::demo {

struct GenerationReport {
    std::vector<std::string> problems;
    std::size_t files = 0;
};

// Reads <sources>/art/*.toml and <sources>/sound/*.toml (each in name order) and writes what
// they describe below `stage`, only when no recipe had a mistake.
GenerationReport generateDemo(const std::filesystem::path& sources,
                              const std::filesystem::path& stage);

} // namespace tavolle::demo
