#pragma once
// The title screen's arithmetic: which picture the hour shows, when snow falls, and how the
// menu items ease into place, glow and go. Kept apart from the tasks so that the numbers can
// be checked frame by frame.

#include <string_view>

namespace tavolle {

// The day picture from 06:00 to 18:59, the night picture otherwise.
std::string_view TitleBackgroundName(int hour);
// Snow falls on the 25th of every month.
constexpr bool SnowFalls(int dayOfMonth) {
    return dayOfMonth == 25;
}

// A menu item's ease: the level grows by a step that starts at 32 and shrinks by one a frame,
// so that after 32 frames it reaches 528 (32 + 31 + ... + 1).
inline constexpr int kItemFullLevel = 528;
inline constexpr int kItemFirstStep = 32;
// Item k waits this many frames a place before it rises.
inline constexpr int kItemDelayPerPlace = 4;
// How far it rises into place, and how far it slides sideways when it closes.
inline constexpr int kItemRise = 128;
inline constexpr int kItemSlide = 64;
inline constexpr int kItemGlowStep = 32;
inline constexpr int kFullOpacity = 256;

struct ItemEase {
    int level = 0;
    int step = kItemFirstStep;
    // One frame of easing in; true once the full level is reached.
    bool In();
    // One frame of easing out from the full level; true once the level is 0.
    bool Out();
};

// Where a rising item is drawn at an ease level: 128 pixels below its place at level 0, in
// its place at 528.
constexpr int RisingItemY(int y, int level) {
    return y - kItemRise * level / kItemFullLevel + kItemRise;
}
// Its opacity on the 256 scale.
constexpr int ItemOpacity(int level) {
    return level * kFullOpacity / kItemFullLevel;
}
// A closing item slides 64 pixels sideways as its level falls: items whose row (y / 34) is
// odd go left, the others right.
constexpr int ClosingItemX(int x, int y, int level) {
    const int offset = kItemSlide * (kItemFullLevel - level) / kItemFullLevel;
    return (y / 34) % 2 != 0 ? x - offset : x + offset;
}

// The leaving picture slides in over a 64-step ease (64 + 63 + ... + 1 = 2080).
inline constexpr int kLeavingFirstStep = 64;
inline constexpr int kLeavingFullLevel = 2080;

} // namespace tavolle
