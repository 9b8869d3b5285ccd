// The game program: one copy at a time, the Save folder (in the game folder, or in a per-user
// folder when the game folder cannot be written), the record of where that folder is, then the
// application on the host's services until the player ends it.

#include "app/application.h"
#include "app/author_options.h"
#include "app/game_controller.h"
#include "persist/install_folder.h"
#include "persist/player_folder.h"
#include "platform/files.h"
#include "platform/instance_guard.h"
#include "platform/sdl_services.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace tavolle;
    // Players start the game without options; the options are the authors' (app/author_options.h).
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        std::cout << kAuthorUsage;
        return 0;
    }
    std::string error;
    const std::optional<AuthorOptions> options = ParseAuthorOptions(words, error);
    if (!options) {
        std::cerr << "tavolle: " << error << "\n" << kAuthorUsage;
        return 2;
    }
    platform::InstanceGuard guard(platform::InstanceGuard::defaultLockFile("tavolle"));
    if (guard.state() == platform::InstanceGuard::State::HeldElsewhere) return 0; // silently
    // The game's folder is the one it runs in. A game installed for all users keeps the
    // player's files in a per-user folder instead, and says so.
    std::error_code noFolder;
    const std::filesystem::path folder = std::filesystem::current_path(noFolder);
    if (!noFolder) {
        const PlayerFolder player = choosePlayerFolder(folder, folderWritable(folder));
        std::cerr << usePlayerFolder(player, folder);
        // The settings utility finds the configuration through the folder that holds Save/.
        // Playing does not depend on it, so a failure to record it is not reported.
        (void)recordInstallFolder(player.folder);
    }
    (void)platform::makeDirectory("Save\\"); // a failure shows as its files fail to write

    platform::SdlServices host;
    int status = 0;
    {
        Application application(host.services(), [&](platform::Services services) {
            auto controller = std::make_unique<GameController>(services);
            controller->SetAuthorOptions(*options);
            return controller;
        });
        if (application.Run())
            application.MessageLoop();
        else
            status = 1; // start-up failed (and said why, where it could)
        application.Exit();
    }
    return status;
}
