#include "transitions/transition_math.h"

#include <array>

namespace tavolle {
namespace {

struct FadeLaw {
    int flags;
    bool rising; // the level is t, else 256 - t
};

constexpr std::array<FadeLaw, 8> kFadeLaws = {{
    {ModeDarken, true},
    {ModeLighten, false},
    {ModeDarken, false},
    {ModeLighten, true},
    {FlagMosaic | ModeDarken, true},
    {FlagMosaic | ModeDarken, false},
    {FlagMosaic | ModeLighten, false},
    {FlagMosaic | ModeLighten, true},
}};

constexpr std::array<Step, 8> kDirections = {{
    {1, 0},
    {1, 1},
    {0, 1},
    {-1, 1},
    {-1, 0},
    {-1, -1},
    {0, -1},
    {1, -1},
}};

// One axis of the zoom rectangle: the span [low, high) of a picture `size` wide, half-size
// `half` around `centre`, g/256 of the way in; moved back inside the picture when it leaves it.
void zoomSpan(int size, int centre, int half, int g, int& low, int& high) {
    low = MulDiv((long long)centre - half, g, kFullLevel);
    const int farMargin = MulDiv((long long)size - half - centre, g, kFullLevel);
    high = size - farMargin;
    if (low < 0) {
        high -= low;
        low = 0;
    } else if (farMargin < 0) {
        low += farMargin;
        high = size;
    }
}

} // namespace

Blend FadeBlend(int kind, int t) {
    if (kind < 0 || kind >= int(kFadeLaws.size())) return {ModeCopy, kFullLevel};
    const FadeLaw& law = kFadeLaws[kind];
    return {law.flags, law.rising ? t : kFullLevel - t};
}

Blend BrightnessBlend(int h) {
    if (h < 100) return {ModeDarken, h * kFullLevel / 100};
    return {ModeLighten, (h * kFullLevel - 100 * kFullLevel) / 100};
}

Rect ZoomRect(int x, int y, int zoom, int g) {
    zoom = EffectiveZoom(zoom < 0 ? -zoom : zoom);
    Rect r;
    zoomSpan(kScreenWidth, x, kScreenWidth * 50 / zoom, g, r.left, r.right);
    zoomSpan(kScreenHeight, y, kScreenHeight * 50 / zoom, g, r.top, r.bottom);
    return r;
}

Step DirectionStep(int direction) {
    if (direction < 0 || direction >= int(kDirections.size())) return {};
    return kDirections[direction];
}

Step SlideOffset(int direction, int kind, int level, int duration) {
    return PushOldOffset(direction, kind <= 1 ? duration - level : level, duration);
}

// A screen in the direction, level/duration of the way.
Step PushOldOffset(int direction, int level, int duration) {
    const Step d = DirectionStep(direction);
    return {MulDiv(d.dx * kScreenWidth, level, duration),
            MulDiv(d.dy * kScreenHeight, level, duration)};
}

Step PushNewOffset(int direction, int level, int duration) {
    return PushOldOffset(direction, level - duration, duration);
}

} // namespace tavolle
