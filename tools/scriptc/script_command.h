#pragma once
// `tavolle-kit script`: compile story sources, assemble and list compiled scripts, and dry-run
// them. `args` are the words after "script".

#include <ostream>
#include <span>
#include <string_view>

namespace tavolle::scriptc {

int runScriptCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
// The usage lines, for help texts.
std::string_view scriptCommandUsage();
// The same on the standard output and error streams.
int runScriptCommand(std::span<const std::string_view> args);

} // namespace tavolle::scriptc
