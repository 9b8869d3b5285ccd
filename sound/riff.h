#pragma once
// Finding chunks in a RIFF WAVE file, shared by the two WAVE decoders.

#include "sound/audio_decoder.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tavolle {

class FileStream;

// FourCC codes as the little-endian 32-bit values they are stored as.
constexpr std::uint32_t fourCc(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

// Reads the "RIFF" size "WAVE" header; false when the stream does not start with one.
[[nodiscard]] bool readRiffWaveHeader(FileStream& stream);

// Skips chunks until one with the wanted identifier and returns its size, the stream at its
// first byte. A chunk of odd size is followed by a pad byte, unless the next chunk's header
// is found only without it (files from writers that leave the pad out). Fails when the
// chunks end first, or a chunk claims more bytes than the stream still holds: the search
// never moves backwards or past the end.
[[nodiscard]] std::optional<std::uint32_t> findChunk(FileStream& stream, std::uint32_t id);
// Steps from the end of a chunk of `size` bytes to where the next one starts: over the pad
// byte after an odd size, as findChunk does. False when the stream cannot move there.
[[nodiscard]] bool leaveChunk(FileStream& stream, std::uint32_t size);
// The "data" chunk's length, cut to what the stream really holds, the stream at its first
// byte.
[[nodiscard]] std::optional<std::uint32_t> findDataChunk(FileStream& stream);

// The wave format record at the start of a "fmt " chunk; missing bytes read as 0.
WaveFormat parseWaveFormat(std::span<const std::uint8_t> record);

} // namespace tavolle
