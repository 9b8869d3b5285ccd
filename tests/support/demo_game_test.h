#pragma once
// The fixture of the end-to-end tests: a scratch folder holding the built demo game, and the
// game program on the platform doubles that a test starts in it.

#include "game/game.h"
#include "support/demo_game.h"
#include "support/game_driver.h"
#include "support/scratch_dir.h"

#include <memory>

namespace tavolle::test {

class DemoGameTest : public ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ASSERT_NO_FATAL_FAILURE(linkDemoGame(dir()));
    }
    void TearDown() override {
        driver.reset();
        ScratchDir::TearDown();
    }
    // A new game program, started on the demo; the one before it (if any) is gone first.
    [[nodiscard]] bool StartDriver() {
        driver.reset();
        driver = std::make_unique<GameDriver>();
        return driver->Start();
    }
    Game& game() { return driver->game().game(); }

    std::unique_ptr<GameDriver> driver;
};

} // namespace tavolle::test
