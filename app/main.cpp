// The game program: one copy at a time, the Save folder, the record of where the game is
// installed, then the application on the host's services until the player ends it.

#include "app/application.h"
#include "persist/install_folder.h"
#include "platform/files.h"
#include "platform/instance_guard.h"
#include "platform/sdl_services.h"

#include <filesystem>

int main() {
    using namespace tavolle;
    platform::InstanceGuard guard(platform::InstanceGuard::defaultLockFile("tavolle"));
    if (guard.state() == platform::InstanceGuard::State::HeldElsewhere) return 0; // silently
    (void)platform::makeDirectory("Save\\"); // a failure shows as its files fail to write
    // The game's folder is the one it runs in; the settings utility finds the game through
    // it. Playing does not depend on it, so a failure to record it is not reported.
    std::error_code noFolder;
    const std::filesystem::path folder = std::filesystem::current_path(noFolder);
    if (!noFolder) (void)recordInstallFolder(folder);

    platform::SdlServices host;
    int status = 0;
    {
        Application application(host.services());
        if (application.Run())
            application.MessageLoop();
        else
            status = 1; // start-up failed (and said why, where it could)
        application.Exit();
    }
    return status;
}
