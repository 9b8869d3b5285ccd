#include "graphics/sine_table.h"

#include <cmath>

namespace tavolle {
namespace {

// 6.28318 rather than 2 pi: the tables are defined with that constant, and a few entries
// depend on it.
template <double (*F)(double)> std::array<int, kTrigSteps> build() {
    std::array<int, kTrigSteps> table{};
    for (int i = 0; i < kTrigSteps; ++i)
        table[i] = static_cast<int>(std::trunc(F(i * 6.28318 / kTrigSteps) * 1024));
    return table;
}

double sine(double a) {
    return std::sin(a);
}
double cosine(double a) {
    return std::cos(a);
}

} // namespace

const std::array<int, kTrigSteps>& sineTable() {
    static const std::array<int, kTrigSteps> table = build<sine>();
    return table;
}

const std::array<int, kTrigSteps>& cosineTable() {
    static const std::array<int, kTrigSteps> table = build<cosine>();
    return table;
}

} // namespace tavolle
