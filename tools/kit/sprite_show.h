#pragma once
// tavolle-kit sprite show: a picture, mask, fade filter or animation as the game reads it.

#include <filesystem>
#include <optional>
#include <string>

namespace tavolle::kit {

inline constexpr int kFilterWidth = 800;
inline constexpr int kFilterHeight = 600;

// Prints what the game's readers make of the file and, with png, writes it as a PNG: a
// picture with its mask (if one lies beside it) as alpha, a mask or filter as grey, an
// animation's sheet with its empty pixels transparent. Returns the exit status.
int showFile(const std::filesystem::path& file, const std::optional<std::string>& png);

} // namespace tavolle::kit
