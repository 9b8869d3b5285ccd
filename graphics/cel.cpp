/*
 * Places a sheet rectangle by its hot spot and forwards the drawing to the sheet's blits; without
 * a sheet, every draw does nothing.
 */
#include "graphics/cel.h"

#include "graphics/surface.h"

namespace tavolle {

void Cel::Set(const Surface* sheet, int x, int y, int w, int h, int hotX, int hotY) {
    // Only the pointer is kept, so the sheet must outlive its use here.
    sheet_ = sheet;
    // Right and bottom are exclusive: x 10 with w 32 covers columns 10 to 41.
    source_ = {x, y, x + w, y + h};
    hotX_ = hotX;
    hotY_ = hotY;
}

void Cel::Draw(Surface& target, int x, int y, int flags, int param) const {
    if (sheet_) sheet_->Blit(target, x - hotX_, y - hotY_, source_, flags, param);
}

void Cel::DrawAlpha(Surface& target, int x, int y, int flags, int param) const {
    if (sheet_) sheet_->AlphaBlit(target, x - hotX_, y - hotY_, source_, flags, param);
}

void Cel::DrawScaled(Surface& target, int x, int y, int zoomX, int zoomY, int flags,
                     int param) const {
    // Negative zooms pass this test. At zoom 512, a cel 32 wide with hotX 8 drawn at x 100 spans
    // 84 to 148.
    if (sheet_ && zoomX != 0 && zoomY != 0)
        sheet_->StretchBlit(target, ScaledRect(x, y, zoomX, zoomY), source_, flags, param);
}

void Cel::DrawScaledAlpha(Surface& target, int x, int y, int zoomX, int zoomY, int flags,
                          int param) const {
    if (sheet_ && zoomX != 0 && zoomY != 0)
        sheet_->AlphaStretchBlit(target, ScaledRect(x, y, zoomX, zoomY), source_, flags, param);
}

} // namespace tavolle
