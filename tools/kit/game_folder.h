#pragma once
// A built game folder read as the game reads it, for the subcommands that work on one.

#include "resources/archive_plan.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tavolle::kit {

// Fills the sets from the archives of `folder`; nullopt, or what is wrong. With
// `tablesOptional`, a missing Table.pac is no fault (the tables are being built for it).
[[nodiscard]] std::optional<std::string>
loadGameFolder(const std::filesystem::path& folder, ArchiveSets& sets, bool tablesOptional = false);

} // namespace tavolle::kit
