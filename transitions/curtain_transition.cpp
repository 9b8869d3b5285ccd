/*
 * Darkens or uncovers one captured picture column by column behind a travelling front. Create
 * captures the background and takes a tile from the surface cache; Draw turns the front's position
 * into a darkness for each column and subtracts the tile accordingly. Destroy gives the tile back
 * before the shared clean-up.
 */
#include "transitions/transitions.h"

#include "graphics/animation_cache.h"
#include "graphics/surface_cache.h"

namespace tavolle {
namespace {

constexpr const char* kCurtainPicture = "CurtainFade.bmp";
constexpr Rect kTile{0, 0, kCurtainCell, kCurtainCell};

} // namespace

void CurtainTransition::Create(TaskParam param) {
    const CurtainRecord& r = *recordOf<CurtainRecord>(param);
    kind = r.kind;
    skippable = r.skippable;
    BeginOneImage(r.duration);
    const ArchiveSet* pictures = activeTransitionHost().Pictures();
    if (surfaceCache && pictures) tile_ = surfaceCache->Get(*pictures, kCurtainPicture, false);
    work_.Create(kCurtainCell, kCurtainCell, false);
    Finish();
}

void CurtainTransition::Destroy() {
    if (tile_ && surfaceCache) surfaceCache->Release(tile_);
    tile_ = nullptr;
    work_.Free();
    Transition::Destroy();
}

void CurtainTransition::Draw() {
    Surface* target = Target();
    if (!target) return;
    Surface& screen = *target;
    const Step s = Shake();
    if (FinalFrame()) {
        // By now the front has passed the last column, so the end state is drawn directly.
        if (kind == 2)
            screen.Clear();
        else
            capture.BlitAll(screen, s.dx, s.dy);
        return;
    }
    capture.BlitAll(screen, s.dx, s.dy);
    const int m = CurtainFront(level, duration);
    for (int k = 0; k < kCurtainColumns; ++k) {
        const int left = k * kCurtainCell;
        const int d = CurtainDarkness(kind, k, m);
        if (d >= kFullLevel) {
            screen.FillRect(left, 0, left + kCurtainCell, kScreenHeight, 0);
            continue;
        }
        // Without a tile, partly dark columns show the plain picture.
        if (d <= 0 || !tile_) continue;
        // Darker than half: the tile lightened towards white is subtracted whole; lighter:
        // the tile itself, in part.
        const Surface* cell = tile_;
        // Kind 2 at m = 528: column 20 has d = 128 and subtracts the whole tile, while column 15
        // has d = 228 and lightens it by 200 first.
        int strength = 2 * d;
        if (d > kFullLevel / 2) {
            tile_->Blit(work_, 0, 0, kTile, ModeLighten, 2 * d - kFullLevel);
            cell = &work_;
            strength = kFullLevel;
        }
        for (int top = 0; top < kScreenHeight; top += kCurtainCell)
            cell->Blit(screen, left, top, kTile, ModeSubtract, strength);
    }
}

} // namespace tavolle
