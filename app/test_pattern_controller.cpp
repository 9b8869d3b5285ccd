#include "app/test_pattern_controller.h"

#include "app/screen_output.h"
#include "platform/gbk.h"

namespace tavolle {

namespace {
constexpr std::uint8_t kToggleKey = 0x3E;         // F4
constexpr std::uint8_t kAltKeys[] = {0x38, 0xB8}; // left and right Alt
} // namespace

bool TestPatternController::Start() {
    window_ = std::make_unique<MainWindow>(services_);
    if (!window_->Create()) return false;
    mainWindow = window_.get();

    keyboard_ = std::make_unique<StandInKeyboard>();
    services_.windows.addObserver(*keyboard_);
    standInKeyboard = keyboard_.get();

    screen_ = std::make_unique<ScreenSurface>();
    if (!screen_->Init(window_->handle(), false, kScreenWidth, kScreenHeight)) {
        window_->MessageBox(platform::gbk("DIBDraw初始化失败"), std::nullopt,
                            platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error);
        return false;
    }
    backBuffer = screen_.get();

    window_->Show(true);
    if (config.fullScreen) {
        config.fullScreen = false;
        ToggleFullScreen();
    }
    Draw();
    PresentScreen();
    return true;
}

TestPatternController::~TestPatternController() {
    if (keyboard_) services_.windows.removeObserver(*keyboard_);
    standInKeyboard = nullptr;
    backBuffer = nullptr;
    screen_.reset();
    mainWindow = nullptr;
    window_.reset();
}

void TestPatternController::Update() {
    ++updates_;
    const bool altHeld =
        (inputState.heldKeys[kAltKeys[0]] | inputState.heldKeys[kAltKeys[1]]) & 0x80;
    if ((inputState.newKeys[kToggleKey] & 0x80) && !altHeld) ToggleFullScreen();
}

void TestPatternController::Draw() {
    ScreenSurface& s = *screen_;
    for (int i = 0; i < 8; ++i)
        s.FillRect(i * kBarWidth, 0, (i + 1) * kBarWidth, kBarHeight, kBars[i]);
    s.FillRect(0, kBarHeight, kScreenWidth, kScreenHeight, kBand);
    const int left = SquareLeft(updates_);
    s.FillRect(left, kSquareTop, left + kSquareSize, kSquareTop + kSquareSize, kSquare);
}

} // namespace tavolle
