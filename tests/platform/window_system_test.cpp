/*
 * Checks the arithmetic that fits a frame of fixed size to an output and a window to a desktop.
 * The area that letterbox computes is what outputToFrame needs to turn output points back into
 * frame pixels.
 */
#include "platform/window_system.h"

#include <gtest/gtest.h>

using namespace tavolle::platform;

TEST(Letterbox, KeepsTheAspectRatioBetweenBlackBars) {
    struct Case {
        Size output;
        Area placed;
    };
    const Case cases[] = {
        {{800, 600}, {0, 0, 800, 600}},       // same size: all of it
        {{1920, 1080}, {240, 0, 1440, 1080}}, // wide: bars left and right
        {{1280, 1024}, {0, 32, 1280, 960}},   // tall: bars above and below
        {{1600, 1200}, {0, 0, 1600, 1200}},   // exact double
        {{1366, 768}, {171, 0, 1024, 768}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(letterbox(c.output, {800, 600}), c.placed)
            << c.output.width << "x" << c.output.height;
}

TEST(Letterbox, MapsOutputPointsBackToFramePixels) {
    const Area placed = letterbox({1920, 1080}, {800, 600}); // 1440 × 1080 at x 240
    struct Case {
        Point output;
        Point frame;
    };
    // The scale is 1080 / 600 = 1.8. Results round down, also below zero: x 239 gives -1 / 1.8 =
    // -0.56, hence -1, where cutting the fraction would give 0, a pixel inside the frame.
    const Case cases[] = {
        {{240, 0}, {0, 0}},        {{1679, 1079}, {799, 599}}, {{960, 540}, {400, 300}},
        {{239, 540}, {-1, 300}}, // on the left bar: just outside the frame
        {{1680, 540}, {800, 300}}, {{0, 0}, {-134, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputToFrame(placed, {800, 600}, c.output), c.frame)
            << c.output.x << "," << c.output.y;
}

TEST(CentredFrame, CentresTheWholeWindowFrameIncluded) {
    // The margins count as part of the window: (1920 - 808) / 2 = 556 and (1080 - 632) / 2 = 224.
    EXPECT_EQ(centredFrame({0, 0, 1920, 1080}, {800, 600}, {4, 28, 4, 4}), (Point{556, 224}));
    EXPECT_EQ(centredFrame({1920, 0, 1280, 1024}, {800, 600}, {}), (Point{2160, 212}));
}
