/*
 * Collects errors with their positions and turns them into text; the file name is copied, so a
 * Diagnostic outlives the location it came from.
 */
#include "tools/scriptc/diagnostics.h"

namespace tavolle::scriptc {

std::string Diagnostic::format() const {
    // A line of 0 or less stands for no position, and only the file is named.
    if (line <= 0) return file + ": error: " + message;
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + message;
}

std::string quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

void Diagnostics::error(const SourceLocation& where, std::string message) {
    if (full()) return;
    list_.push_back({where.file ? *where.file : std::string("<input>"), where.line, where.column,
                     std::move(message)});
}

} // namespace tavolle::scriptc
