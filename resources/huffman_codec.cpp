#include "resources/huffman_codec.h"

#include "resources/huffman_tree.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

namespace tavolle {
namespace {

// ---- Encoder ----------------------------------------------------------------------------

// Node numbers 0..255 are leaves (byte values), 256..510 internal nodes.
struct EncoderTree {
    std::array<std::uint32_t, kHuffmanNodeCount> count{};
    std::array<std::uint16_t, kHuffmanNodeCount + 1> heap{}; // 1-based
    std::array<std::int16_t, kHuffmanNodeCount> parent{};    // + left child, - right child
    std::array<std::uint16_t, kHuffmanNodeCount> left{}, right{};
    int size = 0;
    int root = 0;

    void siftDown(int k) {
        const std::uint16_t node = heap[k];
        while (2 * k <= size) {
            int child = 2 * k;
            if (child < size && count[heap[child + 1]] < count[heap[child]]) ++child;
            if (count[node] <= count[heap[child]]) break;
            heap[k] = heap[child];
            k = child;
        }
        heap[k] = node;
    }

    // The tree of the input's byte counts, merging the two rarest nodes until one is left.
    // The heap order (ties included) decides the tree's shape, and so the stream's bits.
    void build(std::span<const std::uint8_t> input) {
        for (std::uint8_t byte : input)
            ++count[byte];
        for (int value = 0; value < 256; ++value)
            if (count[value] != 0) heap[++size] = static_cast<std::uint16_t>(value);
        for (int k = size / 2; k >= 1; --k)
            siftDown(k);
        int next = kHuffmanFirstInternal;
        while (size > 1) {
            const std::uint16_t a = heap[1];
            heap[1] = heap[size--];
            siftDown(1);
            const std::uint16_t b = heap[1];
            const auto node = static_cast<std::uint16_t>(next++);
            count[node] = count[a] + count[b];
            heap[1] = node;
            siftDown(1);
            left[node] = a;
            right[node] = b;
            parent[a] = static_cast<std::int16_t>(node);
            parent[b] = static_cast<std::int16_t>(-node);
        }
        root = size == 1 ? heap[1] : 0; // empty input: the lone leaf 0
    }
};

// Packs bits most significant first; keeps the bytes that fit the output.
class BitWriter {
  public:
    explicit BitWriter(std::span<std::uint8_t> output) : out_(output) {}

    // Up to 32 bits, the last `n` bits of `bits`.
    void put(std::uint32_t bits, unsigned n) {
        acc_ = (acc_ << n) | (bits & ((std::uint64_t{1} << n) - 1));
        pending_ += n;
        while (pending_ >= 8) {
            pending_ -= 8;
            const auto byte = static_cast<std::uint8_t>(acc_ >> pending_);
            if (stored_ < out_.size()) out_[stored_++] = byte;
        }
    }
    // The seven 0 bits that complete a partial last byte; leftover bits are not written.
    void finish() { put(0, 7); }

    std::size_t stored() const { return stored_; }

  private:
    std::span<std::uint8_t> out_;
    std::uint64_t acc_ = 0;
    unsigned pending_ = 0;
    std::size_t stored_ = 0;
};

void writeTree(const EncoderTree& tree, int node, BitWriter& out) {
    if (node < kHuffmanFirstInternal) {
        out.put(static_cast<std::uint32_t>(node), 9); // bit 0, then the 8 bits of the byte
        return;
    }
    out.put(1, 1);
    writeTree(tree, tree.left[node], out);
    writeTree(tree, tree.right[node], out);
}

struct Code {
    std::uint64_t bits = 0;
    unsigned length = 0;
};

// Each byte's path from the root. A Huffman tree over fewer than 2^32 symbols is less than
// 48 levels deep (its weights would otherwise exceed a Fibonacci number above 2^32), so a
// code fits 64 bits.
std::array<Code, 256> codesOf(const EncoderTree& tree) {
    std::array<Code, 256> codes{};
    for (int value = 0; value < 256; ++value) {
        if (tree.count[value] == 0) continue;
        Code& code = codes[value];
        for (int node = value; tree.parent[node] != 0;) {
            const int link = tree.parent[node];
            if (link < 0) code.bits |= std::uint64_t{1} << code.length;
            ++code.length;
            node = link < 0 ? -link : link;
        }
    }
    return codes;
}

std::size_t encodeInto(BitWriter& out, std::span<const std::uint8_t> input) {
    EncoderTree tree;
    tree.build(input);
    writeTree(tree, tree.root, out);
    const std::array<Code, 256> codes = codesOf(tree);
    for (std::uint8_t byte : input) {
        const Code& code = codes[byte];
        if (code.length > 32)
            out.put(static_cast<std::uint32_t>(code.bits >> 32), code.length - 32);
        out.put(static_cast<std::uint32_t>(code.bits), std::min(code.length, 32u));
    }
    out.finish();
    return out.stored();
}

// ---- Decoder ----------------------------------------------------------------------------

// Reads bits most significant first from a 64-bit window; past the input's end the bytes are
// 0xFF.
class BitReader {
  public:
    explicit BitReader(std::span<const std::uint8_t> input) : in_(input) {}

    // At least 57 bits in the window afterwards.
    void refill() {
        if (count_ <= 56 && canRefillFast()) {
            refillFast();
            return;
        }
        while (count_ <= 56) {
            const std::uint64_t byte = pos_ < in_.size() ? in_[pos_++] : 0xFF;
            acc_ |= byte << (56 - count_);
            count_ += 8;
        }
    }
    // Whether eight input bytes are left, so that refillFast() may run.
    bool canRefillFast() const { return in_.size() - pos_ >= 8; }
    // At least 56 bits in the window afterwards, without a branch: the eight bytes at the
    // read position, of which the whole bytes that fit join the window. The bits of the next
    // byte that also land in it are the same ones the next refill puts there.
    void refillFast() {
        std::uint64_t next = 0;
        std::memcpy(&next, in_.data() + pos_, 8);
        if constexpr (std::endian::native == std::endian::little) next = __builtin_bswap64(next);
        acc_ |= next >> count_;
        pos_ += (63 - count_) / 8;
        count_ |= 56;
    }
    unsigned count() const { return count_; }
    // The window as a whole, for a loop that keeps it in registers.
    struct State {
        std::size_t pos;
        std::uint64_t acc;
        unsigned count;
    };
    State state() const { return {pos_, acc_, count_}; }
    void setState(const State& state) {
        pos_ = state.pos;
        acc_ = state.acc;
        count_ = state.count;
    }
    std::span<const std::uint8_t> input() const { return in_; }
    unsigned peek(unsigned n) const { return static_cast<unsigned>(acc_ >> (64 - n)); }
    void consume(unsigned n) {
        acc_ <<= n;
        count_ -= n;
    }
    unsigned bit() {
        if (count_ == 0) refill();
        const unsigned b = peek(1);
        consume(1);
        return b;
    }
    unsigned byte() {
        if (count_ < 8) refill();
        const unsigned b = peek(8);
        consume(8);
        return b;
    }

  private:
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    std::uint64_t acc_ = 0;
    unsigned count_ = 0;
};

// Codes of up to `Bits` bits are found with one look-up of the next `Bits` bits; longer ones
// continue bit by bit from the node the look-up reached.
template <unsigned Bits> struct DecodeTable {
    static constexpr unsigned kBits = Bits;
    // node | bits consumed << 9
    std::array<std::uint16_t, std::size_t{1} << Bits> entries;

    void fill(const HuffmanTree& tree, int node, unsigned depth, unsigned prefix) {
        if (node < kHuffmanFirstInternal || depth == Bits) {
            const unsigned span = 1u << (Bits - depth);
            std::fill_n(entries.begin() + (prefix << (Bits - depth)), span,
                        static_cast<std::uint16_t>(node | depth << 9));
            return;
        }
        fill(tree, tree.left[node], depth + 1, prefix << 1);
        fill(tree, tree.right[node], depth + 1, prefix << 1 | 1);
    }
};

// The table for short outputs: small enough that building it costs little.
constexpr unsigned kTableBits = 11;

// One look-up of the next Bits bits gives every whole code they hold, up to three bytes,
// packed in one 32-bit entry:
//   bits 0-5   the bits consumed (a shift by the entry's low byte ignores bits 6-7 on its own)
//   bits 6-7   the whole codes: 1 to 3; 0 when the first code is longer than the look-up
//   bits 8-31  the bytes, first one lowest, stored as one 4-byte write; with no whole code,
//              the node reached after Bits bits
template <unsigned Bits> struct MultiDecodeTable {
    std::array<std::uint32_t, std::size_t{1} << Bits> entries;

    static unsigned bitsOf(std::uint32_t e) { return e & 63; }
    static unsigned countOf(std::uint32_t e) { return e >> 6 & 3; }
    static unsigned payloadOf(std::uint32_t e) { return e >> 8; }

    // Walks the tree once per run of entries that share their first codes, and fills each
    // run with one std::fill_n: a picture's code gives runs of hundreds of entries.
    MultiDecodeTable(const HuffmanTree& tree, int root) : tree_(tree), root_(root) {
        shortest_ = shortestCode(root, 0);
        codesAfter(0, Bits, 0, 0);
    }

  private:
    static std::uint32_t entry(unsigned bits, unsigned count, unsigned payload) {
        return bits | count << 6 | payload << 8;
    }
    unsigned shortestCode(int node, unsigned depth) const {
        if (node < kHuffmanFirstInternal || depth == Bits) return depth;
        return std::min(shortestCode(tree_.left[node], depth + 1),
                        shortestCode(tree_.right[node], depth + 1));
    }
    // The 2^left entries from `base` share their first Bits - left bits, which hold
    // `count` whole codes giving `payload`.
    void codesAfter(unsigned base, unsigned left, unsigned count, unsigned payload) {
        if (count == 3 || (count > 0 && left < shortest_)) {
            std::fill_n(entries.begin() + base, std::size_t{1} << left,
                        entry(Bits - left, count, payload));
            return;
        }
        nextCode(root_, 0, base, left, count, payload);
    }
    // The next code has reached `node` after `depth` of the `left` bits.
    void nextCode(int node, unsigned depth, unsigned base, unsigned left, unsigned count,
                  unsigned payload) {
        if (node < kHuffmanFirstInternal) {
            codesAfter(base, left - depth, count + 1,
                       payload | static_cast<unsigned>(node) << (8 * count));
            return;
        }
        if (depth == left) { // the code goes on past the look-up
            entries[base] = count ? entry(Bits - left, count, payload)
                                  : entry(Bits, 0, static_cast<unsigned>(node));
            return;
        }
        const unsigned half = 1u << (left - depth - 1);
        nextCode(tree_.left[node], depth + 1, base, left, count, payload);
        nextCode(tree_.right[node], depth + 1, base + half, left, count, payload);
    }

    const HuffmanTree& tree_;
    int root_;
    unsigned shortest_ = 0;
};

// Outputs at least this long are worth building a several-codes table for, of 11 bits (8 KB,
// quickly built) up to kWideTableFrom and of 14 bits from there: a picture's bytes mostly have
// codes of 5 to 8 bits, so two codes often fit 14 bits. HuffmanDecodeShort in bench/codecs.cpp
// measures where each pays for its building.
constexpr std::size_t kMultiTableFrom = 16 * 1024;
constexpr std::size_t kWideTableFrom = 128 * 1024;
constexpr unsigned kNarrowBits = 11, kWideBits = 14;

// Finishes a code whose first `Bits` bits led to the internal `node`, bit by bit.
[[gnu::noinline]] std::uint8_t finishCode(const HuffmanTree& tree, BitReader& in, int node) {
    while (node >= kHuffmanFirstInternal)
        node = in.bit() ? tree.right[node] : tree.left[node];
    return static_cast<std::uint8_t>(node);
}

// Stores the low four bytes of `bytes`, lowest first.
void storeBytes(std::uint8_t* out, std::uint32_t bytes) {
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
    std::memcpy(out, &bytes, 4);
}

// Decodes output[done..] as far as the fast path can, and returns where it stopped. Four
// look-ups follow each refill (at most 4 * Bits of the 56 bits it guarantees); each writes four
// bytes, so the loop keeps 16 bytes of output and 8 of input in hand and checks nothing per
// code. The rest is left to the checked loop.
//
// The window's bit count is kept with garbage above its low six bits: it is lowered by whole
// entries, whose low six bits are the bits consumed, and a difference's low bits depend only
// on the low bits of its operands. Shifts by it use only those six bits too.
template <unsigned Bits>
[[gnu::always_inline]] inline std::size_t
decodeMany(std::span<std::uint8_t> output, std::size_t done, BitReader& in, const HuffmanTree& tree,
           const MultiDecodeTable<Bits>& table) {
    constexpr int kLookUps = 4;
    static_assert(kLookUps * Bits <= 56);
    constexpr std::size_t kMargin = kLookUps * 3 + 4;
    const std::span<const std::uint8_t> input = in.input();
    std::uint8_t* out = output.data() + done;
    BitReader::State window = in.state();
    std::uint64_t acc = window.acc, count = window.count;
    std::size_t pos = window.pos;
    const std::uint32_t* const entries = table.entries.data();
    const auto save = [&] { in.setState({pos, acc, static_cast<unsigned>(count & 63)}); };
    if (output.size() - done >= kMargin && input.size() >= 8) {
        std::uint8_t* const outSafe = output.data() + output.size() - kMargin;
        const std::size_t inSafe = input.size() - 8;
        while (out <= outSafe && pos <= inSafe) {
            std::uint64_t next = 0;
            std::memcpy(&next, input.data() + pos, 8);
            if constexpr (std::endian::native == std::endian::little)
                next = __builtin_bswap64(next);
            acc |= next >> (count & 63);
            pos += (63 - (count & 63)) >> 3;
            count |= 56;
            for (int k = 0; k < kLookUps; ++k) {
                const std::uint64_t e = entries[acc >> (64 - Bits)];
                acc <<= e & 63;
                count -= e;
                if ((e & 0xC0) == 0) [[unlikely]] {
                    save();
                    *out++ = finishCode(tree, in, static_cast<int>(e >> 8));
                    window = in.state();
                    acc = window.acc;
                    count = window.count;
                    pos = window.pos;
                    break; // the window may hold fewer bits now: refill first
                }
                storeBytes(out, static_cast<std::uint32_t>(e >> 8));
                out += (e >> 6) & 3;
            }
        }
    }
    save();
    return static_cast<std::size_t>(out - output.data());
}

// On x86-64 processors with BMI2 a shift by a register is one instruction instead of three,
// and the loop is mostly such shifts: it is built a second time for them, chosen at load time.
// ThreadSanitizer's runtime is not ready yet when the loader runs the choice, so its builds
// keep the one plain loop.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define TAVOLLE_HUFFMAN_CLONES [[gnu::target_clones("arch=x86-64-v3", "default")]]
#else
#define TAVOLLE_HUFFMAN_CLONES
#endif

TAVOLLE_HUFFMAN_CLONES
std::size_t decodeNarrow(std::span<std::uint8_t> output, BitReader& in, const HuffmanTree& tree,
                         int root) {
    const auto table = std::make_unique<MultiDecodeTable<kNarrowBits>>(tree, root);
    return decodeMany(output, 0, in, tree, *table);
}

TAVOLLE_HUFFMAN_CLONES
std::size_t decodeWide(std::span<std::uint8_t> output, BitReader& in, const HuffmanTree& tree,
                       int root) {
    const auto table = std::make_unique<MultiDecodeTable<kWideBits>>(tree, root);
    return decodeMany(output, 0, in, tree, *table);
}

} // namespace

std::size_t HuffmanCodec::encode(std::span<std::uint8_t> output,
                                 std::span<const std::uint8_t> input) {
    if (input.size() > std::numeric_limits<std::uint32_t>::max()) return 0;
    BitWriter out(output);
    return encodeInto(out, input);
}

std::vector<std::uint8_t> HuffmanCodec::encode(std::span<const std::uint8_t> input) {
    if (input.size() > std::numeric_limits<std::uint32_t>::max()) return {};
    std::vector<std::uint8_t> output(maxEncodedSize(input.size()));
    output.resize(encode(output, input));
    return output;
}

std::size_t HuffmanCodec::decode(std::span<std::uint8_t> output,
                                 std::span<const std::uint8_t> input) {
    BitReader in(input);
    HuffmanTree tree;
    const int root = tree.read([&] { return in.bit(); }, [&] { return in.byte(); });
    if (root < kHuffmanFirstInternal) {
        // A damaged tree reads as -1, whose byte is 0xFF; a lone leaf takes no bits.
        std::fill(output.begin(), output.end(), static_cast<std::uint8_t>(root));
        return output.size();
    }
    std::size_t done = 0;
    if (output.size() >= kWideTableFrom)
        done = decodeWide(output, in, tree, root);
    else if (output.size() >= kMultiTableFrom)
        done = decodeNarrow(output, in, tree, root);
    DecodeTable<kTableBits> table;
    table.fill(tree, root, 0, 0);
    for (std::uint8_t& byte : output.subspan(done)) {
        in.refill();
        const std::uint16_t entry = table.entries[in.peek(kTableBits)];
        in.consume(entry >> 9);
        const unsigned node = entry & 0x1FF;
        byte = node < kHuffmanFirstInternal ? static_cast<std::uint8_t>(node)
                                            : finishCode(tree, in, static_cast<int>(node));
    }
    return output.size();
}

} // namespace tavolle
