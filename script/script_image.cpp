/*
 * Turns the bytes of a compiled script into a ScriptImage and back. Parsing runs strictly front to
 * back, since the number of instructions decides where the string count lies and each string's end
 * where the next one begins; damage met on the way gives up the whole image. Writing works out the
 * exact size first and then fills the buffer in the same order.
 */
#include "script/script_image.h"

#include "platform/bytes.h"

#include <cstring>

namespace tavolle {

std::optional<ScriptImage> parseScriptImage(std::span<const std::uint8_t> data) {
    platform::ByteReader in(data);
    const std::int32_t codeCount = in.i32();
    // Each instruction takes 8 bytes: a count the data cannot hold is damage, not a promise.
    if (!in.ok() || codeCount < 0 || static_cast<std::uint64_t>(codeCount) > in.remaining() / 8)
        return std::nullopt;

    ScriptImage image;
    image.code.resize(static_cast<std::size_t>(codeCount));
    for (Instruction& instruction : image.code) {
        instruction.opcode = in.i32();
        instruction.operand = in.i32();
    }

    const std::int32_t stringCount = in.i32();
    // Each string takes at least its terminating 0 byte.
    if (!in.ok() || stringCount < 0 || static_cast<std::uint64_t>(stringCount) > in.remaining())
        return std::nullopt;
    image.strings.reserve(static_cast<std::size_t>(stringCount));
    // With one instruction the strings start at offset 4 + 8 + 4 = 16.
    std::span<const std::uint8_t> rest = data.subspan(in.position());
    for (std::int32_t i = 0; i < stringCount; ++i) {
        // The count check does not prove this: one long string may use up the bytes the others
        // were counted on.
        const void* nul = std::memchr(rest.data(), 0, rest.size());
        if (!nul) return std::nullopt;
        const auto length =
            static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - rest.data());
        image.strings.emplace_back(reinterpret_cast<const char*>(rest.data()), length);
        rest = rest.subspan(length + 1);
    }
    return image;
}

std::vector<std::uint8_t> serializeScriptImage(const ScriptImage& image) {
    // The two counts take 8 bytes, so one instruction and the string "ab" make 8 + 8 + 3 = 19. The
    // writes below check no bounds and rely on this sum.
    std::size_t size = 8 + 8 * image.code.size();
    for (const std::string& text : image.strings)
        size += text.size() + 1;
    std::vector<std::uint8_t> out(size);
    std::uint8_t* at = out.data();
    auto put = [&](std::int32_t value) {
        platform::storeI32(at, value);
        at += 4;
    };
    put(static_cast<std::int32_t>(image.code.size()));
    for (const Instruction& instruction : image.code) {
        put(instruction.opcode);
        put(instruction.operand);
    }
    put(static_cast<std::int32_t>(image.strings.size()));
    for (const std::string& text : image.strings) {
        std::memcpy(at, text.data(), text.size());
        at += text.size() + 1; // the vector is zero-filled, so the terminator is already there
    }
    return out;
}

} // namespace tavolle
