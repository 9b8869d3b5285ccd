/*
 * Decodes Microsoft ADPCM wave files into 16-bit PCM. Opening only checks the headers and notes
 * where the data lies; the first read or seek decodes the whole data chunk into memory, and later
 * calls just move through that buffer. The stream passed to open must therefore stay alive until
 * then. Each block restarts the prediction from its own header, so blocks do not depend on one
 * another.
 */
#include "sound/adpcm_decoder.h"

#include "platform/bytes.h"
#include "resources/file_stream.h"
#include "sound/riff.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace tavolle {

namespace {

// Step factors in 1/256, indexed by the raw 4-bit code: 230 shrinks the step to about 0.9, 768
// triples it. Entries 8 to 15 belong to the negative codes -8 to -1.
constexpr std::array<std::int32_t, 16> kAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                                      768, 614, 512, 409, 307, 230, 230, 230};
// Prediction weights in 1/256 for the newer and the older sample. The pair 512, -256 continues a
// straight line: twice the newer minus the older.
constexpr std::array<std::int32_t, 7> kCoefficient1 = {256, 512, 0, 192, 240, 460, 392};
constexpr std::array<std::int32_t, 7> kCoefficient2 = {0, -256, 0, 64, 0, -208, -232};
// The step never grows past the point where the next adaptation would overflow; real
// files stay far below it.
constexpr std::int32_t kMaxDelta = INT32_MAX / 768;

struct ChannelState {
    std::int32_t coefficient1 = 0, coefficient2 = 0;
    std::int32_t delta = 0;
    std::int32_t sample1 = 0; // the newer sample
    std::int32_t sample2 = 0;

    // The sample is built with the old step, and only then is the step adapted for the next code.
    // With samples 100 and 50, weights 512 and -256, step 16 and code 6, the result is 150 + 6 *
    // 16 = 246 and the step becomes 32.
    std::int16_t expand(unsigned code) {
        const std::int32_t signedCode = code >= 8 ? static_cast<std::int32_t>(code) - 16 : code;
        const std::int32_t predicted =
            ((sample1 * coefficient1 + sample2 * coefficient2) >> 8) + signedCode * delta;
        delta = std::clamp((delta * kAdaptation[code]) >> 8, 16, kMaxDelta);
        sample2 = sample1;
        sample1 = std::clamp(predicted, -32768, 32767);
        return static_cast<std::int16_t>(sample1);
    }
};

void put(std::vector<std::uint8_t>& out, std::int32_t sample) {
    const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(sample));
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

} // namespace

// Damage does not discard what came before it: a bad predictor or the end of the data returns the
// samples decoded so far.
std::vector<std::uint8_t> decodeMsAdpcm(std::span<const std::uint8_t> data, unsigned channels,
                                        unsigned samplesPerBlock) {
    std::vector<std::uint8_t> out;
    if (channels < 1 || channels > 2) return out;
    // An upper bound: a byte of codes gives two samples, thus 4 bytes, and block headers give
    // less.
    out.reserve(data.size() * 4);
    const std::size_t header = 7 * channels;
    std::array<ChannelState, 2> state;
    std::size_t at = 0;
    // `at` never passes the end of the data, so the subtraction cannot wrap.
    while (header <= data.size() - at) {
        const std::uint8_t* block = data.data() + at;
        // Fields are grouped by kind, not by channel: in stereo the predictors are at 0, the steps
        // at 2, the newer samples at 6 and the older ones at 10.
        for (unsigned c = 0; c < channels; ++c) {
            const unsigned predictor = block[c];
            if (predictor > 6) return out;
            ChannelState& s = state[c];
            s.coefficient1 = kCoefficient1[predictor];
            s.coefficient2 = kCoefficient2[predictor];
            s.delta = platform::loadI16(block + channels + 2 * c);
            s.sample1 = platform::loadI16(block + 3 * channels + 2 * c);
            s.sample2 = platform::loadI16(block + 5 * channels + 2 * c);
        }
        // The header's two samples are the block's first two frames, the older one first.
        for (unsigned c = 0; c < channels; ++c)
            put(out, state[c].sample2);
        for (unsigned c = 0; c < channels; ++c)
            put(out, state[c].sample1);
        at += header;

        // Codes of frames 2 .. samplesPerBlock - 1, two per byte.
        const std::size_t codes =
            samplesPerBlock > 2 ? std::size_t{samplesPerBlock - 2} * channels : 0;
        for (std::size_t i = 0; i < codes; ++i) {
            if (at >= data.size()) return out;
            const std::uint8_t byte = data[at];
            const unsigned code = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
            put(out, state[i % channels].expand(code));
            // An odd number of codes leaves the last low half unused: 3 codes take 2 bytes, and
            // the next block starts on a whole byte.
            if (i % 2 == 1 || i + 1 == codes) ++at;
        }
    }
    return out;
}

bool AdpcmDecoder::open(FileStream& stream) {
    if (!readRiffWaveHeader(stream)) return false;
    const auto fmtSize = findChunk(stream, fourCc("fmt "));
    // The record, the samples per block and the coefficient count.
    constexpr std::uint32_t kHeaderBytes = 22;
    if (!fmtSize || *fmtSize < kHeaderBytes || *fmtSize > stream.remaining()) return false;
    std::array<std::uint8_t, kHeaderBytes> header{};
    if (stream.read(header.data(), header.size()) != header.size()) return false;
    const WaveFormat file = parseWaveFormat(header);
    if (file.formatTag != WaveFormat::kMsAdpcm || file.channels < 1 || file.channels > 2 ||
        file.sampleRate == 0 || file.sampleRate > platform::PcmFormat::kMaxRate) {
        return false;
    }
    // The stored coefficients are never used: go to the end of the chunk.
    if (!stream.seek(*fmtSize - kHeaderBytes, FileStream::Origin::Current) ||
        !leaveChunk(stream, *fmtSize)) {
        return false;
    }

    const auto dataSize = findDataChunk(stream);
    if (!dataSize) return false;
    dataStart_ = stream.tell();
    storedLength_ = *dataSize;
    // The same upper bound as in decodeMsAdpcm, known without decoding; the cap is the largest
    // multiple of 4 that fits 32 bits.
    decodedLength_ = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{storedLength_} * 4, UINT32_MAX & ~3u));
    samplesPerBlock_ = platform::loadU16(header.data() + 18);

    format_ = {WaveFormat::kPcm,
               file.channels,
               file.sampleRate,
               file.sampleRate * file.channels * 2u,
               static_cast<std::uint16_t>(file.channels * 2),
               16,
               0};
    stream_ = &stream;
    return true;
}

void AdpcmDecoder::decode() {
    decoded_ = true;
    std::vector<std::uint8_t> encoded(storedLength_);
    stream_->seek(static_cast<std::int64_t>(dataStart_), FileStream::Origin::Start);
    // After a short read only the bytes that arrived are decoded, not the zero-filled rest.
    encoded.resize(stream_->read(encoded.data(), encoded.size()));
    pcm_ = decodeMsAdpcm(encoded, format_.channels, samplesPerBlock_);
}

std::size_t AdpcmDecoder::read(std::span<std::uint8_t> destination) {
    if (!decoded_) decode();
    const std::size_t count = std::min(destination.size(), pcm_.size() - position_);
    if (count == 0) return 0;
    std::memcpy(destination.data(), pcm_.data() + position_, count);
    position_ += count;
    return count;
}

// Positions count bytes of decoded PCM. Decoding has to come first, as clamping to a still empty
// buffer would turn every position into 0; the clamp also keeps the subtraction in read from
// wrapping.
void AdpcmDecoder::seek(std::uint32_t position) {
    if (!decoded_) decode();
    position_ = std::min<std::size_t>(position, pcm_.size());
}

} // namespace tavolle
