/*
 * Reads the art and sound recipes, has makeArt and makeSounds work on one shared Stage, and
 * commits that stage only when no problem has turned up. Problems gather as text in the report, so
 * a single run can list several mistakes.
 */
#include "tools/demo_gen/demo_generator.h"

#include "platform/files.h"
#include "tools/demo_gen/art_recipes.h"
#include "tools/demo_gen/sound_recipes.h"

#include <algorithm>

namespace tavolle::demo {
namespace {

// The recipe files of a folder, in name order.
std::vector<RecipeFile> recipesIn(const std::filesystem::path& folder,
                                  std::vector<std::string>& problems) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".toml") paths.push_back(entry.path());
    if (error) problems.push_back("cannot list '" + folder.string() + "'");
    // Directory iteration has no fixed order; sorting gives each run the same sequence.
    std::sort(paths.begin(), paths.end());
    std::vector<RecipeFile> files;
    for (const auto& path : paths) {
        const auto bytes = platform::readWholeFileHost(path);
        if (!bytes) problems.push_back("cannot read '" + path.string() + "'");
        // An unreadable file goes on as empty text, and the problem just recorded keeps the makers
        // from running on it.
        std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        files.push_back({path.string(), std::move(text)});
    }
    return files;
}

} // namespace

GenerationReport generateDemo(const std::filesystem::path& sources,
                              const std::filesystem::path& stage) {
    GenerationReport report;
    Stage out(stage);
    const auto art = recipesIn(sources / "art", report.problems);
    const auto sound = recipesIn(sources / "sound", report.problems);
    if (report.problems.empty()) {
        makeArt(art, out, report.problems);
        makeSounds(sound, out, report.problems);
    }
    // Copied before the commit test so that the stage's own problems block it too. If commit then
    // fails, the list was still empty, so no message appears twice.
    report.problems.insert(report.problems.end(), out.problems().begin(), out.problems().end());
    // Nothing is written after a mistake: the staging folder keeps the last good run's files.
    if (report.problems.empty() && !out.commit())
        report.problems.insert(report.problems.end(), out.problems().begin(), out.problems().end());
    report.files = out.filesWritten();
    return report;
}

} // namespace tavolle::demo
