// tavolle-kit story graph: the story of a built game as a picture. The work is done by
// tools/story.

#include "platform/files.h"
#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "script/read_flags.h"
#include "tools/kit/game_folder.h"
#include "tools/kit/subcommand.h"
#include "tools/story/story_graph.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace tavolle::kit {
namespace {

constexpr std::string_view kUsage =
    "usage: tavolle-kit story graph GAME_DIR [-o OUT] [--dot] [--read SCRIPT.DAT]\n"
    "       The story of the built game in GAME_DIR as a picture: the title screen and the\n"
    "       scripts it starts, the scripts each loads (and at which entry), the choices with\n"
    "       their texts, the map, its events and their scripts, and the events' endings. SVG\n"
    "       by default, DOT with --dot; written to OUT or to standard output. With --read, a\n"
    "       play's Save/Script.dat colours what was read: scripts read through dark green,\n"
    "       partly light green, choices reached dark green.\n";

int graph(Args args) {
    // The lookup cannot fail while the name matches the one in the registration at the end of the
    // file, which is made before main runs.
    const Subcommand& self = *findSubcommand("story");
    std::string error;
    const auto words = splitWords(args, {"-o", "--read"}, {"--dot"}, error);
    if (!words) return usageError(self, error);
    if (words->files.size() != 1) return usageError(self, "give one game folder");
    ArchiveSets sets;
    if (auto problem = loadGameFolder(words->files[0], sets)) return fail(*problem);
    auto tables = std::make_unique<DataTables>();
    if (auto failure = loadDataTables(sets.main, *tables))
        return fail("the game's tables do not load: " + failure->name);
    // Stays empty without --read, and buildGraph is then given no read records.
    std::vector<ReadFlagRecord> read;
    if (const auto path = words->value("--read")) {
        const auto bytes = platform::readWholeFileHost(*path);
        if (!bytes) return fail("cannot read " + inQuotes(*path));
        read = parseReadFlagFile(*bytes);
    }
    const story::Graph graph = story::buildGraph(sets, *tables, read);
    // The whole text is made before the output is opened, so a failure in loading leaves an
    // existing OUT untouched.
    const std::string text = words->flag("--dot") ? story::toDot(graph) : story::toSvg(graph);
    if (const auto out = words->value("-o")) {
        std::ofstream file(*out, std::ios::binary);
        file << text;
        // Closing flushes what is still buffered, so the test below catches a late write error as
        // well as a failed open.
        file.close();
        if (!file) return fail("cannot write " + inQuotes(*out));
        std::cout << *out << ": " << graph.nodes.size() << " nodes, " << graph.edges.size()
                  << " edges\n";
    } else {
        // Only the graph goes to standard output, without the line of counts, so that it can be
        // piped straight into another program.
        std::cout << text;
    }
    return 0;
}

int run(Args args) {
    // runAction takes off the word "graph" and passes on the rest; called with no words, it
    // answers that the action is needed.
    static constexpr Action kActions[] = {{"graph", graph}};
    return runAction(*findSubcommand("story"), args, kActions);
}

// Constructing this object is what makes the subcommand known. Its name must stay the same as the
// one graph and run look up.
const Registration registration{{"story", "the story as a graph (SVG or DOT)", kUsage, run}};

} // namespace
} // namespace tavolle::kit
