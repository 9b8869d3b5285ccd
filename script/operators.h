#pragma once
// The machine's two-operand operations, shared by the machine and by the compiler's constant
// folding so that both compute the same values. B is the left operand, A the right one;
// arithmetic wraps in 32 bits without undefined behaviour.

#include "script/opcodes.h"

#include <cstdint>

namespace tavolle {

constexpr bool isOperator(std::int32_t opcode) {
    return (opcode >= Add && opcode <= Divide) || (opcode >= LogicalOr && opcode <= NotEqual);
}

constexpr std::int32_t applyOperator(std::int32_t opcode, std::int32_t b, std::int32_t a) {
    const auto ub = static_cast<std::uint32_t>(b);
    const auto ua = static_cast<std::uint32_t>(a);
    switch (opcode) {
    case Add:
        return static_cast<std::int32_t>(ub + ua);
    case Subtract:
        return static_cast<std::int32_t>(ub - ua);
    case Multiply:
        return static_cast<std::int32_t>(ub * ua);
    case Divide:
        if (a == 0) return 0;                    // scripts never mean this; keep going
        if (b == INT32_MIN && a == -1) return b; // the wrapped quotient
        return b / a;
    case LogicalOr:
        return (a != 0 || b != 0) ? 1 : 0;
    case LogicalAnd:
        return (a != 0 && b != 0) ? 1 : 0;
    case BitOr:
        return a | b;
    case BitAnd:
        return a & b;
    case GreaterOrEqual:
        return b >= a ? 1 : 0;
    case LessOrEqual:
        return b <= a ? 1 : 0;
    case Greater:
        return b > a ? 1 : 0;
    case Less:
        return b < a ? 1 : 0;
    case Equal:
        return b == a ? 1 : 0;
    case NotEqual:
        return b != a ? 1 : 0;
    default:
        return a;
    }
}

} // namespace tavolle
