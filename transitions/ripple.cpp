#include "transitions/ripple.h"

#include <cmath>

namespace tavolle {
namespace {

// The turn as the tables are defined with it.
constexpr double kTurn = 6.28318;
constexpr int kCentreX = kScreenWidth / 2;
constexpr int kCentreY = kScreenHeight / 2;
// One ring of the wave is 16 phase steps.
constexpr int kRingPhase = 16;

} // namespace

int RippleDistance(int col, int row) {
    const int u = kCentreX - col;
    const int v = kCentreY - row;
    return static_cast<int>(std::sqrt(double(u) * u + double(v) * v) * 1024);
}

int RippleDirection(int col, int row) {
    // Integers first: on the centre row -v is 0, not a negative zero that would turn atan2's
    // half turn into its negative.
    const int u = kCentreX - col;
    const int v = kCentreY - row;
    const double turn = std::atan2(double(-v), double(u));
    return static_cast<int>(turn * kTrigSteps / kTurn + kTrigSteps) % kTrigSteps;
}

const RippleTables& RippleTables::Get() {
    static const RippleTables tables;
    return tables;
}

RippleTables::RippleTables()
    : ring_(std::size_t(kScreenWidth) * kScreenHeight), cosine_(ring_.size()), sine_(ring_.size()) {
    for (int row = 0; row < kScreenHeight; ++row) {
        for (int col = 0; col < kScreenWidth; ++col) {
            const std::size_t i = index(col, row);
            // ((r >> 6) & ~15) is 16 x (r >> 10): the ring, of which the wave sees 64.
            ring_[i] = static_cast<std::uint8_t>((RippleDistance(col, row) >> 10) % kRippleRings);
            const int a = RippleDirection(col, row);
            cosine_[i] = static_cast<std::int16_t>(cosineTable()[a]);
            sine_[i] = static_cast<std::int16_t>(sineTable()[a]);
        }
    }
}

RippleWave::RippleWave(int k, int amplitude) : tables_(RippleTables::Get()) {
    for (int ring = 0; ring < kRippleRings; ++ring) {
        const int phase = (ring * kRingPhase - kRingPhase * k) & (kTrigSteps - 1);
        strength_[ring] = sineTable()[phase] * amplitude;
    }
}

int RippleLevel(int kind, int t) {
    return kind == 1 || kind == 2 ? kFullLevel - t : t;
}

int RippleAmplitude(int kind, int k) {
    return kind == 1 || kind == 3 ? k : kFullLevel - k;
}

bool RippleLightens(int kind) {
    return kind == 1 || kind == 3;
}

} // namespace tavolle
