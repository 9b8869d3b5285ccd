/*
 * Draws the dimmed effect copies first and the label last, so that the label lies on top of them.
 */
#include "text/draw_label.h"

#include "persist/config.h"

#include <utility>

namespace tavolle {

void DrawLabel(Surface& target, const Surface& label, int x, int y, int level) {
    // Three quarters of the label's level: 256 gives 192, so the effect fades along with the
    // label.
    const int shadowLevel = (level * 3) >> 2;
    switch (config.fontEffect) {
    case 0:
        label.AlphaBlitAll(target, x + 2, y + 2, ModeShadow, shadowLevel);
        break;
    case 1:
        for (const auto& [dx, dy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
            label.AlphaBlitAll(target, x + dx, y + dy, ModeShadow, shadowLevel);
        break;
    default:
        break;
    }
    label.AlphaBlitAll(target, x, y, ModeOpacity, level);
}

} // namespace tavolle
