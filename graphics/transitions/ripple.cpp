#include "graphics/transitions/ripple.h"

#include <cmath>


namespace tavolle {
namespace {

// The turn as the tables are defined with it.
constexpr double kTurn = 6.28318;
constexpr int kCentreX = kTransitionWidth / 2;
constexpr int kCentreY = kTransitionHeight / 2;

} // namespace

const RippleTables& RippleTables::Get() {
    static const RippleTables tables;
    return tables;
}

RippleTables::RippleTables()
    : distance_(std::size_t(kTransitionWidth) * kTransitionHeight),
      direction_(distance_.size()) {
    for (int row = 0; row < kTransitionHeight; ++row) {
        for (int col = 0; col < kTransitionWidth; ++col) {
            // Integers first: on the centre row -v is 0, not a negative zero that would
            // turn atan2's half turn into its negative.
            const int u = kCentreX - col;
            const int v = kCentreY - row;
            const double r = std::sqrt(double(u) * u + double(v) * v);
            distance_[index(col, row)] = static_cast<std::int32_t>(r * 1024);
            const double turn = std::atan2(double(-v), double(u));
            const int a = static_cast<int>(turn * kTrigSteps / kTurn + kTrigSteps);
            direction_[index(col, row)] = static_cast<std::uint16_t>(a % kTrigSteps);
        }
    }
}

int RippleLevel(int kind, int t) { return kind == 1 || kind == 2 ? kFullLevel - t : t; }

int RippleAmplitude(int kind, int k) { return kind == 1 || kind == 3 ? k : kFullLevel - k; }

bool RippleLightens(int kind) { return kind == 1 || kind == 3; }

} // namespace tavolle
