#pragma once
// A window system without a display: tests queue the events the game will see and read back
// what its windows did and showed.

#include "platform/window_system.h"

#include <deque>
#include <string>
#include <vector>

namespace tavolle::platform {

class FakeWindowSystem;

class FakeWindow final : public NativeWindow {
  public:
    FakeWindow(FakeWindowSystem& system, std::uint32_t id, std::string gbkTitle, Size clientSize);
    ~FakeWindow() override;

    // What the game did with the window.
    const std::string& title() const { return title_; }
    bool isMinimized() const { return minimized_; }
    int activations() const { return activations_; }
    std::optional<DisplayModeInfo> fullscreenMode() const { return exclusiveMode_; }

    // What it showed: the number of frames presented and a copy of the last one.
    int presentCount() const { return presentCount_; }
    Size lastFrameSize() const { return lastFrameSize_; }
    Point lastOffset() const { return lastOffset_; }
    const std::vector<std::uint32_t>& lastFrame() const { return lastFrame_; }
    std::uint32_t lastFramePixel(int x, int y) const {
        return lastFrame_.at(static_cast<std::size_t>(y) * lastFrameSize_.width + x);
    }

    std::uint32_t id() const override { return id_; }
    void show() override;
    void hide() override;
    bool isShown() const override { return shown_; }
    void minimize() override { minimized_ = true; }
    void activate() override;
    Size clientSize() const override { return clientSize_; }
    void setClientSize(Size size) override { clientSize_ = size; }
    Point framePosition() const override;
    void moveFrameTo(Point topLeft) override;
    void centreFrame() override;
    Borders frameBorders() const override;
    Area screenArea() const override;
    std::optional<DisplayModeInfo> displayMode(int index) const override;
    DisplayModeInfo desktopMode() const override;
    bool enterFullscreen(std::optional<DisplayModeInfo> mode) override;
    void leaveFullscreen() override;
    ScreenMode screenMode() const override { return screenMode_; }
    // Events come in frame pixels already.
    Point windowToFrame(Point at) const override { return at; }
    void present(const FrameView& frame, Point offset) override;
    void showSystemPointer(bool shown) override { systemPointerShown_ = shown; }
    bool systemPointerShown() const override { return systemPointerShown_; }

    // Whether the desktop has framed the window yet (see FakeWindowSystem::frameLate).
    bool isFramed() const { return framed_; }

  private:
    friend class FakeWindowSystem;
    void place(Point topLeft);
    // The desktop frames the window: it keeps its frame's corner where the window was.
    void frame();
    void settle();

    FakeWindowSystem& system_;
    std::uint32_t id_;
    std::string title_;
    Size clientSize_;
    Point clientPosition_;
    Size windowedSize_;
    Point windowedPosition_;
    bool shown_ = false;
    bool framed_ = false;
    bool frameDue_ = false;
    PendingCentring centring_;
    bool minimized_ = false;
    int activations_ = 0;
    ScreenMode screenMode_ = ScreenMode::Windowed;
    std::optional<DisplayModeInfo> exclusiveMode_;
    int presentCount_ = 0;
    bool systemPointerShown_ = true;
    Size lastFrameSize_;
    Point lastOffset_;
    std::vector<std::uint32_t> lastFrame_;
};

class FakeWindowSystem final : public WindowSystem {
  public:
    // The desktop that windows open on; tests change these before or between steps.
    Area screen{0, 0, 1920, 1080};
    Borders borders{4, 28, 4, 4}; // the frame the desktop draws around each window
    DisplayModeInfo desktop{1920, 1080, 32, 60, 0};
    std::vector<DisplayModeInfo> modes{{1920, 1080, 32, 60, 0}, {1280, 720, 32, 60, 0}};
    bool refuseWindows = false;
    bool refuseExclusive = false; // a switch of the display mode fails
    bool refuseScaled = false;    // full screen on the desktop fails
    // As a window manager does, the desktop frames a window only once it has been shown, by
    // the next look at the event queue, which then reports the move; until then the window has
    // no frame. False: windows have their frame from the start.
    bool frameLate = true;

    // Queues an event (mouse positions already in frame pixels). Events for a window take its
    // id from `window()` when they carry none.
    void inject(Event event);
    std::size_t pendingEvents() const { return queue_.size(); }

    // The newest window still open, or nullptr.
    FakeWindow* window() const { return windows_.empty() ? nullptr : windows_.back(); }
    int windowsCreated() const { return created_; }

    std::unique_ptr<NativeWindow> createWindow(std::string_view gbkTitle, Size clientSize) override;
    void postQuit() override;
    std::optional<Event> pollEvent() override;

  private:
    friend class FakeWindow;
    std::deque<Event> queue_;
    std::vector<FakeWindow*> windows_;
    int created_ = 0;
};

} // namespace tavolle::platform
