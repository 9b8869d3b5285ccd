#include "graphics/blit_geometry.h"

#include <algorithm>
#include <cstdint>

namespace tavolle::blit {

bool placeAxis(int srcLo, int srcHi, int srcSize, int destPos, int clipLo, int clipHi,
               bool reversed, AxisPlacement& out) {
    // Work on destination indices i in [lo, hi), in 64 bits so that no sum can overflow.
    std::int64_t lo = 0;
    std::int64_t hi = std::int64_t(srcHi) - srcLo;
    lo = std::max(lo, std::int64_t(clipLo) - destPos);
    hi = std::min(hi, std::int64_t(clipHi) - destPos);
    // Keep only the indices whose source coordinate lies inside the source surface.
    if (reversed) { // coordinate srcHi - 1 - i
        lo = std::max(lo, std::int64_t(srcHi) - srcSize);
        hi = std::min(hi, std::int64_t(srcHi));
    } else { // coordinate srcLo + i
        lo = std::max(lo, -std::int64_t(srcLo));
        hi = std::min(hi, std::int64_t(srcSize) - srcLo);
    }
    if (lo >= hi) return false;
    out.dest = int(destPos + lo);
    out.count = int(hi - lo);
    out.source = {int(reversed ? srcHi - 1 - lo : srcLo + lo), reversed ? -1 : 1, nullptr};
    return true;
}

bool placeStretchAxis(int srcLo, int srcHi, int srcSize, int destLo, int destHi, int clipLo,
                      int clipHi, bool reversed, std::vector<int>& table, AxisPlacement& out) {
    const std::int64_t sw = std::int64_t(srcHi) - srcLo;
    const std::int64_t dw = std::int64_t(destHi) - destLo;
    if (sw <= 0 || dw <= 0) return false;
    const std::int64_t lo = std::max<std::int64_t>(0, std::int64_t(clipLo) - destLo);
    const std::int64_t hi = std::min<std::int64_t>(dw, std::int64_t(clipHi) - destLo);
    if (lo >= hi) return false;

    // The source step floor(i * sw / dw), carried incrementally: whole steps q per index and
    // an accumulator for the remainder. Starting at lo keeps a clipped copy on the same
    // sampling grid as the unclipped one.
    const std::uint64_t q = std::uint64_t(sw / dw);
    const std::uint64_t r = std::uint64_t(sw % dw);
    std::uint64_t step = std::uint64_t(lo) * std::uint64_t(sw) / std::uint64_t(dw);
    std::uint64_t acc = std::uint64_t(lo) * std::uint64_t(sw) % std::uint64_t(dw);
    table.resize(std::size_t(hi - lo));
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = int(reversed ? srcHi - 1 - std::int64_t(step) : srcLo + std::int64_t(step));
        step += q;
        acc += r;
        if (acc >= std::uint64_t(dw)) {
            acc -= std::uint64_t(dw);
            ++step;
        }
    }

    // Coordinates run monotonically, so those outside the source surface sit at the ends.
    std::size_t first = 0;
    std::size_t last = table.size();
    auto outside = [srcSize](int c) { return c < 0 || c >= srcSize; };
    while (first < last && outside(table[first]))
        ++first;
    while (last > first && outside(table[last - 1]))
        --last;
    if (first == last) return false;
    out.dest = int(destLo + lo + std::int64_t(first));
    out.count = int(last - first);
    out.source = {table[first], reversed ? -1 : 1, table.data() + first};
    return true;
}

} // namespace tavolle::blit
