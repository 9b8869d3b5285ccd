#include "sound/riff.h"

#include "platform/bytes.h"
#include "resources/file_stream.h"

#include <algorithm>
#include <array>

namespace tavolle {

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
            !stream.seek(static_cast<std::int64_t>(size), FileStream::Origin::Current)) {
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
