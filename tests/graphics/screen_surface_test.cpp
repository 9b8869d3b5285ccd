/*
 * Tests the choice of a display mode, the way into and out of full screen, and the sending of
 * frames, against a fake window system. A test sets what the fake offers or refuses, drives a
 * DisplayMode or ScreenSurface, then reads the result back from the fake window: its screen mode,
 * size, present count and last frame. Full screen is a state of the shared window, so it lasts
 * beyond the call that set it until something restores it.
 */
#include "graphics/screen_surface.h"
#include "platform/fakes/fake_window_system.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavolle;
using platform::DisplayModeInfo;
using platform::ScreenMode;

namespace {

// fake_ is a plain pointer to the object that window_ owns, so it dangles once the last owner lets
// the window go.
class ScreenSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters to FindMode. Three entries are 800x600 at 32 bits, with 60, 75 and 75
        // Hz, and the last number of each entry is unique, so a test can tell which one was taken.
        windows_.modes = {
            {1920, 1080, 32, 60, 1}, {800, 600, 32, 60, 2},  {800, 600, 16, 85, 3},
            {800, 600, 32, 75, 4},   {1024, 768, 32, 75, 5}, {800, 600, 32, 75, 6},
        };
        window_ = windows_.createWindow("T", {800, 600});
        fake_ = static_cast<platform::FakeWindow*>(window_.get());
    }

    platform::FakeWindowSystem windows_;
    std::shared_ptr<platform::NativeWindow> window_;
    platform::FakeWindow* fake_ = nullptr;
};

} // namespace

TEST_F(ScreenSurfaceTest, FindModeTakesTheFirstMatchOrTheLastOfTheHighestRate) {
    DisplayMode mode(window_);
    DisplayModeInfo found;
    ASSERT_TRUE(mode.FindMode(800, 600, 32, found, false));
    EXPECT_EQ(found.hostFormat, 2u); // 60 Hz, the first listed
    // With true the rate decides: 75 Hz beats 60, and at equal rates entry 6 replaces entry 4.
    ASSERT_TRUE(mode.FindMode(800, 600, 32, found, true));
    EXPECT_EQ(found.hostFormat, 6u); // the second of the two 75 Hz modes

    // Filled with values that match no listed mode, so a failed search that wrote to its result
    // would show.
    DisplayModeInfo untouched{1, 2, 3, 4, 5};
    EXPECT_FALSE(mode.FindMode(800, 600, 24, untouched, true));
    EXPECT_FALSE(mode.FindMode(640, 480, 32, untouched, false));
    EXPECT_EQ(untouched, (DisplayModeInfo{1, 2, 3, 4, 5}));
}

TEST_F(ScreenSurfaceTest, FullScreenSwitchesModeWhenOfferedAndScalesOtherwise) {
    struct Case {
        const char* what;
        std::vector<DisplayModeInfo> modes;
        bool refuseExclusive, refuseScaled;
        bool entered;
        ScreenMode screenMode;
    };
    const std::vector<DisplayModeInfo> withMode{{800, 600, 32, 60, 2}};
    const std::vector<DisplayModeInfo> without{{1920, 1080, 32, 60, 1}};
    const Case cases[] = {
        {"an 800x600 mode", withMode, false, false, true, ScreenMode::Exclusive},
        {"no such mode", without, false, false, true, ScreenMode::Scaled},
        {"the mode refused", withMode, true, false, true, ScreenMode::Scaled},
        {"nothing allowed", withMode, true, true, false, ScreenMode::Windowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows_.modes = c.modes;
        windows_.refuseExclusive = c.refuseExclusive;
        windows_.refuseScaled = c.refuseScaled;
        DisplayMode mode(window_);
        EXPECT_EQ(mode.SetFullscreen(800, 600, 0, true), c.entered);
        EXPECT_EQ(mode.active(), c.entered);
        EXPECT_EQ(fake_->screenMode(), c.screenMode);
        // This also runs after the row that never entered full screen, where the window must stay
        // as it is. It puts the shared window back for the next row.
        mode.Restore();
        EXPECT_EQ(fake_->screenMode(), ScreenMode::Windowed);
        EXPECT_EQ(fake_->clientSize(), (platform::Size{800, 600}));
    }
}

TEST_F(ScreenSurfaceTest, RestoreLeavesAloneWhatItDidNotChange) {
    ASSERT_TRUE(fake_->enterFullscreen(std::nullopt)); // made full screen by someone else
    DisplayMode mode(window_);
    mode.Restore();
    EXPECT_EQ(fake_->screenMode(), ScreenMode::Scaled);
}

TEST_F(ScreenSurfaceTest, TheBackBufferIsPresentedWholeAndRestoresTheWindowWhenDeleted) {
    // Held by pointer so that the test can end the surface's life with reset() and look at the
    // window afterwards.
    auto screen = std::make_unique<ScreenSurface>();
    ASSERT_TRUE(screen->Init(window_, false, kScreenWidth, kScreenHeight));
    EXPECT_EQ(screen->width(), 800);
    EXPECT_EQ(screen->height(), 600);
    EXPECT_FALSE(screen->transparent());
    screen->at(0, 0) = 0x123456;
    screen->at(799, 599) = 0xABCDEF;
    screen->Present(0, 0);
    ASSERT_EQ(fake_->presentCount(), 1);
    EXPECT_EQ(fake_->lastFrameSize(), (platform::Size{800, 600}));
    EXPECT_EQ(fake_->lastFramePixel(0, 0), 0x123456u);
    EXPECT_EQ(fake_->lastFramePixel(799, 599), 0xABCDEFu);
    EXPECT_EQ(fake_->lastFramePixel(400, 300), 0u); // cleared at Init

    ASSERT_TRUE(screen->EnterFullscreen(false));
    EXPECT_EQ(fake_->screenMode(), ScreenMode::Exclusive);
    // No LeaveFullscreen comes first: destroying the surface must be enough to bring the window
    // back.
    screen.reset();
    EXPECT_EQ(fake_->screenMode(), ScreenMode::Windowed);
}

TEST_F(ScreenSurfaceTest, StartingFullScreenFailsWhenFullScreenIsRefused) {
    windows_.refuseExclusive = windows_.refuseScaled = true;
    ScreenSurface screen;
    // Init reports the refusal instead of settling for a window. The same object can be
    // initialised again once scaling is allowed.
    EXPECT_FALSE(screen.Init(window_, true, kScreenWidth, kScreenHeight));
    windows_.refuseScaled = false;
    EXPECT_TRUE(screen.Init(window_, true, kScreenWidth, kScreenHeight));
    EXPECT_EQ(fake_->screenMode(), ScreenMode::Scaled);
}

TEST_F(ScreenSurfaceTest, AScreenOutlivingItsWindowShowsNothing) {
    ScreenSurface screen;
    ASSERT_TRUE(screen.Init(window_, false, kScreenWidth, kScreenHeight));
    ASSERT_TRUE(screen.EnterFullscreen(false));
    // The fixture gives up the window while the screen is still in full screen. The calls below
    // must cope with its absence, and fake_ is cleared because it would dangle.
    window_.reset();
    fake_ = nullptr;
    screen.Present(0, 0);
    EXPECT_FALSE(screen.EnterFullscreen(false));
    screen.LeaveFullscreen();
    EXPECT_EQ(windows_.window(), nullptr);
}

TEST_F(ScreenSurfaceTest, OnlyFramesTheWindowDoesNotShowAreSentAgain) {
    ScreenSurface screen;
    ASSERT_TRUE(screen.Init(window_, false, kScreenWidth, kScreenHeight));
    // The steps run in order on one surface and build on each other. A row with the same total as
    // the row above expects that no frame was sent.
    const struct {
        const char* what;
        std::function<void()> step;
        int presents; // in all, after the step
    } steps[] = {
        {"the first frame", [&] { screen.PresentIfChanged(0, 0); }, 1},
        {"the same frame", [&] { screen.PresentIfChanged(0, 0); }, 1},
        {"one pixel changed",
         [&] {
             screen.at(799, 599) = 1;
             screen.PresentIfChanged(0, 0);
         },
         2},
        {"the same again", [&] { screen.PresentIfChanged(0, 0); }, 2},
        {"at another place", [&] { screen.PresentIfChanged(0, 4); }, 3},
        {"a repaint", [&] { screen.Present(0, 4); }, 4},
        {"after a repaint", [&] { screen.PresentIfChanged(0, 4); }, 4},
        {"after something else painted the window",
         [&] {
             screen.ForgetPresented();
             screen.PresentIfChanged(0, 4);
         },
         5},
        {"in a resized window",
         [&] {
             window_->setClientSize({1024, 768});
             screen.PresentIfChanged(0, 4);
         },
         6},
        {"full screen",
         [&] {
             // A failed ASSERT_TRUE returns from this lambda only, so the loop below still checks
             // the count.
             ASSERT_TRUE(screen.EnterFullscreen(false));
             screen.PresentIfChanged(0, 4);
         },
         7},
        {"still full screen", [&] { screen.PresentIfChanged(0, 4); }, 7},
        {"a frame not drawn again",
         [&] {
             screen.MarkUndrawn();
             screen.PresentIfChanged(0, 4);
         },
         7},
        {"a frame not drawn again, at another place",
         [&] {
             screen.MarkUndrawn();
             screen.PresentIfChanged(0, 0);
         },
         8},
        {"drawn again after that", // the mark holds for one present only
         [&] {
             // The first call uses up the mark without sending, so the total stays at 8. The pixel
             // written next is therefore noticed and makes it 9; a mark that lasted until a real
             // send would hide it.
             screen.MarkUndrawn();
             screen.PresentIfChanged(0, 0);
             screen.at(0, 0) = 2;
             screen.PresentIfChanged(0, 0);
         },
         9},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(fake_->presentCount(), s.presents) << s.what;
    }
    EXPECT_EQ(fake_->lastFramePixel(799, 599), 1u);
}
