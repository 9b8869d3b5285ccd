#pragma once
// The per-user folders of the desktop, where settings that belong to the player rather than to
// one game folder are kept.

#include <filesystem>

namespace tavolle::platform {

// The folder for per-user configuration: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config ($HOME). Empty when neither is set.
std::filesystem::path userConfigFolder();

// The folder for per-user data files: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share ($HOME). Empty when neither is set.
std::filesystem::path userDataFolder();

} // namespace tavolle::platform
