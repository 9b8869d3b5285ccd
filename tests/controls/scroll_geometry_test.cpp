/*
 * Checks how a scroll bar's pixels map to list positions and back. Make takes top, height,
 * position, page and range, and brings bad values into range, so the thumb, hit and drag results
 * can rely on them.
 */
#include "controls/scroll_geometry.h"

#include <gtest/gtest.h>

namespace tavolle::controls {
namespace {

// 500 * 99 / 109 cuts to 454. Position 99 plus a page of 10 reaches the range of 109, so nothing
// is left below.
TEST(ScrollGeometry, ThumbOfTheSaveListAtItsEnd) {
    const auto g = ScrollGeometry::Make(35, 500, 99, 10, 109);
    EXPECT_EQ(g.thumbTop(), 35 + 454);
    EXPECT_EQ(g.thumbBottom(), 35 + 500 + 1);
    EXPECT_TRUE(g.canScrollUp());
    EXPECT_FALSE(g.canScrollDown());
}

TEST(ScrollGeometry, PositionStaysWithinTheList) {
    struct Case {
        int asked, page, range, kept;
    };
    const Case cases[] = {
        {-5, 10, 109, 0},  {200, 10, 109, 99},
        {50, 10, 109, 50}, {3, 20, 5, 0}, // a page longer than the list shows all of it
        {3, 10, 0, 0},                    // an empty list counts as one item
        {3, 10, -7, 0},
    };
    for (const Case& c : cases) {
        auto g = ScrollGeometry::Make(35, 500, 0, c.page, c.range);
        g.SetPosition(c.asked);
        EXPECT_EQ(g.position, c.kept) << c.asked << " " << c.page << " " << c.range;
    }
}

TEST(ScrollGeometry, EmptyListsHaveAThumbWithoutDividingByZero) {
    for (int range : {0, -1}) {
        const auto g = ScrollGeometry::Make(35, 500, 0, 10, range);
        EXPECT_EQ(g.range, 1);
        EXPECT_EQ(g.page, 1);
        EXPECT_EQ(g.thumbTop(), 35);
        EXPECT_EQ(g.thumbBottom(), 35 + 500 + 1);
    }
}

// Both thumb edges, 264 and 311, count as the thumb.
TEST(ScrollGeometry, PressesAndDrags) {
    const auto g = ScrollGeometry::Make(35, 500, 50, 10, 109); // thumb 264..311
    EXPECT_EQ(g.HitPart(263), BarPart::AboveThumb);
    EXPECT_EQ(g.HitPart(264), BarPart::Thumb);
    EXPECT_EQ(g.HitPart(311), BarPart::Thumb);
    EXPECT_EQ(g.HitPart(312), BarPart::BelowThumb);
    // 100 pixels of a 500-pixel bar over 109 items: 21 items.
    EXPECT_EQ(g.DragPosition(50, 300, 400), 71);
    // The 21.8 items are cut towards zero in both directions, so dragging up gives 50 - 21 = 29,
    // not 28. Longer drags stop at 0 and 99.
    EXPECT_EQ(g.DragPosition(50, 300, 200), 29);
    EXPECT_EQ(g.DragPosition(50, 300, 900), 99);
    EXPECT_EQ(g.DragPosition(50, 300, -900), 0);
}

} // namespace
} // namespace tavolle::controls
