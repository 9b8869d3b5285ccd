// The decoders against files written by other programs, sample for sample, and the probe
// against hand-built files that bend the RIFF layout.

#include "support/sound_files.h"

#include "platform/bytes.h"
#include "resources/file_stream.h"
#include "sound/adpcm_decoder.h"
#include "sound/decoder_probe.h"
#include "sound/ogg_decoder.h"
#include "sound/riff.h"
#include "sound/sound_file.h"
#include "sound/wav_decoder.h"
#include "sound/wav_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

namespace tavolle {
namespace {

using test::bytesOf;

enum class Kind { Wav, Ogg, Adpcm };

// Compares the exact dynamic type, so a class derived from one of these would not match. Whatever
// is neither WAV nor Ogg counts as Adpcm.
Kind kindOf(const AudioDecoder& decoder) {
    if (typeid(decoder) == typeid(WavDecoder)) return Kind::Wav;
    if (typeid(decoder) == typeid(OggDecoder)) return Kind::Ogg;
    return Kind::Adpcm;
}

struct ForeignFile {
    const char* what;
    const char* make; // writes in.* in the scratch folder
    const char* file;
    Kind kind;
    platform::PcmFormat format;
    const char* reference; // decodes it to reference.raw
};

class DecodersAgainstOtherPrograms : public test::SoundFiles {};

// The reference command and the decoder under test each turn the same file into raw PCM, and the
// two are compared byte for byte. sox runs with -D because its dithering would add noise to the
// samples. The static probe is used first, as it opens all three kinds.
TEST_F(DecodersAgainstOtherPrograms, DecodeWhatSoxAndFfmpegDecode) {
    const ForeignFile files[] = {
        {"sox 16-bit stereo",
         "sox -n -r 44100 -c 2 -b 16 in.wav synth 0.4 sine 440 sine 550",
         "in.wav",
         Kind::Wav,
         {2, 44100, 16},
         "ffmpeg -nostdin -y -i in.wav -f s16le reference.raw"},
        {"sox 8-bit mono",
         "sox -n -r 11025 -c 1 -b 8 in.wav synth 0.5 sine 300",
         "in.wav",
         Kind::Wav,
         {1, 11025, 8},
         "ffmpeg -nostdin -y -i in.wav -f u8 reference.raw"},
        {"ffmpeg 8-bit stereo with LIST",
         "ffmpeg -nostdin -y -f lavfi -i sine=f=500:d=0.3:r=22050 -ac 2 -c:a pcm_u8 in.wav",
         "in.wav",
         Kind::Wav,
         {2, 22050, 8},
         "sox -D in.wav -t raw reference.raw"},
        {"ffmpeg 16-bit mono",
         "ffmpeg -nostdin -y -f lavfi -i sine=f=700:d=0.3:r=32000 -c:a pcm_s16le in.wav",
         "in.wav",
         Kind::Wav,
         {1, 32000, 16},
         "sox -D in.wav -t raw reference.raw"},
        {"sox MS-ADPCM mono",
         "sox -n -r 22050 -c 1 -e ms-adpcm in.wav synth 0.3 sine 440 sine 660",
         "in.wav",
         Kind::Adpcm,
         {1, 22050, 16},
         "sox -D in.wav -t raw -e signed -b 16 -L reference.raw"},
        {"sox MS-ADPCM stereo",
         "sox -n -r 44100 -c 2 -e ms-adpcm in.wav synth 0.3 pinknoise vol 0.5",
         "in.wav",
         Kind::Adpcm,
         {2, 44100, 16},
         "sox -D in.wav -t raw -e signed -b 16 -L reference.raw"},
        {"ffmpeg MS-ADPCM stereo",
         "ffmpeg -nostdin -y -f lavfi -i sine=f=900:d=0.4:r=22050 -ac 2 -c:a adpcm_ms in.wav",
         "in.wav",
         Kind::Adpcm,
         {2, 22050, 16},
         "sox -D in.wav -t raw -e signed -b 16 -L reference.raw"},
        {"oggenc stereo",
         "sox -n -r 44100 -c 2 -b 16 src.wav synth 0.7 sine 440 sine 330 && oggenc -Q -o in.ogg "
         "src.wav",
         "in.ogg",
         Kind::Ogg,
         {2, 44100, 16},
         "sox -D in.ogg -t raw -e signed -b 16 -L reference.raw"},
        {"oggenc mono",
         "sox -n -r 22050 -c 1 -b 16 src.wav synth 0.5 pluck 220 && oggenc -Q -q 1 -o in.ogg "
         "src.wav",
         "in.ogg",
         Kind::Ogg,
         {1, 22050, 16},
         "sox -D in.ogg -t raw -e signed -b 16 -L reference.raw"},
    };
    for (const ForeignFile& f : files) {
        SCOPED_TRACE(f.what);
        // The cases share these names, so a program that failed to write its file would otherwise
        // leave the previous case's file to be compared.
        run("rm -f in.wav in.ogg src.wav reference.raw");
        run(f.make);
        run(f.reference);
        const auto reference = readFile("reference.raw");
        // An empty reference would match a decoder that delivers nothing.
        ASSERT_FALSE(reference.empty());

        FileStream stream;
        ASSERT_TRUE(stream.open(f.file, false));
        auto decoder = openDecoder(stream, SoundUse::Static);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(kindOf(*decoder), f.kind);
        const platform::PcmFormat format = decoder->format().pcm();
        EXPECT_EQ(format.channels, f.format.channels);
        EXPECT_EQ(format.sampleRate, f.format.sampleRate);
        EXPECT_EQ(format.bitsPerSample, f.format.bitsPerSample);
        // The byte rate is that of the decoded PCM, not of the file: mono MS-ADPCM at 22050 Hz has
        // to report 22050 * 2 = 44100.
        EXPECT_EQ(decoder->format().bytesPerSecond, f.format.bytesPerSecond());
        // The announced length may be too high but not too low, so a buffer of that size holds the
        // whole sound. For MS-ADPCM it is an estimate from the size of the data chunk.
        EXPECT_GE(decoder->decodedLength(), reference.size());
        const auto pcm = decodeAll(*decoder);
        EXPECT_TRUE(pcm == reference)
            << pcm.size() << " bytes decoded, " << reference.size() << " expected";

        // The streamed probe takes the same files, except MS-ADPCM.
        ASSERT_TRUE(stream.seek(0, FileStream::Origin::Start));
        auto streamed = openDecoder(stream, SoundUse::Streamed);
        EXPECT_EQ(streamed != nullptr, f.kind != Kind::Adpcm);
    }
}

// Offsets count bytes of decoded PCM, and 30000 is a multiple of the 4-byte stereo frame. One
// second at 22050 Hz is about 88200 bytes, so 30000 + 4000 lies well inside. Comparing with the
// decoder's own full read also suits the lossy Ogg file, and the seek has to come back from the
// end where that read stopped.
TEST_F(DecodersAgainstOtherPrograms, SeeksWithinTheDecodedPcm) {
    run("sox -n -r 22050 -c 2 -b 16 in.wav synth 1.0 sine 440 sine 660");
    run("oggenc -Q -o in.ogg in.wav");
    for (const char* file : {"in.wav", "in.ogg"}) {
        SCOPED_TRACE(file);
        FileStream stream;
        ASSERT_TRUE(stream.open(file, false));
        auto decoder = openDecoder(stream, SoundUse::Streamed);
        ASSERT_TRUE(decoder);
        const auto whole = decodeAll(*decoder);
        ASSERT_GT(whole.size(), 40000u);
        decoder->seek(30000);
        std::vector<std::uint8_t> part(4000);
        ASSERT_EQ(decoder->read(part), part.size());
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + 30000));
    }
}

// For a whole file the announced length is exact. For the cut one it is only an upper limit: the
// probe may refuse the file, but a decoder that it does return must not deliver more than it
// announced.
TEST_F(DecodersAgainstOtherPrograms, OggShorterThanItsLengthEstimateDeliversWhatItHas) {
    run("sox -n -r 44100 -c 2 -b 16 src.wav synth 2.0 sine 440 && oggenc -Q -o whole.ogg src.wav");
    auto bytes = readFile("whole.ogg");
    FileStream whole;
    ASSERT_TRUE(whole.open("whole.ogg", false));
    auto full = openDecoder(whole, SoundUse::Static);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->decodedLength(), decodeAll(*full).size());

    // Cut inside the stream: its last page (and so its length) is gone; what remains decodes.
    bytes.resize(bytes.size() * 2 / 3);
    FileStream cut;
    ASSERT_TRUE(cut.openBytes(bytes));
    auto decoder = openDecoder(cut, SoundUse::Static);
    if (decoder) {
        const auto pcm = decodeAll(*decoder);
        EXPECT_LE(pcm.size(), decoder->decodedLength());
    }
}

// --- Hand-built files ----------------------------------------------------------------------

std::vector<std::uint8_t> chunk(const char (&id)[5], std::vector<std::uint8_t> body) {
    // The size field holds the body's length without these 8 header bytes. No pad byte follows an
    // odd body; padded() adds one where a test wants it.
    std::vector<std::uint8_t> out(8 + body.size());
    platform::storeU32(out.data(), fourCc(id));
    platform::storeU32(out.data() + 4, static_cast<std::uint32_t>(body.size()));
    if (!body.empty()) std::memcpy(out.data() + 8, body.data(), body.size());
    return out;
}

std::vector<std::uint8_t> riffWave(std::initializer_list<std::vector<std::uint8_t>> chunks) {
    std::vector<std::uint8_t> body = bytesOf("WAVE");
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    return chunk("RIFF", body);
}

std::vector<std::uint8_t> fmtBody(WaveFormat f, std::size_t size = 16) {
    // The record is filled in at its full 18 bytes even when fewer are asked for, so the writes
    // stay inside the vector. The final resize cuts it or extends it with zeros: 14 loses the bits
    // per sample, 16 only the extra size.
    std::vector<std::uint8_t> out(std::max<std::size_t>(size, 18));
    platform::storeU16(&out[0], f.formatTag);
    platform::storeU16(&out[2], f.channels);
    platform::storeU32(&out[4], f.sampleRate);
    platform::storeU32(&out[8], f.bytesPerSecond);
    platform::storeU16(&out[12], f.blockSize);
    platform::storeU16(&out[14], f.bitsPerSample);
    platform::storeU16(&out[16], f.extraSize);
    out.resize(size);
    return out;
}

// The fields agree with each other: 2 channels of 2 bytes make blocks of 4, and 22050 * 4 = 88200
// bytes a second. The refusal tests start from these numbers.
constexpr WaveFormat kStereo16{1, 2, 22050, 88200, 4, 16, 0};

std::unique_ptr<AudioDecoder> probe(const std::vector<std::uint8_t>& file, SoundUse use,
                                    FileStream& stream) {
    // The stream belongs to the caller because the returned decoder goes on reading from it. Null
    // means that the stream did not open or that no decoder took the file.
    if (!stream.openBytes(file)) return nullptr;
    return openDecoder(stream, use);
}

// The first LIST body has 11 bytes and no pad byte, so the fmt chunk starts at the odd offset 12 +
// 8 + 11 = 31.
TEST(WavProbe, FindsChunksPastOthersAndCutsDataToTheFile) {
    const std::vector<std::uint8_t> samples = {1, 0, 2, 0, 3, 0, 4, 0};
    const auto file = riffWave({chunk("LIST", bytesOf("INFOISFTabc")),
                                chunk("fmt ", fmtBody(kStereo16)), chunk("LIST", bytesOf("xy")),
                                chunk("data", samples), chunk("LIST", bytesOf("tail"))});
    FileStream stream;
    auto decoder = probe(file, SoundUse::Streamed, stream);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(kindOf(*decoder), Kind::Wav);
    EXPECT_EQ(decoder->decodedLength(), 8u);
    EXPECT_EQ(decodeAll(*decoder), samples);
    std::vector<std::uint8_t> more(16);
    EXPECT_EQ(decoder->read(more), 0u); // the chunk after the data is not sound

    // A data chunk claiming more than the file holds delivers what is there.
    auto cut = riffWave({chunk("fmt ", fmtBody(kStereo16, 18)), chunk("data", samples)});
    // The data chunk is the last one: 8 bytes of samples follow its 4-byte size, so the size field
    // starts 12 bytes before the end.
    platform::storeU32(&cut[cut.size() - 12], 0xFFFFFFF0u);
    decoder = probe(cut, SoundUse::Static, stream);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->decodedLength(), 8u);
}

TEST(WavProbe, RefusesFormatsThatAreNotPlainPcm) {
    struct Case {
        const char* what;
        WaveFormat format;
        std::size_t fmtSize;
    };
    // The entry with three channels is consistent otherwise: 3 * 2 gives blocks of 6 and 22050 * 6
    // = 132300 bytes a second, so the channel count alone must cause the refusal. The entry with
    // 24 bits is built the same way.
    const Case cases[] = {
        {"fmt of 14 bytes", kStereo16, 14},
        {"no channels", {1, 0, 22050, 0, 0, 16, 0}, 16},
        {"three channels", {1, 3, 22050, 132300, 6, 16, 0}, 16},
        {"24 bits", {1, 2, 22050, 132300, 6, 24, 0}, 16},
        {"rate 0", {1, 2, 0, 0, 4, 16, 0}, 16},
        {"block that does not match", {1, 2, 22050, 88200, 2, 16, 0}, 16},
        {"byte rate that does not match", {1, 2, 22050, 44100, 4, 16, 0}, 16},
        {"fmt of 20 bytes", kStereo16, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file =
            riffWave({chunk("fmt ", fmtBody(c.format, c.fmtSize)), chunk("data", {0, 0, 0, 0})});
        FileStream stream;
        ASSERT_TRUE(stream.openBytes(file));
        WavDecoder wav;
        EXPECT_FALSE(wav.open(stream));
    }
}

TEST(WavProbe, RefusesBrokenRiffLayouts) {
    const auto fmt = chunk("fmt ", fmtBody(kStereo16));
    auto past = riffWave({chunk("LIST", bytesOf("abcd")), fmt, chunk("data", {0, 0, 0, 0})});
    platform::storeU32(&past[16], 1000); // the LIST chunk claims more than the file holds
    const std::vector<std::uint8_t> cases[] = {
        {},
        bytesOf("RIFF\x10\0\0\0WAVX"),
        riffWave({fmt}),                        // no data chunk
        riffWave({chunk("data", {0, 0}), fmt}), // data before fmt
        past,
        std::vector<std::uint8_t>(fmt.begin(), fmt.end()), // no RIFF header
    };
    for (const auto& file : cases) {
        FileStream stream;
        EXPECT_FALSE(probe(file, SoundUse::Static, stream));
    }
}

// An MS-ADPCM file: the 50-byte fmt chunk of the standard coefficients.
std::vector<std::uint8_t>
adpcmFile(std::uint16_t channels, std::uint16_t samplesPerBlock,
          const std::vector<std::uint8_t>& data,
          const std::vector<std::uint8_t>& note = chunk("LIST", bytesOf("note"))) {
    // Tag 2 is MS-ADPCM, and 18 + 32 extra bytes give the 50. Blocks have 256 bytes per channel.
    // In a mono block the 7 header bytes already carry two samples and the other 249 hold two
    // codes each, hence 2 + 498 = 500 samples per block.
    std::vector<std::uint8_t> fmt =
        fmtBody({2, channels, 22050, 11155, static_cast<std::uint16_t>(256 * channels), 4, 32}, 18);
    // The seven coefficient pairs after the count stay zero. The samples expected below need 256/0
    // for predictor 0, so they come out right only if the decoder takes the standard pairs from
    // its own table.
    std::vector<std::uint8_t> extra(32);
    platform::storeU16(&extra[0], samplesPerBlock);
    platform::storeU16(&extra[2], 7);
    fmt.insert(fmt.end(), extra.begin(), extra.end());
    return riffWave({chunk("fmt ", fmt), note, chunk("data", data)});
}

// A block header is one predictor byte per channel, then 16-bit values with the channels in turn:
// deltas, first samples, second samples. That makes 7 bytes for mono and 14 for stereo.
std::vector<std::uint8_t> adpcmBlockHeader(std::initializer_list<std::int16_t> values,
                                           std::uint8_t predictor, unsigned channels) {
    std::vector<std::uint8_t> out(channels, predictor);
    for (std::int16_t v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
    }
    return out;
}

std::vector<std::int16_t> samplesOf(const std::vector<std::uint8_t>& pcm) {
    std::vector<std::int16_t> out(pcm.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = platform::loadI16(&pcm[2 * i]);
    return out;
}

TEST(AdpcmProbe, OnlyStaticSoundsOpenItAndABlockOf500SamplesGives500Frames) {
    // delta 16, first sample 100, second sample 50; 249 bytes of codes for 498 frames.
    auto data = adpcmBlockHeader({16, 100, 50}, 0, 1);
    // Fills the block up to 256 bytes. The byte 0x12 holds code 1 in its high half, which is
    // decoded first, and code 2 in its low half.
    data.resize(7 + 249, 0x12);
    const auto file = adpcmFile(1, 500, data);
    FileStream stream;
    EXPECT_FALSE(probe(file, SoundUse::Streamed, stream));
    auto decoder = probe(file, SoundUse::Static, stream);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(kindOf(*decoder), Kind::Adpcm);
    // Every data byte is counted as two 16-bit samples, header bytes included, so 1024 bytes are
    // announced for the 1000 that come out.
    EXPECT_EQ(decoder->decodedLength(), 4 * data.size());
    const auto samples = samplesOf(decodeAll(*decoder));
    ASSERT_EQ(samples.size(), 500u);
    // The second header sample comes first; then predictor 0 (256/0) adds code × delta.
    EXPECT_EQ(samples[0], 50);
    EXPECT_EQ(samples[1], 100);
    EXPECT_EQ(samples[2], 100 + 1 * 16); // code 1, delta 16
    // 16 * 230 >> 8 is 14, below the minimum, so delta stays 16 and this sample is 148.
    EXPECT_EQ(samples[3], 116 + 2 * 16); // code 2, delta max(16 * 230 >> 8, 16)
}

TEST(AdpcmProbe, RefusesMoreThanTwoChannelsAndOtherTags) {
    auto three = adpcmFile(3, 500, std::vector<std::uint8_t>(64));
    auto pcm = adpcmFile(1, 500, std::vector<std::uint8_t>(64));
    // Offset 20 is the format tag: 12 bytes of RIFF header and WAVE, then the 8-byte header of the
    // fmt chunk.
    platform::storeU16(&pcm[20], 1);
    for (const auto& file : {three, pcm}) {
        FileStream stream;
        ASSERT_TRUE(stream.openBytes(file));
        AdpcmDecoder decoder;
        EXPECT_FALSE(decoder.open(stream));
    }
}

// A chunk of odd size with the pad byte RIFF puts after it.
std::vector<std::uint8_t> padded(std::vector<std::uint8_t> oddChunk) {
    // The chunk's size field keeps the odd count. The pad byte lies outside the chunk, but
    // riffWave() counts it in the RIFF size.
    oddChunk.push_back(0);
    return oddChunk;
}

// After an odd chunk the next id starts either right away or one byte later. A reader that always
// skipped the pad would miss an id written without one, and a reader that never did would start on
// the zero byte. Both layouts have to work, even mixed in one file.
TEST(WavProbe, OddChunksWithOrWithoutTheirPadByte) {
    const std::vector<std::uint8_t> samples = {1, 0, 2, 0, 3, 0, 4, 0};
    const auto fmt = chunk("fmt ", fmtBody(kStereo16));
    const auto data = chunk("data", samples);
    const auto odd = chunk("LIST", bytesOf("INFOabc"));
    const auto oddFmt = chunk("fmt ", fmtBody(kStereo16, 17)); // one byte beyond the record
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    const Case cases[] = {
        {"padded", riffWave({padded(odd), fmt, padded(odd), data})},
        {"padded fmt", riffWave({padded(oddFmt), data})},
        {"without pads", riffWave({odd, fmt, odd, data})},
        {"fmt without its pad", riffWave({oddFmt, data})},
        {"one padded, one not", riffWave({odd, fmt, padded(odd), data})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SoundUse use : {SoundUse::Static, SoundUse::Streamed}) {
            FileStream stream;
            auto decoder = probe(c.file, use, stream);
            ASSERT_TRUE(decoder);
            EXPECT_EQ(kindOf(*decoder), Kind::Wav);
            EXPECT_EQ(decodeAll(*decoder), samples);
        }
    }
    // The MS-ADPCM decoder finds its data past an odd chunk alike.
    for (const auto& note : {padded(odd), odd}) {
        FileStream stream;
        auto decoder =
            probe(adpcmFile(1, 500, std::vector<std::uint8_t>(7), note), SoundUse::Static, stream);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(kindOf(*decoder), Kind::Adpcm);
        EXPECT_EQ(decoder->decodedLength(), 28u);
    }
}

// A block of 4 stereo frames takes 16 bytes: 14 of header, which already carry two frames, and 2
// of codes. With a single code byte the third frame still comes out, 2 * 1000 - 7 = 1993 on the
// left. A bad predictor in a later block ends the decoding but keeps the frames before it.
TEST(AdpcmDecode, StopsAtABadPredictorOrWhereTheDataEnds) {
    auto stereo = adpcmBlockHeader({20, 30, 1000, -1000, 7, -7}, 1, 2);
    stereo.push_back(0x00); // frame 2: both codes 0
    auto badSecond = stereo;
    badSecond.push_back(0x00);                                  // the rest of block 1 (spb 4)
    auto second = adpcmBlockHeader({16, 16, 0, 0, 0, 0}, 7, 2); // predictor 7
    badSecond.insert(badSecond.end(), second.begin(), second.end());

    // Predictor 1 (512/-256): 2 * s1 - s2, plus code × delta.
    EXPECT_EQ(samplesOf(decodeMsAdpcm(stereo, 2, 4)),
              (std::vector<std::int16_t>{7, -7, 1000, -1000, 1993, -1993}));
    EXPECT_EQ(decodeMsAdpcm(badSecond, 2, 4).size(), 4u * 4 * 2 / 2);
    // A header cut short starts no block.
    EXPECT_TRUE(decodeMsAdpcm(std::span(stereo).first(13), 2, 4).empty());
    // Saturation: far beyond the 16-bit range clamps.
    auto loud = adpcmBlockHeader({32767, 32767, 32767}, 1, 1);
    // Code 7 with delta 32767 gives 2 * 32767 - 32767 + 7 * 32767 = 262136. Cut to 16 bits that
    // would be -8, so it has to be held at 32767.
    loud.push_back(0x77);
    EXPECT_EQ(samplesOf(decodeMsAdpcm(loud, 1, 4)),
              (std::vector<std::int16_t>{32767, 32767, 32767, 32767}));
}

TEST(WavWriter, WritesWhatTheWavDecoderReadsBack) {
    // Three bytes make an odd data chunk, so a pad byte behind it must not come back as a fourth
    // sample.
    const std::vector<std::uint8_t> pcm = {0x80, 0x81, 0x7F};
    const auto file = wavFile({1, 8000, 8}, pcm);
    FileStream stream;
    auto decoder = probe(file, SoundUse::Static, stream);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->format().sampleRate, 8000u);
    EXPECT_EQ(decodeAll(*decoder), pcm);
}

TEST_F(DecodersAgainstOtherPrograms, SoundFileNamesTheDecoderTheProbeChose) {
    run("sox -n -r 8000 -c 1 -e ms-adpcm in.wav synth 0.2 sine 440");
    const auto file = readFile("in.wav");
    const auto sound = decodeSoundFile(file, SoundUse::Static);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->formatName, "WAV (MS-ADPCM)");
    EXPECT_EQ(sound->pcm, soxDecode("in.wav"));
    EXPECT_FALSE(decodeSoundFile(file, SoundUse::Streamed));
}

} // namespace
} // namespace tavolle
