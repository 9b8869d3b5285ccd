/*
 * Translates between opcodes and their readable names through one array, in which a name's
 * position is its opcode.
 */
#include "script/opcodes.h"

#include <array>

namespace tavolle {
namespace {

// The order must follow the Opcode enum: Call is 7, so it stands eighth.
constexpr std::array<std::string_view, kOpcodeCount> kNames = {
    "LoadImmediate", "Jump",     "JumpIfZero", "Label",          "PushValue",
    "PushArgument",  "Pop",      "Call",       "LoadVariable",   "Add",
    "Subtract",      "Multiply", "Divide",     "StoreVariable",  "LogicalOr",
    "LogicalAnd",    "BitOr",    "BitAnd",     "GreaterOrEqual", "LessOrEqual",
    "Greater",       "Less",     "Equal",      "NotEqual",       "Entry",
    "Halt",          "Scene",
};

} // namespace

std::string_view opcodeName(std::int32_t opcode) {
    // The range is tested before the cast, which would turn a negative opcode into a huge index.
    return opcode >= 0 && opcode < kOpcodeCount ? kNames[static_cast<std::size_t>(opcode)]
                                                : std::string_view{};
}

// An unknown name gives nullopt, since 0 is itself an opcode.
std::optional<std::int32_t> opcodeByName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<std::int32_t>(i);
    return std::nullopt;
}

} // namespace tavolle
