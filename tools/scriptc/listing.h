#pragma once
// A readable listing of a compiled script, and the assembler that turns such a listing back
// into exactly the same file.
//
//   ; tavolle script listing: 4 instructions, 1 string
//   code
//        0  Scene          0
//        1  LoadImmediate  0          ; "早上好。"
//        2  PushArgument   1
//        3  Call           78, 1      ; appendMessage
//   strings
//        0  "早上好。"
//
// Leading numbers are only for the reader; ";" starts a comment. An operand that an
// instruction ignores is shown only when it is not 0.

#include "script/script_image.h"
#include "tools/scriptc/diagnostics.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavolle::scriptc {

std::string disassemble(const ScriptImage& image);

struct AssembleResult {
    ScriptImage image;
    std::vector<Diagnostic> errors;
    bool ok() const { return errors.empty(); }
};
AssembleResult assemble(std::string_view listing, const std::string& fileName);

} // namespace tavolle::scriptc
