// The program shell on the platform doubles: window, message loop, close question, full screen
// and focus, with the game controller on the smallest game.

#include "app/application.h"
#include "app/main_window.h"
#include "input/input_state.h"
#include "input/scan_codes.h"
#include "persist/config.h"
#include "platform/fakes/fake_services.h"
#include "platform/gbk.h"
#include "support/mini_game_test.h"

#include <gtest/gtest.h>

using namespace tavolle;
using platform::Event;
using platform::EventType;
using platform::MessageBoxAnswer;
using platform::ScreenMode;

namespace {

using test::kCentredFrame;

// Fixture for the shell tests. A test may start the game several times in turn; each driver is
// dropped with driver.reset() before the next Start.
class ShellTest : public test::MiniGameTest {
  protected:
    // Hides the base's Start so that a start here goes through configure. It is read at the call,
    // so a test must assign it before starting.
    bool Start() { return MiniGameTest::Start(configure); }
    platform::FakeWindow& window() { return driver->window(); }
    // Only queues the event: it takes effect when the next Step, DispatchMessages or MessageLoop
    // handles it. Several events queued together are handled in one pass.
    void Inject(Event event) { driver->host.windows.inject(event); }
    bool Step() { return driver->Step(); }
    // Passes until the next present.
    void StepToPresent() {
        // The count is taken before the first pass, so at least one pass is made even if a picture
        // was shown just before. Passes that present nothing are tolerated.
        const int before = window().presentCount();
        while (window().presentCount() == before)
            ASSERT_TRUE(Step());
    }

    // Does nothing unless a test replaces it. A replacement that captures a loop's case by
    // reference may be called only during that turn of the loop.
    std::function<void(test::GameDriver&)> configure = [](test::GameDriver&) {};
};

TEST_F(ShellTest, StartsWithTheCentredWindowShowingTheLoadingPicture) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(driver->host.windows.windowsCreated(), 1);
    EXPECT_EQ(window().title(), platform::gbk("Tavolle ～Brindel Oakmoor～ Vestry"));
    EXPECT_TRUE(window().isShown());
    EXPECT_EQ(window().clientSize(), (platform::Size{800, 600}));
    // Painted once before the first frame: the loading picture in the bottom right corner.
    ASSERT_EQ(window().presentCount(), 1);
    EXPECT_EQ(window().lastFramePixel(799, 599), game.loadingColour);
    // The picture's top left pixel. With a width of 100 it would cover columns 700 to 799, so
    // column 700 has its colour and column 699, checked next, is still black.
    EXPECT_EQ(window().lastFramePixel(800 - game.loadingWidth, 600 - game.loadingHeight),
              game.loadingColour);
    EXPECT_EQ(window().lastFramePixel(799 - game.loadingWidth, 599), 0u);
    EXPECT_EQ(window().lastFramePixel(0, 0), 0u);

    // The first frames show the game: nothing yet, on this game. By then the desktop has
    // framed the window, and it is centred frame included.
    StepToPresent();
    EXPECT_EQ(window().lastFramePixel(799, 599), 0u);
    EXPECT_TRUE(window().isFramed());
    // This is the place of the frame, not of the client area, so it can be checked only after the
    // window has been framed.
    EXPECT_EQ(window().framePosition(), kCentredFrame);
}

TEST_F(ShellTest, TheCloseQuestionEndsTheGameOnlyOnYes) {
    // Each answer gets a start of its own, because Yes ends the game.
    for (MessageBoxAnswer answer : {MessageBoxAnswer::No, MessageBoxAnswer::Yes}) {
        SCOPED_TRACE(answer == MessageBoxAnswer::Yes ? "yes" : "no");
        ASSERT_TRUE(Start());
        // Set before the close is injected: the box is answered while the event is being handled,
        // and there is no later moment to do it.
        driver->host.messageBoxes.answer(answer);
        driver->Press(KeyF4); // arrives together with the close: dropped when the game goes on
        Inject({.type = EventType::CloseRequest});
        if (answer == MessageBoxAnswer::Yes) {
            // MessageLoop returns only when the game ends, so it is called for Yes alone; 0 is the
            // exit code.
            EXPECT_EQ(driver->app->MessageLoop(), 0); // ends at the next message
        } else {
            // Three passes give a leftover F4 time to act. The window staying windowed is what
            // shows that the key was dropped.
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(Step());
            EXPECT_EQ(window().screenMode(), ScreenMode::Windowed);
            EXPECT_FALSE(config.fullScreen);
        }
        // This refers into the driver's own list, so it must not be used after the reset below.
        const auto& shown = driver->host.messageBoxes.shown().back();
        EXPECT_EQ(shown.text, platform::gbk("确定要结束游戏吗？"));
        EXPECT_EQ(shown.caption, GameTitle());
        EXPECT_EQ(shown.buttons, platform::MessageBoxButtons::YesNo);
        EXPECT_EQ(shown.owner, static_cast<platform::NativeWindow*>(&window()));
        driver.reset();
    }
}

TEST_F(ShellTest, FullScreenTwiceReturnsToTheCentredWindow) {
    struct Case {
        const char* what;
        bool offers800x600, refuseScaled;
        // The mode expected after the first F4. Windowed means that the switch was refused and the
        // window stays as it is.
        ScreenMode fullScreen;
    };
    const Case cases[] = {
        {"display without an 800x600 mode", false, false, ScreenMode::Scaled},
        {"display with an 800x600 mode", true, false, ScreenMode::Exclusive},
        {"full screen refused", false, true, ScreenMode::Windowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure = [&](test::GameDriver& d) {
            // The list is replaced, not extended: without the second entry the display has no
            // 800x600 mode and full screen has to be scaled.
            d.host.windows.modes = {{1920, 1080, 32, 60, 1}};
            if (c.offers800x600) d.host.windows.modes.push_back({800, 600, 32, 60, 2});
            d.host.windows.refuseScaled = c.refuseScaled;
        };
        ASSERT_TRUE(Start());
        // Away from the centre, so that a window put back in the centre can be told from one that
        // was left where it stood.
        mainWindow->MoveTo(10, 10); // the player moved it
        EXPECT_EQ(mainWindow->Position(), (platform::Point{10, 10}));

        driver->Tap(KeyF4);
        EXPECT_EQ(window().screenMode(), c.fullScreen);
        // The setting follows the mode that was reached, not the one asked for: after a refusal it
        // stays 0.
        EXPECT_EQ(config.fullScreen != 0, c.fullScreen != ScreenMode::Windowed);
        EXPECT_TRUE(window().isShown());

        driver->Tap(KeyF4);
        EXPECT_EQ(window().screenMode(), ScreenMode::Windowed);
        EXPECT_EQ(window().clientSize(), (platform::Size{800, 600}));
        // A refused switch never left the window, so nothing is claimed about its place in that
        // case.
        if (c.fullScreen != ScreenMode::Windowed) {
            EXPECT_EQ(window().framePosition(), kCentredFrame);
        }
        // With Alt held F4 is the window's own close, not the switch.
        driver->Hold(KeyLeftAlt);
        driver->Tap(KeyF4);
        driver->Release(KeyLeftAlt);
        // In the first two cases a switch would show here as Scaled or Exclusive; in the refused
        // one the mode is Windowed either way.
        EXPECT_EQ(window().screenMode(), ScreenMode::Windowed);
        driver.reset();
    }
}

TEST_F(ShellTest, AGameSavedInFullScreenStartsInFullScreen) {
    // The settings are read during Start, so they have to be on disk before it.
    test::GameDriver::SaveSettings([](ConfigRecord& c) { c.fullScreen = 1; });
    ASSERT_TRUE(Start());
    EXPECT_TRUE(config.fullScreen);
    EXPECT_EQ(window().screenMode(), ScreenMode::Scaled);
    EXPECT_TRUE(window().isShown());
}

// Follows one full screen game through losing the focus, getting it back, and getting it back when
// the display refuses.
TEST_F(ShellTest, LosingTheFocusInFullScreenMinimisesAndStopsTheGame) {
    ASSERT_TRUE(Start());
    driver->Tap(KeyF4);
    ASSERT_EQ(window().screenMode(), ScreenMode::Scaled);

    Inject({.type = EventType::Activate, .active = false});
    ASSERT_TRUE(Step());
    EXPECT_FALSE(windowActive);
    EXPECT_EQ(window().screenMode(), ScreenMode::Windowed);
    EXPECT_TRUE(window().isMinimized());
    // Both baselines are taken after the pass that minimised the window, so that pass counts
    // neither as a present nor as waiting time.
    const int presents = window().presentCount();
    const std::uint32_t before = driver->host.clock.now();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Step());
    EXPECT_EQ(window().presentCount(), presents);                  // no frame at all
    // The waits add up to 50 ms for three passes, which is 60 passes a second: in whole
    // milliseconds they end at 16, 33 and 50.
    EXPECT_EQ(driver->host.clock.now() - before, 16u + 17u + 17u); // asleep a frame's wait per pass

    Inject({.type = EventType::Activate, .active = true});
    ASSERT_TRUE(Step());
    EXPECT_EQ(window().screenMode(), ScreenMode::Scaled);
    // The setting outlives the minimising although the window was windowed meanwhile; this is how
    // full screen comes back.
    EXPECT_TRUE(config.fullScreen);

    // Back in full screen fails: the game takes its window again instead.
    Inject({.type = EventType::Activate, .active = false});
    // Neither this loss of focus nor the return has been handled yet: the single Step below takes
    // both, and meets the refusal on the way back.
    driver->host.windows.refuseScaled = true;
    Inject({.type = EventType::Activate, .active = true});
    ASSERT_TRUE(Step());
    EXPECT_EQ(window().screenMode(), ScreenMode::Windowed);
    // The setting is cleared along with the mode, so the configuration agrees with the window the
    // player now has.
    EXPECT_FALSE(config.fullScreen);
    EXPECT_EQ(window().framePosition(), kCentredFrame);
}

TEST_F(ShellTest, KeepsRunningInTheBackgroundWhenConfigured) {
    test::GameDriver::SaveSettings([](ConfigRecord& c) { c.keepRunningInactive = 1; });
    ASSERT_TRUE(Start());
    Inject({.type = EventType::Activate, .active = false});
    const int presents = window().presentCount();
    // Ends only with a present, so the game has to draw without the focus for this test to get any
    // further.
    StepToPresent();
    EXPECT_GT(window().presentCount(), presents);
}

TEST_F(ShellTest, PaintingNeedsNoFrame) {
    ASSERT_TRUE(Start());
    const int presents = window().presentCount();
    Inject({.type = EventType::Expose});
    // Only the waiting events are handled here, without the rest of a pass, so the one extra
    // present comes from the Expose itself.
    ASSERT_TRUE(driver->app->DispatchMessages());
    EXPECT_EQ(window().presentCount(), presents + 1);
}

} // namespace

namespace {

// Names the operation each event reached.
class RecordingWindow final : public Window {
  public:
    using Window::Window;
    // Collects the calls in order, each closed by a semicolon. An event that reached two
    // operations, or none, therefore differs from the expected text.
    std::string calls;
    void OnKeyDown(int scanCode) override { Log("key", scanCode); }
    void OnActivateApp(bool active) override { Log(active ? "activate" : "deactivate"); }
    void OnClose() override { Log("close"); }
    void OnPaint() override { Log("paint"); }
    void OnShowWindow(bool shown) override { Log(shown ? "shown" : "hidden"); }
    void OnMove(int x, int y) override { Log("move", x, y); }
    void OnSize(int w, int h) override { Log("size", w, h); }
    void OnMouseMove(int x, int y) override { Log("mouse", x, y); }
    void OnLButtonDown(int x, int y) override { Log("ldown", x, y); }
    void OnLButtonUp(int x, int y) override { Log("lup", x, y); }
    void OnLButtonDblClk(int x, int y) override { Log("ldbl", x, y); }
    void OnRButtonDown(int x, int y) override { Log("rdown", x, y); }
    void OnRButtonUp(int x, int y) override { Log("rup", x, y); }
    void OnRButtonDblClk(int x, int y) override { Log("rdbl", x, y); }
    void OnMouseWheel(int delta) override { Log("wheel", delta); }

  private:
    // Arguments that are left out add nothing, while a zero is written: Log("move", 5, 6) gives
    // "move 5 6;" and Log("paint") gives "paint;".
    void Log(const char* name, std::optional<int> a = {}, std::optional<int> b = {}) {
        calls += name;
        if (a) calls += ' ' + std::to_string(*a);
        if (b) calls += ' ' + std::to_string(*b);
        calls += ';';
    }
};

} // namespace

TEST(WindowProc, EachEventReachesItsOperation) {
    using platform::PointerButton;
    struct Case {
        Event event;
        // The whole text expected in calls; empty means that the event must reach no operation.
        const char* call;
    };
    // Numbers are logged in decimal, so scan code 0x3B appears as 59. Key releases and the middle
    // button reach nothing, and a mouse position outside the client area, such as -3, is passed on
    // unclamped.
    const Case cases[] = {
        {{.type = EventType::KeyDown, .scanCode = 0x3B}, "key 59;"},
        {{.type = EventType::KeyUp, .scanCode = 0x3B}, ""},
        {{.type = EventType::Activate, .active = true}, "activate;"},
        {{.type = EventType::Activate, .active = false}, "deactivate;"},
        {{.type = EventType::CloseRequest}, "close;"},
        {{.type = EventType::Expose}, "paint;"},
        {{.type = EventType::Shown, .active = true}, "shown;"},
        {{.type = EventType::Moved, .x = 5, .y = 6}, "move 5 6;"},
        {{.type = EventType::Resized, .x = 800, .y = 600}, "size 800 600;"},
        {{.type = EventType::MouseMove, .x = -3, .y = 700}, "mouse -3 700;"},
        {{.type = EventType::ButtonDown, .x = 1, .y = 2, .button = PointerButton::Left},
         "ldown 1 2;"},
        {{.type = EventType::ButtonUp, .x = 1, .y = 2, .button = PointerButton::Left}, "lup 1 2;"},
        {{.type = EventType::DoubleClick, .x = 1, .y = 2, .button = PointerButton::Left},
         "ldbl 1 2;"},
        {{.type = EventType::ButtonDown, .x = 3, .y = 4, .button = PointerButton::Right},
         "rdown 3 4;"},
        {{.type = EventType::ButtonUp, .x = 3, .y = 4, .button = PointerButton::Right}, "rup 3 4;"},
        {{.type = EventType::DoubleClick, .x = 3, .y = 4, .button = PointerButton::Right},
         "rdbl 3 4;"},
        {{.type = EventType::ButtonDown, .button = PointerButton::Middle}, ""},
        {{.type = EventType::Wheel, .wheel = 120}, "wheel 120;"},
    };
    // Declared before the window, so it is destroyed after it: the window is built on these
    // services.
    platform::FakeServices host;
    RecordingWindow window(host.services());
    for (const Case& c : cases) {
        // The same window serves all cases, so the calls of the one before must be cleared.
        window.calls.clear();
        // Called directly, so no real or fake window has to be opened and no queue stands between
        // the event and the operation.
        window.WindowProc(c.event);
        EXPECT_EQ(window.calls, c.call);
    }
}
