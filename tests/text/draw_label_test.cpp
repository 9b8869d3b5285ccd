#include "text/draw_label.h"

#include "persist/config.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace tavolle {
namespace {

// The pixels of a white 20 x 20 target that a one-pixel label drawn at (10, 10) changes.
std::set<std::pair<int, int>> changedBy(int fontEffect) {
    SetConfigDefaults(config);
    config.fontEffect = fontEffect;
    Surface target(20, 20, false);
    target.Fill(nullptr, 0xFFFFFF);
    Surface label(1, 1, true);
    label.SetHasAlpha();
    label.at(0, 0) = 0x00FF0000; // opaque red (alpha 0 covers fully)
    DrawLabel(target, label, 10, 10, 256);
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if ((target.at(x, y) & 0xFFFFFF) != 0xFFFFFF) changed.insert({x, y});
    return changed;
}

TEST(DrawLabelTest, ShadowOutlineOrNothingBeforeTheLabel) {
    using Set = std::set<std::pair<int, int>>;
    EXPECT_EQ(changedBy(2), (Set{{10, 10}}));
    EXPECT_EQ(changedBy(0), (Set{{10, 10}, {12, 12}}));
    EXPECT_EQ(changedBy(1), (Set{{10, 10}, {9, 9}, {11, 9}, {9, 11}, {11, 11}}));
    SetConfigDefaults(config);
}

} // namespace
} // namespace tavolle
