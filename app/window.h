#pragma once
// A window of the game: the host's window behind it, and the host's events for it turned into
// calls of virtual operations that a subclass overrides (the base ones do nothing unless said).

#include "platform/message_box.h"
#include "platform/services.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tavolle {

class Window {
  public:
    // Joins the window list; the host window is made by Create.
    explicit Window(platform::Services services);
    // Leaves the window list and closes the host window.
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the host window, hidden, with a GBK title and the client size given, centred on the
    // screen. False when the host cannot open it.
    bool Create(std::string_view gbkTitle, int clientWidth, int clientHeight);

    virtual void OnKeyDown(int scanCode);
    virtual void OnActivateApp(bool active);
    virtual void OnClose();
    virtual void OnDestroy();
    virtual void OnMove(int x, int y);
    virtual void OnSize(int width, int height);
    virtual void OnMouseMove(int x, int y);
    virtual void OnLButtonDown(int x, int y);
    virtual void OnLButtonUp(int x, int y);
    virtual void OnLButtonDblClk(int x, int y);
    virtual void OnRButtonDown(int x, int y);
    virtual void OnRButtonUp(int x, int y);
    virtual void OnRButtonDblClk(int x, int y);
    virtual void OnShowWindow(bool shown);
    virtual void OnMouseWheel(int delta);
    virtual void OnPaint();
    // Closes the host window while it is open.
    virtual void DestroyWindow();
    // Calls the operation for one event of this window.
    virtual void WindowProc(const platform::Event& event);
    // Right after the host window was opened.
    virtual void OnCreated();

    void Show(bool shown);
    // Top-left corner of the whole window, frame included, on the desktop; and moving it there.
    platform::Point Position() const;
    void MoveTo(int x, int y);
    void Minimize();
    void Activate();
    platform::MessageBoxAnswer
    MessageBox(std::string_view gbkText, std::optional<std::string_view> gbkCaption,
               platform::MessageBoxButtons buttons,
               platform::MessageBoxIcon icon = platform::MessageBoxIcon::None);
    bool IsAlive() const { return native_ != nullptr; }
    // Gives the client area this size and centres the whole window, frame included, on the screen.
    void SetClientSize(int width, int height);

    platform::NativeWindow* native() const { return native_.get(); }
    // The host window for the objects that work on it (the back buffer, input devices); they
    // find it gone once the window is destroyed.
    std::weak_ptr<platform::NativeWindow> handle() const { return native_; }

  protected:
    platform::Services services_;

  private:
    std::shared_ptr<platform::NativeWindow> native_;
};

// Every live Window, in the order they were made. Process-wide: the message loop hands each
// event to the window it is for.
extern std::vector<Window*> windowList;

} // namespace tavolle
