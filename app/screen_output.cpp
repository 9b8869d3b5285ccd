/*
 * Sends the back buffer to the main window and moves the two between windowed and full screen. The
 * functions share the process-wide window, buffer and configuration, and do nothing while a window
 * or buffer they need is missing.
 */
#include "app/screen_output.h"

#include "app/main_window.h"
#include "graphics/screen_surface.h"
#include "persist/config.h"

namespace tavolle {

namespace {

void ShowWindowed() {
    mainWindow->SetClientSize(kScreenWidth, kScreenHeight);
}

// The window in its new state, in front, painted at once.
void Reveal() {
    mainWindow->Show(true);
    mainWindow->Activate();
    PresentScreen();
}

} // namespace

void PresentScreen() {
    if (!backBuffer) return;
    backBuffer->Present(0, 0);
}

void PresentChangedScreen() {
    if (!backBuffer) return;
    backBuffer->PresentIfChanged(0, 0);
}

void ToggleFullScreen() {
    if (!mainWindow || !backBuffer) return;
    // The flag is taken as the current state, so start-up code that wants full screen clears it
    // before toggling, as TestPatternController::Start does.
    if (config.fullScreen) {
        config.fullScreen = 0;
        backBuffer->LeaveFullscreen();
        ShowWindowed();
    } else if (backBuffer->EnterFullscreen(config.maxRefreshRate() != 0)) {
        config.fullScreen = 1;
    }
    Reveal();
}

void ReenterFullScreen() {
    if (!mainWindow || !backBuffer) return;
    if (!backBuffer->EnterFullscreen(config.maxRefreshRate() != 0)) {
        // With the flag cleared, the next toggle tries to enter full screen instead of leaving it.
        config.fullScreen = 0;
        ShowWindowed();
    }
}

} // namespace tavolle
