#pragma once
// The instruction set of the script machine: every instruction is an opcode and one operand,
// both 32-bit. In every two-operand operation B is the left operand and A the right one.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavolle {

enum Opcode : std::int32_t {
    LoadImmediate = 0, // A := operand
    Jump = 1,          // forward to the label keyed by the operand
    JumpIfZero = 2,    // the same when A = 0
    Label = 3,         // jump target, keyed by the operand
    PushValue = 4,     // push A onto the value stack
    PushArgument = 5,  // append (tag := operand, value := A) to the argument list
    Pop = 6,           // register operand (0 = A, 1 = B) := popped value
    Call = 7,          // command operand & 0xFFFF with operand >> 16 arguments; yields
    LoadVariable = 8,  // A := variables[A]
    Add = 9,
    Subtract = 10,
    Multiply = 11,
    Divide = 12,
    StoreVariable = 13, // variables[operand] := A
    LogicalOr = 14,
    LogicalAnd = 15,
    BitOr = 16,
    BitAnd = 17,
    GreaterOrEqual = 18,
    LessOrEqual = 19,
    Greater = 20,
    Less = 21,
    Equal = 22,
    NotEqual = 23,
    Entry = 24, // entry point, keyed by the operand
    Halt = 25,
    Scene = 26, // scene marker: marks the current scene read, then enters the operand's
};

inline constexpr std::int32_t kOpcodeCount = 27;

// Arguments whose tag is this are indices into the string table.
inline constexpr std::int32_t kStringTag = 1;

// The operand of a Call instruction for a command with `argumentCount` arguments.
constexpr std::int32_t callOperand(int command, int argumentCount) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(argumentCount) << 16) |
                                     (static_cast<std::uint32_t>(command) & 0xFFFF));
}
constexpr int callCommand(std::int32_t operand) {
    return static_cast<int>(static_cast<std::uint32_t>(operand) & 0xFFFF);
}
constexpr int callArgumentCount(std::int32_t operand) {
    return static_cast<int>(static_cast<std::uint32_t>(operand) >> 16);
}

// The instruction's readable name ("LoadImmediate"), empty for an opcode without one.
std::string_view opcodeName(std::int32_t opcode);
std::optional<std::int32_t> opcodeByName(std::string_view name);

} // namespace tavolle
