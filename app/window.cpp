/*
 * Wraps a host window and passes its events to virtual operations. An object joins the shared
 * window list when constructed, gets its host window in Create and may lose it in DestroyWindow
 * while the object lives on. Calls that need the host window therefore test native_ first and do
 * nothing without it.
 */
#include "app/window.h"

#include <algorithm>

namespace tavolle {

// Constructors and destructors change this vector, which invalidates iterators; a loop over it
// must not keep one across a handler that may make or destroy a window.
std::vector<Window*> windowList;

Window::Window(platform::Services services) : services_(services) {
    windowList.push_back(this);
}

Window::~Window() {
    std::erase(windowList, this);
    // By now the subclass part is gone, so OnDestroy reaches the empty base version. A subclass
    // that needs its own OnDestroy called has to destroy the window in its own destructor.
    Window::DestroyWindow();
}

bool Window::Create(std::string_view gbkTitle, int clientWidth, int clientHeight) {
    native_ = services_.windows.createWindow(gbkTitle, {clientWidth, clientHeight});
    // After a failure the object stays in the window list, with IsAlive false.
    if (!native_) return false;
    // native_ is already set, so an override can use the host window, but the sizing and centring
    // below are still to come.
    OnCreated();
    SetClientSize(clientWidth, clientHeight);
    return true;
}

void Window::OnKeyDown(int) {}
void Window::OnActivateApp(bool) {}
void Window::OnClose() {}
void Window::OnDestroy() {}
void Window::OnMove(int, int) {}
void Window::OnSize(int, int) {}
void Window::OnMouseMove(int, int) {}
void Window::OnLButtonDown(int, int) {}
void Window::OnLButtonUp(int, int) {}
void Window::OnLButtonDblClk(int, int) {}
void Window::OnRButtonDown(int, int) {}
void Window::OnRButtonUp(int, int) {}
void Window::OnRButtonDblClk(int, int) {}
void Window::OnShowWindow(bool) {}
void Window::OnMouseWheel(int) {}
void Window::OnPaint() {}
void Window::OnCreated() {}

void Window::DestroyWindow() {
    // Makes a second call harmless: the destructor after an explicit close does not run OnDestroy
    // again.
    if (!native_) return;
    // Called before the reset so that an override can still reach the host window.
    OnDestroy();
    native_.reset();
}

void Window::WindowProc(const platform::Event& event) {
    using platform::EventType;
    using platform::PointerButton;
    // A button event for anything but left or right calls no operation.
    const bool left = event.button == PointerButton::Left;
    const bool right = event.button == PointerButton::Right;
    switch (event.type) {
    case EventType::KeyDown:
        OnKeyDown(event.scanCode);
        break;
    case EventType::Activate:
        OnActivateApp(event.active);
        break;
    case EventType::CloseRequest:
        OnClose();
        break;
    case EventType::Expose:
        OnPaint();
        break;
    case EventType::Shown:
        // For this event the active field carries whether the window is shown.
        OnShowWindow(event.active);
        break;
    case EventType::Moved:
        OnMove(event.x, event.y);
        break;
    case EventType::Resized:
        OnSize(event.x, event.y);
        break;
    case EventType::MouseMove:
        OnMouseMove(event.x, event.y);
        break;
    case EventType::ButtonDown:
        if (left) OnLButtonDown(event.x, event.y);
        if (right) OnRButtonDown(event.x, event.y);
        break;
    case EventType::ButtonUp:
        if (left) OnLButtonUp(event.x, event.y);
        if (right) OnRButtonUp(event.x, event.y);
        break;
    case EventType::DoubleClick:
        if (left) OnLButtonDblClk(event.x, event.y);
        if (right) OnRButtonDblClk(event.x, event.y);
        break;
    case EventType::Wheel:
        OnMouseWheel(event.wheel);
        break;
    // A key's release has no operation here; StandInKeyboard, for one, takes it from the events
    // directly.
    case EventType::KeyUp:
    case EventType::Quit:
        break;
    }
}

void Window::Show(bool shown) {
    if (!native_) return;
    if (shown)
        native_->show();
    else
        native_->hide();
}

platform::Point Window::Position() const {
    // Without a host window the result is a default point, which the caller can tell from a real
    // position only through IsAlive.
    return native_ ? native_->framePosition() : platform::Point{};
}

void Window::MoveTo(int x, int y) {
    if (native_) native_->moveFrameTo({x, y});
}

void Window::Minimize() {
    if (native_) native_->minimize();
}

void Window::Activate() {
    if (native_) native_->activate();
}

platform::MessageBoxAnswer Window::MessageBox(std::string_view gbkText,
                                              std::optional<std::string_view> gbkCaption,
                                              platform::MessageBoxButtons buttons,
                                              platform::MessageBoxIcon icon) {
    // Goes through the service and not native_, so it also runs before Create, with a null window
    // pointer.
    return services_.messageBoxes.show(native_.get(), gbkText, gbkCaption, buttons, icon);
}

void Window::SetClientSize(int width, int height) {
    if (!native_) return;
    // Size first: the centring depends on the frame's final size.
    native_->setClientSize({width, height});
    native_->centreFrame();
}

} // namespace tavolle
