/*
 * Manages the life of a pixel buffer, its clip and its alpha bytes. Create frees the old buffer
 * first and sets size and clip only after the allocation succeeds, so a failure leaves an empty
 * surface of size 0. Free and the moves reset size and pixels together, because pixels() builds
 * its span from both.
 */
#include "graphics/surface.h"

#include <climits>
#include <new>
#include <utility>

namespace tavolle {

Surface* currentTarget = nullptr;

Surface::Surface(Surface&& other) noexcept {
    *this = std::move(other);
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        pixels_ = std::move(other.pixels_);
        clip_ = std::exchange(other.clip_, Rect{});
        transparent_ = std::exchange(other.transparent_, false);
        hasAlpha_ = std::exchange(other.hasAlpha_, false);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

bool Surface::Create(int width, int height, bool transparent) {
    Free();
    // Set before the size check, so even a failed Create changes this flag.
    transparent_ = transparent;
    // The byte size must fit in an int, so that no offset computed in int arithmetic
    // anywhere (here or in a caller walking the pixels) can overflow.
    if (width <= 0 || height <= 0 || height > INT_MAX / 4 / width) return false;
    pixels_.reset(new (std::nothrow) Pixel[std::size_t(width) * std::size_t(height)]());
    if (!pixels_) return false;
    width_ = width;
    height_ = height;
    clip_ = {0, 0, width, height};
    return true;
}

void Surface::Free() {
    pixels_.reset();
    width_ = height_ = 0;
    clip_ = {};
    hasAlpha_ = false;
}

void Surface::SetClipRect(int left, int top, int right, int bottom) {
    // Nothing reorders the edges: left 900 on a surface 800 wide gives left 900, right 800, which
    // Rect::empty reports as empty.
    clip_ = {std::max(left, 0), std::max(top, 0), std::min(right, width_),
             std::min(bottom, height_)};
}

bool Surface::CopyAlphaTo(Surface& other) const {
    if (!hasAlpha_ || !other.hasAlpha_ || width_ != other.width_ || height_ != other.height_)
        return false;
    std::span<const Pixel> from = pixels();
    std::span<Pixel> to = other.pixels();
    for (std::size_t i = 0; i < from.size(); ++i)
        to[i] = (to[i] & 0x00FFFFFFu) | (from[i] & 0xFF000000u);
    return true;
}

} // namespace tavolle
