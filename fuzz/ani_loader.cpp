// The .ani loader on arbitrary bytes, and drawing every cel it accepted at every tick.

#include <cstdint>

#include "graphics/animation.h"
#include "graphics/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tavolle::Surface sheet(32, 32, true);
    static tavolle::Surface target(64, 64, false);
    tavolle::Animation animation;
    if (!animation.Parse({data, size}, &sheet, "fuzz.ani")) return 0;
    for (int m = -1; m <= animation.motionCount() && m < 64; ++m)
        for (int tick = -1; tick <= animation.tickCount(m) && tick < 256; ++tick) {
            animation.Draw(target, 32, 32, m, tick);
            animation.DrawScaledAlpha(target, 32, 32, m, tick, 300, 200);
        }
    return 0;
}
