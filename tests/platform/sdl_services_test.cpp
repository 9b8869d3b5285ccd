// The SDL implementations on SDL's display-less video driver: they must work, and fail softly,
// where there is no desktop at all.

#include "platform/sdl_services.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavolle::platform;
using tavolle::test::ScopedEnv;

TEST(SdlServices, AWindowOpensHiddenShowsFramesAndGoesFullScreen) {
    // SDL reads the driver's name when its video part starts, so the variable is set ahead of the
    // host; declared first, it also outlives the host.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    SdlServices host;
    Services services = host.services();
    std::unique_ptr<NativeWindow> window = services.windows.createWindow("Tavolle", {800, 600});
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isShown());
    EXPECT_EQ(window->clientSize(), (Size{800, 600}));
    window->show();
    EXPECT_TRUE(window->isShown());

    std::vector<std::uint32_t> frame(800 * 600, 0x00FF8000);
    window->present({frame, 800, 600, 800});
    window->present({frame, 800, 600, 800}, {10, 20});
    // A full frame needs 800 × 600 = 480000 pixels and the span gives 100, so drawing it would
    // read far past its end.
    window->present({std::span(frame).first(100), 800, 600, 800}); // too short: ignored

    ASSERT_TRUE(window->displayMode(0));
    EXPECT_GT(window->desktopMode().bitsPerPixel, 0);
    ASSERT_TRUE(window->enterFullscreen(std::nullopt));
    EXPECT_EQ(window->screenMode(), ScreenMode::Scaled);
    window->present({frame, 800, 600, 800});
    window->leaveFullscreen();
    EXPECT_EQ(window->screenMode(), ScreenMode::Windowed);

    services.windows.postQuit();
    std::optional<Event> event;
    // Other events may stand in the queue before Quit. The loop stops at Quit or when the queue
    // gives nothing, so a filled event afterwards proves that Quit arrived.
    while ((event = services.windows.pollEvent()) && event->type != EventType::Quit) {
    }
    EXPECT_TRUE(event);
}

TEST(SdlServices, WithoutADisplayMessagesGoToStandardErrorAndTakeTheFirstAnswer) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    SdlMessageBoxes boxes;
    testing::internal::CaptureStderr();
    // The message goes in as GBK bytes and must come out as UTF-8, behind the title and a colon.
    const MessageBoxAnswer answer =
        boxes.show(nullptr, "\xC8\xB7\xB6\xA8", std::string_view("Tavolle"),
                   MessageBoxButtons::YesNo, MessageBoxIcon::None); // "确定" in GBK
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, MessageBoxAnswer::Yes);
    EXPECT_EQ(printed, "Tavolle: 确定\n");
}
