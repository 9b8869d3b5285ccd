#pragma once
// Checks that every picture, animation, mask, sound and script a table's records name is
// where the game will look for it: in the archives of the right set.

#include "resources/archive_plan.h"
#include "tools/tables/table_source.h"

#include <string>
#include <vector>

namespace tavolle::tables {

// One message per missing or unusable name, "record N: ...". Music must also open as a
// stream the game can play, with its loop point inside the track (a loop point given by the
// name of the track's comment is read from the track first); an animation's sheet must be in
// the set as well.
std::vector<std::string> checkNames(TableSource& source, const ArchiveSets& sets);

} // namespace tavolle::tables
