#include "tasks/post_effects.h"

#include <algorithm>
#include <cstdint>

#include "graphics/sine_table.h"
#include "graphics/surface.h"

namespace tavolle {

std::array<unsigned char, kScreenWidth> WaveStepPattern(int amplitude) {
    std::array<unsigned char, kScreenWidth> pattern{};
    // 64 bits: an absurd amplitude must not overflow the step.
    const std::int64_t step = kScreenWidth - 2 * std::int64_t(amplitude);
    std::int64_t accumulator = 0;
    for (unsigned char& entry : pattern) {
        accumulator += step;
        if (accumulator >= kScreenWidth) {
            accumulator -= kScreenWidth;
            entry = 1;
        }
    }
    return pattern;
}

int WaveRowStart(int amplitude, int phase, int y) {
    const int a = std::clamp(amplitude, 0, kScreenWidth / 2 - 1);
    // The phase only ever grows in play; a negative one (a negative phase speed) is taken
    // modulo the table like any other rather than indexing before it.
    int i = (phase / 8 + y) % kTrigSteps;
    if (i < 0) i += kTrigSteps;
    return a + sineTable()[i] * a / 1024;
}

void DrawWave(const Surface& background, Surface& target, int amplitude, int phase) {
    if (background.empty() || target.empty()) return;
    // Every row takes the same steps from its own start: the source column of destination
    // column c is start + offset[c].
    const auto pattern = WaveStepPattern(amplitude);
    std::array<int, kScreenWidth> offset;
    for (int c = 0, run = 0; c < kScreenWidth; run += pattern[c], ++c)
        offset[c] = run;
    const int rows = std::min({kScreenHeight, background.height(), target.height()});
    const int columns = std::min(kScreenWidth, target.width());
    const int last = background.width() - 1;
    for (int y = 0; y < rows; ++y) {
        const Pixel* in = background.row(y);
        Pixel* out = target.row(y);
        const int start = WaveRowStart(amplitude, phase, y);
        if (start + offset[columns - 1] <= last) {
            for (int c = 0; c < columns; ++c)
                out[c] = in[start + offset[c]];
        } else { // a work surface narrower than the screen: held to its own width
            for (int c = 0; c < columns; ++c)
                out[c] = in[std::min(start + offset[c], last)];
        }
    }
}

} // namespace tavolle
