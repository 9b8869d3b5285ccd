#pragma once
// Where the player's own files go, the Save folder and the screenshots: into the game folder
// (the folder the game runs in) when the player can write there, as always; for a game
// installed for all users, whose folder the player cannot write, into a per-user folder named
// after the game folder, "<data folder>/tavolle/<the game folder's own name>" (the data folder
// is $XDG_DATA_HOME, by default ~/.local/share; platform/user_folders.h).

#include <filesystem>
#include <string>

namespace tavolle {

struct PlayerFolder {
    enum class Kind {
        GameFolder, // the game folder itself
        PerUser,    // the game folder cannot be written: a per-user folder
        Nowhere,    // it cannot, and the player has no data folder: nothing can be saved
    };
    Kind kind = Kind::GameFolder;
    std::filesystem::path folder; // where Save/ lives (for Nowhere: the game folder)
};

// Whether the player may create files in `folder` (and enter it): the permissions, a
// read-only file system and the effective user are taken into account.
bool folderWritable(const std::filesystem::path& folder);

// The per-user folder of the game in `gameFolder` (absolute): "tavolle/<its name>" below the
// data folder, "tavolle/game" for the root folder; empty when there is no data folder.
std::filesystem::path perUserFolderFor(const std::filesystem::path& gameFolder);

// The choice for a game folder that can or cannot be written.
PlayerFolder choosePlayerFolder(const std::filesystem::path& gameFolder, bool gameFolderWritable);

// Makes the choice the game's (platform::setPlayerFolder) and creates a per-user folder. The
// line standard error shows once, saying where the files go; empty when they stay in the game
// folder.
std::string usePlayerFolder(const PlayerFolder& choice, const std::filesystem::path& gameFolder);

} // namespace tavolle
