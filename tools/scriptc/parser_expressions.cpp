// Expressions: precedence climbing over the machine's operators, names, commands that give
// a value, and the three kinds of variables.

#include "tools/scriptc/parser.h"

#include "script/opcodes.h"

#include <algorithm>
#include <array>

namespace tavolle::scriptc {
namespace {

// Turns tokens into Expr trees and emits no instructions; the statement parsers hand the finished
// trees to the code generator. parseBinary climbs from the loosest level to parseUnary, which
// calls parsePrimary for a single value, and parentheses, indexes and arguments start again at
// parseExpression. Calls written in the source pass through checkedCall, which checks arguments
// against the command table and fills in defaults. Where the tokens have been read in full, as in
// requireNumber and checkedCall, an error is recorded and parsing goes on; a syntax error goes
// through fail and abandons the statement.
struct BinaryOperator {
    std::string_view symbol;
    int level; // higher binds tighter
    std::int32_t opcode;
};
constexpr std::array<BinaryOperator, 14> kOperators = {{
    {"||", 0, LogicalOr},
    {"&&", 1, LogicalAnd},
    {"|", 2, BitOr},
    {"&", 3, BitAnd},
    {"==", 4, Equal},
    {"!=", 4, NotEqual},
    {"<", 5, Less},
    {"<=", 5, LessOrEqual},
    {">", 5, Greater},
    {">=", 5, GreaterOrEqual},
    {"+", 6, Add},
    {"-", 6, Subtract},
    {"*", 7, Multiply},
    {"/", 7, Divide},
}};
// Must equal the largest level in the table: parseBinary goes on to parseUnary above it, so an
// operator with a higher level would never be matched.
constexpr int kHighestLevel = 7;

const BinaryOperator* findOperator(const Token& token) {
    if (token.kind != TokenKind::Symbol) return nullptr;
    for (const BinaryOperator& op : kOperators)
        if (op.symbol == token.text) return &op;
    return nullptr;
}

// Counts the single-letter insertions, deletions and replacements that turn a into b, keeping one
// row of the usual table and ignoring the case of A to Z. From 'Cal' to 'call' the row starts as 0
// 1 2 3 4 and becomes 1 0 1 2 3, then 2 1 0 1 2, then 3 2 1 0 1, so the distance is 1.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
            // Here row[j] still belongs to the previous row, row[j - 1] already to this one, and
            // diagonal is the previous row's j - 1, saved before it was overwritten.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                               diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string argumentList(const CommandInfo& command) {
    std::string list;
    for (const CommandArgument& argument : command.arguments) {
        if (!list.empty()) list += ", ";
        list += argument.name;
        if (argument.defaultValue) list += " = " + std::to_string(*argument.defaultValue);
    }
    return list;
}

} // namespace

std::string unknownCommandMessage(std::string_view name) {
    std::string message = "unknown command '" + std::string(name) + "'";
    const CommandInfo* best = nullptr;
    // Starting at 3 with a strict comparison means a suggestion is at most 2 edits away, and the
    // first command in the table wins a tie.
    std::size_t bestDistance = 3;
    for (const CommandInfo& command : commandTable()) {
        const std::size_t distance = editDistance(name, command.name);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &command;
        }
    }
    if (best) message += "; did you mean '" + std::string(best->name) + "'?";
    return message;
}

Expr Parser::parseExpression() {
    return parseBinary(0);
}

// Reads a chain of operators of one level, whose operands are made of the tighter levels. The
// right side is read at level + 1 so that the loop, not the recursion, takes the next operator of
// the same level: 10 - 4 - 3 becomes (10 - 4) - 3, which is 3, and not 10 - (4 - 3).
Expr Parser::parseBinary(int level) {
    if (level > kHighestLevel) return parseUnary();
    Expr left = parseBinary(level + 1);
    while (const BinaryOperator* op = findOperator(peek())) {
        // Another level here is a looser one, since the tighter ones were taken below; it is left
        // for the caller.
        if (op->level != level) break;
        const SourceLocation where = take().where;
        Expr right = parseBinary(level + 1);
        requireNumber(left);
        requireNumber(right);
        left = Expr::binary(op->opcode, std::move(left), std::move(right), where);
        if (left.depth > kMaxExpressionDepth) fail(where, "the expression is too long; split it");
    }
    return left;
}

Expr Parser::parseUnary() {
    const SourceLocation where = peek().where;
    // Parentheses, calls and signs nest through here; long operator chains make deep trees.
    // Both are bounded, so that no source can exhaust the stack of the parser or of the
    // code generator.
    if (expressionDepth_ >= kMaxNesting) fail(where, "the expression is nested too deeply");
    const Nesting nesting(expressionDepth_);
    if (accept("-")) {
        Expr operand = parseUnary();
        requireNumber(operand);
        // The sign is built from a binary operator: -x becomes 0 - x. It binds tighter than '*',
        // so -2 * 3 is (0 - 2) * 3.
        return Expr::binary(Subtract, Expr::number(0, where), std::move(operand), where);
    }
    if (accept("!")) {
        Expr operand = parseUnary();
        requireNumber(operand);
        // !x becomes x == 0, so !7 gives 0 and !0 gives 1.
        return Expr::binary(Equal, std::move(operand), Expr::number(0, where), where);
    }
    return parsePrimary();
}

Expr Parser::parsePrimary() {
    const Token& token = take();
    switch (token.kind) {
    case TokenKind::Number:
        return Expr::number(token.number, token.where);
    case TokenKind::String: {
        Expr expr;
        expr.kind = Expr::Kind::String;
        expr.text = token.text;
        expr.where = token.where;
        return expr;
    }
    case TokenKind::Symbol:
        if (token.text == "(") {
            Expr inner = parseExpression();
            expect(")", "to close the parenthesis");
            return inner;
        }
        break;
    case TokenKind::Identifier: {
        // Without '[' these words fall through to the lookups below; declare refuses them as
        // names, so no symbol can match.
        if ((token.text == "game" || token.text == "system" || token.text == "var") &&
            peek().is("["))
            return parseIndexed(token);
        if (const CommandInfo* command = findCommand(token.text)) {
            if (!command->returnsValue)
                fail(token.where,
                     quote(token.text) + " gives no value, so it cannot be part of an expression");
            if (!peek().is("("))
                fail(token.where,
                     quote(token.text) + " is a command; call it as " + token.text + "(...)");
            return parseCall(token);
        }
        const Symbol* symbol = findSymbol(token.text);
        if (!symbol) {
            if (peek().is("(")) fail(token.where, unknownCommandMessage(token.text));
            fail(token.where, "unknown name '" + token.text + "'");
        }
        // Starts as a plain number and changes kind as needed: value is the constant itself, a
        // machine variable's number, or the index passed to the get command.
        Expr expr = Expr::number(symbol->value, token.where);
        switch (symbol->kind) {
        case Symbol::Kind::Number:
            return expr;
        case Symbol::Kind::String:
            expr.kind = Expr::Kind::String;
            expr.text = symbol->text;
            return expr;
        case Symbol::Kind::Variable:
            expr.kind = Expr::Kind::Variable;
            return expr;
        case Symbol::Kind::GameVariable:
            return Expr::call(*findCommand(command::GetVar), {expr}, token.where);
        case Symbol::Kind::SystemVariable:
            return Expr::call(*findCommand(command::GetSystemVar), {expr}, token.where);
        case Symbol::Kind::Speaker:
            fail(token.where, quote(token.text) + " is a speaker; write a line for it as " +
                                  token.text + " \"text\"");
        }
        break;
    }
    case TokenKind::LineEnd:
    case TokenKind::End:
        fail(token.where, "a value is missing at the end of the line");
    }
    fail(token.where, "expected a value, not '" + token.text + "'");
}

Expr Parser::parseIndexed(const Token& keyword) {
    expect("[", "after " + keyword.text);
    Expr index = parseExpression();
    expect("]", "to close the index");
    requireNumber(index);
    if (keyword.text == "game")
        return Expr::call(*findCommand(command::GetVar), {std::move(index)}, keyword.where);
    if (keyword.text == "system")
        return Expr::call(*findCommand(command::GetSystemVar), {std::move(index)}, keyword.where);
    // A constant index, such as var[2 + 3], is folded and gives the same node as var[5]; this is
    // also where its range can be checked. An index that does not fold stays a tree and is worked
    // out when the script runs.
    if (const auto number = fold(index)) {
        if (*number < 0 || *number >= CodeBuilder::kVariableCount)
            fail(index.where, "the machine's variables are var[0] to var[99]");
        code_.noteVariable(*number);
        Expr expr = Expr::number(*number, keyword.where);
        expr.kind = Expr::Kind::Variable;
        return expr;
    }
    Expr expr;
    expr.kind = Expr::Kind::VariableAt;
    expr.where = keyword.where;
    expr.operands.push_back(std::move(index));
    return expr;
}

std::vector<Expr> Parser::parseArguments() {
    expect("(", "to start the arguments");
    std::vector<Expr> arguments;
    if (accept(")")) return arguments;
    do {
        arguments.push_back(parseExpression());
    } while (accept(","));
    expect(")", "to close the arguments");
    return arguments;
}

Expr Parser::parseCall(const Token& name) {
    std::vector<Expr> arguments = parseArguments();
    return checkedCall(*findCommand(name.text), std::move(arguments), name.where);
}

Expr Parser::checkedCall(const CommandInfo& command, std::vector<Expr> arguments,
                         const SourceLocation& where) {
    const std::string name(command.name);
    const auto total = static_cast<int>(command.arguments.size());
    const int required = command.requiredArguments();
    const auto given = static_cast<int>(arguments.size());
    if (given < required || given > total) {
        std::string count = required == total
                                ? std::to_string(total)
                                : std::to_string(required) + " to " + std::to_string(total);
        std::string message =
            quote(name) + " takes " + count + (total == 1 ? " argument" : " arguments");
        if (total > 0) message += " (" + argumentList(command) + ")";
        diagnostics_.error(where, message + ", not " + std::to_string(given));
        // The arguments are already read, so parsing can go on; the empty call gives the caller a
        // node to work with.
        return Expr::call(command, {}, where);
    }
    // given is at least required, so the arguments left over must be ones with a default;
    // requiredArguments has to guarantee that. A command with arguments a, b = 0 called with one
    // value gets 0 for b.
    for (int i = given; i < total; ++i)
        arguments.push_back(
            Expr::number(*command.arguments[static_cast<std::size_t>(i)].defaultValue, where));

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const CommandArgument& spec = command.arguments[i];
        const Expr& argument = arguments[i];
        const std::string what = "argument '" + std::string(spec.name) + "' of '" + name + "'";
        if (spec.kind == ArgumentKind::String) {
            if (argument.kind != Expr::Kind::String) {
                diagnostics_.error(argument.where, what + " is a text in double quotes");
                continue;
            }
            // size counts bytes, so a GBK character of two bytes counts twice; a text of exactly
            // maxBytes passes.
            if (argument.text.size() > static_cast<std::size_t>(spec.maxBytes))
                diagnostics_.error(argument.where,
                                   "text too long: " + std::to_string(argument.text.size()) +
                                       " bytes in GBK, and " + what + " holds " +
                                       std::to_string(spec.maxBytes));
            continue;
        }
        if (argument.kind == Expr::Kind::String) {
            diagnostics_.error(argument.where,
                               "a string where a number belongs: " + what + " is a number");
            continue;
        }
        requireNumber(argument);
        // Both limits are allowed values. A value known only at run time does not fold and passes
        // without a range check here.
        if (const auto value = fold(argument); value && (*value < spec.min || *value > spec.max))
            diagnostics_.error(argument.where, what + " is " + std::to_string(spec.min) + " to " +
                                                   std::to_string(spec.max) + ", not " +
                                                   std::to_string(*value));
    }
    return Expr::call(command, std::move(arguments), where);
}

void Parser::requireNumber(const Expr& expr) {
    if (expr.kind == Expr::Kind::String) {
        diagnostics_.error(expr.where, "a string where a number belongs");
        return;
    }
    if (expr.kind == Expr::Kind::Command) return; // its arguments were checked with the call
    for (const Expr& operand : expr.operands)
        requireNumber(operand);
}

// Reads an expression that must fold to a number now: 2 * 3 + 1 gives 7, while one that reads a
// variable fails. The start is saved first so that the message points there.
std::int32_t Parser::parseConstant(std::string_view what) {
    const SourceLocation where = peek().where;
    Expr expr = parseExpression();
    requireNumber(expr);
    const auto value = fold(expr);
    if (!value)
        fail(where, std::string(what) +
                        " must be known when compiling: numbers, constants and operators only");
    return *value;
}

// Uses parsePrimary rather than parseExpression, since a text takes no operators; the words after
// it, such as 'if' in a choice, stay for the caller.
Expr Parser::parseStringArgument(std::string_view what) {
    Expr expr = parsePrimary();
    if (expr.kind != Expr::Kind::String)
        fail(expr.where, std::string(what) + " is a text in double quotes");
    return expr;
}

const Symbol* Parser::findSymbol(std::string_view name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : &it->second;
}

} // namespace tavolle::scriptc
