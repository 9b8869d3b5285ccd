#pragma once
// Cel: a rectangle of a sheet surface with a hot spot. Drawing a cel at a point puts its hot
// spot on that point; the scaled draws scale about the hot spot (zoom 256 = natural size).

#include <cstdint>

#include "graphics/blend.h"
#include "graphics/rect.h"

namespace tavolle {

class Surface;

// A cel as an animation file and Info give it: the rectangle's corner and size in sheet
// pixels, and the hot spot inside it.
struct CelRecord {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int hotX = 0;
    int hotY = 0;
    friend constexpr bool operator==(const CelRecord&, const CelRecord&) = default;
};

class Cel {
  public:
    Cel() = default;
    Cel(const Surface* sheet, const CelRecord& record) { Set(sheet, record); }

    void Set(const Surface* sheet, int x, int y, int w, int h, int hotX, int hotY);
    void Set(const Surface* sheet, const CelRecord& r) {
        Set(sheet, r.x, r.y, r.w, r.h, r.hotX, r.hotY);
    }
    void SetHotSpot(int hotX, int hotY) {
        hotX_ = hotX;
        hotY_ = hotY;
    }

    // Blit / AlphaBlit of the cel with its hot spot at (x, y). Nothing without a sheet.
    void Draw(Surface& target, int x, int y, int flags = ModeCopy, int param = 0) const;
    void DrawAlpha(Surface& target, int x, int y, int flags = ModeCopy, int param = 0) const;
    // StretchBlit / AlphaStretchBlit into ScaledRect; a zoom of 0 in either axis draws nothing.
    void DrawScaled(Surface& target, int x, int y, int zoomX, int zoomY, int flags = ModeCopy,
                    int param = 0) const;
    void DrawScaledAlpha(Surface& target, int x, int y, int zoomX, int zoomY, int flags = ModeCopy,
                         int param = 0) const;

    // Where the cel lands with its hot spot at (x, y), at natural size and scaled.
    Rect ScreenRect(int x, int y) const {
        return {x - hotX_, y - hotY_, x - hotX_ + celWidth(), y - hotY_ + celHeight()};
    }
    // Worked in 64 bits so that no zoom of a sane cel can overflow.
    Rect ScaledRect(int x, int y, int zoomX, int zoomY) const {
        using I = std::int64_t;
        return {static_cast<int>(x - (I(zoomX) * hotX_ >> 8)),
                static_cast<int>(y - (I(zoomY) * hotY_ >> 8)),
                static_cast<int>(x + ((I(celWidth()) - hotX_) * zoomX >> 8)),
                static_cast<int>(y + ((I(celHeight()) - hotY_) * zoomY >> 8))};
    }
    CelRecord Info() const {
        return {source_.left, source_.top, celWidth(), celHeight(), hotX_, hotY_};
    }

    const Surface* sheet() const { return sheet_; }
    const Rect& source() const { return source_; }
    int hotX() const { return hotX_; }
    int hotY() const { return hotY_; }
    int celWidth() const { return source_.width(); }
    int celHeight() const { return source_.height(); }

  private:
    const Surface* sheet_ = nullptr; // not owned
    Rect source_;
    int hotX_ = 0;
    int hotY_ = 0;
};

} // namespace tavolle
