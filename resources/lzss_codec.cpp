#include "resources/lzss_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace tavolle {

// The ring is not kept: output byte j was written to ring index (4078 + j) mod 4096, so a
// ring position is a distance back into the output, and bytes before the output's start are
// the ring's initial zeros.
std::size_t LzssDecoder::decode(std::span<std::uint8_t> output,
                                std::span<const std::uint8_t> input) {
    const std::uint8_t* in = input.data();
    const std::uint8_t* const inEnd = in + input.size();
    std::uint8_t* const out = output.data();
    const std::size_t capacity = output.size();
    std::size_t n = 0;
    auto distanceTo = [&](std::size_t position) {
        const std::size_t distance = (kLzssFirstIndex + n - position) % kLzssRingSize;
        return distance == 0 ? kLzssRingSize : distance; // 0: the slot about to be overwritten
    };
    while (n < capacity && in != inEnd) {
        unsigned flags = *in++;
        // A group with room for its longest form (8 references of 18 bytes, plus 8 bytes of
        // slack for copying literals eight at a time) past the first ring's worth of output,
        // where every reference lies inside the output: no checks per item.
        if (inEnd - in >= 24 && capacity - n >= 8 * kLzssMaxMatch + 8 && n >= kLzssRingSize) {
            for (unsigned items = 8; items != 0;) {
                // A run of literals (1 bits) at once; the bytes copied past it are rewritten.
                const unsigned literals = std::min<unsigned>(std::countr_one(flags), items);
                std::memcpy(out + n, in, 8);
                n += literals;
                in += literals;
                flags >>= literals;
                items -= literals;
                if (items == 0) break;
                const std::size_t length = (in[1] & 0x0Fu) + kLzssMinMatch;
                const std::size_t distance = distanceTo(in[0] | (in[1] & 0xF0u) << 4);
                in += 2;
                std::uint8_t* to = out + n;
                const std::uint8_t* from = to - distance;
                if (distance >= kLzssMaxMatch)
                    std::memcpy(to, from,
                                kLzssMaxMatch); // the bytes past `length` are rewritten later
                else
                    for (std::size_t k = 0; k < length; ++k)
                        to[k] = from[k]; // overlaps
                n += length;
                flags >>= 1;
                --items;
            }
            continue;
        }
        for (int item = 0; item < 8 && n < capacity; ++item, flags >>= 1) {
            if (flags & 1) {
                if (in == inEnd) return n;
                out[n++] = *in++;
                continue;
            }
            if (inEnd - in < 2) return n;
            const std::size_t length =
                std::min<std::size_t>((in[1] & 0x0Fu) + kLzssMinMatch, capacity - n);
            const std::size_t distance = distanceTo(in[0] | (in[1] & 0xF0u) << 4);
            in += 2;
            for (std::size_t k = 0; k < length; ++k, ++n)
                out[n] = n >= distance ? out[n - distance] : 0;
        }
    }
    return n;
}

namespace {

// Greedy parsing with one step of lazy matching over hash chains of 3-byte prefixes; the
// chains are cut after a fixed number of candidates, which keeps the output deterministic.
class MatchFinder {
  public:
    static constexpr std::size_t kMaxDistance = kLzssRingSize - 1;
    static constexpr int kChainLimit = 64;

    explicit MatchFinder(std::span<const std::uint8_t> data) : data_(data) {
        head_.fill(-1);
        prev_.fill(-1);
    }

    struct Match {
        std::size_t length = 0, distance = 0;
    };

    // Adds position i (when 3 bytes start there) to the chains.
    void insert(std::size_t i) {
        if (i + kLzssMinMatch > data_.size()) return;
        const std::size_t h = hash(i);
        prev_[i % kLzssRingSize] = head_[h];
        head_[h] = static_cast<std::int64_t>(i);
    }

    // The longest match for position i among earlier inserted positions; the nearest wins a tie.
    Match longest(std::size_t i) const {
        Match best;
        const std::size_t limit = std::min(kLzssMaxMatch, data_.size() - i);
        if (limit < kLzssMinMatch) return best;
        std::int64_t candidate = head_[hash(i)];
        for (int steps = 0; candidate >= 0 && steps < kChainLimit; ++steps) {
            const auto j = static_cast<std::size_t>(candidate);
            if (i - j > kMaxDistance) break;
            std::size_t length = 0;
            while (length < limit && data_[j + length] == data_[i + length])
                ++length;
            if (length > best.length) {
                best = {length, i - j};
                if (length == limit) break;
            }
            const std::int64_t next = prev_[j % kLzssRingSize];
            if (next >= candidate) break; // the slot was reused by a newer position
            candidate = next;
        }
        if (best.length < kLzssMinMatch) best = {};
        return best;
    }

  private:
    static constexpr int kHashBits = 14;
    std::size_t hash(std::size_t i) const {
        const std::uint32_t v = data_[i] | data_[i + 1] << 8 | data_[i + 2] << 16;
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    std::span<const std::uint8_t> data_;
    std::array<std::int64_t, std::size_t{1} << kHashBits> head_;
    std::array<std::int64_t, kLzssRingSize> prev_;
};

class LzssWriter {
  public:
    explicit LzssWriter(std::size_t inputSize) { out_.reserve(inputSize + inputSize / 8 + 1); }

    void literal(std::uint8_t byte) {
        const std::size_t flag = item();
        out_[flag] |= static_cast<std::uint8_t>(1u << (bit_ - 1));
        out_.push_back(byte);
    }
    // A copy of `length` bytes from `distance` back, while `produced` bytes have been written.
    void reference(std::size_t produced, std::size_t distance, std::size_t length) {
        item();
        const std::size_t position = (kLzssFirstIndex + produced - distance) % kLzssRingSize;
        out_.push_back(static_cast<std::uint8_t>(position));
        out_.push_back(
            static_cast<std::uint8_t>((position >> 4 & 0xF0) | (length - kLzssMinMatch)));
    }
    std::vector<std::uint8_t> take() { return std::move(out_); }

  private:
    // Starts a new flag byte every eight items; returns the current flag byte's index.
    std::size_t item() {
        if (bit_ == 8) {
            flag_ = out_.size();
            out_.push_back(0);
            bit_ = 0;
        }
        ++bit_;
        return flag_;
    }

    std::vector<std::uint8_t> out_;
    std::size_t flag_ = 0;
    unsigned bit_ = 8;
};

} // namespace

std::vector<std::uint8_t> LzssEncoder::encode(std::span<const std::uint8_t> input) {
    auto finder = std::make_unique<MatchFinder>(input);
    LzssWriter writer(input.size());
    std::size_t i = 0;
    MatchFinder::Match match = finder->longest(0);
    while (i < input.size()) {
        finder->insert(i);
        // A longer match one byte later is worth a literal now.
        MatchFinder::Match next;
        if (match.length && match.length < kLzssMaxMatch && i + 1 < input.size())
            next = finder->longest(i + 1);
        if (match.length == 0 || next.length > match.length) {
            writer.literal(input[i]);
            ++i;
            match = next.length ? next : finder->longest(i);
            continue;
        }
        writer.reference(i, match.distance, match.length);
        for (std::size_t k = 1; k < match.length; ++k)
            finder->insert(i + k);
        i += match.length;
        match = i < input.size() ? finder->longest(i) : MatchFinder::Match{};
    }
    return writer.take();
}

} // namespace tavolle
