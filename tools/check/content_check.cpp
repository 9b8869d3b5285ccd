// The checks of what the scripts stand on: the six tables, the archives' names, the gaiji.

#include "tools/check/game_check.h"

#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "platform/gbk.h"
#include "text/gaiji.h"
#include "tools/tables/table_check.h"
#include "tools/tables/table_source.h"

#include <map>

namespace tavolle::check {
namespace {

// The records a table fills, as the table builder writes the others.
bool given(const DataTables& t, tables::Table table, std::size_t i) {
    // An album or scene record counts as filled as soon as one of its visual slots holds an index;
    // negative slots are empty.
    const auto anyVisual = [](const AlbumRecord& r) {
        for (std::int32_t v : r.visuals)
            if (v >= 0) return true;
        return false;
    };
    switch (table) {
    case tables::Table::Music:
        return !t.music[i].fileName.empty();
    case tables::Table::Albums:
        return anyVisual(t.albums[i]);
    case tables::Table::Visuals:
        return !t.visuals[i].image.empty() || !t.visuals[i].overlay.empty();
    case tables::Table::Scenes:
        return anyVisual(t.scenes[i]);
    case tables::Table::Stands:
        return t.stands[i].character >= 0;
    case tables::Table::Events:
        return t.events[i].firstCharacter >= 0;
    }
    // Reached for a table value outside the cases above, whose records then count as not filled.
    return false;
}

std::size_t recordCount(tables::Table table) {
    return tables::tableFile(table).capacity;
}

// Runs in three steps: the name check of each table, then the visuals that albums and scenes refer
// to, then the characters that event endings refer to. The last two compare records across tables,
// so they work on the loaded tables directly.
void checkTables(const ArchiveSets& sets, const DataTables& t, std::vector<Problem>& problems) {
    for (tables::Table table :
         {tables::Table::Music, tables::Table::Albums, tables::Table::Visuals,
          tables::Table::Scenes, tables::Table::Stands, tables::Table::Events}) {
        tables::TableSource source;
        source.table = table;
        // The source owns its own copy of the tables, so nothing done through it touches the
        // caller's data.
        source.records = std::make_unique<DataTables>(t);
        // Collects the indices of the filled records in rising order, for the name check to work
        // from.
        for (std::size_t i = 0; i < recordCount(table); ++i)
            if (given(t, table, i)) source.given.push_back(static_cast<int>(i));
        const std::string file(tables::tableFile(table).fileName);
        for (std::string& message : tables::checkNames(source, sets))
            problems.push_back({file, std::move(message)});
    }
    // Album and recollection places name visuals: in the table, and with a picture.
    const auto places = [&](const auto& records, std::string_view file) {
        for (std::size_t i = 0; i < records.size(); ++i)
            for (std::int32_t visual : records[i].visuals) {
                // A negative slot is empty and no mistake; skipping it here also keeps the index
                // below from being negative.
                if (visual < 0) continue;
                const std::string record = "record " + std::to_string(i) + ": ";
                // The range test must stay ahead of the picture test, which indexes the table with
                // the same number. With 544 visuals, 543 goes on to the picture test and 544 is
                // reported as outside.
                if (visual >= static_cast<std::int32_t>(t.visuals.size()))
                    problems.push_back({std::string(file), record + "visual " +
                                                               std::to_string(visual) +
                                                               " is outside VisualInfo.dat"});
                else if (t.visuals[static_cast<std::size_t>(visual)].image.empty())
                    problems.push_back(
                        {std::string(file),
                         record + "visual " + std::to_string(visual) + " has no picture"});
            }
    };
    places(t.albums, "CGInfo.dat");
    places(t.scenes, "SceneInfo.dat");
    // The characters an event's endings name must have standing pictures.
    for (std::size_t i = 0; i < t.events.size(); ++i) {
        // The same test by which given() takes an event as filled, so the endings of an unfilled
        // record are not looked at.
        if (t.events[i].firstCharacter < 0) continue;
        for (const EndingSlot& ending : t.events[i].endings) {
            // A negative kind marks an ending slot that is not in use.
            if (ending.kind < 0) continue;
            // One stand record with the ending's character is enough, whichever its index.
            bool known = false;
            for (const StandRecord& stand : t.stands)
                known = known || stand.character == ending.character;
            if (!known)
                problems.push_back({"EventInfo.dat", "record " + std::to_string(i) +
                                                         ": the ending names character " +
                                                         std::to_string(ending.character) +
                                                         ", who has no standing picture"});
        }
    }
}

// Names that differ only by the case of ASCII letters are one name to the game: only the
// first is ever found.
void checkCase(const ArchiveSet& set, std::string_view setName, std::vector<Problem>& problems) {
    // Maps a folded name to the first entry that has it. The pointers refer to the set's own
    // entries, so the set must stay unchanged while the map lives.
    std::map<std::string, const ArchiveEntry*> first;
    for (const ArchiveEntry& entry : set.entries()) {
        // emplace leaves an existing key alone, so for a later entry `it` still points to the
        // first one.
        const auto [it, added] = first.emplace(foldedName(entry.name), &entry);
        // Exact repeats of a name pass without a report; only a different spelling counts. After
        // "Bg01.png", a second "Bg01.png" is skipped and "BG01.png" is reported.
        if (added || it->second->name == entry.name) continue;
        std::string message = "'";
        message += platform::gbkToUtf8(entry.name);
        message += "' and '";
        message += platform::gbkToUtf8(it->second->name);
        message += "' (";
        message += it->second->path.filename().string();
        message += ") differ only by case in the ";
        message += setName;
        message += " set: the game finds only the first";
        // The problem is placed at the archive of the later entry, while the message names the
        // archive of the first.
        problems.push_back({entry.path.filename().string(), std::move(message)});
    }
}

void checkGaiji(const ArchiveSet& main, std::vector<Problem>& problems) {
    // Sets count from 0 but numbers from 1, with kGaijiNumbers itself included.
    for (int set = 0; set < kGaijiSets; ++set)
        for (int number = 1; number <= kGaijiNumbers; ++number) {
            const std::string name = GaijiFileName(set, number);
            const int cell = kGaijiCellSizes[static_cast<std::size_t>(set)];
            Surface picture;
            // The tests build on each other: the picture must be found before it is loaded, and
            // loaded before its size means anything. So a gaiji gives one problem at most.
            if (!main.findEntry(name)) {
                problems.push_back({"main set", "the gaiji picture " + name +
                                                    " is missing: the game does not start"});
            } else if (!Load(picture, main, name, false)) {
                problems.push_back({name, "the gaiji picture cannot be read as a picture"});
            } else if (picture.width() != cell || picture.height() != cell) {
                problems.push_back({name, "the gaiji picture is " +
                                              std::to_string(picture.width()) + " x " +
                                              std::to_string(picture.height()) + ", its cell is " +
                                              std::to_string(cell) + " x " + std::to_string(cell)});
            }
        }
}

} // namespace

// The problems come out in the order of these calls, tables first and gaiji last. Only the main
// set is searched for gaiji pictures.
std::vector<Problem> checkContent(const ArchiveSets& sets, const DataTables& tables) {
    std::vector<Problem> problems;
    checkTables(sets, tables, problems);
    checkCase(sets.main, "main", problems);
    checkCase(sets.stand, "stand", problems);
    checkCase(sets.face, "face", problems);
    checkCase(sets.thumbnail, "thumbnail", problems);
    checkCase(sets.voice, "voice", problems);
    checkGaiji(sets.main, problems);
    return problems;
}

} // namespace tavolle::check
