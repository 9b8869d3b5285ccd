#include "platform/user_folders.h"

#include <cstdlib>

namespace tavolle::platform {

std::filesystem::path userConfigFolder() {
    // A relative value is to be ignored: it would name a different folder from every
    // working directory.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/') return configHome;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".config";
    return {};
}

} // namespace tavolle::platform
