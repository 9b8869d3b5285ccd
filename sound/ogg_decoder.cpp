/*
 * Adapts a FileStream to vorbisfile and delivers its output as PCM counted in bytes. open hands
 * the stream to the library, works out the format and decoded length and records where the data
 * starts; read and seek rely on it having succeeded. The destructor frees the library's state but
 * leaves the stream to its owner.
 */
#include "sound/ogg_decoder.h"

#include "resources/file_stream.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace tavolle {

namespace {

// vorbisfile's data source is the FileStream. It is closed by its owner, not by ov_clear.
std::size_t readSource(void* destination, std::size_t size, std::size_t count, void* source) {
    // The division keeps the product below from wrapping, and the zero test keeps the division
    // itself valid.
    if (size == 0 || count > SIZE_MAX / size) return 0;
    return static_cast<FileStream*>(source)->read(destination, size * count) / size;
}

int seekSource(void* source, ogg_int64_t offset, int whence) {
    if (whence < 0 || whence > 2) return -1;
    return static_cast<FileStream*>(source)->seek(offset, static_cast<FileStream::Origin>(whence))
               ? 0
               : -1;
}

long tellSource(void* source) {
    return static_cast<long>(static_cast<FileStream*>(source)->tell());
}

constexpr ov_callbacks kCallbacks = {readSource, seekSource, nullptr, tellSource};

} // namespace

OggDecoder::~OggDecoder() {
    if (opened_) ov_clear(&file_);
}

bool OggDecoder::open(FileStream& stream) {
    if (ov_open_callbacks(&stream, &file_, nullptr, 0, kCallbacks) < 0)
        return false; // cleans up itself
    // Set before the checks that follow, so that a stream they refuse is still cleared by the
    // destructor; a failed open above leaves nothing to clear.
    opened_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (!info || info->channels < 1 || info->rate < 1) return false;
    const auto channels = static_cast<std::uint64_t>(info->channels);
    const auto rate = static_cast<std::uint64_t>(info->rate);
    // Bytes per second must fit 32 bits; 44100 Hz stereo gives 44100 * 4 = 176400.
    if (channels > UINT16_MAX || rate > UINT32_MAX / (channels * 2)) return false;

    const double seconds = ov_time_total(&file_, -1);
    // Written as a negation so that NaN is refused along with negative error codes.
    if (!(seconds >= 0) || std::isinf(seconds)) return false;
    double bytes = std::ceil(seconds * static_cast<double>(rate * channels * 2));
    const ogg_int64_t frames = ov_pcm_total(&file_, -1);
    if (frames >= 0)
        bytes = std::min(bytes, static_cast<double>(frames) * static_cast<double>(channels * 2));
    decodedLength_ = static_cast<std::uint32_t>(std::min(bytes, static_cast<double>(UINT32_MAX)));

    format_ = {WaveFormat::kPcm,
               static_cast<std::uint16_t>(channels),
               static_cast<std::uint32_t>(rate),
               static_cast<std::uint32_t>(rate * channels * 2),
               static_cast<std::uint16_t>(channels * 2),
               16,
               18};
    storedLength_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(stream.size(), UINT32_MAX));
    dataStart_ = static_cast<std::uint64_t>(std::max<ogg_int64_t>(ov_pcm_tell(&file_), 0));
    stream_ = &stream;
    return true;
}

std::size_t OggDecoder::read(std::span<std::uint8_t> destination) {
    std::size_t done = 0;
    // ov_read may return far less than asked, so it is called until the span is full; 0 at the end
    // or a negative error stops the loop.
    while (done < destination.size()) {
        int section = 0;
        const int ask = static_cast<int>(std::min<std::size_t>(destination.size() - done, INT_MAX));
        const long got = ov_read(&file_, reinterpret_cast<char*>(destination.data() + done), ask,
                                 0 /* little-endian */, 2 /* 16-bit */, 1 /* signed */, &section);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void OggDecoder::seek(std::uint32_t position) {
    // Byte positions round down to a whole frame: with 4-byte blocks, 10 becomes frame 2.
    ov_pcm_seek(&file_, static_cast<ogg_int64_t>(position / format_.blockSize));
}

} // namespace tavolle
