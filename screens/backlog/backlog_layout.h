#pragma once
// The backlog's arithmetic: how high a box is, where the list stands on the scroll bar, and
// which box the keys select next.

namespace tavolle::backlog {

inline constexpr int kScreenHeight = 600;
inline constexpr int kBoxWidth = 770;
inline constexpr int kTextX = 180;
inline constexpr int kWrapWidth = 640;
// The space around a text, and the least height of a box with a face beside its text.
inline constexpr int kTextPadding = 22;
inline constexpr int kFaceBoxHeight = 124;
// The wheel's step and the page keys' step, in pixels and in boxes.
inline constexpr int kWheelStep = 80;
inline constexpr int kPageBoxes = 4;
// The scroll bar's place.
inline constexpr int kBarLeft = 770, kBarTop = 35, kBarRight = 800, kBarBottom = 535;

int BoxHeight(int contentHeight, bool withFace);

// The scroll range of a list whose oldest box starts at `oldestTop` (at or above the screen's
// bottom, usually above its top).
int ScrollRange(int oldestTop);

// The list's furthest position (its newest end), where it stands as built.
int LastPosition(int oldestTop);

// The list's position that brings a box (its top when the list was built, its height) to the
// middle of the screen; the scroll bar clamps it.
int CentringPosition(int topAtCreation, int height, int oldestTop);

// Where a box built at `topAtCreation` stands when the list is at `position`.
int BoxTop(int topAtCreation, int oldestTop, int position);

// Up (older) and down (newer) from box `index` of `count` (0 the newest), wrapping at the
// ends; the page keys, which stop at the ends.
int OlderBox(int index, int count);
int NewerBox(int index, int count);
int PageOlder(int index, int count);
int PageNewer(int index);

} // namespace tavolle::backlog
