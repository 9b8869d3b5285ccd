// The game program: one copy at a time, the Save folder, then the application on the host's
// services until the player ends it.

#include "app/application.h"
#include "platform/files.h"
#include "platform/instance_guard.h"
#include "platform/sdl_services.h"

int main() {
    using namespace tavolle;
    platform::InstanceGuard guard(platform::InstanceGuard::defaultLockFile("tavolle"));
    if (guard.state() == platform::InstanceGuard::State::HeldElsewhere) return 0; // silently
    (void)platform::makeDirectory("Save\\"); // a failure shows as its files fail to write

    platform::SdlServices host;
    {
        Application application(host.services());
        if (application.Run()) application.MessageLoop();
        application.Exit();
    }
    return 0;
}
