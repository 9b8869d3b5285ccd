#pragma once
// A dry run of a compiled script on the real machine, with a stand-in for the game that
// prints every command it is asked to run and answers with values the author chooses. The
// output is stable: the same script and options always print the same lines.

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

namespace tavolle::scriptc {

struct TraceOptions {
    // Seek this entry first; unset: entry 0 when there is one, else the first instruction.
    std::optional<std::int32_t> entry;
    // Results by command number, used one per call; the last one repeats.
    std::map<int, std::vector<std::int32_t>> results;
    // Game variables before the run (commands 81 and 82 keep them; the choice menu and the
    // map write their result into variable 22).
    std::map<std::int32_t, std::int32_t> gameVariables;
    // The run stops after this many commands, in case a loop never ends.
    int maxCommands = 10000;
};

// False, with a message on `out`, when `file` is not a script or the entry does not exist.
bool traceScript(std::span<const std::uint8_t> file, const TraceOptions& options,
                 std::ostream& out);

} // namespace tavolle::scriptc
