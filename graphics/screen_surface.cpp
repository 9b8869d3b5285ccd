/*
 * Shows the composed frame in the window and remembers what was shown, so that an identical frame
 * can be skipped. Init hands the window to the surface and to its DisplayMode as weak pointers,
 * enters full screen first if asked, then creates the pixels. Present records pixels, position,
 * window size and screen mode after showing them; PresentIfChanged checks that record and calls
 * Present when something differs. Each use of the window locks its weak pointer again, so a
 * destroyed window is simply not touched.
 */
#include "graphics/screen_surface.h"

#include <cstring>
#include <utility>

namespace tavolle {

ScreenSurface* backBuffer = nullptr;

bool DisplayMode::FindMode(int width, int height, int bitsPerPixel, platform::DisplayModeInfo& out,
                           bool useMaxRefresh) const {
    auto window = window_.lock();
    if (!window) return false;
    std::optional<platform::DisplayModeInfo> chosen;
    int best = 0;
    for (int index = 0;; ++index) {
        std::optional<platform::DisplayModeInfo> mode = window->displayMode(index);
        if (!mode) break;
        if (mode->width != width || mode->height != height || mode->bitsPerPixel != bitsPerPixel)
            continue;
        if (!useMaxRefresh) {
            chosen = mode;
            break;
        }
        // Starting from 0, >= still accepts a mode whose rate is reported as 0. Rates 60, 75, 75
        // end on the third.
        if (mode->refreshRate >= best) {
            best = mode->refreshRate;
            chosen = mode;
        }
    }
    if (!chosen) return false;
    out = *chosen;
    return true;
}

bool DisplayMode::SetFullscreen(int width, int height, int bitsPerPixel, bool useMaxRefresh) {
    auto window = window_.lock();
    if (!window) return false;
    if (bitsPerPixel == 0) bitsPerPixel = window->desktopMode().bitsPerPixel;
    platform::DisplayModeInfo mode;
    bool entered =
        FindMode(width, height, bitsPerPixel, mode, useMaxRefresh) && window->enterFullscreen(mode);
    // No such mode, or the display refused it: the desktop's own mode, scaled.
    if (!entered) entered = window->enterFullscreen(std::nullopt);
    // A failed call leaves the flag as it was, so Restore still undoes a full screen entered
    // earlier.
    if (entered) active_ = true;
    return entered;
}

void DisplayMode::Restore() {
    if (!active_) return;
    active_ = false;
    // A window that has gone took its full screen with it.
    if (auto window = window_.lock()) window->leaveFullscreen();
}

bool ScreenSurface::Init(std::weak_ptr<platform::NativeWindow> window, bool startFullscreen,
                         int width, int height) {
    window_ = window;
    startFullscreen_ = startFullscreen;
    displayMode_ = std::make_unique<DisplayMode>(std::move(window));
    if (startFullscreen_ && !displayMode_->SetFullscreen(width, height, 0, false)) return false;
    if (!Create(width, height, false)) return false;
    Clear();
    return true;
}

void ScreenSurface::Shutdown() {
    // The DisplayMode destructor leaves full screen; EnterFullscreen then returns false until Init
    // runs again.
    displayMode_.reset();
    Free();
}

void ScreenSurface::Present(int x, int y) {
    undrawn_ = false;
    auto window = window_.lock();
    if (!window || empty()) return;
    window->present({pixels(), width(), height(), pitch()}, {x, y});
    presented_.assign(pixels().begin(), pixels().end());
    presentedX_ = x;
    presentedY_ = y;
    presentedWindowSize_ = window->clientSize();
    presentedMode_ = window->screenMode();
}

void ScreenSurface::PresentIfChanged(int x, int y) {
    // The mark lasts for one call, even one that returns early without a window.
    const bool undrawn = std::exchange(undrawn_, false);
    auto window = window_.lock();
    if (!window || empty()) return;
    const auto now = pixels();
    // The sizes must match before memcmp, which reads now.size_bytes() from both buffers.
    if (!presented_.empty() && x == presentedX_ && y == presentedY_ &&
        window->clientSize() == presentedWindowSize_ && window->screenMode() == presentedMode_ &&
        presented_.size() == now.size() &&
        (undrawn || std::memcmp(presented_.data(), now.data(), now.size_bytes()) == 0))
        return;
    Present(x, y);
}

bool ScreenSurface::EnterFullscreen(bool useMaxRefresh) {
    return displayMode_ && displayMode_->SetFullscreen(width(), height(), 0, useMaxRefresh);
}

void ScreenSurface::LeaveFullscreen() {
    if (displayMode_) displayMode_->Restore();
}

} // namespace tavolle
