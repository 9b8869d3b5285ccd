#pragma once
// Runs the real application and game controller on the platform doubles, frame by frame, in
// the current folder (the game folder): the test presses keys, moves and clicks the mouse and
// turns the wheel between frames, and reads what the window showed. The sound plays into an
// offline output that nothing pulls, so every sound keeps playing where it started, except
// while a movie plays: then each frame pulls one frame's worth (a 60th of a second), so that
// the movie, which keeps time by its sound, runs as in the game.

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/game_controller.h"
#include "app/main_window.h"
#include "game/modes.h"
#include "graphics/screen_surface.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/config_file.h"
#include "persist/game_state.h"
#include "platform/audio_offline.h"
#include "platform/fakes/fake_services.h"
#include "platform/files.h"
#include "screens/title/title_screen.h"
#include "screens/title/title_screen_task.h"

#include <memory>

namespace tavolle::test {

// Where the game's window frame is centred on the doubles' 1920 × 1080 desktop with its
// 4/28/4/4 frame.
inline constexpr platform::Point kCentredFrame{556, 224};
// Where the doubles' mouse rests when the game starts: outside the game's frame.
inline constexpr platform::Point kMouseAway{-100, -100};

class GameDriver {
  public:
    GameDriver() {
        SetConfigDefaults(config);
        inputState = {};
        windowActive = true;
    }
    ~GameDriver() { app.reset(); } // shuts the game down while the doubles still exist

    // Creates the application and starts the game, with the options an author may give it;
    // false when the start failed.
    bool Start(const AuthorOptions& options = {}) {
        app = std::make_unique<Application>(
            host.services(), [this, options](platform::Services services) {
                auto controller = std::make_unique<GameController>(services, [this] {
                    auto output = std::make_unique<platform::OfflineAudioOutput>();
                    audio = output.get();
                    return output;
                });
                controller->SetAuthorOptions(options);
                return controller;
            });
        if (!app->Run()) return false;
        // The player's mouse rests outside the game's window until a test moves it, so that
        // the game's own pointer shows only where a test put it.
        if (host.input.mouse()) host.input.mouse()->moveTo(kMouseAway.x, kMouseAway.y);
        return true;
    }
    // A configuration file the next start reads: the defaults changed by `edit`.
    template <class Edit> static void SaveSettings(Edit edit) {
        ConfigRecord record;
        SetConfigDefaults(record);
        edit(record);
        ASSERT_TRUE(platform::makeDirectory("Save\\"));
        ASSERT_TRUE(SaveConfig(record));
    }
    // Takes the title screen away at once, as if it had never been asked for, and leaves the
    // game in story play with the script stopped: for tests of what the story shows alone.
    void DismissTitle() {
        if (TitleScreen* title = FindTitleScreen(game().game())) title->Remove();
        Steps(1);
        gameMode = mode::Normal;
    }
    // Past the demo's opening: the start-up script's movie ended by a click, then the title
    // taken away. False while a movie still plays.
    [[nodiscard]] bool PassTheOpening() {
        Steps(1);
        Click(400, 300);
        Steps(2);
        if (game().IsMoviePlaying()) return false;
        DismissTitle();
        return true;
    }
    // Ends the game as the program does after its message loop.
    void Exit() { app->Exit(); }

    GameController& game() { return dynamic_cast<GameController&>(*gameController); }
    platform::FakeWindow& window() { return *host.windows.window(); }

    // One pass of the message loop: the waiting events, then one pass of the frame pacer (on
    // the fake clock every pass is a whole frame: update, draw, present). False once the
    // loop ended.
    bool Step() {
        if (!app->DispatchMessages()) return false;
        if (audio && gameController && gameController->IsMoviePlaying())
            lastSound = audio->render(kSamplesPerFrame);
        app->Frame();
        return true;
    }
    static constexpr std::size_t kSamplesPerFrame = 44100 / 60;
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(Step());
    }

    // A key pressed and released before the next frame, which sees it.
    void Press(std::uint8_t scanCode) {
        host.input.keyboard()->press(scanCode);
        host.input.keyboard()->release(scanCode);
    }
    // A key pressed, the frame that sees it, and one that sees it released.
    void Tap(std::uint8_t scanCode) {
        Press(scanCode);
        Steps(2);
    }
    void Hold(std::uint8_t scanCode) { host.input.keyboard()->press(scanCode); }
    void Release(std::uint8_t scanCode) { host.input.keyboard()->release(scanCode); }

    void MoveMouse(int x, int y) { host.input.mouse()->moveTo(x, y); }
    // A click at (x, y) seen by the next frame.
    void Click(int x, int y, platform::PointerButton button = platform::PointerButton::Left) {
        MoveMouse(x, y);
        host.input.mouse()->press(button);
        host.input.mouse()->release(button);
    }
    void TurnWheel(int delta) { host.input.mouse()->turnWheel(delta); }

    // The frame last shown in the window, as the back buffer's pixels.
    const std::vector<std::uint32_t>& LastFrame() { return window().lastFrame(); }

    platform::FakeServices host; // outlives the application
    std::unique_ptr<Application> app;
    platform::OfflineAudioOutput* audio = nullptr; // the game's, while it runs
    std::vector<std::int16_t> lastSound;           // what the last frame of a movie played
};

} // namespace tavolle::test
