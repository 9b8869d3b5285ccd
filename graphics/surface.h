#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "graphics/blend.h"
#include "graphics/rect.h"

namespace tavolle {

// A 32-bit pixel buffer, rows top to bottom, `pitch` pixels apart (always equal to the width),
// with a clip rectangle for everything drawn into it and two flags:
// - transparent: copies from this surface skip source pixels equal to 0 (colour key);
// - hasAlpha: the alpha bytes carry meaning (a mask was merged into them).
//
// A surface is empty until `Create` succeeds (or an image is loaded into it) and after `Free`;
// every operation on an empty surface, as source or destination, does nothing.
//
// Copies are called on the source and draw into `dest`, which may be the source itself:
// an overlapping copy reads the source as it was before the call.
class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, bool transparent) { Create(width, height, transparent); }
    virtual ~Surface() = default;

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Surface(Surface&&) noexcept;
    Surface& operator=(Surface&&) noexcept;

    // Replaces the pixels with width x height zeroed ones, the clip with the whole surface,
    // clears hasAlpha. A width or height <= 0, or a size whose bytes do not fit in a 32-bit
    // int, leaves the surface empty and returns false.
    bool Create(int width, int height, bool transparent);
    void Free();

    // Clamps left and top to at least 0, right to at most width, bottom to at most height.
    void SetClipRect(int left, int top, int right, int bottom);
    void SetClipRect(const Rect& r) { SetClipRect(r.left, r.top, r.right, r.bottom); }
    void SetHasAlpha() { hasAlpha_ = true; }
    // When both surfaces have hasAlpha and the same size, gives every pixel of other this
    // surface's alpha byte (its colour bytes stay) and returns true; else changes nothing.
    bool CopyAlphaTo(Surface& other) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int pitch() const { return width_; }
    bool empty() const { return pixels_ == nullptr; }
    bool transparent() const { return transparent_; }
    bool hasAlpha() const { return hasAlpha_; }
    const Rect& clip() const { return clip_; }
    Rect bounds() const { return {0, 0, width_, height_}; }

    std::span<Pixel> pixels() { return {pixels_.get(), pixelCount()}; }
    std::span<const Pixel> pixels() const { return {pixels_.get(), pixelCount()}; }
    // Rows and pixels by position, unchecked: (x, y) must lie inside the surface.
    Pixel* row(int y) { return pixels_.get() + std::ptrdiff_t(y) * width_; }
    const Pixel* row(int y) const { return pixels_.get() + std::ptrdiff_t(y) * width_; }
    Pixel& at(int x, int y) { return row(y)[x]; }
    Pixel at(int x, int y) const { return row(y)[x]; }

    // Fills and lines, drawn into this surface within its clip. colour is 0x00RRGGBB,
    // param the level of the modes that take one. Modes an operation does not list draw
    // nothing. FillRect: 0, 8, 64, 128, 256, 8192. Lines: 0, 64, 128, 256, 512.
    void FillRect(int left, int top, int right, int bottom, Pixel colour, int mode = ModeCopy,
                  int param = 0);
    // The rectangle, or the whole surface when rect is null.
    void Fill(const Rect* rect, Pixel colour, int mode = ModeCopy, int param = 0);
    void Clear() { Fill(nullptr, 0); }
    // Pixels x1..x2 inclusive on row y.
    void HLine(int x1, int x2, int y, Pixel colour, int mode = ModeCopy, int param = 0);
    // Pixels y1..y2 inclusive in column x.
    void VLine(int x, int y1, int y2, Pixel colour, int mode = ModeCopy, int param = 0);
    // The outline of the rectangle (right and bottom exclusive).
    void FrameRect(int left, int top, int right, int bottom, Pixel colour, int mode = ModeCopy,
                   int param = 0);
    void Frame(const Rect* rect, Pixel colour, int mode = ModeCopy, int param = 0);

    // Copies of srcRect of this surface into dest; flags is a blend word (graphics/blend.h),
    // param the level or colour of its mode.
    void Blit(Surface& dest, int x, int y, const Rect& srcRect, int flags = ModeCopy,
              int param = 0) const;
    void BlitAll(Surface& dest, int x, int y, int flags = ModeCopy, int param = 0) const {
        Blit(dest, x, y, bounds(), flags, param);
    }
    void StretchBlit(Surface& dest, const Rect& destRect, const Rect& srcRect, int flags = ModeCopy,
                     int param = 0) const;
    // Per-pixel alpha of the source: alpha 0 is opaque, 1..255 covers with weight a/256.
    void AlphaBlit(Surface& dest, int x, int y, const Rect& srcRect, int flags = ModeCopy,
                   int param = 0) const;
    void AlphaBlitAll(Surface& dest, int x, int y, int flags = ModeCopy, int param = 0) const {
        AlphaBlit(dest, x, y, bounds(), flags, param);
    }
    void AlphaStretchBlit(Surface& dest, const Rect& destRect, const Rect& srcRect,
                          int flags = ModeCopy, int param = 0) const;
    // The source alpha bytes are a per-pixel threshold map for fades driven by the level.
    void ThresholdBlit(Surface& dest, int x, int y, const Rect& srcRect, int flags = ModeCopy,
                       int param = 0) const;
    void ThresholdBlitAll(Surface& dest, int x, int y, int flags = ModeCopy, int param = 0) const {
        ThresholdBlit(dest, x, y, bounds(), flags, param);
    }

  private:
    std::size_t pixelCount() const { return std::size_t(width_) * std::size_t(height_); }

    std::unique_ptr<Pixel[]> pixels_;
    Rect clip_;
    bool transparent_ = false;
    bool hasAlpha_ = false;
    int width_ = 0;
    int height_ = 0;
};

// The surface that tasks draw onto (normally the screen's back buffer). A post effect swaps
// it for a work surface during a frame's draw pass (through a TargetScope, target_scope.h),
// so it is one process-wide pointer rather than something passed down every draw call. Not
// owned.
extern Surface* currentTarget;

} // namespace tavolle
