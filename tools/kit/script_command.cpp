// tavolle-kit script: compiles story sources, lists and assembles script files, dry-runs them.
// The work is done by the script compiler's library (tools/scriptc).

#include "tools/scriptc/script_command.h"
#include "tools/kit/subcommand.h"

#include <vector>

namespace tavolle::kit {
namespace {

int run(Args args) {
    const std::vector<std::string_view> words(args.begin(), args.end());
    return scriptc::runScriptCommand(words);
}

const Registration registration{{"script", "compile, list, assemble and dry-run story scripts",
                                 scriptc::scriptCommandUsage(), run}};

} // namespace
} // namespace tavolle::kit
