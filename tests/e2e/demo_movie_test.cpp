// The demo's opening movie played through the real application, game controller and movie
// player on the platform doubles: its pictures at two moments (against the expected pictures
// in tests/golden), its sound in the mixer, its end, and F4 and F1 while it plays.

#include "app/game_controller.h"
#include "input/scan_codes.h"
#include "persist/config.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavolle {
namespace {

class DemoMovie : public test::DemoGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        ASSERT_TRUE(StartDriver());
        driver->Steps(1); // the start-up script starts the opening movie
        ASSERT_TRUE(playing());
    }
    bool playing() { return driver->game().IsMoviePlaying(); }
    // Frames until the movie has played `ms` milliseconds of its sound.
    void PlayUntil(int ms) {
        while (played_ < std::size_t(ms) * 44100 / 1000) {
            driver->Steps(1);
            played_ += test::GameDriver::kSamplesPerFrame;
        }
    }
    int Loudest() const {
        int most = 0;
        for (const std::int16_t s : driver->lastSound)
            most = std::max(most, std::abs(int(s)));
        return most;
    }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer));
    }

    std::size_t played_ = 0;
};

TEST_F(DemoMovie, TheOpeningPlaysWithItsSoundAndEndsWithItsStream) {
    EXPECT_EQ(waitState, wait::Movie);
    // The town by day dissolving into the morning street, and the arcade at dusk as the bakery
    // leaves it; the title music under them.
    PlayUntil(1900);
    ExpectScreen("demo_movie_1900ms");
    EXPECT_GT(Loudest(), 1000);
    PlayUntil(6000);
    ExpectScreen("demo_movie_6000ms");
    EXPECT_GT(Loudest(), 1000);
    EXPECT_EQ(waitState, wait::Movie);

    // Ten seconds, then the script goes on to the title screen (which halts it).
    PlayUntil(9900);
    EXPECT_TRUE(playing());
    PlayUntil(10300);
    EXPECT_FALSE(playing());
    driver->Steps(2);
    EXPECT_EQ(waitState, wait::Stopped);
    ExpectScreen("demo_first_frame");
}

TEST_F(DemoMovie, F4DoesNothingWhileItPlays) {
    driver->Tap(KeyF4);
    EXPECT_EQ(config.fullScreen, 0);
    EXPECT_TRUE(playing());
    driver->Click(400, 300); // ends it
    driver->Steps(2);
    EXPECT_FALSE(playing());
    driver->Tap(KeyF4);
    EXPECT_EQ(config.fullScreen, 1);
}

TEST_F(DemoMovie, F1HoldsItUnderTheCoverWithItsSound) {
    PlayUntil(3000);
    EXPECT_GT(Loudest(), 1000);
    driver->Tap(KeyF1);
    ASSERT_TRUE(driver->game().IsBossScreenShown());
    driver->Steps(30);
    EXPECT_EQ(Loudest(), 0); // the movie's sound is held too
    EXPECT_TRUE(playing());
    driver->Tap(KeyF1);
    driver->Steps(5);
    EXPECT_GT(Loudest(), 1000); // and goes on
    EXPECT_TRUE(playing());
}

} // namespace
} // namespace tavolle
