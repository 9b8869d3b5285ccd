/*
 * Checks the RIFF header and the fmt chunk, then finds the data chunk and remembers where it
 * starts. The decoder keeps no position of its own: read() and seek() work through the stream's,
 * so moving the stream elsewhere moves the decoder too. The stream is borrowed and must outlive
 * its use here.
 */
#include "sound/wav_decoder.h"

#include "resources/file_stream.h"
#include "sound/riff.h"

#include <algorithm>
#include <array>

namespace tavolle {

namespace {
// 16-bit stereo at 44,100 Hz, for example, needs a block of 4 bytes and 176,400 bytes a second.
bool plainPcm(const WaveFormat& f) {
    return (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.sampleRate != 0 &&
           f.blockSize == f.channels * f.bitsPerSample / 8 &&
           f.bytesPerSecond == static_cast<std::uint64_t>(f.sampleRate) * f.blockSize;
}
} // namespace

bool WavDecoder::open(FileStream& stream) {
    if (!readRiffWaveHeader(stream)) return false;
    const auto fmtSize = findChunk(stream, fourCc("fmt "));
    // The upper bound also keeps the read below inside the 18-byte record.
    if (!fmtSize || *fmtSize < 16 || *fmtSize > 18) return false;
    std::array<std::uint8_t, 18> record{};
    if (stream.read(record.data(), *fmtSize) != *fmtSize || !leaveChunk(stream, *fmtSize))
        return false;
    const WaveFormat format = parseWaveFormat(record);
    if (!plainPcm(format)) return false;

    const auto dataSize = findDataChunk(stream);
    if (!dataSize) return false;
    format_ = format;
    dataStart_ = stream.tell();
    storedLength_ = decodedLength_ = *dataSize;
    stream_ = &stream;
    return true;
}

std::size_t WavDecoder::read(std::span<std::uint8_t> destination) {
    // Stops at the end of the samples, so chunks that follow them are not read as sound.
    const std::uint64_t end = dataStart_ + decodedLength_;
    const std::uint64_t at = stream_->tell();
    const std::size_t count =
        at < end ? static_cast<std::size_t>(std::min<std::uint64_t>(destination.size(), end - at))
                 : 0;
    return count ? stream_->read(destination.data(), count) : 0;
}

void WavDecoder::seek(std::uint32_t position) {
    stream_->seek(static_cast<std::int64_t>(dataStart_ + std::min(position, decodedLength_)),
                  FileStream::Origin::Start);
}

} // namespace tavolle
