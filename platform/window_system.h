#pragma once
// The game's window on the host: creating it, its place on the desktop, full screen, the display
// modes of its screen, presenting finished frames, and the queue of events. One interface with
// an SDL implementation (sdl_window_system.h) and a double for tests (fakes/fake_window_system.h).

#include "platform/events.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace tavolle::platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle by its top-left corner and size.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Area&, const Area&) = default;
};

// Thickness of the frame the desktop draws around a window's client area.
struct Borders {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Borders&, const Borders&) = default;
};

// One mode a display can be switched to. `hostFormat` identifies it to the host.
struct DisplayModeInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0; // Hz, 0 when unknown
    std::uint32_t hostFormat = 0;
    friend bool operator==(const DisplayModeInfo&, const DisplayModeInfo&) = default;
};

enum class ScreenMode : std::uint8_t {
    Windowed,
    Exclusive, // the display switched to a mode of the frame's size
    Scaled,    // the desktop keeps its mode; the frame is scaled to it with black bars
};

// A finished frame: width × height pixels 0xAARRGGBB (alpha ignored), rows top to bottom,
// `pitch` pixels apart.
struct FrameView {
    std::span<const std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class NativeWindow {
  public:
    virtual ~NativeWindow() = default;

    // The id that events for this window carry.
    virtual std::uint32_t id() const = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    virtual void minimize() = 0;
    // Brings the window to the front and gives it the input focus.
    virtual void activate() = 0;

    virtual Size clientSize() const = 0;
    // Sets the client area's size, keeping the window where it is.
    virtual void setClientSize(Size size) = 0;
    // Top-left corner of the whole window, frame included, on the desktop.
    virtual Point framePosition() const = 0;
    virtual void moveFrameTo(Point topLeft) = 0;
    // Moves the window so that the whole of it, frame included, is centred on its screen.
    virtual void centreFrame() = 0;
    virtual Borders frameBorders() const = 0;
    // The desktop area of the display the window is on.
    virtual Area screenArea() const = 0;

    // Display modes of the window's display, by index from 0; nullopt past the last one.
    virtual std::optional<DisplayModeInfo> displayMode(int index) const = 0;
    virtual DisplayModeInfo desktopMode() const = 0;
    // Full screen in `mode` (one of displayMode's), or, with nullopt, on the desktop as it is,
    // the frame scaled to it. False when the host refused; the window then stays as it was.
    virtual bool enterFullscreen(std::optional<DisplayModeInfo> mode) = 0;
    // Back to a window (and to the desktop's own mode).
    virtual void leaveFullscreen() = 0;
    virtual ScreenMode screenMode() const = 0;

    // The frame pixel under a point of the client area (in the window's own pixels): the same
    // point in a window of the frame's size, mapped back through the scaling in full screen.
    virtual Point windowToFrame(Point at) const = 0;

    // Shows the frame in the client area with its top-left corner at `offset` (in frame pixels).
    // In full screen it is scaled to the screen keeping its aspect ratio, between black bars;
    // mouse events are then mapped back to frame pixels.
    virtual void present(const FrameView& frame, Point offset = {}) = 0;

    // The desktop's own mouse pointer over the window: hidden while the game draws its own.
    virtual void showSystemPointer(bool shown) = 0;
    virtual bool systemPointerShown() const = 0;
};

class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // A new top-level window, hidden, with a client area of `clientSize` (also the size of the
    // frames it will show) and a GBK title; nullptr when the host cannot open one.
    [[nodiscard]] virtual std::unique_ptr<NativeWindow> createWindow(std::string_view gbkTitle,
                                                                     Size clientSize) = 0;

    // Queues a Quit event behind the events already waiting.
    virtual void postQuit() = 0;

    // The next waiting event, or nullopt when none is waiting; never blocks.
    virtual std::optional<Event> pollEvent() = 0;
};

// A new window is framed by the desktop only some time after it is first shown (a window
// manager reparents it into its frame), and again after full screen; until then its frame is
// unknown. A centring done before then is redone once the frame is known, so that the whole
// window, frame included, ends up centred, unless the window was moved to a place of its own
// in between: that place was asked for, and stays.
class PendingCentring {
  public:
    // After a centring: to be redone when the frame is not known yet.
    void centred(bool framed, std::uint64_t nowMs) {
        if (framed)
            since_.reset();
        else
            since_ = nowMs;
    }
    // After a move to a place of the window's own.
    void moved() { since_.reset(); }
    // For each move, resize or showing the desktop reports: true when the centring is due now.
    // A desktop that draws no frame never reports one: after a while the centring is dropped.
    bool settle(bool framed, std::uint64_t nowMs) {
        if (!since_) return false;
        if (nowMs - *since_ > kSettleTimeMs) {
            since_.reset();
            return false;
        }
        if (!framed) return false;
        since_.reset();
        return true;
    }
    bool pending() const { return since_.has_value(); }

  private:
    static constexpr std::uint64_t kSettleTimeMs = 2000;
    std::optional<std::uint64_t> since_;
};

// Top-left corner of a window frame that centres a client area of `client` size, framed by
// `borders`, on `screen`.
Point centredFrame(Area screen, Size client, Borders borders);

// Where a frame of `frame` size goes on an output of `output` size: as large as fits with the
// aspect ratio kept, centred.
Area letterbox(Size output, Size frame);
// The frame pixel under output point `at` for a frame shown in `placed`; points on the black
// bars give coordinates outside the frame.
Point outputToFrame(Area placed, Size frame, Point at);

} // namespace tavolle::platform
