/*
 * Brings up the window, input devices and back buffer, then draws a pattern whose square moves
 * with the update count. Start publishes each object through its process-wide pointer once it is
 * ready, since the full-screen and presenting functions reach them that way. When a step fails,
 * Start returns false and what was already made is left to the destructor.
 */
#include "app/test_pattern_controller.h"

#include "app/screen_output.h"
#include "input/scan_codes.h"
#include "persist/config.h"
#include "platform/gbk.h"

namespace tavolle {

bool TestPatternController::Start() {
    window_ = std::make_unique<MainWindow>(services_);
    if (!window_->Create()) return false;
    mainWindow = window_.get();

    input_ = std::make_unique<InputManager>();
    if (!input_->init(services_.input.open(0, window_->PointerMapping()), config.keyboardMap,
                      config.buttonMap)) {
        window_->MessageBox(platform::gbk("输入设备初始化失败"), std::nullopt,
                            platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error);
        return false;
    }
    inputManager = input_.get();

    screen_ = std::make_unique<ScreenSurface>();
    if (!screen_->Init(window_->handle(), false, kScreenWidth, kScreenHeight)) {
        window_->MessageBox(platform::gbk("DIBDraw初始化失败"), std::nullopt,
                            platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error);
        return false;
    }
    backBuffer = screen_.get();

    window_->Show(true);
    if (config.fullScreen) {
        // ToggleFullScreen would leave full screen if the flag were still set; cleared, it enters
        // and sets the flag again on success.
        config.fullScreen = 0;
        ToggleFullScreen();
    }
    Draw();
    PresentScreen();
    return true;
}

// Runs in the reverse order of Start, and clears each shared pointer before its object goes, so
// none is left dangling.
TestPatternController::~TestPatternController() {
    backBuffer = nullptr;
    screen_.reset();
    inputManager = nullptr;
    input_.reset();
    mainWindow = nullptr;
    window_.reset();
}

void TestPatternController::Update() {
    ++updates_;
    const bool altHeld = inputState.keyHeld(KeyLeftAlt) || inputState.keyHeld(KeyRightAlt);
    // Alt is ruled out so that Alt+F4 does not also switch the screen mode.
    if (inputState.keyNew(KeyF4) && !altHeld) ToggleFullScreen();
}

void TestPatternController::Draw() {
    ScreenSurface& s = *screen_;
    for (int i = 0; i < 8; ++i)
        s.FillRect(i * kBarWidth, 0, (i + 1) * kBarWidth, kBarHeight, kBars[i]);
    // The band is repainted in full, which wipes the square from its last place.
    s.FillRect(0, kBarHeight, kScreenWidth, kScreenHeight, kBand);
    // The range is 800 - 100 = 700 pixels: update 174 gives 696, and update 175 gives 700 % 700 =
    // 0, back at the left edge.
    const int left = SquareLeft(updates_);
    s.FillRect(left, kSquareTop, left + kSquareSize, kSquareTop + kSquareSize, kSquare);
}

} // namespace tavolle
