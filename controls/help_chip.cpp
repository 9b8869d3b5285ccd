#include "controls/help_chip.h"

#include "controls/help_chip_layout.h"
#include "text/text_preview.h"

namespace tavolle::controls {
namespace {

// The text's cell: 6 pixels a byte.
constexpr int kTextCell = 12;
constexpr int kTextX = 8, kTextY = 4;
// The margin a rendered line has around its text.
constexpr int kLineMargin = 8;

} // namespace

void HelpChip::Create(TaskParam param) {
    const HelpChipRecord& r = *recordOf<HelpChipRecord>(param);
    text_ = std::string(r.text);
    const Rect box = HelpChipBox(r.x, r.y, static_cast<int>(text_.size()));
    Open(box);
    SetTextAt(box.left + kTextX - kLineMargin, box.top + kTextY - kLineMargin);
    RenderText();
}

void HelpChip::RenderText() {
    if (text_.empty()) return;
    LinePreview line;
    line.cellSize = kTextCell;
    line.fontHeight = kTextCell;
    line.colour = kHelpChipColour;
    line.background = 0;
    const Surface rendered = RenderLine(text_, line);
    // Black is where no text is: the line is drawn colour-keyed over the frame.
    textPicture().Create(rendered.width(), rendered.height(), true);
    rendered.BlitAll(textPicture(), 0, 0);
}

} // namespace tavolle::controls
