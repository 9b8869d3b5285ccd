/*
 * Tests the Huffman, LZSS and zlib codecs behind archive entries with hand-coded streams, round
 * trips and damaged input. For Huffman and LZSS the fast decoder runs beside a reference decoder,
 * and both outputs must agree byte for byte, on broken streams too. The last two tests go one
 * level up, to the check of a claimed decoded size and to the tail of an entry whose stream is
 * cut. Sample data comes from fixed seeds, so a failing case can be repeated.
 */
#include "resources/codec_reference.h"
#include "resources/entry_codec.h"
#include "resources/huffman_codec.h"
#include "resources/lzss_codec.h"
#include "resources/zlib_codec.h"

#include "codec_data.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>

namespace tavolle {
namespace {

using test::bytesOf;
using test::Sample;
using Bytes = std::vector<std::uint8_t>;

const Sample kSamples[] = {Sample::Random, Sample::Skewed, Sample::Text, Sample::Picture,
                           Sample::Runs};

// The decoder has to report the full output length even for an empty or damaged stream, and the
// 0xAA fill exposes bytes it left unwritten.
Bytes huffmanDecode(const Bytes& coded, std::size_t n) {
    Bytes out(n, 0xAA);
    EXPECT_EQ(HuffmanCodec::decode(out, coded), n);
    return out;
}

TEST(HuffmanCodec, EncodesToTheBit) {
    struct Case {
        const char* input;
        Bytes coded;
    };
    // A tree is written as 1 for an inner node and 0 plus eight bits for a leaf. For "abb" that is
    // 1, 0 01100001, 0 01100010, then the codes 0 1 1 and two padding bits: 0x98 0x4C 0x4C.
    const Case cases[] = {
        {"aaa", {0x30, 0x80}},       // leaf 'a', no code bits, seven 0 bits
        {"", {0x00, 0x00}},          // the lone leaf 0
        {"abb", {0x98, 0x4C, 0x4C}}, // the rarer 'a' is the left child, code 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const Bytes input = bytesOf(c.input);
        EXPECT_EQ(HuffmanCodec::encode(input), c.coded);
        EXPECT_EQ(huffmanDecode(c.coded, input.size()), input);
    }
    EXPECT_EQ(huffmanDecode({0x00, 0x00}, 5), Bytes(5, 0)) << "any length from the empty stream";
    // A lone leaf has a code of no bits, so the stream does not tell how many bytes it stands for;
    // the size of the output decides.
    EXPECT_EQ(huffmanDecode({0x30, 0x80}, 7), bytesOf("aaaaaaa"));
}

TEST(HuffmanCodec, RoundTripsAndKeepsOnlyWhatFitsTheOutput) {
    for (Sample kind : kSamples)
        for (std::size_t size : {1u, 2u, 300u, 70000u, 300000u}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(kind) << " " << size);
            const Bytes input = test::sample(kind, size);
            const Bytes coded = HuffmanCodec::encode(input);
            EXPECT_LE(coded.size(), HuffmanCodec::maxEncodedSize(size));
            EXPECT_EQ(huffmanDecode(coded, size), input);
            Bytes reference(size);
            reference::huffmanDecode(reference, coded);
            EXPECT_EQ(reference, input);
            // The two-times-input capacity callers pass stores a prefix of the full stream.
            Bytes capped(std::min(coded.size(), size * 2) / 2 + 1);
            // The buffer is no longer than the full stream, since c / 2 + 1 ≤ c from two bytes up,
            // so the encoder must fill it to the end and stop there.
            EXPECT_EQ(HuffmanCodec::encode(capped, input), capped.size());
            EXPECT_TRUE(std::equal(capped.begin(), capped.end(), coded.begin()));
        }
}

TEST(HuffmanCodec, EveryByteValueEquallyOftenGivesTheLongestStream) {
    Bytes input(256 * 40);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<std::uint8_t>(i);
    // With 256 equal counts each code has 8 bits, so the data does not shrink and the tree comes
    // on top: 256 × 9 + 255 = 2559 bits, or 320 bytes after rounding up.
    const Bytes coded = HuffmanCodec::encode(input);
    EXPECT_EQ(coded.size(), HuffmanCodec::maxEncodedSize(input.size()));
    EXPECT_EQ(huffmanDecode(coded, input.size()), input);
}

TEST(HuffmanCodec, DamagedInputDecodesLikeTheReferenceWithoutReadingOutside) {
    // All 1 bits: a tree that needs more than 255 internal nodes.
    EXPECT_EQ(huffmanDecode(Bytes(64, 0xFF), 10), Bytes(10, 0xFF));
    EXPECT_EQ(huffmanDecode({}, 3), Bytes(3, 0xFF));
    // A cut stream reads on as 0xFF bytes.
    const Bytes coded = HuffmanCodec::encode(test::sample(Sample::Text, 500));
    Bytes padded(coded.begin(), coded.begin() + 100);
    const Bytes cut = padded;
    padded.resize(coded.size(), 0xFF);
    EXPECT_EQ(huffmanDecode(cut, 500), huffmanDecode(padded, 500));
    // Random streams, short and long codes, valid and broken trees: fast equals reference.
    for (unsigned seed = 0; seed < 300; ++seed) {
        const Bytes garbage =
            test::sample(seed % 2 ? Sample::Random : Sample::Runs, seed * 7 % 400, seed);
        Bytes expected(seed * 13 % 700), actual(expected.size());
        reference::huffmanDecode(expected, garbage);
        HuffmanCodec::decode(actual, garbage);
        ASSERT_EQ(actual, expected) << "seed " << seed;
    }
    // Long outputs take a several-codes-per-look-up table (of 11 bits from 16 KB, of 14 bits
    // from 128 KB): streams cut anywhere (also inside
    // its safe margin), codes longer than the look-up (the skewed sample's rarest bytes have
    // codes of 15 bits and more), and garbage.
    const Bytes picture = HuffmanCodec::encode(test::sample(Sample::Picture, 200000));
    const Bytes skewed = HuffmanCodec::encode(test::sample(Sample::Skewed, 200000, 5));
    for (unsigned seed = 0; seed < 12; ++seed) {
        const Bytes& whole = seed % 2 ? picture : skewed;
        // Seeds 0, 3, 6 and 9 end up with random bytes, seed 11 with a stream that lacks its last
        // three bytes, the others with the first seed / 12 of a real one.
        Bytes stream(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * seed / 12));
        if (seed == 11) stream.assign(whole.begin(), whole.end() - 3);
        if (seed % 3 == 0) stream = test::sample(Sample::Random, 3000 + seed * 100, seed);
        // Seeds with remainder 0 or 1 ask for 20000 to 35993 bytes, in the range of the 11-bit
        // table; the others start at 151554, past 128 KB, for the 14-bit one. Seed 11 asks for
        // 203547 bytes, more than the 200000 that were encoded.
        Bytes expected(seed % 4 < 2 ? 20000 + seed * 1777 : 140000 + seed * 5777);
        Bytes actual(expected.size());
        reference::huffmanDecode(expected, stream);
        HuffmanCodec::decode(actual, stream);
        ASSERT_EQ(actual, expected) << "seed " << seed;
    }
}

// Cuts the output to the length the decoder reports: unlike Huffman, an LZSS stream that runs out
// ends the output early.
Bytes lzssDecode(const Bytes& coded, std::size_t capacity) {
    Bytes out(capacity, 0xAA);
    out.resize(LzssDecoder::decode(out, coded));
    return out;
}

TEST(LzssDecoder, FollowsTheRing) {
    struct Case {
        const char* what;
        Bytes coded;
        std::size_t capacity;
        Bytes decoded;
    };
    // Flags 0b011: two literals, then a reference to ring position 4078 (the first literal),
    // length 2 + 3, overlapping what it writes.
    const Bytes abRef = {0x03, 'a', 'b', 0xEE, 0xF2};
    // A reference holds the low 8 bits of the position in its first byte, the high 4 bits in the
    // upper half of the second, and length - 3 in the lower half: 0xEE 0xF2 is position 0xFEE =
    // 4078, length 5. Unwritten slots read as zero, so a reference to the slot right after 'z'
    // copies three zeros.
    const Case cases[] = {
        {"overlapping reference", abRef, 100, bytesOf("abababa")},
        {"output full", abRef, 4, bytesOf("abab")},
        {"cut inside a reference", {0x03, 'a', 'b', 0xEE}, 100, bytesOf("ab")},
        {"cut after a flag byte", {0x03}, 100, {}},
        {"unwritten ring position", {0x00, 0x00, 0x00}, 100, Bytes(3, 0)},
        {"ring slot about to be written", {0x01, 'z', 0xEF, 0xF0}, 100, {'z', 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lzssDecode(c.coded, c.capacity), c.decoded);
        Bytes reference(c.capacity);
        reference.resize(reference::lzssDecode(reference, c.coded));
        EXPECT_EQ(reference, c.decoded);
    }
}

TEST(LzssDecoder, MatchesTheReferenceOnAnyStream) {
    for (unsigned seed = 0; seed < 300; ++seed) {
        // Streams long enough to wrap the ring several times, and references of every kind.
        const Bytes stream =
            test::sample(seed % 3 ? Sample::Random : Sample::Skewed, seed * 97 % 9000, seed);
        // 17 stream bytes give at most 8 × 18 = 144, so fewer than 9000 cannot fill 80000 and the
        // stream's end stops the decoder. Every fifth seed has an output below 3000 bytes, which
        // can fill up first.
        const std::size_t capacity = seed % 5 ? 80000 : seed * 31 % 3000;
        Bytes expected(capacity), actual(capacity);
        expected.resize(reference::lzssDecode(expected, stream));
        actual.resize(LzssDecoder::decode(actual, stream));
        ASSERT_EQ(actual, expected) << "seed " << seed;
    }
}

TEST(LzssEncoder, RoundTripsAndReallyCompresses) {
    struct Case {
        Sample kind;
        double worstRatio; // stored size / input size
    };
    // Literals alone cost 9 bytes for 8, a ratio of 1.125, so 1.13 allows for data without a
    // single match.
    const Case cases[] = {{Sample::Random, 1.13},
                          {Sample::Skewed, 1.13},
                          {Sample::Text, 0.5},
                          {Sample::Picture, 0.9},
                          {Sample::Runs, 0.2}};
    for (const Case& c : cases)
        for (std::size_t size : {0u, 1u, 5u, 4096u, 200000u}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " " << size);
            const Bytes input = test::sample(c.kind, size, 9);
            const Bytes coded = LzssEncoder::encode(input);
            EXPECT_EQ(lzssDecode(coded, size), input);
            if (size >= 100000) {
                EXPECT_LE(static_cast<double>(coded.size()), size * c.worstRatio);
            }
        }
    EXPECT_EQ(LzssEncoder::encode(test::sample(Sample::Text, 5000)),
              LzssEncoder::encode(test::sample(Sample::Text, 5000)));
}

TEST(ZlibCodec, RoundTripsAndReportsDamage) {
    const Bytes input = test::sample(Sample::Text, 10000);
    const Bytes coded = ZlibEncoder::encode(input);
    ASSERT_LT(coded.size(), input.size() / 2);
    Bytes out(input.size());
    auto result = ZlibDecoder::decode(out, coded);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.length, input.size());
    EXPECT_EQ(out, input);

    Bytes small(input.size() - 1);
    EXPECT_FALSE(ZlibDecoder::decode(small, coded).ok) << "does not fit the output";
    Bytes damaged = coded;
    damaged[damaged.size() / 2] ^= 0x55;
    EXPECT_FALSE(ZlibDecoder::decode(out, damaged).ok);
    EXPECT_FALSE(ZlibDecoder::decode(out, Bytes(coded.begin(), coded.end() - 10)).ok);
    EXPECT_FALSE(ZlibDecoder::decode(out, {}).ok);
}

} // namespace
} // namespace tavolle

namespace tavolle {
namespace {

TEST(EntryCodec, RefusesDecodedSizesNoCodecCanReach) {
    struct Case {
        Compression kind;
        Bytes stored;
        std::uint64_t size;
        bool plausible;
    };
    const Bytes ten(10, 0x80); // its first bit says: not a single-leaf Huffman tree
    // Each limit is the best a codec can do with ten bytes: an LZSS reference turns 2 into 18,
    // Huffman needs at least one bit per byte, and deflate reaches about 1032 to 1. A lone Huffman
    // leaf has no such ratio, so only kLargestDecodedEntry bounds it.
    const Case cases[] = {
        {Compression::Stored, ten, 10, true},
        {Compression::Stored, ten, 11, false},
        {Compression::Lzss, ten, 90, true},
        {Compression::Lzss, ten, 91, false},
        {Compression::Huffman, ten, 80, true},
        {Compression::Huffman, ten, 81, false},
        {Compression::Huffman, {0x30, 0x80}, 1'000'000, true}, // one leaf: any length
        {Compression::Huffman, {}, 1, false},
        {Compression::Zlib, ten, 10320, true},
        {Compression::Zlib, ten, 10321, false},
        {Compression::Huffman, {0x30, 0x80}, kLargestDecodedEntry + 1, false},
        {static_cast<Compression>(7), ten, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " " << c.size);
        EXPECT_EQ(plausibleDecodedSize(c.kind, c.stored, c.size), c.plausible);
    }
}

TEST(EntryCodec, ACutLzssEntryEndsInZeros) {
    // 4104 literals, then a group of seven literals and a short reference, then 14 literals
    // and a cut: the decoder may scribble past what it decoded; the entry must still end in 0.
    Bytes coded;
    for (int group = 0; group < 513; ++group) {
        coded.push_back(0xFF);
        for (int i = 0; i < 8; ++i)
            coded.push_back(static_cast<std::uint8_t>('a' + (group + i) % 26));
    }
    coded.push_back(0x7F);
    coded.insert(coded.end(), 7, 'x');
    // Points 100 bytes back from output position 4104 + 7 = 4111. With the first literal at 4078
    // and a ring of 4096 slots that is 8089 - 4096 = 3993 = 0xF99, stored as 0x99 and 0xF0.
    const std::size_t position = (kLzssFirstIndex + 4111 - 100) % kLzssRingSize;
    coded.push_back(static_cast<std::uint8_t>(position));
    coded.push_back(static_cast<std::uint8_t>(position >> 4 & 0xF0)); // length 3
    coded.push_back(0xFF);
    coded.insert(coded.end(), 8, 'y');
    coded.push_back(0x3F);
    coded.insert(coded.end(), 6, 'z');
    Bytes out(5000, 0xAA);
    // A cut stream still counts as success here. It decodes to 4111 + 3 + 8 + 6 = 4128 bytes; the
    // last two flags of 0x3F call for references that never come, so index 4127 holds the last
    // 'z'.
    ASSERT_TRUE(decodeEntryData(Compression::Lzss, coded, out));
    EXPECT_EQ(out[4127], 'z');
    EXPECT_EQ(std::count(out.begin() + 4128, out.end(), 0), 5000 - 4128);
}

} // namespace
} // namespace tavolle
