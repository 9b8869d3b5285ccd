#pragma once
// Showing the back buffer in the main window, windowed or full screen.

namespace tavolle {

// Copies the finished back buffer into the window, unless there is none yet. A movie is drawn
// into the back buffer like everything else.
void PresentScreen();
// The same for the frame loop: a frame identical to the one the window shows is not sent again.
void PresentChangedScreen();

// Switches between the centred 800 × 600 window and full screen, and records the choice in the
// configuration. When full screen cannot be entered the game stays windowed and nothing is
// recorded.
void ToggleFullScreen();

// Full screen again after the window regained the focus; when that fails, the game goes back
// to its window and the configuration says so.
void ReenterFullScreen();

} // namespace tavolle
