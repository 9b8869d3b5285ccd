#include "screens/bars/confirmation.h"

#include <cstdio>

namespace tavolle {
namespace {

// Says once per call site that the window is not there yet.
void NotYet(bool& said, const char* what) {
    if (said) return;
    said = true;
    std::fprintf(stderr, "tavolle: the %s is not there yet\n", what);
}

} // namespace

bool OpenConfirmation(Game&, ConfirmKind) {
    static bool said = false;
    NotYet(said, "confirmation window");
    return false;
}

bool ConfirmationOpen(const Game&) {
    return false;
}

bool ConfirmationAnswer(const Game&) {
    return false;
}

Task* OpenMessageBox(Game&, std::string_view) {
    static bool said = false;
    NotYet(said, "message box");
    return nullptr;
}

} // namespace tavolle
