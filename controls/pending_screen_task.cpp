/*
 * Keeps one set of names for the whole run, which every task shares: Show enters its name there
 * and prints only when the name was new.
 */
#include "controls/pending_screen_task.h"

#include <cstdio>
#include <set>

namespace tavolle::controls {
namespace {

std::set<std::string, std::less<>>& SaidNames() {
    static std::set<std::string, std::less<>> said;
    return said;
}

} // namespace

bool PendingScreenTask::Said(std::string_view what) {
    return SaidNames().count(what) != 0;
}

void PendingScreenTask::Show() {
    if (!SaidNames().insert(what_).second) return;
    std::fprintf(stderr, "tavolle: the %s is not there yet; it stays hidden\n", what_.c_str());
}

} // namespace tavolle::controls
