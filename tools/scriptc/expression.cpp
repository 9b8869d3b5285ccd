/*
 * Builds expression trees and turns them into instructions that leave the value in A. emitValue()
 * tries fold() first, so that a part made of numbers alone can become one LoadImmediate; otherwise
 * it walks the tree and computes operands before the instruction that uses them. A command in the
 * tree goes through emitCall(), which calls emitValue() for its arguments, so the two recurse into
 * each other as deep as the calls are nested.
 */
#include "tools/scriptc/expression.h"

#include "script/opcodes.h"
#include "script/operators.h"

#include <algorithm>

namespace tavolle::scriptc {

Expr Expr::number(std::int32_t value, SourceLocation where) {
    Expr expr;
    expr.kind = Kind::Number;
    expr.value = value;
    expr.where = where;
    return expr;
}

Expr Expr::binary(std::int32_t opcode, Expr left, Expr right, SourceLocation where) {
    Expr expr;
    expr.kind = Kind::Binary;
    expr.value = opcode;
    expr.where = where;
    expr.depth = 1 + std::max(left.depth, right.depth);
    expr.operands.push_back(std::move(left));
    expr.operands.push_back(std::move(right));
    return expr;
}

Expr Expr::call(const CommandInfo& command, std::vector<Expr> arguments, SourceLocation where) {
    Expr expr;
    expr.kind = Kind::Command;
    // Only the address is kept, so the CommandInfo has to outlive the expression.
    expr.command = &command;
    expr.where = where;
    // A command without arguments keeps the depth of 1 that a leaf has.
    for (const Expr& argument : arguments)
        expr.depth = std::max(expr.depth, 1 + argument.depth);
    expr.operands = std::move(arguments);
    return expr;
}

std::optional<std::int32_t> fold(const Expr& expr) {
    if (expr.kind == Expr::Kind::Number) return expr.value;
    // A text, a variable or a command has no value before run time, and one such operand keeps the
    // whole tree above it from folding.
    if (expr.kind != Expr::Kind::Binary) return std::nullopt;
    const auto left = fold(expr.operands[0]);
    const auto right = fold(expr.operands[1]);
    if (!left || !right) return std::nullopt;
    return applyOperator(expr.value, *left, *right);
}

bool callsCommand(const Expr& expr) {
    if (expr.kind == Expr::Kind::Command) return true;
    for (const Expr& operand : expr.operands)
        if (callsCommand(operand)) return true;
    return false;
}

void emitValue(CodeBuilder& code, const Expr& expr) {
    if (const auto value = fold(expr)) {
        code.emit(LoadImmediate, *value);
        return;
    }
    switch (expr.kind) {
    case Expr::Kind::Number:
        break; // folded above
    case Expr::Kind::String:
        code.emit(LoadImmediate, code.string(expr.text));
        break;
    case Expr::Kind::Variable:
        code.emit(LoadImmediate, expr.value);
        code.emit(LoadVariable);
        break;
    case Expr::Kind::VariableAt:
        emitValue(code, expr.operands[0]);
        code.emit(LoadVariable);
        break;
    case Expr::Kind::Command:
        emitCall(code, *expr.command, expr.operands);
        break;
    // Both sides are computed whatever the left one gives. For a variable 5 minus 3 this emits
    // LoadImmediate 5, LoadVariable, PushValue, LoadImmediate 3, Pop 1 and the operator.
    case Expr::Kind::Binary:
        // B := left from the stack, A := right: the machine's operand order.
        emitValue(code, expr.operands[0]);
        code.emit(PushValue);
        emitValue(code, expr.operands[1]);
        code.emit(Pop, 1);
        code.emit(expr.value);
        break;
    }
}

void emitCall(CodeBuilder& code, const CommandInfo& command, const std::vector<Expr>& arguments) {
    // -1 marks an argument computed in place; any other number is the slot its value was stored in
    // ahead of the marker.
    std::vector<int> temporary(arguments.size(), -1);
    if (command.waitsForPlayer) {
        int slots = 0;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (!callsCommand(arguments[i])) continue;
            emitValue(code, arguments[i]);
            temporary[i] = slots++;
            code.storeTemporary(temporary[i]);
        }
        code.placeScene();
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (temporary[i] >= 0) {
            code.loadTemporaryIndex(temporary[i]);
            code.emit(LoadVariable);
        } else {
            emitValue(code, arguments[i]);
        }
        // A text's value is its index in the string table, and the tag tells it from a plain
        // number.
        code.emit(PushArgument, arguments[i].kind == Expr::Kind::String ? kStringTag : 0);
    }
    code.emit(Call, callOperand(command.number, static_cast<int>(arguments.size())));
}

} // namespace tavolle::scriptc
