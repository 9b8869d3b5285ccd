/*
 * Tests how a Surface is created, emptied, clipped, filled and given alpha, and how TargetScope
 * swaps the global currentTarget. Creating a surface resets its pixels, clip and alpha flag
 * together, and a failed or freed surface is empty but can still be drawn to without effect. Clip
 * rectangles are left, top, right, bottom, with right and bottom exclusive.
 */
#include <climits>

#include <gtest/gtest.h>

#include "graphics/surface.h"
#include "graphics/target_scope.h"

namespace tavolle {
namespace {

TEST(Surface, CreateGivesZeroedPixelsAndWholeClip) {
    Surface s(7, 3, true);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.width(), 7);
    EXPECT_EQ(s.height(), 3);
    // The pitch counts pixels, not bytes: 7 for a width of 7.
    EXPECT_EQ(s.pitch(), 7);
    EXPECT_TRUE(s.transparent());
    EXPECT_FALSE(s.hasAlpha());
    EXPECT_EQ(s.clip(), (Rect{0, 0, 7, 3}));
    ASSERT_EQ(s.pixels().size(), 21u);
    for (Pixel p : s.pixels())
        EXPECT_EQ(p, 0u);
}

TEST(Surface, CreateResetsClipAndAlphaFlag) {
    Surface s(10, 10, false);
    s.SetClipRect(2, 2, 4, 4);
    s.SetHasAlpha();
    s.at(1, 1) = 5;
    ASSERT_TRUE(s.Create(20, 5, false));
    EXPECT_EQ(s.clip(), (Rect{0, 0, 20, 5}));
    EXPECT_FALSE(s.hasAlpha());
    EXPECT_EQ(s.at(1, 1), 0u);
}

TEST(Surface, BadSizesLeaveAnEmptySurface) {
    const struct {
        int w, h;
    } cases[] = {{0, 10}, {10, 0}, {-1, 10}, {10, -5}, {INT_MAX, 2}, {65536, 65536}};
    for (auto c : cases) {
        // It starts as a valid 4x4 surface, so a failed Create must also drop the old pixels.
        Surface s(4, 4, false);
        EXPECT_FALSE(s.Create(c.w, c.h, false)) << c.w << "x" << c.h;
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(s.width(), 0);
        EXPECT_EQ(s.height(), 0);
        EXPECT_TRUE(s.pixels().empty());
        EXPECT_TRUE(s.clip().empty());
        s.Clear(); // does nothing, and does not crash
    }
}

TEST(Surface, FreeEmptiesAndClearsAlphaFlag) {
    Surface s(3, 3, false);
    s.SetHasAlpha();
    s.Free();
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.hasAlpha());
    s.FillRect(0, 0, 3, 3, 1);
}

TEST(Surface, SetClipRectClampsToTheSurface) {
    Surface s(800, 600, false);
    s.SetClipRect(-5, -5, 9999, 9999);
    EXPECT_EQ(s.clip(), (Rect{0, 0, 800, 600}));
    s.SetClipRect(10, 20, 30, 40);
    EXPECT_EQ(s.clip(), (Rect{10, 20, 30, 40}));
}

TEST(Surface, FillRectAndClearStayInsideTheClip) {
    Surface s(4, 3, false);
    // Columns 1 and 2 of rows 1 and 2 remain, so four of the twelve pixels take the colour.
    s.SetClipRect(1, 1, 3, 3);
    s.FillRect(-10, -10, 10, 10, 0x123456);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s.at(x, y), (x >= 1 && x < 3 && y >= 1) ? 0x123456u : 0u) << x << "," << y;
    s.SetClipRect(0, 0, 4, 3);
    s.Clear();
    for (Pixel p : s.pixels())
        EXPECT_EQ(p, 0u);
}

TEST(Surface, CopyAlphaToNeedsAlphaOnBothAndTheSameSize) {
    Surface a(2, 1, false), b(2, 1, false), c(3, 1, false);
    a.at(0, 0) = 0x80123456;
    a.at(1, 0) = 0x01000000;
    b.at(0, 0) = 0x7F00FF00;
    b.at(1, 0) = 0x00ABCDEF;
    EXPECT_FALSE(a.CopyAlphaTo(b));
    a.SetHasAlpha();
    EXPECT_FALSE(a.CopyAlphaTo(b));
    b.SetHasAlpha();
    c.SetHasAlpha();
    EXPECT_FALSE(a.CopyAlphaTo(c));
    // None of the three refused copies may have touched the destination.
    EXPECT_EQ(b.at(0, 0), 0x7F00FF00u);
    EXPECT_TRUE(a.CopyAlphaTo(b));
    // Only the top byte moves: 0x80 replaces 0x7F while the colour 00FF00 stays.
    EXPECT_EQ(b.at(0, 0), 0x8000FF00u);
    EXPECT_EQ(b.at(1, 0), 0x01ABCDEFu);
}

TEST(TargetScope, NestedScopesPutEachTargetBackInTurn) {
    Surface screen(4, 4, false), work(4, 4, false), glyphs(4, 4, false);
    currentTarget = &screen;
    {
        const TargetScope outer(work);
        EXPECT_EQ(currentTarget, &work);
        {
            const TargetScope inner(glyphs);
            EXPECT_EQ(currentTarget, &glyphs);
        }
        EXPECT_EQ(currentTarget, &work);
    }
    EXPECT_EQ(currentTarget, &screen);
    // The global would otherwise keep pointing at a local surface after the test ends.
    currentTarget = nullptr;
}

} // namespace
} // namespace tavolle
