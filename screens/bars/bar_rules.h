#pragma once
// The rules the system bars follow, apart from their pictures: how opaque a bar is where it
// stands, when the edge bars come out and go home, and how a bar or a window steps toward
// where it is going. Plain functions, so that each rule can be checked on its own.

#include <cstdint>

namespace tavolle {

// The six bars.
enum class BarKind { Control, AutoMode, Save, System, Sound, Tab };

// The opacity (256 = opaque) a bar is drawn with at (x, y); 0 or less draws nothing.
int BarOpacity(BarKind kind, int x, int y);

// What an edge bar (Control, AutoMode, Save) sees in a frame.
struct BarView {
    bool pointerMoved = false;
    bool inRegion = false; // the pointer is over the bar's strip of the screen
    bool pinned = false;
    bool quickSaveBar = true; // the save bar is switched on in the configuration
    std::uint32_t mode = 0;
    std::uint32_t wait = 0;
    bool barsEnabled = false;
    bool skip = false;
    bool replayRunning = false;
};

// The edge bar's state (0 hidden or going, 1 out or coming) after this frame's tests; they
// are applied one after another, so a later one that holds wins. `request` (asked out by the
// keyboard) may be withdrawn.
int NextEdgeBarState(BarKind kind, int state, bool& request, const BarView& view);

// Whether the pointer at (px, py) is in the strip of an edge bar whose left edge is at barX.
bool InBarRegion(BarKind kind, int barX, int px, int py);

// Whether a keyboard request to come out is taken in this mode.
bool AcceptsRequest(BarKind kind, std::uint32_t mode, bool barsEnabled);

// One frame of a bar's slide: `position` toward `target`, 5 px at a time, or there at once
// with fast menus.
int SlideToward(int position, int target, bool fast);

// The opening and closing of a window that eases in and out (level 0..21 in six frames of
// 6, 5, 4, 3, 2, 1).
struct Easing {
    int level = 0;
    int step = 6;
    static constexpr int kLimit = 21;
    // One frame; true once the easing is complete.
    bool Advance() {
        level += step;
        step -= 1;
        return step <= 0;
    }
};

// The confirmation window's zoom and opacity while it opens (level 0..21) and closes.
struct ZoomFade {
    int zoom = 256;
    int opacity = 256;
};
ZoomFade OpeningLook(int level);
ZoomFade ClosingLook(int level);

} // namespace tavolle
