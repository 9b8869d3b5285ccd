#include "controls/help_chip_layout.h"

#include "controls/control_kinds.h"

#include <algorithm>

namespace tavolle::controls {
namespace {

constexpr int kMargin = 8;
constexpr int kScreenRight = 800 - kMargin;
constexpr int kScreenBottom = 600 - kMargin;
constexpr int kChipHeight = 24;
constexpr int kBytePixels = 6;
constexpr int kTextInset = 8;

// Rows of the chips of the bars along the bottom and the top of the screen.
constexpr int kBottomBarChipY = 552;
constexpr int kTabChipY = 578;
constexpr int kExtraTabChipY = 40;
// The save bar's chips end left of the bar.
constexpr int kSaveBarChipX = 756;
// The save card sits left of the rows.
constexpr int kSaveCardX = 604;
// Page controls put their chip above them in the lower part of the screen, below them in
// the upper part.
constexpr int kUpperHalfEnd = 279;

} // namespace

Rect HelpChipBox(int x, int y, int length) {
    Rect box;
    box.left = std::max(x - length * kBytePixels / 2 - kTextInset, kMargin);
    box.right = box.left + length * kBytePixels + 2 * kTextInset;
    if (box.right > kScreenRight) {
        box.right = kScreenRight;
        box.left = kScreenRight - kTextInset * 2 - length * kBytePixels;
    }
    box.top = std::max(y - kChipHeight / 2, kMargin);
    box.bottom = box.top + kChipHeight;
    if (box.bottom > kScreenBottom) {
        box.bottom = kScreenBottom;
        box.top = kScreenBottom - kChipHeight;
    }
    return box;
}

HoverAid HoverAidFor(int kind, const Rect& screen, int helpLength) {
    const int centreX = (screen.left + screen.right) / 2;
    const int centreY = (screen.top + screen.bottom) / 2;
    auto chip = [&](int x, int y) {
        return helpLength > 0 ? HoverAid{HoverShows::HelpChip, x, y} : HoverAid{};
    };
    auto aboveOrBelow = [&](int above, int below) {
        return screen.top > kUpperHalfEnd ? screen.top - above : screen.top + below;
    };
    switch (kind) {
    case kind::TopBar:
    case kind::MenuBar:
    case kind::AutoBar:
    case kind::MusicRoom:
        return chip(centreX, kBottomBarChipY);
    case kind::AutoSpeed:
        return chip(screen.left + 80, kBottomBarChipY);
    case kind::Tab:
        return chip(centreX, kTabChipY);
    case kind::ExtraTab:
        return chip(centreX, kExtraTabChipY);
    case kind::SaveBar:
        return chip(kSaveBarChipX - helpLength * kBytePixels / 2, centreY);
    case kind::OptionButton:
        return chip(centreX, aboveOrBelow(16, 40));
    case kind::Slider:
        return chip(centreX, aboveOrBelow(24, 24));
    case kind::SaveRow:
        return {HoverShows::SaveCard, kSaveCardX, centreY};
    case kind::EventCell:
        return {HoverShows::EventPopup, centreX, centreY};
    default:
        return {}; // check boxes, the speaker radios, the scroll bar
    }
}

} // namespace tavolle::controls
