#include "sound/riff.h"

#include "platform/bytes.h"
#include "resources/file_stream.h"

#include <algorithm>
#include <array>

namespace tavolle {

namespace {

// Whether a chunk header could start `skip` bytes after the position: eight bytes there, the
// first four an identifier of printable ASCII. The position does not move.
bool chunkHeaderAhead(FileStream& stream, std::uint32_t skip) {
    if (stream.remaining() < std::uint64_t{skip} + 8) return false;
    std::array<std::uint8_t, 4> id{};
    if (!stream.seek(skip, FileStream::Origin::Current)) return false;
    const std::size_t got = stream.read(id.data(), id.size());
    const bool back =
        stream.seek(-static_cast<std::int64_t>(skip + got), FileStream::Origin::Current);
    return back && got == id.size() &&
           std::all_of(id.begin(), id.end(), [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; });
}

// RIFF pads a chunk of odd size with one byte, so that the next starts at an even offset.
// Some writers leave the pad out: it is skipped unless a chunk follows only without it.
bool skipPad(FileStream& stream) {
    if (stream.remaining() == 0) return true;
    if (!chunkHeaderAhead(stream, 1) && chunkHeaderAhead(stream, 0)) return true;
    return stream.seek(1, FileStream::Origin::Current);
}

} // namespace

bool leaveChunk(FileStream& stream, std::uint32_t size) {
    return size % 2 == 0 || skipPad(stream);
}

bool readRiffWaveHeader(FileStream& stream) {
    if (stream.remaining() < 12) return false;
    const std::uint32_t riff = stream.readU32();
    stream.readU32(); // the RIFF size is not used
    const std::uint32_t wave = stream.readU32();
    return riff == fourCc("RIFF") && wave == fourCc("WAVE");
}

std::optional<std::uint32_t> findChunk(FileStream& stream, std::uint32_t id) {
    for (;;) {
        if (stream.remaining() < 8) return std::nullopt;
        const std::uint32_t chunk = stream.readU32();
        const std::uint32_t size = stream.readU32();
        if (chunk == id) return size;
        if (size > stream.remaining() ||
            !stream.seek(static_cast<std::int64_t>(size), FileStream::Origin::Current) ||
            !leaveChunk(stream, size)) {
            return std::nullopt;
        }
    }
}

std::optional<std::uint32_t> findDataChunk(FileStream& stream) {
    const auto size = findChunk(stream, fourCc("data"));
    if (!size) return std::nullopt;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(*size, stream.remaining()));
}

WaveFormat parseWaveFormat(std::span<const std::uint8_t> record) {
    std::array<std::uint8_t, 18> bytes{};
    std::copy_n(record.begin(), std::min(record.size(), bytes.size()), bytes.begin());
    platform::ByteReader in(bytes);
    WaveFormat format;
    format.formatTag = in.u16();
    format.channels = in.u16();
    format.sampleRate = in.u32();
    format.bytesPerSecond = in.u32();
    format.blockSize = in.u16();
    format.bitsPerSample = in.u16();
    format.extraSize = in.u16();
    return format;
}

} // namespace tavolle
