/*
 * Decides where the player's files go when the game folder may be read-only, and puts that
 * decision into effect. The caller passes the result of the write test to choosePlayerFolder,
 * which returns a kind and a folder; usePlayerFolder then creates the folder if needed, sets it
 * for the platform layer and returns a message, empty when the game folder itself serves.
 */
#include "persist/player_folder.h"

#include "platform/files.h"
#include "platform/user_folders.h"

#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavolle {

// Creating a file in a folder takes both write and search permission on it, hence W_OK with X_OK.
bool folderWritable(const fs::path& folder) {
    // AT_EACCESS: as the effective user, the one that will create the files.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

fs::path perUserFolderFor(const fs::path& gameFolder) {
    const fs::path data = platform::userDataFolder();
    if (data.empty()) return {};
    fs::path name = gameFolder.filename();
    // "/games/demo/" has an empty filename, but its parent path "/games/demo" gives "demo".
    if (name.empty()) name = gameFolder.parent_path().filename(); // a trailing separator
    // The root folder has no name at all, and "." or ".." would lead to "tavolle" itself or out of
    // it.
    if (name.empty() || name == "." || name == "..") name = "game";
    return data / "tavolle" / name;
}

PlayerFolder choosePlayerFolder(const fs::path& gameFolder, bool gameFolderWritable) {
    if (gameFolderWritable) return {PlayerFolder::Kind::GameFolder, gameFolder};
    fs::path perUser = perUserFolderFor(gameFolder);
    if (perUser.empty()) return {PlayerFolder::Kind::Nowhere, gameFolder};
    return {PlayerFolder::Kind::PerUser, std::move(perUser)};
}

std::string usePlayerFolder(const PlayerFolder& choice, const fs::path& gameFolder) {
    switch (choice.kind) {
    case PlayerFolder::Kind::GameFolder:
        platform::setPlayerFolder({});
        return {};
    case PlayerFolder::Kind::Nowhere:
        platform::setPlayerFolder({});
        return "tavolle: the game folder " + gameFolder.string() +
               " cannot be written and there is no per-user folder ($XDG_DATA_HOME or $HOME): "
               "nothing will be saved\n";
    case PlayerFolder::Kind::PerUser:
        break;
    }
    std::error_code error;
    fs::create_directories(choice.folder, error);
    // Set even if creation failed; the error only changes the message.
    platform::setPlayerFolder(choice.folder);
    if (error)
        return "tavolle: the game folder " + gameFolder.string() +
               " cannot be written, nor can the per-user folder " + choice.folder.string() +
               " be made (" + error.message() + "): nothing will be saved\n";
    return "tavolle: the game folder " + gameFolder.string() +
           " cannot be written: saves and screenshots go to " + choice.folder.string() + "\n";
}

} // namespace tavolle
