#include "platform/user_folders.h"

#include <cstdlib>

namespace tavolle::platform {

namespace {

// $<variable> when it is an absolute path, else $HOME/<fallback>. A relative value is to be
// ignored: it would name a different folder from every working directory.
std::filesystem::path userFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / fallback;
    return {};
}

} // namespace

std::filesystem::path userConfigFolder() {
    return userFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path userDataFolder() {
    return userFolder("XDG_DATA_HOME", ".local/share");
}

} // namespace tavolle::platform
