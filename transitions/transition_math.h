#pragma once
// The arithmetic of the screen transitions, frame by frame: how far a transition has got, the
// blend each kind draws with, the zoom rectangles, the curtain's columns and the offsets of
// slides and pushes. Plain functions, so that every law can be checked on its own numbers.

#include "graphics/blend.h"
#include "graphics/rect.h"
#include "graphics/screen_size.h"

namespace tavolle {

inline constexpr int kFullLevel = 256;

// Frames of a duration given in hundredths of a second (60 frames a second).
constexpr int TransitionFrames(int hundredths) {
    return hundredths * 3 / 5;
}

// a * b / c in 64 bits, so that no duration or position a script gives can overflow.
constexpr int MulDiv(long long a, long long b, long long c) {
    return static_cast<int>(a * b / c);
}

// The progress t on the 256 scale after `level` frames of `duration` (duration > 0).
constexpr int Progress(int level, int duration) {
    return MulDiv(level, kFullLevel, duration);
}

// A blend word with its level.
struct Blend {
    int flags = ModeCopy;
    int level = 0;
    friend constexpr bool operator==(const Blend&, const Blend&) = default;
};

struct Step {
    int dx = 0;
    int dy = 0;
    friend constexpr bool operator==(const Step&, const Step&) = default;
};

// Fade kinds 0..7 at progress t: in from black, in from white, out to black, out to white,
// then the same four through a mosaic. Other kinds: a plain copy. Slides use kinds 0..3 alike,
// and the filtered fades take kinds 0..3's mode and level as threshold blends.
Blend FadeBlend(int kind, int t);
// The screen at brightness h percent: 0 black, 100 as it is, 200 white.
Blend BrightnessBlend(int h);
// Brightness after `level` of `duration` frames on the way from start to target.
constexpr int Brightness(int start, int target, int level, int duration) {
    return start + MulDiv((long long)target - start, level, duration);
}

// Zoom factors are percentages.
inline constexpr int kNoZoom = 100;
// A zoom factor of 0 means no zoom: there is no picture a zoom of 0 could show.
constexpr int EffectiveZoom(int zoom) {
    return zoom == 0 ? kNoZoom : zoom;
}

// The part of the 800 x 600 picture shown at zoom |z| percent around (x, y), g/256 of the way
// from the whole picture (g = 0) to the zoomed one (g = 256); kept inside the picture.
Rect ZoomRect(int x, int y, int zoom, int g);
// How far a fade of kind 0..3 is zoomed in at progress t: fading in zooms out, fading out in.
constexpr int FadeZoomAmount(int kind, int t) {
    return kind <= 1 ? kFullLevel - t : t;
}

// The step of a direction 0..7, clockwise on screen from right: (1, 0), (1, 1), (0, 1), ...
// Other directions do not move.
Step DirectionStep(int direction);

// The curtain: its 40 columns of 20 pixels darken (or lighten) by a travelling front m that
// runs from 0 to 1056 over the duration.
inline constexpr int kCurtainColumns = 40;
inline constexpr int kCurtainCell = 20;
inline constexpr int kCurtainTravel = 1056;
constexpr int CurtainFront(int level, int duration) {
    return MulDiv(level, kCurtainTravel, duration);
}
// How dark column k is with the front at m: 0 or less shows the picture, 256 or more is black.
// Kind 0 opens from the left, kind 2 closes from the left.
constexpr int CurtainDarkness(int kind, int column, int m) {
    return kind == 2 ? m - kCurtainCell * column : kCurtainCell * column - m + kFullLevel;
}

// Where a slide draws its picture after `level` of `duration` frames: kinds 0 and 1 slide in
// from a screen away in the direction, kinds 2 and 3 slide out in it.
Step SlideOffset(int direction, int kind, int level, int duration);
// A push: the old picture leaves in the direction, the new one follows a screen behind it.
Step PushOldOffset(int direction, int level, int duration);
Step PushNewOffset(int direction, int level, int duration);

} // namespace tavolle
