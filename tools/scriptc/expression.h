#pragma once
// Integer expressions of the script language and the code that computes them into A.

#include "script/command_table.h"
#include "tools/scriptc/code_builder.h"
#include "tools/scriptc/diagnostics.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavolle::scriptc {

struct Expr {
    enum class Kind {
        Number,     // value
        String,     // text (GBK); only as a command argument
        Variable,   // machine variable number `value`
        VariableAt, // machine variable whose number is operands[0]
        Command,    // command `command` with arguments `operands`; its result
        Binary,     // opcode `value` on operands[0] (left) and operands[1] (right)
    };
    Kind kind = Kind::Number;
    SourceLocation where;
    std::int32_t value = 0;
    std::string text;
    const CommandInfo* command = nullptr;
    std::vector<Expr> operands;
    int depth = 1; // of the tree below and including this node

    static Expr number(std::int32_t value, SourceLocation where);
    static Expr binary(std::int32_t opcode, Expr left, Expr right, SourceLocation where);
    static Expr call(const CommandInfo& command, std::vector<Expr> arguments, SourceLocation where);
};

// The value, when it needs nothing computed at run time.
std::optional<std::int32_t> fold(const Expr& expr);
bool callsCommand(const Expr& expr);

// A := the expression's value.
void emitValue(CodeBuilder& code, const Expr& expr);

// Pushes the arguments (already checked and completed) and calls the command. Before a
// command that waits for the player a scene marker goes, so that a saved game resumes there;
// arguments that call commands are computed before the marker, because a resumed game skips
// the first command it meets.
void emitCall(CodeBuilder& code, const CommandInfo& command, const std::vector<Expr>& arguments);

} // namespace tavolle::scriptc
