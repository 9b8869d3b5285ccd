#pragma once
// Why a start-up loading step failed: the message the player is shown (GBK, ready for a
// message box) and the file it is about. The step itself shows nothing; its caller does.

#include <string>

namespace tavolle {

struct LoadFailure {
    std::string message; // GBK
    std::string name;    // the archive or table file, GBK
};

} // namespace tavolle
