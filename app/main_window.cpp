/*
 * Carries the game window's events to the rest of the shell: focus changes drive full screen,
 * music and the input flush, closing asks the player first, and painting presents the screen. It
 * shares the focus flag and the main window pointer with other code through globals.
 */
#include "app/main_window.h"

#include "app/controller.h"
#include "app/screen_output.h"
#include "graphics/screen_surface.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "platform/gbk.h"

namespace tavolle {

MainWindow* mainWindow = nullptr;
bool windowActive = true;

const std::string& GameTitle() {
    static const std::string title = platform::gbk("Tavolle ～Brindel Oakmoor～ Vestry");
    return title;
}

bool MainWindow::Create() {
    return Window::Create(GameTitle(), kScreenWidth, kScreenHeight);
}

platform::PointerMapping MainWindow::PointerMapping() const {
    // The mapping holds a weak handle instead of this object, so it may outlive the window;
    // positions then come back unchanged.
    return [window = handle()](platform::PointerPosition at) {
        auto native = window.lock();
        if (!native) return at;
        const platform::Point frame = native->windowToFrame({at.x, at.y});
        return platform::PointerPosition{frame.x, frame.y};
    };
}

void MainWindow::OnActivateApp(bool active) {
    windowActive = active;
    if (!backBuffer) return; // not started yet
    if (gameController) gameController->WindowActivated(active);
    // Includes the controller check, so the music calls below need no null test of their own.
    const bool musicFollowsFocus = !config.keepSoundInactive && gameController;
    if (active) {
        inputState.flushRequest = true;
        if (config.fullScreen) ReenterFullScreen();
        if (musicFollowsFocus && !gameController->IsBossScreenShown())
            gameController->ResumeMusic();
        // Requested again last, so it stands even if a step above used up the first request.
        inputState.flushRequest = true;
    } else {
        if (config.fullScreen) {
            backBuffer->LeaveFullscreen();
            Minimize();
        }
        if (musicFollowsFocus) gameController->PauseMusic();
    }
}

void MainWindow::OnClose() {
    static const std::string question = platform::gbk("确定要结束游戏吗？");
    // Any answer other than No ends the game.
    if (MessageBox(question, GameTitle(), platform::MessageBoxButtons::YesNo) ==
        platform::MessageBoxAnswer::No)
        inputState.flushRequest = true; // the click that closed the box must not reach the game
    else
        services_.windows.postQuit();
}

void MainWindow::OnPaint() {
    PresentScreen(); // nothing before the back buffer exists
}

} // namespace tavolle
