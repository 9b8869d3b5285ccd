#pragma once
// A test of the game on the smallest game (support/mini_game.h) in a scratch folder, with the
// font double standing in for the installed faces. The test sets up `game`, then Start writes
// it and starts it through a new driver.

#include "platform/fakes/fake_font_service.h"
#include "support/game_driver.h"
#include "support/mini_game.h"
#include "support/scoped_font_service.h"
#include "support/scratch_dir.h"

#include <memory>

namespace tavolle::test {

class MiniGameTest : public ScratchDir {
  protected:
    void TearDown() override {
        driver.reset();
        ScratchDir::TearDown();
    }
    // Writes the game and makes a new driver for it, which `prepare` may set up.
    template <class Prepare> bool Start(Prepare prepare) {
        game.Write();
        driver = std::make_unique<GameDriver>();
        prepare(*driver);
        return driver->Start();
    }
    bool Start() {
        return Start([](GameDriver&) {});
    }

    platform::FakeFontService fonts;
    const ScopedFontService installed{fonts};
    MiniGame game;
    std::unique_ptr<GameDriver> driver;
};

} // namespace tavolle::test
