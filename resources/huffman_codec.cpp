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
        if (count_ <= 56 && in_.size() - pos_ >= 8) {
            // Eight bytes at once: the whole bytes that fit join the window; the bits of the
            // next byte that also land in it are the same ones the next refill puts there.
            std::uint64_t next = 0;
            std::memcpy(&next, in_.data() + pos_, 8);
            if constexpr (std::endian::native == std::endian::little)
                next = __builtin_bswap64(next);
            acc_ |= next >> count_;
            pos_ += (63 - count_) / 8;
            count_ |= 56;
            return;
        }
        while (count_ <= 56) {
            const std::uint64_t byte = pos_ < in_.size() ? in_[pos_++] : 0xFF;
            acc_ |= byte << (56 - count_);
            count_ += 8;
        }
    }
    unsigned count() const { return count_; }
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

// Codes of up to kTableBits bits are found with one look-up of the next kTableBits bits;
// longer ones continue bit by bit from the node the look-up reached.
constexpr unsigned kTableBits = 11;

struct DecodeTable {
    // node | bits consumed << 9
    std::array<std::uint16_t, std::size_t{1} << kTableBits> entries;

    void fill(const HuffmanTree& tree, int node, unsigned depth, unsigned prefix) {
        if (node < kHuffmanFirstInternal || depth == kTableBits) {
            const unsigned span = 1u << (kTableBits - depth);
            std::fill_n(entries.begin() + (prefix << (kTableBits - depth)), span,
                        static_cast<std::uint16_t>(node | depth << 9));
            return;
        }
        fill(tree, tree.left[node], depth + 1, prefix << 1);
        fill(tree, tree.right[node], depth + 1, prefix << 1 | 1);
    }
};

// The same look-up giving every whole code the next kTableBits bits hold, up to eight bytes:
// a picture's frequent bytes have codes of a few bits, so one look-up yields several.
// Built from the single-code table: after the codes found so far, the next code is whole when
// its length fits the bits that are left.
struct MultiDecodeTable {
    struct Entry {
        std::array<std::uint8_t, 8> bytes;
        std::uint8_t count; // whole codes; 0: the first code is longer than the look-up
        std::uint8_t bits;  // consumed
        std::uint16_t node; // count 0: the node reached after kTableBits bits
    };
    std::array<Entry, std::size_t{1} << kTableBits> entries;

    explicit MultiDecodeTable(const DecodeTable& single) {
        constexpr unsigned mask = (1u << kTableBits) - 1;
        for (unsigned i = 0; i <= mask; ++i) {
            Entry& e = entries[i];
            e = {};
            unsigned used = 0;
            while (e.count < e.bytes.size()) {
                const std::uint16_t next = single.entries[(i << used) & mask];
                const unsigned node = next & 0x1FF, length = next >> 9;
                if (node >= kHuffmanFirstInternal || used + length > kTableBits) {
                    if (e.count == 0) e.node = static_cast<std::uint16_t>(node);
                    break;
                }
                e.bytes[e.count++] = static_cast<std::uint8_t>(node);
                used += length;
            }
            e.bits = static_cast<std::uint8_t>(e.count ? used : kTableBits);
        }
    }
};

// Outputs at least this long are worth building the several-codes table for.
constexpr std::size_t kMultiTableFrom = 16 * 1024;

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
    DecodeTable table;
    table.fill(tree, root, 0, 0);
    std::size_t done = 0;
    if (output.size() >= kMultiTableFrom) {
        const auto multi = std::make_unique<MultiDecodeTable>(table);
        // Each look-up stores eight bytes, of which the next ones overwrite what is not a code.
        while (output.size() - done >= 8) {
            if (in.count() < kTableBits) in.refill();
            const MultiDecodeTable::Entry& e = multi->entries[in.peek(kTableBits)];
            in.consume(e.bits);
            if (e.count) {
                std::memcpy(output.data() + done, e.bytes.data(), 8);
                done += e.count;
                continue;
            }
            int node = e.node;
            while (node >= kHuffmanFirstInternal)
                node = in.bit() ? tree.right[node] : tree.left[node];
            output[done++] = static_cast<std::uint8_t>(node);
        }
    }
    for (std::uint8_t& byte : output.subspan(done)) {
        in.refill();
        const std::uint16_t entry = table.entries[in.peek(kTableBits)];
        in.consume(entry >> 9);
        int node = entry & 0x1FF;
        while (node >= kHuffmanFirstInternal)
            node = in.bit() ? tree.right[node] : tree.left[node];
        byte = static_cast<std::uint8_t>(node);
    }
    return output.size();
}

} // namespace tavolle
