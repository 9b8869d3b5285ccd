// The program shell on the platform doubles: window, message loop, close question, full screen
// and focus, with the stand-in controller's test pattern.

#include "app/application.h"
#include "app/main_window.h"
#include "app/test_pattern_controller.h"
#include "input/input_state.h"
#include "input/scan_codes.h"
#include "persist/config.h"
#include "platform/fakes/fake_services.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

using namespace tavolle;
using platform::Event;
using platform::EventType;
using platform::MessageBoxAnswer;
using platform::ScreenMode;

namespace {

// The centred frame on the doubles' 1920 × 1080 desktop with its 4/28/4/4 frame.
constexpr platform::Point kCentred{556, 224};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetConfigDefaults(config);
        inputState = {};
        windowActive = true;
        wheelDelta = 0;
    }

    bool Start() {
        app = std::make_unique<Application>(host.services());
        return app->Run();
    }
    platform::FakeWindow& window() { return *host.windows.window(); }
    const TestPatternController& controller() {
        return dynamic_cast<const TestPatternController&>(*gameController);
    }
    void Inject(Event event) { host.windows.inject(event); }
    // A key pressed and released before the next frame.
    void Press(std::uint8_t scanCode) {
        host.input.keyboard()->press(scanCode);
        host.input.keyboard()->release(scanCode);
    }
    // A key tapped: the frame that sees it, and one that sees it up again.
    void Tap(std::uint8_t scanCode) {
        Press(scanCode);
        ASSERT_TRUE(Step());
        ASSERT_TRUE(Step());
    }
    // One pass of the message loop; false when it ended.
    bool Step() {
        if (!app->DispatchMessages()) return false;
        app->Frame();
        return true;
    }
    // Passes until the next present.
    void StepToPresent() {
        const int before = window().presentCount();
        while (window().presentCount() == before)
            ASSERT_TRUE(Step());
    }

    platform::FakeServices host; // outlives the application
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(ShellTest, StartsWithTheCentredWindowShowingTheMovingPattern) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(host.windows.windowsCreated(), 1);
    EXPECT_EQ(window().title(), platform::gbk("Tavolle ～Brindel Oakmoor～ Vestry"));
    EXPECT_TRUE(window().isShown());
    EXPECT_EQ(window().clientSize(), (platform::Size{800, 600}));
    EXPECT_EQ(window().framePosition(), kCentred);
    ASSERT_GE(window().presentCount(), 1); // painted before the first frame

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(window().lastFramePixel(50 + 100 * i, 200), TestPatternController::kBars[i]) << i;
    EXPECT_EQ(window().lastFramePixel(5, 420), TestPatternController::kBand);
    const int square = TestPatternController::SquareLeft(0);
    EXPECT_EQ(window().lastFramePixel(square + 50, 500), TestPatternController::kSquare);

    StepToPresent();
    const int moved = TestPatternController::SquareLeft(controller().updates());
    EXPECT_NE(moved, square);
    EXPECT_EQ(window().lastFramePixel(moved + 50, 500), TestPatternController::kSquare);
    EXPECT_EQ(window().lastFramePixel(square + 1, 500), TestPatternController::kBand);
}

TEST_F(ShellTest, TheCloseQuestionEndsTheGameOnlyOnYes) {
    for (MessageBoxAnswer answer : {MessageBoxAnswer::No, MessageBoxAnswer::Yes}) {
        SCOPED_TRACE(answer == MessageBoxAnswer::Yes ? "yes" : "no");
        SetUp();
        ASSERT_TRUE(Start());
        host.messageBoxes.answer(answer);
        Press(KeyF4); // arrives together with the close: dropped when the game goes on
        Inject({.type = EventType::CloseRequest});
        if (answer == MessageBoxAnswer::Yes) {
            EXPECT_EQ(app->MessageLoop(), 0); // ends at the next message
        } else {
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(Step());
            EXPECT_EQ(window().screenMode(), ScreenMode::Windowed);
            EXPECT_FALSE(config.fullScreen);
        }
        const auto& shown = host.messageBoxes.shown().back();
        EXPECT_EQ(shown.text, platform::gbk("确定要结束游戏吗？"));
        EXPECT_EQ(shown.caption, GameTitle());
        EXPECT_EQ(shown.buttons, platform::MessageBoxButtons::YesNo);
        EXPECT_EQ(shown.owner, static_cast<platform::NativeWindow*>(&window()));
        app.reset();
    }
}

TEST_F(ShellTest, FullScreenTwiceReturnsToTheCentredWindow) {
    struct Case {
        const char* what;
        bool offers800x600, refuseScaled;
        ScreenMode fullScreen;
    };
    const Case cases[] = {
        {"display without an 800x600 mode", false, false, ScreenMode::Scaled},
        {"display with an 800x600 mode", true, false, ScreenMode::Exclusive},
        {"full screen refused", false, true, ScreenMode::Windowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        host.windows.modes = {{1920, 1080, 32, 60, 1}};
        if (c.offers800x600) host.windows.modes.push_back({800, 600, 32, 60, 2});
        host.windows.refuseScaled = c.refuseScaled;
        ASSERT_TRUE(Start());
        mainWindow->MoveTo(10, 10); // the player moved it
        EXPECT_EQ(mainWindow->Position(), (platform::Point{10, 10}));

        Tap(KeyF4);
        EXPECT_EQ(window().screenMode(), c.fullScreen);
        EXPECT_EQ(config.fullScreen != 0, c.fullScreen != ScreenMode::Windowed);
        EXPECT_TRUE(window().isShown());

        Tap(KeyF4);
        EXPECT_EQ(window().screenMode(), ScreenMode::Windowed);
        EXPECT_EQ(window().clientSize(), (platform::Size{800, 600}));
        if (c.fullScreen != ScreenMode::Windowed) {
            EXPECT_EQ(window().framePosition(), kCentred);
        }
        app.reset();
    }
}

TEST_F(ShellTest, AGameSavedInFullScreenStartsInFullScreen) {
    config.fullScreen = 1;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(config.fullScreen);
    EXPECT_EQ(window().screenMode(), ScreenMode::Scaled);
}

TEST_F(ShellTest, LosingTheFocusInFullScreenMinimisesAndStopsTheGame) {
    ASSERT_TRUE(Start());
    Tap(KeyF4);
    ASSERT_EQ(window().screenMode(), ScreenMode::Scaled);

    Inject({.type = EventType::Activate, .active = false});
    ASSERT_TRUE(Step());
    EXPECT_FALSE(windowActive);
    EXPECT_EQ(window().screenMode(), ScreenMode::Windowed);
    EXPECT_TRUE(window().isMinimized());
    const unsigned updates = controller().updates();
    const std::uint32_t before = host.clock.now();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Step());
    EXPECT_EQ(controller().updates(), updates);
    EXPECT_EQ(host.clock.now() - before, 16u + 17u + 17u); // asleep a frame's wait per pass

    Inject({.type = EventType::Activate, .active = true});
    ASSERT_TRUE(Step());
    EXPECT_EQ(window().screenMode(), ScreenMode::Scaled);
    EXPECT_TRUE(config.fullScreen);

    // Back in full screen fails: the game takes its window again instead.
    Inject({.type = EventType::Activate, .active = false});
    host.windows.refuseScaled = true;
    Inject({.type = EventType::Activate, .active = true});
    ASSERT_TRUE(Step());
    EXPECT_EQ(window().screenMode(), ScreenMode::Windowed);
    EXPECT_FALSE(config.fullScreen);
    EXPECT_EQ(window().framePosition(), kCentred);
}

TEST_F(ShellTest, KeepsRunningInTheBackgroundWhenConfigured) {
    config.keepRunningInactive = 1;
    ASSERT_TRUE(Start());
    Inject({.type = EventType::Activate, .active = false});
    StepToPresent();
    EXPECT_GT(controller().updates(), 0u);
}

TEST_F(ShellTest, PaintingAndTheWheelNeedNoFrame) {
    ASSERT_TRUE(Start());
    const int presents = window().presentCount();
    Inject({.type = EventType::Expose});
    Inject({.type = EventType::Wheel, .wheel = -240});
    ASSERT_TRUE(app->DispatchMessages());
    EXPECT_EQ(window().presentCount(), presents + 1);
    EXPECT_EQ(wheelDelta, -240);
}

TEST_F(ShellTest, AFailedStartSaysWhyOnlyWhenTheWindowExists) {
    // Without a window nothing is said; without input devices the window owns the message.
    host.windows.refuseWindows = true;
    EXPECT_FALSE(Start());
    EXPECT_TRUE(host.messageBoxes.shown().empty());
    app->Exit();
    EXPECT_EQ(gameController, nullptr);
    EXPECT_EQ(mainWindow, nullptr);

    host.windows.refuseWindows = false;
    host.input.refuse = true;
    EXPECT_FALSE(Start());
    ASSERT_EQ(host.messageBoxes.shown().size(), 1u);
    const auto& shown = host.messageBoxes.shown()[0];
    EXPECT_EQ(shown.text, platform::gbk("输入设备初始化失败"));
    EXPECT_FALSE(shown.caption);
    EXPECT_EQ(shown.icon, platform::MessageBoxIcon::Error);
    EXPECT_EQ(shown.owner, static_cast<platform::NativeWindow*>(&window()));
    app->Exit();
    EXPECT_EQ(host.windows.window(), nullptr); // closed again
    EXPECT_EQ(inputManager, nullptr);
}

namespace {

// Names the operation each event reached.
class RecordingWindow final : public Window {
  public:
    using Window::Window;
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
        const char* call;
    };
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
    platform::FakeServices host;
    RecordingWindow window(host.services());
    for (const Case& c : cases) {
        window.calls.clear();
        window.WindowProc(c.event);
        EXPECT_EQ(window.calls, c.call);
    }
}
