#pragma once
// The one game window: fixed 800 × 600 client area, black, with a title bar.

#include "app/window.h"

#include <string>

namespace tavolle {

class MainWindow final : public Window {
  public:
    using Window::Window;

    // Opens it hidden and centred, titled with the game's name.
    bool Create();
    // Turns positions in the window's own pixels into back-buffer pixels, for the mouse.
    platform::PointerMapping PointerMapping() const;

    void OnActivateApp(bool active) override;
    // Asks whether to end the game; No drops the input that answered, Yes ends the loop.
    void OnClose() override;
    void OnPaint() override;
};

// The game's name, the window's title and the caption of its questions (GBK).
const std::string& GameTitle();

// Process-wide values of the shell, read by the frame loop, the input poll and the controller:
// the main window (made by the controller's start-up) and whether the game window has the
// focus. (The wheel reaches the game through the mouse device, InputManager::takeWheel.)
extern MainWindow* mainWindow;
extern bool windowActive;

} // namespace tavolle
