#pragma once
// Where the game keeps its Save folder, as a per-user setting: a small file in the player's
// configuration folder (platform/user_folders.h), "tavolle/directory", that holds that folder
// as its only content (the path's bytes, no line end). The game records it at start-up: its own
// folder, or the per-user folder that stands in for a game folder the player cannot write
// (persist/player_folder.h). The settings utility reads it to find the game's configuration
// file, "<folder>/Save/Config.dat".

#include <cstddef>
#include <filesystem>
#include <optional>

namespace tavolle {

// The longest folder path that counts (the host's own limit on a path, without its NUL).
inline constexpr std::size_t kMaxInstallFolderBytes = 4095;

// The setting's file; empty when the player has no configuration folder.
std::filesystem::path installFolderFile();

// Records `folder` as the game's folder. The file is replaced through a temporary file and a
// rename, and only when it does not already hold that folder, so a game started again and
// again does not rewrite it. True when the file holds `folder` afterwards.
[[nodiscard]] bool recordInstallFolder(const std::filesystem::path& folder);

// The recorded folder; nullopt when there is none, or when the value is empty, longer than
// kMaxInstallFolderBytes, holds a NUL byte or does not name a folder.
std::optional<std::filesystem::path> readInstallFolder();

} // namespace tavolle
