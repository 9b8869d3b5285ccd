/*
 * Draws the cells and items of the extra mode's pages and steps their glow. A page gives each one
 * its content through Show; after that it moves its glow in Update and draws at its place plus the
 * vertical offset of a page motion shared by reference. Hit tests add the same offset, so a cell
 * is hit where it is drawn, also during the slide. Thumbnails are borrowed from the surface cache
 * and handed back in Release, while the frame, plate and names belong to the caller.
 */
#include "screens/extra/extra_cells.h"

#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/blend.h"
#include "graphics/surface.h"
#include "graphics/surface_cache.h"
#include "resources/archive_set.h"

#include <algorithm>
#include <cstdio>

namespace tavolle::extra {
namespace {

// The thumbnails sit in the frame's window: one fills it, more share it in a square grid.
constexpr int kWindowX = 7, kWindowY = 6, kWindowWidth = 134, kWindowHeight = 100;
// A plate's track name stands right of its note.
constexpr int kNameX = 44, kNameY = 3;
// A locked cell and an unheard track show dimly.
constexpr int kLockedShare = 128;

// With a full glow of 40 a plate rises 0, 32, 40 and falls 40, 8, 0; the clamps catch the uneven
// step.
int StepGlow(int glow, bool lit, int full = kFullGlow) {
    return lit ? std::min(glow + kGlowStep, full) : std::max(glow - kGlowStep, 0);
}

// The smallest side whose square holds the count: 2 to 4 give 2, 5 gives 3. An empty list gives 1,
// so that Draw can divide by it.
int GridSide(int count) {
    int side = 1;
    while (side * side < count)
        ++side;
    return side;
}

} // namespace

// ---- album and replay-list cells

void GridCell::Show(const std::vector<int>& pictures) {
    // Release empties pictures_ before the copy is made, so the caller must not pass this cell's
    // own pictures().
    Release();
    pictures_ = pictures;
    for (const int picture : pictures_) {
        Surface* thumbnail = nullptr;
        if (surfaceCache && thumbnails_) {
            char name[32];
            std::snprintf(name, sizeof name, "Thum_%03d.bmp", picture);
            thumbnail = surfaceCache->Get(*thumbnails_, name, false);
        }
        // A missing thumbnail is kept as null, so the others keep their squares in the grid.
        loaded_.push_back(thumbnail);
    }
}

void GridCell::Release() {
    for (Surface* thumbnail : loaded_)
        if (thumbnail && surfaceCache) surfaceCache->Release(thumbnail);
    loaded_.clear();
    pictures_.clear();
}

void GridCell::Destroy() {
    Release();
    Task::Destroy();
}

void GridCell::Update() {
    glow_ = StepGlow(glow_, lit_);
}

bool GridCell::HitTestRect(int px, int py) {
    const int top = y + motion_.offset;
    return px >= x && px < x + kWidth && py >= top && py < top + kHeight;
}

void GridCell::Draw() {
    if (!currentTarget || motion_.opacity <= 0) return;
    Surface& target = *currentTarget;
    const int top = y + motion_.offset;
    const int opacity = locked() ? motion_.opacity * kLockedShare / 256 : motion_.opacity;
    if (frame_) frame_->BlitAll(target, x, top, ModeOpacity, opacity);
    const int side = GridSide(static_cast<int>(loaded_.size()));
    // Rows the grid does not fill leave the used ones in the middle of the window.
    const int rows = (static_cast<int>(loaded_.size()) + side - 1) / side;
    // Two thumbnails make a side of 2 but one row, so they move down by 1 * 100 / 2 / 2 = 25
    // pixels.
    const int down = (side - rows) * kWindowHeight / side / 2;
    for (std::size_t k = 0; k < loaded_.size(); ++k) {
        const Surface* thumbnail = loaded_[k];
        if (!thumbnail || thumbnail->empty()) continue;
        const int column = static_cast<int>(k) % side, row = static_cast<int>(k) / side;
        // Multiplying before dividing keeps the rounding from adding up: with a side of 3 the
        // columns start at 0, 44 and 89.
        const int left = x + kWindowX + column * kWindowWidth / side;
        const int up = top + down + kWindowY + row * kWindowHeight / side;
        // Neighbouring thumbnails keep a pixel between them.
        const int gap = side > 1 ? 1 : 0;
        const Rect into{left, up, x + kWindowX + (column + 1) * kWindowWidth / side - gap,
                        top + down + kWindowY + (row + 1) * kWindowHeight / side - gap};
        thumbnail->StretchBlit(target, into, thumbnail->bounds(), ModeOpacity, motion_.opacity);
    }
    if (glow_ > 0 && frame_)
        frame_->BlitAll(target, x, top, ModeAdd, glow_ * motion_.opacity / 256);
}

// ---- music-room items

void MusicItem::Show(int track, bool heard, bool playing) {
    track_ = track;
    heard_ = heard;
    playing_ = playing;
}

void MusicItem::Update() {
    // The playing track's plate stays lit even when another item is current.
    glow_ = StepGlow(glow_, lit_ || playing_, kFullPlateGlow);
}

bool MusicItem::HitTestRect(int px, int py) {
    if (track_ < 0) return false;
    const int top = y + motion_.offset;
    return px >= x && px < x + kWidth && py >= top && py < top + kHeight;
}

void MusicItem::Draw() {
    if (!currentTarget || track_ < 0 || motion_.opacity <= 0) return;
    Surface& target = *currentTarget;
    const int top = y + motion_.offset;
    const int opacity = heard_ ? motion_.opacity : motion_.opacity * kLockedShare / 256;
    if (plate_) plate_->AlphaBlitAll(target, x, top, ModeOpacity, opacity);
    if (heard_ && names_)
        names_->DrawAlpha(target, x + kNameX, top + kNameY, 0, track_, ModeOpacity, opacity);
    if (glow_ > 0 && plate_)
        plate_->AlphaBlitAll(target, x, top, ModeAdd, glow_ * motion_.opacity / 256);
}

} // namespace tavolle::extra
