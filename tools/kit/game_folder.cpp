#include "tools/kit/game_folder.h"

#include "tools/kit/subcommand.h"

namespace tavolle::kit {

std::optional<std::string> loadGameFolder(const std::filesystem::path& folder, ArchiveSets& sets,
                                          bool tablesOptional) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return "no such game folder: " + inQuotes(folder);
    // The archives are named relative to the game's folder; their entries keep absolute paths.
    const fs::path previous = fs::current_path(error);
    fs::current_path(folder, error);
    const auto failure = loadArchiveSets(sets);
    fs::current_path(previous, error);
    if (failure && !(tablesOptional && namesEqual(failure->name, "Table.pac")))
        return inQuotes(folder) + " lacks the archive " + failure->name;
    return std::nullopt;
}

} // namespace tavolle::kit
