#include "resources/lzss_codec.h"

#include <algorithm>
#include <array>
#include <memory>

namespace tavolle {

// The ring is not kept: output byte j was written to ring index (4078 + j) mod 4096, so a
// ring position is a distance back into the output, and bytes before the output's start are
// the ring's initial zeros.
std::size_t LzssDecoder::decode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input) {
    const std::uint8_t* in = input.data();
    const std::uint8_t* const inEnd = in + input.size();
    std::uint8_t* const out = output.data();
    const std::size_t capacity = output.size();
    std::size_t n = 0;
    unsigned flags = 0;
    while (n < capacity) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in == inEnd) break;
            flags = *in++ | 0xFF00u;
        }
        if (flags & 1) {
            if (in == inEnd) break;
            out[n++] = *in++;
            continue;
        }
        if (inEnd - in < 2) break;
        const std::size_t position = in[0] | (in[1] & 0xF0u) << 4;
        const std::size_t length = std::min<std::size_t>((in[1] & 0x0Fu) + kLzssMinMatch, capacity - n);
        in += 2;
        std::size_t distance = (kLzssFirstIndex + n - position) % kLzssRingSize;
        if (distance == 0) distance = kLzssRingSize; // the slot about to be overwritten
        if (distance <= n) {
            const std::uint8_t* from = out + n - distance;
            for (std::size_t k = 0; k < length; ++k) out[n + k] = from[k]; // may overlap
        } else {
            for (std::size_t k = 0; k < length; ++k)
                out[n + k] = n + k >= distance ? out[n + k - distance] : 0;
        }
        n += length;
    }
    return n;
}

namespace {

// Greedy parsing with one step of lazy matching over hash chains of 3-byte prefixes; the
// chains are cut after a fixed number of candidates, which keeps the output deterministic.
class MatchFinder {
public:
    static constexpr std::size_t kMaxDistance = kLzssRingSize - 1;
    static constexpr int kChainLimit = 256;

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
            while (length < limit && data_[j + length] == data_[i + length]) ++length;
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
        out_.push_back(static_cast<std::uint8_t>((position >> 4 & 0xF0) | (length - kLzssMinMatch)));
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
        for (std::size_t k = 1; k < match.length; ++k) finder->insert(i + k);
        i += match.length;
        match = i < input.size() ? finder->longest(i) : MatchFinder::Match{};
    }
    return writer.take();
}

} // namespace tavolle
