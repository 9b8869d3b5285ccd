#pragma once
// The five archive sets of the game and how start-up fills them from the game folder.

#include "resources/archive_set.h"
#include "resources/load_failure.h"

#include <optional>

namespace tavolle {

struct ArchiveSets {
    ArchiveSet main;      // scripts, system pictures, music, effects, movies, tables, scenes
    ArchiveSet stand;     // standing pictures
    ArchiveSet face;      // faces beside the message window
    ArchiveSet thumbnail; // thumbnails
    ArchiveSet voice;     // voices
};

// Fills the sets from "<name>.pac" files of the current directory, line by line in a fixed
// order (the add-on archives first in each set, so their entries win). Nullopt when every
// required archive was found; else the failure naming the first missing one (with
// "Movie.pac", a "Movie" folder of loose files also does). The sets keep what was loaded.
[[nodiscard]] std::optional<LoadFailure> loadArchiveSets(ArchiveSets& sets);

} // namespace tavolle
