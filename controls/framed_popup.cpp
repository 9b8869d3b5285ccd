/*
 * Builds a tiled frame once and fades it in and out together with the text picture. Open sets the
 * box, builds the frame and starts the opening; Update moves level by a shrinking step, and Draw
 * turns level into opacity and zoom. Action1 switches to closing, at whose end Update kills the
 * task.
 */
#include "controls/framed_popup.h"

#include "graphics/animation.h"
#include "graphics/blend.h"

#include <algorithm>

namespace tavolle::controls {
namespace {

constexpr int kTile = 10;
// The frame's tiles in the animation: corners, edges and the inside.
enum Tile { TopLeft, Top, TopRight, Left, Inside, Right, BottomLeft, Bottom, BottomRight };
// The steps 6, 5, 4, 3, 2, 1 add up to 21, which is kFullLevel, so a fade takes six updates and
// slows towards its end. Change the two together.
constexpr int kFirstStep = 6;

} // namespace

void FramedPopup::Open(const Rect& box) {
    box_ = box;
    x = (box_.left + box_.right) / 2;
    y = (box_.top + box_.bottom) / 2;
    state = Opening;
    level = 0;
    step = kFirstStep;
    limit = kFullLevel;
    BuildFrame();
}

// The frame is as large as the box plus 10 pixels: tiles of 10 along each edge, the corners
// at the ends, the inside filled; drawn round its centre.
void FramedPopup::BuildFrame() {
    const int w = box_.width() + kTile, h = box_.height() + kTile;
    frameSurface_.Create(w, h, false);
    frameSurface_.SetHasAlpha();
    if (frames_) {
        auto tile = [&](int tx, int ty, int which) {
            frames_->Draw(frameSurface_, tx, ty, 0, which);
        };
        // Sizes need not be multiples of 10: a box 288 wide gives a frame of 298, whose last
        // inside tile covers 280 to 290 while the right edge starts at 288. Edges therefore go
        // over the inside, and corners come last.
        for (int ty = kTile; ty < h - kTile; ty += kTile) {
            for (int tx = kTile; tx < w - kTile; tx += kTile)
                tile(tx, ty, Inside);
            tile(0, ty, Left);
            tile(w - kTile, ty, Right);
        }
        for (int tx = kTile; tx < w - kTile; tx += kTile) {
            tile(tx, 0, Top);
            tile(tx, h - kTile, Bottom);
        }
        tile(0, 0, TopLeft);
        tile(w - kTile, 0, TopRight);
        tile(0, h - kTile, BottomLeft);
        tile(w - kTile, h - kTile, BottomRight);
    }
    frameCel_.Set(&frameSurface_, 0, 0, w, h, w / 2, h / 2);
}

void FramedPopup::Update() {
    if (state == Shown) return;
    level += state == Opening ? step : -step;
    --step;
    if (step <= 0 || level >= limit || level <= 0) {
        level = std::clamp(level, 0, limit);
        if (state == Opening) {
            level = limit;
            state = Shown;
        } else {
            level = 0;
            Kill();
        }
    }
}

void FramedPopup::Draw() {
    if (!currentTarget) return;
    Surface& target = *currentTarget;
    if (state == Shown) {
        frameCel_.DrawAlpha(target, x, y);
        DrawUnderText(target, 256);
        if (!text_.empty()) text_.BlitAll(target, textX_, textY_);
        return;
    }
    const int opacity = level * 256 / limit;
    if (opacity <= 0) return;
    // Zoom 256 is full size: level 0 gives 288, level 6 gives 279 at opacity 73, level 21 gives
    // 256. The text is not scaled.
    const int zoom = 288 - 32 * level / limit;
    frameCel_.DrawScaledAlpha(target, x, y, zoom, zoom, ModeOpacity, opacity);
    DrawUnderText(target, opacity);
    if (!text_.empty()) text_.BlitAll(target, textX_, textY_, ModeOpacity, opacity);
}

void FramedPopup::Action1() {
    if (state == Closing) return;
    state = Closing;
    // A popup closed while still opening jumps to full level, so the six steps end exactly at 0.
    level = limit;
    step = kFirstStep;
}

} // namespace tavolle::controls
