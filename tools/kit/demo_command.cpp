// tavolle-kit demo: makes the demo game's pictures and sounds from their recipes.

#include "tools/demo_gen/demo_generator.h"
#include "tools/kit/subcommand.h"

#include <iostream>

namespace tavolle::kit {
namespace {

// Runs the demo generator over a folder of recipes and reports what it made. run picks the action
// from the table, and generate checks the words, calls generateDemo once and turns its report into
// output and an exit status.
constexpr std::string_view kUsage =
    "usage: tavolle-kit demo generate SOURCES -o STAGE\n"
    "\n"
    "generate  paints the pictures of SOURCES/art/*.toml and synthesises the sounds of\n"
    "          SOURCES/sound/*.toml into STAGE, one folder per archive of the game, ready for\n"
    "          tavolle-kit pac; the same recipes always give the same files\n";

// kDemo needs the address of run before run can be defined, since run in turn passes kDemo to
// runAction.
int run(Args args);
const Subcommand kDemo{"demo", "make the demo game's pictures and sounds from their recipes",
                       kUsage, run};

int generate(Args args) {
    std::string error;
    const auto words = splitWords(args, {"-o"}, {}, error);
    if (!words) return usageError(kDemo, error);
    if (words->files.size() != 1 || !words->value("-o"))
        return usageError(kDemo, "generate needs SOURCES and -o STAGE");
    const std::string& sources = words->files[0];
    const std::string stage = *words->value("-o");
    const demo::GenerationReport report = demo::generateDemo(sources, stage);
    for (const std::string& problem : report.problems)
        std::cerr << problem << "\n";
    // The problems are printed first, so one run shows the full list; the file count appears only
    // on success.
    if (!report.problems.empty()) return 1;
    std::cout << stage << ": " << report.files << " files\n";
    return 0;
}

constexpr Action kActions[] = {{"generate", generate}};
int run(Args args) {
    return runAction(kDemo, args, kActions);
}

const Registration registration{kDemo};

} // namespace
} // namespace tavolle::kit
