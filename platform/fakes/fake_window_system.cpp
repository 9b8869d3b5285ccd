/*
 * Plays the desktop for windows that exist only in memory: each keeps the position of its client
 * area, and the frame's corner is worked out from that and the current borders. With late frames,
 * showing a window only marks its frame as due; the next poll adds it and queues the resulting
 * move, and taking that move off the queue lets a waiting centring run again. Full screen sets the
 * windowed size and position aside until it is left.
 */
#include "platform/fakes/fake_window_system.h"

#include <algorithm>

namespace tavolle::platform {

FakeWindow::FakeWindow(FakeWindowSystem& system, std::uint32_t id, std::string gbkTitle,
                       Size clientSize)
    : system_(system), id_(id), title_(std::move(gbkTitle)), clientSize_(clientSize) {
    // Opens with its client area centred, as a new window does on the desktop.
    const Area s = system_.screen;
    // With the default screen, an 800 by 600 client area starts at ((1920 - 800) / 2, (1080 - 600)
    // / 2) = (560, 240).
    clientPosition_ = {s.x + (s.width - clientSize.width) / 2,
                       s.y + (s.height - clientSize.height) / 2};
    framed_ = !system_.frameLate;
    system_.windows_.push_back(this);
}

FakeWindow::~FakeWindow() {
    // The list holds bare pointers, so a window must leave it as it goes; the system in turn must
    // outlive its windows.
    std::erase(system_.windows_, this);
}

void FakeWindow::show() {
    shown_ = true;
    minimized_ = false;
    if (!framed_) frameDue_ = true;
}

void FakeWindow::frame() {
    frameDue_ = false;
    framed_ = true;
    // Read after framed_ is set, or the borders would still be zero. With the default borders a
    // client area at (560, 240) moves to (564, 268), which leaves the frame's corner at (560,
    // 240).
    const Borders b = frameBorders();
    clientPosition_.x += b.left;
    clientPosition_.y += b.top;
}

void FakeWindow::settle() {
    if (centring_.settle(framed_, 0)) centreFrame();
}

void FakeWindow::centreFrame() {
    place(centredFrame(screenArea(), clientSize_, frameBorders()));
    centring_.centred(framed_ || screenMode_ != ScreenMode::Windowed, 0);
}

void FakeWindow::hide() {
    shown_ = false;
}

void FakeWindow::activate() {
    ++activations_;
    minimized_ = false;
}

Point FakeWindow::framePosition() const {
    const Borders b = frameBorders();
    return {clientPosition_.x - b.left, clientPosition_.y - b.top};
}

void FakeWindow::moveFrameTo(Point topLeft) {
    place(topLeft);
    centring_.moved();
}

void FakeWindow::place(Point topLeft) {
    const Borders b = frameBorders();
    clientPosition_ = {topLeft.x + b.left, topLeft.y + b.top};
}

Borders FakeWindow::frameBorders() const {
    return framed_ && screenMode_ == ScreenMode::Windowed ? system_.borders : Borders{};
}

Area FakeWindow::screenArea() const {
    return system_.screen;
}

std::optional<DisplayModeInfo> FakeWindow::displayMode(int index) const {
    if (index < 0 || index >= static_cast<int>(system_.modes.size())) return std::nullopt;
    return system_.modes[static_cast<std::size_t>(index)];
}

DisplayModeInfo FakeWindow::desktopMode() const {
    return system_.desktop;
}

bool FakeWindow::enterFullscreen(std::optional<DisplayModeInfo> mode) {
    if (mode ? system_.refuseExclusive : system_.refuseScaled) return false;
    // Saved only on the way out of windowed mode: a switch from exclusive to scaled would
    // otherwise replace the windowed size with the full-screen one.
    if (screenMode_ == ScreenMode::Windowed) {
        windowedSize_ = clientSize_;
        windowedPosition_ = clientPosition_;
    }
    screenMode_ = mode ? ScreenMode::Exclusive : ScreenMode::Scaled;
    exclusiveMode_ = mode;
    clientPosition_ = {system_.screen.x, system_.screen.y};
    clientSize_ =
        mode ? Size{mode->width, mode->height} : Size{system_.screen.width, system_.screen.height};
    return true;
}

void FakeWindow::leaveFullscreen() {
    if (screenMode_ == ScreenMode::Windowed) return;
    screenMode_ = ScreenMode::Windowed;
    exclusiveMode_.reset();
    clientSize_ = windowedSize_;
    clientPosition_ = windowedPosition_;
}

void FakeWindow::present(const FrameView& frame, Point offset) {
    ++presentCount_;
    lastFrameSize_ = {frame.width, frame.height};
    lastOffset_ = offset;
    // The copy drops the gap between rows: with width 640 and pitch 656, row 2 is read from pixel
    // 1312 and stored at 1280, where lastFramePixel looks for it.
    lastFrame_.resize(static_cast<std::size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.pitch,
                    frame.width, lastFrame_.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
}

void FakeWindowSystem::inject(Event event) {
    // Ids start at 1, as createWindow counts up before it uses the number, so 0 is free to mean
    // that none was given.
    if (event.windowId == 0 && event.type != EventType::Quit && window())
        event.windowId = window()->id();
    queue_.push_back(event);
}

std::unique_ptr<NativeWindow> FakeWindowSystem::createWindow(std::string_view gbkTitle,
                                                             Size clientSize) {
    if (refuseWindows) return nullptr;
    ++created_;
    return std::make_unique<FakeWindow>(*this, static_cast<std::uint32_t>(created_),
                                        std::string(gbkTitle), clientSize);
}

void FakeWindowSystem::postQuit() {
    queue_.push_back(Event{.type = EventType::Quit});
}

std::optional<Event> FakeWindowSystem::pollEvent() {
    for (FakeWindow* window : windows_)
        if (window->frameDue_) {
            // Framed first, so that the event carries the position after the shift. It queues
            // behind events injected earlier.
            window->frame();
            queue_.push_back(Event{.type = EventType::Moved,
                                   .windowId = window->id(),
                                   .x = window->clientPosition_.x,
                                   .y = window->clientPosition_.y});
        }
    if (queue_.empty()) return std::nullopt;
    Event next = queue_.front();
    queue_.pop_front();
    // As the real system does: a window whose centring waits for its frame is centred again.
    if (next.type == EventType::Moved || next.type == EventType::Resized ||
        next.type == EventType::Shown)
        for (FakeWindow* window : windows_)
            if (window->id() == next.windowId) window->settle();
    return next;
}

} // namespace tavolle::platform
