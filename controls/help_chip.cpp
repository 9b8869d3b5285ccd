#include "controls/help_chip.h"

#include "controls/help_chip_layout.h"
#include "graphics/animation.h"
#include "graphics/blend.h"
#include "text/text_preview.h"

#include <algorithm>

namespace tavolle::controls {
namespace {

constexpr int kTile = 10;
// The frame's tiles in the animation: corners, edges and the inside.
enum Tile { TopLeft, Top, TopRight, Left, Inside, Right, BottomLeft, Bottom, BottomRight };
// The text's cell: 6 pixels a byte.
constexpr int kTextCell = 12;
constexpr int kTextX = 8, kTextY = 4;
// The margin a rendered line has around its text.
constexpr int kLineMargin = 8;
constexpr int kFirstStep = 6;

} // namespace

void HelpChip::Create(TaskParam param) {
    const HelpChipRecord& r = *recordOf<HelpChipRecord>(param);
    text_ = std::string(r.text);
    box_ = HelpChipBox(r.x, r.y, static_cast<int>(text_.size()));
    x = (box_.left + box_.right) / 2;
    y = (box_.top + box_.bottom) / 2;
    state = Opening;
    level = 0;
    step = kFirstStep;
    limit = kFullLevel;
    BuildFrame();
    RenderText();
}

// The frame is as large as the box plus 10 pixels: tiles of 10 along each edge, the corners
// at the ends, the inside filled; drawn round its centre.
void HelpChip::BuildFrame() {
    const int w = box_.width() + kTile, h = box_.height() + kTile;
    frameSurface_.Create(w, h, false);
    frameSurface_.SetHasAlpha();
    if (frames_) {
        auto tile = [&](int tx, int ty, int which) {
            frames_->Draw(frameSurface_, tx, ty, 0, which);
        };
        for (int ty = kTile; ty < h - kTile; ty += kTile) {
            for (int tx = kTile; tx < w - kTile; tx += kTile)
                tile(tx, ty, Inside);
            tile(0, ty, Left);
            tile(w - kTile, ty, Right);
        }
        for (int tx = kTile; tx < w - kTile; tx += kTile) {
            tile(tx, 0, Top);
            tile(tx, h - kTile, Bottom);
        }
        tile(0, 0, TopLeft);
        tile(w - kTile, 0, TopRight);
        tile(0, h - kTile, BottomLeft);
        tile(w - kTile, h - kTile, BottomRight);
    }
    frameCel_.Set(&frameSurface_, 0, 0, w, h, w / 2, h / 2);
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
    textSurface_.Create(rendered.width(), rendered.height(), true);
    rendered.BlitAll(textSurface_, 0, 0);
}

void HelpChip::Update() {
    if (state == Shown) return;
    level += state == Opening ? step : -step;
    --step;
    if (step <= 0 || level >= limit || level <= 0) {
        level = std::clamp(level, 0, limit);
        if (state == Opening) {
            level = limit;
            state = Shown;
        } else {
            level = 0;
            Kill();
        }
    }
}

void HelpChip::Draw() {
    if (!currentTarget) return;
    Surface& target = *currentTarget;
    const int textX = box_.left + kTextX - kLineMargin, textY = box_.top + kTextY - kLineMargin;
    if (state == Shown) {
        frameCel_.DrawAlpha(target, x, y);
        if (!textSurface_.empty()) textSurface_.BlitAll(target, textX, textY);
        return;
    }
    const int opacity = level * 256 / limit;
    if (opacity <= 0) return;
    const int zoom = 288 - 32 * level / limit;
    frameCel_.DrawScaledAlpha(target, x, y, zoom, zoom, ModeOpacity, opacity);
    if (!textSurface_.empty()) textSurface_.BlitAll(target, textX, textY, ModeOpacity, opacity);
}

void HelpChip::Action1() {
    if (state == Closing) return;
    state = Closing;
    level = limit;
    step = kFirstStep;
}

} // namespace tavolle::controls
