/*
 * Wraps SDL windows and turns SDL's event queue into the game's events. Each window enters itself
 * in the system's id map when built and leaves it when destroyed, so the system has to outlive its
 * windows. pollEvent uses that map to find the window an event belongs to, converts mouse
 * positions into frame pixels and lets a window that was moved, resized or shown finish a pending
 * centring. The frame size behind that conversion comes from the latest present call.
 */
#include "platform/sdl_window_system.h"

#include "platform/gbk.h"
#include "platform/sdl_events.h"
#include "platform/sdl_presenter.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace tavolle::platform {

// Owns its SDL_Window. Positions given to and returned by the frame methods are those of the outer
// frame, while SDL's own are those of the client area; frameBorders() bridges the two.
class SdlWindow final : public NativeWindow {
  public:
    SdlWindow(SdlWindowSystem& system, SDL_Window* window, Size frameSize)
        : system_(system), window_(window), frameSize_(frameSize) {
        system_.windows_[id()] = this;
    }
    ~SdlWindow() override {
        // id() asks SDL about the window, so the map entry has to go while the window still
        // exists.
        system_.windows_.erase(id());
        presenter_.reset(); // the renderer goes before its window
        SDL_DestroyWindow(window_);
    }

    bool openPresenter() {
        presenter_ = std::make_unique<SdlPresenter>();
        return presenter_->open(window_);
    }
    SDL_Window* sdl() const { return window_; }

    Point windowToFrame(Point at) const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // Equal sizes need no mapping. Otherwise the window may be stretched: with a 1280x960
        // window and a 640x480 frame, (100, 50) becomes (50, 25). Points over the black bars land
        // outside the frame.
        if (Size{w, h} == frameSize_) return at;
        return outputToFrame(letterbox({w, h}, frameSize_), frameSize_, at);
    }

    std::uint32_t id() const override { return SDL_GetWindowID(window_); }
    void show() override { SDL_ShowWindow(window_); }
    void hide() override { SDL_HideWindow(window_); }
    bool isShown() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }
    void minimize() override { SDL_MinimizeWindow(window_); }
    void activate() override { SDL_RaiseWindow(window_); }

    Size clientSize() const override {
        Size size;
        SDL_GetWindowSize(window_, &size.width, &size.height);
        return size;
    }
    void setClientSize(Size size) override { SDL_SetWindowSize(window_, size.width, size.height); }
    Borders frameBorders() const override {
        Borders b;
        // Known only once the desktop has framed the window; unframed until then.
        if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
        return b;
    }
    Point framePosition() const override {
        Point client;
        SDL_GetWindowPosition(window_, &client.x, &client.y);
        Borders b = frameBorders();
        // The reverse of place(): a client area at (108, 131) with borders of 8 left and 31 on top
        // gives a frame at (100, 100).
        return {client.x - b.left, client.y - b.top};
    }
    void moveFrameTo(Point topLeft) override {
        place(topLeft);
        centring_.moved();
    }
    void centreFrame() override {
        place(centredFrame(screenArea(), clientSize(), frameBorders()));
        // Before the desktop has framed the window (not yet shown, or just back from full
        // screen) the frame is unknown: centre it again once it is known.
        centring_.centred(frameBorders() != Borders{}, SDL_GetTicks64());
    }
    // Called for each move or resize of this window that the desktop reports.
    void settle() {
        // centreFrame() records the centring anew with the borders and time of this moment, so the
        // next settle() judges by those.
        if (centring_.settle(frameBorders() != Borders{}, SDL_GetTicks64())) centreFrame();
    }
    Area screenArea() const override {
        SDL_Rect r{0, 0, 0, 0};
        SDL_GetDisplayBounds(displayIndex(), &r);
        return {r.x, r.y, r.w, r.h};
    }

    std::optional<DisplayModeInfo> displayMode(int index) const override {
        SDL_DisplayMode mode;
        // An index past the last mode fails here, so a caller can count up from 0 until it gets
        // nothing.
        if (SDL_GetDisplayMode(displayIndex(), index, &mode) != 0) return std::nullopt;
        return toInfo(mode);
    }
    DisplayModeInfo desktopMode() const override {
        SDL_DisplayMode mode{};
        SDL_GetDesktopDisplayMode(displayIndex(), &mode);
        return toInfo(mode);
    }
    bool enterFullscreen(std::optional<DisplayModeInfo> mode) override {
        if (mode) {
            // hostFormat is SDL's own pixel format, kept by toInfo() so that a listed mode can be
            // handed back unchanged.
            SDL_DisplayMode sdlMode{mode->hostFormat, mode->width, mode->height, mode->refreshRate,
                                    nullptr};
            // The mode is set first because exclusive full screen switches the display to the
            // window's current mode. On failure screenMode_ keeps its old value.
            if (SDL_SetWindowDisplayMode(window_, &sdlMode) != 0 ||
                SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0)
                return false;
            screenMode_ = ScreenMode::Exclusive;
            return true;
        }
        // Without a mode the window covers the desktop at its present resolution, and the
        // presenter scales the frame to fit.
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
        screenMode_ = ScreenMode::Scaled;
        return true;
    }
    void leaveFullscreen() override {
        SDL_SetWindowFullscreen(window_, 0);
        screenMode_ = ScreenMode::Windowed;
    }
    ScreenMode screenMode() const override { return screenMode_; }

    void showSystemPointer(bool shown) override {
        // SDL keeps one visibility for the pointer, so this affects all of the program's windows.
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }
    bool systemPointerShown() const override { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

    void present(const FrameView& frame, Point offset) override {
        // Mouse positions are mapped into the size last presented, so a change of the game's
        // resolution takes effect here.
        frameSize_ = {frame.width, frame.height};
        if (presenter_) presenter_->present(frame, offset);
    }

  private:
    // Puts the frame's top-left corner there. Before the frame is known the window itself goes
    // there, and the desktop then puts its frame's corner at the same place.
    void place(Point topLeft) {
        Borders b = frameBorders();
        SDL_SetWindowPosition(window_, topLeft.x + b.left, topLeft.y + b.top);
    }
    // SDL answers a negative index on failure; the first display stands in then.
    int displayIndex() const { return std::max(SDL_GetWindowDisplayIndex(window_), 0); }
    static DisplayModeInfo toInfo(const SDL_DisplayMode& mode) {
        // SDL counts the bits that carry colour: SDL_PIXELFORMAT_RGB888 gives 24 although a pixel
        // takes 32.
        return {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate,
                mode.format};
    }

    SdlWindowSystem& system_;
    SDL_Window* window_;
    Size frameSize_;
    PendingCentring centring_;
    std::unique_ptr<SdlPresenter> presenter_;
    ScreenMode screenMode_ = ScreenMode::Windowed;
};

SdlWindowSystem::SdlWindowSystem() {
    // The close button asks the game (which may say no) instead of ending SDL's loop at once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The game itself decides what losing the focus in full screen does.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started_) std::fprintf(stderr, "tavolle: cannot open a display: %s\n", SDL_GetError());
}

SdlWindowSystem::~SdlWindowSystem() {
    // SDL counts the starts of a subsystem, so only a start that succeeded may be given back.
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<NativeWindow> SdlWindowSystem::createWindow(std::string_view gbkTitle,
                                                            Size clientSize) {
    if (!started_) return nullptr;
    SDL_Window* window = SDL_CreateWindow(gbkToUtf8(gbkTitle).c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, clientSize.width,
                                          clientSize.height, SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "tavolle: cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    auto result = std::make_unique<SdlWindow>(*this, window, clientSize);
    // From here `result` owns the window; dropping it takes the window out of the map and destroys
    // it.
    if (!result->openPresenter()) return nullptr;
    return result;
}

void SdlWindowSystem::postQuit() {
    if (!started_) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The quit waits its turn in the queue, behind the events already there.
    SDL_PushEvent(&quit);
}

std::optional<Event> SdlWindowSystem::pollEvent() {
    if (!started_) return std::nullopt;
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        std::optional<Event> event = translateSdlEvent(sdl);
        // Events the game has no use for are skipped, so an empty result means the queue has run
        // dry.
        if (!event) continue;
        auto it = windows_.find(event->windowId);
        SdlWindow* window = it != windows_.end() ? it->second : nullptr;
        // An event for no window, or for one already destroyed, is passed on with its coordinates
        // untouched.
        if (!window) return event;
        switch (event->type) {
        case EventType::Moved:
        case EventType::Resized:
        case EventType::Shown:
            window->settle();
            break;
        case EventType::MouseMove:
        case EventType::ButtonDown:
        case EventType::ButtonUp:
        case EventType::DoubleClick: {
            Point p = window->windowToFrame({event->x, event->y});
            event->x = p.x;
            event->y = p.y;
            break;
        }
        default:
            break;
        }
        return event;
    }
    return std::nullopt;
}

SDL_Window* sdlWindowOf(NativeWindow* window) {
    // The cast also yields null for a null `window`.
    auto* sdl = dynamic_cast<SdlWindow*>(window);
    return sdl ? sdl->sdl() : nullptr;
}

} // namespace tavolle::platform
