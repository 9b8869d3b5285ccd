#pragma once
// STAND-IN until the game controller exists, which replaces it as Application's default
// controller. It starts the way the controller's start-up does as far as this program goes
// (main window, input devices, back buffer, shown, full screen when configured) and draws a test
// pattern: eight colour bars over a band in which a white square moves 4 pixels per update.
// F4 toggles full screen, as it will in the game.

#include "app/controller.h"
#include "app/main_window.h"
#include "graphics/screen_surface.h"
#include "input/input_manager.h"

#include <memory>

namespace tavolle {

class TestPatternController final : public Controller {
  public:
    // The pattern, for the tests that look for it.
    static constexpr Pixel kBars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                       0xFF00FF, 0xFF0000, 0x0000FF, 0x808080};
    static constexpr int kBarWidth = kScreenWidth / 8;
    static constexpr int kBarHeight = 400;
    static constexpr Pixel kBand = 0x202020;
    static constexpr Pixel kSquare = 0xFFFFFF;
    static constexpr int kSquareSize = 100;
    static constexpr int kSquareTop = 450;
    static constexpr int kSquareStep = 4;
    // Left edge of the square after `updates` updates.
    static int SquareLeft(unsigned updates) {
        return static_cast<int>(updates * kSquareStep % (kScreenWidth - kSquareSize));
    }

    explicit TestPatternController(platform::Services services) : services_(services) {}
    ~TestPatternController() override;

    bool Start() override;
    void Update() override;
    void Draw() override;
    bool IsMoviePlaying() const override { return false; }
    void PauseMusic() override {}
    void ResumeMusic() override {}
    bool IsBossScreenShown() const override { return false; }

    unsigned updates() const { return updates_; }

  private:
    platform::Services services_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<InputManager> input_;
    std::unique_ptr<ScreenSurface> screen_;
    unsigned updates_ = 0;
};

} // namespace tavolle
