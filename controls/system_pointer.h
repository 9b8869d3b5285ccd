#pragma once
// The desktop's pointer over the game's window. More than one part of the game shows and hides
// it (the game's own pointer hides it inside the 800 x 600, the cover screen shows it), so it
// keeps a count as desktops do: each Hide is undone by one Show, and the pointer shows while the
// count is 0 or more. The window's own switch is idempotent; only the count's crossings reach it.

namespace tavolle::platform {
class NativeWindow;
}

namespace tavolle::controls {

class SystemPointer {
  public:
    // `window`: whose pointer it is, not owned; may be null (nothing is shown or hidden).
    explicit SystemPointer(platform::NativeWindow* window) : window_(window) {}

    void Show();
    void Hide();
    bool shown() const { return count_ >= 0; }
    int count() const { return count_; }

  private:
    void Apply();

    platform::NativeWindow* window_;
    int count_ = 0; // the desktop shows its pointer until told otherwise
};

} // namespace tavolle::controls
