#pragma once
// Checks a whole game for the mistakes the game itself passes over in silence: a script that
// names a picture, sound, voice, movie, script or entry point that is not there; a table
// record naming a missing file or a record out of range; names that clash by case; scene
// markers that do not increase; labels never jumped to and code after an unconditional
// jump; texts over their fields' byte limits or with bytes GBK cannot hold; expression names
// the face change cannot match; gaiji pictures of the wrong size; music whose loop point
// lies outside the track.

#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "script/script_image.h"
#include "tools/scriptc/code_builder.h"

#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace tavolle::check {

struct Problem {
    std::string where; // "file:line", "file, instruction N" or a table or archive file
    std::string message;
    // "where: message"
    std::string format() const { return where + ": " + message; }
};

// One compiled script of the game.
struct Script {
    std::string name;  // its entry name in the main set (GBK)
    ScriptImage image; // what the game runs
    // The source lines of its instructions, when its source is known; places are then
    // "file:line", else "name, instruction N".
    std::vector<scriptc::SourceLine> lines;
    // The labels the author named in the source; labels are checked only when it is known.
    std::optional<std::set<std::int32_t>> namedLabels;
};

// Every script of the game: the entries of the main set whose names end in ".bin".
[[nodiscard]] std::vector<Script> gameScripts(const ArchiveSets& sets,
                                              std::vector<Problem>& problems);

// The scripts' problems, in script and program order. Scripts that other scripts load are
// looked up in the main set of `sets`.
std::vector<Problem> checkScripts(const ArchiveSets& sets, const DataTables& tables,
                                  std::span<const Script> scripts);

// The problems of the tables, the archives and the gaiji pictures.
std::vector<Problem> checkContent(const ArchiveSets& sets, const DataTables& tables);

} // namespace tavolle::check
