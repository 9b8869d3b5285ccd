/*
 * Draws a list's scroll bar from two surfaces that Create renders once, so a new list position
 * only moves the finished thumb. Update takes the level from 0 to 6 while opening, runs the
 * arrows' pulse while shown, and counts back down to Kill once Action1 has asked for closing. Draw
 * and the hit test both derive their sideways offsets from that level.
 */
#include "controls/scroll_bar.h"

#include "graphics/animation.h"
#include "graphics/blend.h"
#include "persist/config.h"

#include <algorithm>

namespace tavolle::controls {
namespace {

constexpr int kWidth = 30;
constexpr int kTile = 16;
constexpr int kPulseTop = 128;
// The arrows stand at fixed places of the screen, above and below the list band.
constexpr int kArrowX = 776, kUpArrowY = 7, kDownArrowY = 541;
// Motions of the bar's animation.
constexpr int kTrackMotion = 0, kThumbMotion = 1, kArrowMotion = 2;

} // namespace

void ScrollBar::Create(TaskParam param) {
    const ScrollBarRecord& r = *recordOf<ScrollBarRecord>(param);
    left_ = r.left;
    right_ = r.right;
    geometry_ = ScrollGeometry::Make(r.top, r.bottom - r.top, r.position, r.page, r.range);
    x = left_;
    y = r.top;
    state = Opening;
    level = 0;
    delayed_ = false;
    BuildSurfaces();
}

// The track is one tile repeated down the bar; the thumb has a cap tile at each end.
void ScrollBar::BuildSurfaces() {
    const int height = geometry_.height;
    track_.Create(kWidth, std::max(height, 1), false);
    track_.SetHasAlpha();
    // A 500 pixel track with 10 of 40 items visible gives 500 * 10 / 40 + 1 = 126; the extra pixel
    // keeps the height above zero even for an empty page.
    const int thumbHeight =
        static_cast<int>(std::int64_t{height} * geometry_.page / geometry_.range) + 1;
    thumb_.Create(kWidth, thumbHeight, false);
    thumb_.SetHasAlpha();
    if (!sheet_) return;
    // The last tile is pulled up to end with the track: at height 100 it goes to 84, not 96,
    // overlapping the one at 80.
    for (int ty = 0; ty < height; ty += kTile)
        sheet_->Draw(track_, 0, std::min(ty, height - kTile), kTrackMotion, 0);
    for (int ty = kTile; ty < thumbHeight - kTile; ty += kTile)
        sheet_->Draw(thumb_, 0, ty, kThumbMotion, 1);
    // The caps come after the middle tiles because the last of those can reach into the bottom
    // cap's place.
    sheet_->Draw(thumb_, 0, 0, kThumbMotion, 0);
    sheet_->Draw(thumb_, 0, thumbHeight - kTile, kThumbMotion, 2);
}

void ScrollBar::Update() {
    const bool fast = config.fastMenus != 0;
    switch (state) {
    case Opening:
        if (!delayed_) {
            delayed_ = true;
            break;
        }
        level = fast ? kFullLevel : level + 1;
        if (level >= kFullLevel) {
            level = kFullLevel;
            state = Shown;
        }
        break;
    case Shown:
        // At 4 a frame the pulse takes 32 updates from 0 to 128, then turns round at either end.
        pulse_ += pulseStep_;
        if (pulse_ <= 0 || pulse_ >= kPulseTop) {
            pulse_ = std::clamp(pulse_, 0, kPulseTop);
            pulseStep_ = -pulseStep_;
        }
        break;
    case Closing:
        level = fast ? 0 : level - 1;
        if (level <= 0) {
            level = 0;
            Kill();
        }
        break;
    }
}

void ScrollBar::Draw() {
    if (!currentTarget) return;
    Surface& target = *currentTarget;
    const int thumbTop = geometry_.thumbTop();
    if (state != Shown) {
        // Sliding in from the right while fading in (or out).
        const int opacity = std::min(level * 256 / 5, 256);
        if (opacity <= 0) return;
        // The track has only a few pixels to slide, the thumb up to 25: at level 1 they stand 5
        // and 25 right of left_, and both offsets reach 0 at level 6.
        track_.AlphaBlitAll(target, left_ - level + kFullLevel, geometry_.top, ModeOpacity,
                            opacity);
        thumb_.AlphaBlitAll(target, left_ - 5 * level + kWidth, thumbTop, ModeOpacity, opacity);
        return;
    }
    track_.AlphaBlitAll(target, left_, geometry_.top);
    thumb_.AlphaBlitAll(target, left_, thumbTop);
    if (!sheet_) return;
    if (geometry_.canScrollUp())
        sheet_->Draw(target, kArrowX, kUpArrowY, kArrowMotion, 0, ModeAdd, pulse_);
    if (geometry_.canScrollDown())
        sheet_->Draw(target, kArrowX, kDownArrowY, kArrowMotion, 1, ModeAdd, pulse_);
}

void ScrollBar::Action1() {
    state = Closing;
}

bool ScrollBar::HitTestRect(int px, int py) {
    // The hit area moves in with the level: shift falls from 30 at level 0 to 6 at level 6.
    const int shift = kWidth - 4 * level;
    return px >= left_ + shift && px < right_ + shift && py >= geometry_.top &&
           py < geometry_.top + geometry_.height;
}

} // namespace tavolle::controls
