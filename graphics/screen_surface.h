#pragma once
// The back buffer: the one 800 × 600 surface the whole game is composed in, shown in the game
// window once per frame, and the switch of that window to full screen.

#include "graphics/screen_size.h"
#include "graphics/surface.h"
#include "platform/window_system.h"

#include <memory>
#include <vector>

namespace tavolle {

// Full screen for one window. The display is switched to a mode of the requested size when it
// offers one; otherwise (the usual case) the desktop keeps its mode and the window covers it,
// the picture scaled with its aspect ratio kept.
class DisplayMode {
  public:
    explicit DisplayMode(std::weak_ptr<platform::NativeWindow> window)
        : window_(std::move(window)) {}
    // Restores the window when this object made it full screen.
    ~DisplayMode() { Restore(); }
    DisplayMode(const DisplayMode&) = delete;
    DisplayMode& operator=(const DisplayMode&) = delete;

    // The display's mode of this size and depth: the first one listed, or with useMaxRefresh
    // the one with the highest refresh rate (of equal rates, the last one listed). False when
    // there is none; `out` is then unchanged.
    bool FindMode(int width, int height, int bitsPerPixel, platform::DisplayModeInfo& out,
                  bool useMaxRefresh) const;
    // Full screen for a picture of width × height; bitsPerPixel 0 means the desktop's depth.
    bool SetFullscreen(int width, int height, int bitsPerPixel, bool useMaxRefresh);
    // Back to the window, when SetFullscreen made it full screen.
    void Restore();

    bool active() const { return active_; }

  private:
    std::weak_ptr<platform::NativeWindow> window_;
    bool active_ = false;
};

class ScreenSurface : public Surface {
  public:
    ScreenSurface() = default;
    ~ScreenSurface() override { Shutdown(); }

    // Makes the back buffer for `window`, cleared; with startFullscreen the window first goes
    // full screen, and a failure there fails the whole.
    [[nodiscard]] bool Init(std::weak_ptr<platform::NativeWindow> window, bool startFullscreen,
                            int width, int height);
    // Leaves full screen and frees the pixels.
    void Shutdown();

    // Shows the whole back buffer in the window with its top-left corner at (x, y). Nothing
    // when the window has gone.
    void Present(int x, int y);
    // The same, unless the window already shows exactly these pixels there, at the same size
    // and screen mode: a still screen then costs one comparison per frame instead of an upload
    // and a present.
    void PresentIfChanged(int x, int y);
    // Something else drew into the window (a movie): the next PresentIfChanged presents.
    void ForgetPresented() { presented_.clear(); }
    // The pixels are still the ones of the last present (the frame was not drawn again): the
    // next PresentIfChanged compares only the place, size and screen mode, not the pixels.
    void MarkUndrawn() { undrawn_ = true; }

    bool EnterFullscreen(bool useMaxRefresh);
    void LeaveFullscreen();

    DisplayMode* displayMode() const { return displayMode_.get(); }

  private:
    std::weak_ptr<platform::NativeWindow> window_;
    std::unique_ptr<DisplayMode> displayMode_;
    bool startFullscreen_ = false;
    std::vector<Pixel> presented_; // what the window shows, empty when unknown
    bool undrawn_ = false;         // see MarkUndrawn
    int presentedX_ = 0, presentedY_ = 0;
    platform::Size presentedWindowSize_; // a window resized since shows the frame anew
    platform::ScreenMode presentedMode_ = platform::ScreenMode::Windowed;
};

// The back buffer of the running game, set by the controller's start-up for the whole run;
// null before and after. Process-wide: the window paints from it, and screenshots and save
// thumbnails read it.
extern ScreenSurface* backBuffer;

} // namespace tavolle
