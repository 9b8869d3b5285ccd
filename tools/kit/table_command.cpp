// tavolle-kit table: the six content tables from readable sources, checked against the
// game's archives, and a look at any table file. The work is done by tools/tables.

#include "platform/files.h"
#include "resources/archive_plan.h"
#include "resources/file_stream.h"
#include "tools/kit/game_folder.h"
#include "tools/kit/subcommand.h"
#include "tools/tables/table_check.h"
#include "tools/tables/table_source.h"

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace tavolle::kit {
namespace {

constexpr std::string_view kUsage =
    "usage: tavolle-kit table build IN.toml [-o OUT.dat] [--game DIR]\n"
    "       tavolle-kit table show IN.dat [--table NAME.dat]\n"
    "\n"
    "build  writes the table the source describes (docs/data-tables.md), by default beside\n"
    "       it under the table's own name; the records the source does not give are written\n"
    "       empty. With --game, every picture, animation, mask, sound and script a record\n"
    "       names must be in the archives of DIR, in the set the game looks in\n"
    "show   lists the records of a table file that are not empty; the table is known by the\n"
    "       file's name unless --table names it\n";

int run(Args args);
const Subcommand kTable{"table", "build the content tables from sources, and list them", kUsage,
                        run};

// Passes the bytes on unchanged, with no newline conversion. An empty file gives an empty string;
// nullopt is kept for a file that could not be read.
std::optional<std::string> readText(const fs::path& path) {
    const auto bytes = platform::readWholeFileHost(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Writes the table as its last step, after parsing and the optional name check, so a source with
// problems leaves the output untouched. Misuse of the command line goes through usageError,
// trouble with files through fail.
int build(Args args) {
    std::string error;
    const auto words = splitWords(args, {"-o", "--game"}, {}, error);
    if (!words) return usageError(kTable, error);
    if (words->files.size() != 1) return usageError(kTable, "build needs the table source");
    const fs::path in = words->files[0];
    std::optional<fs::path> out = words->value("-o");
    const std::optional<fs::path> game = words->value("--game");
    const auto text = readText(in);
    if (!text) return fail("cannot read " + inQuotes(in));

    // Parsing, the loop point rule and the name check all append to this one list, so an author
    // sees their mistakes together instead of one per run.
    std::vector<std::string> problems;
    auto source = tables::parseTableSource(*text, in.string(), problems);
    if (source && !game && !source->loopTags.empty())
        problems.push_back(
            in.string() +
            ": loop points read from the tracks' comments need --game, where the tracks are");
    if (source && game) {
        ArchiveSets sets;
        if (auto problem = loadGameFolder(*game, sets, true)) return fail(*problem);
        for (const std::string& problem : tables::checkNames(*source, sets))
            problems.push_back(in.string() + ": " + problem);
    }
    for (const std::string& problem : problems)
        std::cerr << problem << "\n";
    // Past this line source is dereferenced without a test. That relies on parseTableSource adding
    // at least one problem whenever it returns no source.
    if (!problems.empty()) return 1;

    const DataTableFile& file = tables::tableFile(source->table);
    // The source's folder counts here but not its name: mods/draft.toml gives mods/ plus the
    // table's fileName. A source given without a folder has an empty parent path, so the table
    // lands in the current directory.
    if (!out) out = in.parent_path() / std::string(file.fileName);
    const auto bytes = tables::encodeTable(source->table, *source->records);
    if (!platform::writeFileAtomicHost(*out, bytes)) return fail("cannot write " + inQuotes(*out));
    std::cout << out->string() << ": " << file.fileName << ", " << source->given.size() << " of "
              << file.capacity << " records given" << (game ? ", names checked" : "") << "\n";
    return 0;
}

int show(Args args) {
    std::string error;
    const auto words = splitWords(args, {"--table"}, {}, error);
    if (!words) return usageError(kTable, error);
    if (words->files.size() != 1) return usageError(kTable, "show needs a table file");
    const fs::path in = words->files[0];
    // Without --table the last part of the path decides: the folder does not matter, but a renamed
    // copy needs the option.
    const auto table = tables::tableNamed(words->value("--table").value_or(in.filename().string()));
    if (!table)
        return usageError(kTable, "which table is " + inQuotes(in) + "? Name it with --table");
    const auto bytes = platform::readWholeFileHost(in);
    if (!bytes) return fail("cannot read " + inQuotes(in));

    // Read as the game reads it: up to the capacity, missing records zero.
    FileStream stream;
    if (!stream.openBytes(*bytes)) return fail("cannot read " + inQuotes(in));
    // readDataTable fills its table inside a whole DataTables, so the other tables are allocated
    // too although one is read and described. The heap keeps that off the stack.
    auto records = std::make_unique<DataTables>();
    readDataTable(stream, tables::tableFile(*table), *records);
    std::cout << tables::describeTable(*table, *records);
    return 0;
}

constexpr Action kActions[] = {{"build", build}, {"show", show}};
int run(Args args) {
    return runAction(kTable, args, kActions);
}

// Nothing in this file calls run directly; constructing this object at start-up is what passes
// kTable on. It has to stand below kTable, which it refers to.
const Registration registration{kTable};

} // namespace
} // namespace tavolle::kit
