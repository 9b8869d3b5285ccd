/*
 * Integer geometry for centring a framed window on a screen and fitting a picture into an output;
 * outputToFrame undoes the placement that letterbox computes.
 */
#include "platform/window_system.h"

#include <algorithm>
#include <cstdint>

namespace tavolle::platform {

Point centredFrame(Area screen, Size client, Borders borders) {
    const int outerWidth = client.width + borders.left + borders.right;
    const int outerHeight = client.height + borders.top + borders.bottom;
    return {screen.x + (screen.width - outerWidth) / 2,
            screen.y + (screen.height - outerHeight) / 2};
}

Area letterbox(Size output, Size frame) {
    if (frame.width <= 0 || frame.height <= 0 || output.width <= 0 || output.height <= 0)
        return {0, 0, std::max(output.width, 0), std::max(output.height, 0)};
    // Cross products compare the aspect ratios without rounding, in 64 bits against overflow.
    // Output 1920x1080 with frame 640x480: 921600 > 691200, so the width becomes 691200 / 480 =
    // 1440 and x becomes 240.
    const std::int64_t wideByHeight = std::int64_t{output.width} * frame.height;
    const std::int64_t highByWidth = std::int64_t{output.height} * frame.width;
    Size placed = output;
    if (wideByHeight > highByWidth) // output wider than the frame: bars left and right
        placed.width = static_cast<int>(highByWidth / frame.height);
    else
        placed.height = static_cast<int>(wideByHeight / frame.width);
    return {(output.width - placed.width) / 2, (output.height - placed.height) / 2, placed.width,
            placed.height};
}

namespace {
// C++ division rounds towards zero, which would put a point just left of the picture into column
// 0; rounding down turns -1 / 3 into -1.
int floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int>(q);
}
} // namespace

Point outputToFrame(Area placed, Size frame, Point at) {
    if (placed.width <= 0 || placed.height <= 0) return at;
    return {floorDiv(std::int64_t{at.x - placed.x} * frame.width, placed.width),
            floorDiv(std::int64_t{at.y - placed.y} * frame.height, placed.height)};
}

} // namespace tavolle::platform
