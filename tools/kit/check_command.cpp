// tavolle-kit check: a whole game checked for the mistakes the game would hide. The work is
// done by tools/check.

#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "resources/file_stream.h"
#include "tools/check/game_check.h"
#include "tools/kit/game_folder.h"
#include "tools/kit/subcommand.h"
#include "tools/scriptc/compiler.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace tavolle::kit {
namespace {

namespace fs = std::filesystem;

// Loads a built game folder, runs the script and content checks over it and prints what they find.
// run fills the archive sets first, takes the tables from them, then gathers the scripts; each
// stage appends to one list of problems, which is printed at the end and decides the exit status.
// When sources are given, matchSources compiles them and hands their line numbers to the loaded
// scripts, which has to happen before the scripts are checked.
constexpr std::string_view kUsage =
    "usage: tavolle-kit check GAME_DIR [--sources DIR] [-I DIR]\n"
    "       Checks the built game in GAME_DIR as the game will read it: every picture, sound,\n"
    "       voice, movie, script and entry point a script names, every file and record a\n"
    "       table names, names that clash by case, scene markers, labels and dead code,\n"
    "       texts against their byte limits and GBK, face-change expression names, the\n"
    "       gaiji pictures' sizes and the music's loop points. Prints one line per problem,\n"
    "       \"file:line: message\", and ends with status 1 when there is any.\n"
    "       With --sources, the scripts compiled from DIR/*.tvs (includes from -I DIR) are\n"
    "       matched with the game's, so problems name their source lines.\n";

// Gives the game's scripts the source lines of the sources that compile to them.
void matchSources(const fs::path& folder, const std::optional<std::string>& includeDir,
                  std::vector<check::Script>& scripts, std::vector<check::Problem>& problems) {
    std::vector<fs::path> sources;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error))
        if (item.path().extension() == ".tvs") sources.push_back(item.path());
    // A folder that cannot be opened yields no items, so the loop is skipped and the failure
    // becomes one more problem; the rest of the check still runs.
    if (error) problems.push_back({folder.string(), "no such folder of sources"});
    // Directory iteration has no set order; sorting keeps the report the same from run to run.
    std::sort(sources.begin(), sources.end());
    scriptc::CompileOptions options;
    if (includeDir) options.includeDirs.push_back(*includeDir);
    for (const fs::path& source : sources) {
        const scriptc::CompileResult result = scriptc::compileFile(source, options);
        for (const scriptc::Diagnostic& diagnostic : result.errors)
            problems.push_back({diagnostic.file + ":" + std::to_string(diagnostic.line) + ":" +
                                    std::to_string(diagnostic.column),
                                diagnostic.message});
        // A source that does not compile has no image to compare, and its errors are already in
        // the list.
        if (!result.ok()) continue;
        // Scripts are matched by compiled image, not by file name, so a source whose output has
        // changed since the build finds no partner.
        const auto script = std::find_if(scripts.begin(), scripts.end(),
                                         [&](const auto& s) { return s.image == result.image; });
        if (script == scripts.end())
            problems.push_back({source.string(), "is not in the game as built (build it again)"});
        else {
            script->lines = result.lines;
            script->namedLabels = result.namedLabels;
        }
    }
}

int run(Args args) {
    std::string error;
    const auto words = splitWords(args, {"--sources", "-I"}, {}, error);
    // The Subcommand has no named constant here, so it is looked up by the name it is registered
    // under below.
    if (!words) return usageError(*findSubcommand("check"), error);
    if (words->files.size() != 1)
        return usageError(*findSubcommand("check"), "give one game folder");
    ArchiveSets sets;
    // Table.pac is required here, as tablesOptional keeps its default of false.
    if (auto problem = loadGameFolder(words->files[0], sets)) return fail(*problem);
    auto tables = std::make_unique<DataTables>();
    if (auto failure = loadDataTables(sets.main, *tables))
        return fail("the game's tables do not load: " + failure->name);

    std::vector<check::Problem> problems;
    std::vector<check::Script> scripts = check::gameScripts(sets, problems);
    if (const auto sources = words->value("--sources"))
        matchSources(*sources, words->value("-I"), scripts, problems);
    for (check::Problem& problem : check::checkScripts(sets, *tables, scripts))
        problems.push_back(std::move(problem));
    for (check::Problem& problem : check::checkContent(sets, *tables))
        problems.push_back(std::move(problem));

    for (const check::Problem& problem : problems)
        std::cout << problem.format() << '\n';
    // The problems themselves go to standard output and this count to standard error, so a
    // redirected report holds just the problems.
    if (!problems.empty()) {
        std::cerr << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in "
                  << scripts.size() << " scripts and the content\n";
        return 1;
    }
    std::cout << "no problems in " << scripts.size() << " scripts, the tables and the archives\n";
    return 0;
}

const Registration registration{
    {"check", "check a whole game for what it would hide (missing files, dead code ...)", kUsage,
     run}};

} // namespace
} // namespace tavolle::kit
