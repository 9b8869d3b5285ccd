/*
 * Checks the arithmetic that places help beside a hovered control, with no task or window
 * involved. HoverAidFor turns a control's kind, rectangle and text length into what to show and a
 * point; for a chip, HelpChipBox then turns that point and the same length into a rectangle inside
 * the 800 by 600 screen. Both must be given the same length, because the save bar's point already
 * allows for the chip's width.
 */
#include "controls/help_chip_layout.h"

#include "controls/control_kinds.h"

#include <gtest/gtest.h>

namespace tavolle::controls {
namespace {

// A chip is 6 pixels wide per unit of length plus 16, and 24 high, centred on the point and then
// shifted to stay 8 pixels inside the screen. Length 20 at x = 790 is 136 wide and would span 722
// to 858, so it becomes 656 to 792.
TEST(HelpChipBox, KeptInsideTheScreen) {
    struct Case {
        int x, y, length;
        Rect box;
    };
    const Case cases[] = {
        {400, 300, 10, {400 - 30 - 8, 288, 400 - 30 - 8 + 76, 312}},
        {790, 300, 20, {656, 288, 792, 312}}, // would end at 858
        {5, 300, 4, {8, 288, 48, 312}},
        {400, 5, 4, {380, 8, 420, 32}},      // would start above the screen
        {400, 595, 4, {380, 568, 420, 592}}, // would end below it
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpChipBox(c.x, c.y, c.length), c.box) << c.x << "," << c.y;
}

// Save bar chips centre on 756 - 3 * length; half the width is 3 * length + 8, so the length
// cancels out and the right edge stays at 764.
TEST(HoverAid, ChipsBesideEachKind) {
    struct Case {
        int kind;
        Rect control;
        HoverShows shows;
        int x, y;
    };
    const Case cases[] = {
        {kind::TopBar, {216, 570, 248, 600}, HoverShows::HelpChip, 232, 552},
        {kind::AutoSpeed, {570, 585, 726, 600}, HoverShows::HelpChip, 650, 552},
        {kind::Tab, {80, 535, 160, 565}, HoverShows::HelpChip, 120, 578},
        {kind::ExtraTab, {8, 4, 120, 30}, HoverShows::HelpChip, 64, 40},
        {kind::SaveBar, {770, 1, 800, 31}, HoverShows::HelpChip, 756 - 3 * 8, 16},
        // Page controls: above them low on the screen, below them high on it.
        {kind::OptionButton, {310, 280, 410, 300}, HoverShows::HelpChip, 360, 264},
        {kind::OptionButton, {310, 279, 410, 299}, HoverShows::HelpChip, 360, 319},
        {kind::Slider, {310, 400, 566, 420}, HoverShows::HelpChip, 438, 376},
        {kind::Slider, {310, 100, 566, 120}, HoverShows::HelpChip, 438, 124},
        {kind::CheckBox, {60, 300, 80, 320}, HoverShows::Nothing, 0, 0},
        {kind::Radio, {60, 300, 80, 320}, HoverShows::Nothing, 0, 0},
        {kind::SaveRow, {0, 35, 800, 85}, HoverShows::SaveCard, 604, 60},
        {kind::EventCell, {100, 100, 140, 120}, HoverShows::EventPopup, 120, 110},
    };
    for (const Case& c : cases) {
        const HoverAid aid = HoverAidFor(c.kind, c.control, 8);
        EXPECT_EQ(aid.shows, c.shows) << "kind " << c.kind;
        // A kind without an aid has no meaningful point, so its zeros in the table aren't
        // compared.
        if (aid.shows == HoverShows::Nothing) continue;
        EXPECT_EQ(aid.x, c.x) << "kind " << c.kind;
        EXPECT_EQ(aid.y, c.y) << "kind " << c.kind;
    }
    // The save bar's chips end at the same x whatever their length.
    for (int length : {4, 8, 16})
        EXPECT_EQ(
            HelpChipBox(HoverAidFor(kind::SaveBar, {770, 1, 800, 31}, length).x, 16, length).right,
            764);
    // No text, no chip.
    EXPECT_EQ(HoverAidFor(kind::TopBar, {216, 570, 248, 600}, 0).shows, HoverShows::Nothing);
}

} // namespace
} // namespace tavolle::controls
