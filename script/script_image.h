#pragma once
// A compiled script file: N instructions of 8 bytes (opcode, operand), then S strings, each a
// run of GBK bytes ending with a 0 byte. All numbers are 32-bit little-endian; there is no
// signature. Anything after the last string is ignored.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavolle {

struct Instruction {
    std::int32_t opcode = 0;
    std::int32_t operand = 0;
    friend bool operator==(const Instruction&, const Instruction&) = default;
};

struct ScriptImage {
    std::vector<Instruction> code;
    std::vector<std::string> strings; // GBK, without their terminating 0
    friend bool operator==(const ScriptImage&, const ScriptImage&) = default;
};

// Reads a script file. Fails (nullopt) when the counts are negative or promise more bytes
// than the data holds, or when a string lacks its terminating 0.
[[nodiscard]] std::optional<ScriptImage> parseScriptImage(std::span<const std::uint8_t> data);

// The file bytes of an image. Strings must not contain a 0 byte.
std::vector<std::uint8_t> serializeScriptImage(const ScriptImage& image);

} // namespace tavolle
