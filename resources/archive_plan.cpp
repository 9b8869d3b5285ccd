#include "resources/archive_plan.h"

#include "platform/gbk.h"

#include <iterator>
#include <string>

namespace tavolle {
namespace {

struct PlanLine {
    ArchiveSet ArchiveSets::*set;
    const char* name;
    bool folder; // a folder of loose files may stand in for the archive
    bool required;
};

// In every set the add-on archives come before the set's own, and so win its names. The
// stand set loads the Vestry archives twice: first optional, ahead of Stand, then required,
// behind it.
constexpr PlanLine kPlan[] = {
    {&ArchiveSets::voice, "VR-TOL", false, false},
    {&ArchiveSets::voice, "Classic", false, false},
    {&ArchiveSets::voice, "Vestry", false, false},
    {&ArchiveSets::voice, "Vestry2", false, false},
    {&ArchiveSets::voice, "Voice", false, true},
    {&ArchiveSets::stand, "VR-TOL", false, false},
    {&ArchiveSets::stand, "Classic", false, false},
    {&ArchiveSets::stand, "Vestry", false, false},
    {&ArchiveSets::stand, "Vestry2", false, false},
    {&ArchiveSets::stand, "Stand", false, true},
    {&ArchiveSets::stand, "Vestry", false, true},
    {&ArchiveSets::stand, "Vestry2", false, true},
    {&ArchiveSets::face, "VR-TOL", false, false},
    {&ArchiveSets::face, "Classic", false, false},
    {&ArchiveSets::face, "Vestry", false, false},
    {&ArchiveSets::face, "Vestry2", false, false},
    {&ArchiveSets::face, "Face", false, true},
    {&ArchiveSets::thumbnail, "VR-TOL", false, false},
    {&ArchiveSets::thumbnail, "Classic", false, false},
    {&ArchiveSets::thumbnail, "Vestry", false, false},
    {&ArchiveSets::thumbnail, "Vestry2", false, false},
    {&ArchiveSets::thumbnail, "Thumbnail", false, true},
    {&ArchiveSets::main, "VR-TOL", false, false},
    {&ArchiveSets::main, "Classic", false, false},
    {&ArchiveSets::main, "Vestry", false, false},
    {&ArchiveSets::main, "Vestry2", false, false},
    {&ArchiveSets::main, "System", false, true},
    {&ArchiveSets::main, "Script", false, true},
    {&ArchiveSets::main, "Bgm", false, true},
    {&ArchiveSets::main, "Visual", false, true},
    {&ArchiveSets::main, "Bg", false, true},
    {&ArchiveSets::main, "Movie", true, true},
    {&ArchiveSets::main, "Se", false, true},
    {&ArchiveSets::main, "Table", false, true},
};
static_assert(std::size(kPlan) == 34);

} // namespace

std::optional<LoadFailure> loadArchiveSets(ArchiveSets& sets) {
    for (const PlanLine& line : kPlan) {
        ArchiveSet& set = sets.*line.set;
        const std::string file = std::string(line.name) + ".pac";
        if (set.addArchive(file) || (line.folder && set.addFolder(line.name)) || !line.required)
            continue;
        // In the form of the other start-up messages: what failed, its name, "initialisation
        // failed".
        return LoadFailure{platform::gbk("档案(") + file + platform::gbk(")初始化失败"), file};
    }
    return std::nullopt;
}

} // namespace tavolle
