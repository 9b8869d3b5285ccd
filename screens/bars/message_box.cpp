/*
 * Shows a framed notice through three states: 0 opening, 1 shown, 2 closing. Create copies the
 * text, fetches the picture and renders the lines once, so Draw only blits. Update moves the
 * easing on and changes the state when it ends, Action1 starts the closing, and MessageBoxLook
 * turns state and level into the zoom and opacity that Draw uses.
 */
#include "screens/bars/message_box.h"

#include "graphics/animation_cache.h"
#include "graphics/surface_load.h"
#include "text/text_preview.h"

namespace tavolle {
namespace {

constexpr int kShownOpacity = 224;
constexpr int kCellWidth = 14, kLineHeight = 21;
constexpr Pixel kTextColour = 0xFFFF00;
// A rendered line has this margin round its text.
constexpr int kLineMargin = 8;

} // namespace

BoxLook MessageBoxLook(int state, int level) {
    if (state == 1) return {256, kShownOpacity};
    // A zoom of 256 is life size. Level 0 gives 384 and 0, level 7 gives 342 and 74, and level 21
    // meets the shown look of 256 and 224 without a jump.
    return {384 - 128 * level / Easing::kLimit, kShownOpacity * level / Easing::kLimit};
}

void MessageBoxTask::Create(TaskParam param) {
    const MessageBoxRecord& record = *recordOf<const MessageBoxRecord>(param);
    text_ = std::string(record.text);
    layer = kLayer;
    x = kCentreX;
    y = kCentreY;
    state = 0;
    easing_ = {};
    if (surfaceCache && record.set) {
        surface = surfaceCache->Get(*record.set, "MessageBox.bmp", true);
        if (surface) {
            (void)LoadMask(*surface, *record.set, "MessageBox-msk.fil", false, false, false);
            cel_.Set(surface, 0, 0, surface->width(), surface->height(),
                     MessageBoxHot(surface->width()), MessageBoxHot(surface->height()));
        }
    }
    RenderText();
}

void MessageBoxTask::RenderText() {
    LinePreview preview;
    preview.cellSize = kCellWidth;
    preview.fontHeight = kLineHeight;
    preview.colour = kTextColour;
    preview.background = 0;
    std::string_view rest = text_;
    // The loop ends on an empty rest, so a break at the very end of the text adds no blank line,
    // and an empty text gives no lines at all.
    while (!rest.empty()) {
        const std::size_t brk = rest.find("@n");
        const std::string_view line = rest.substr(0, brk);
        // The entry is added even for an empty line: in "a@n@nb" the middle surface stays empty
        // but still takes its 21 pixels in Draw.
        Surface& keyed = lines_.emplace_back();
        if (!line.empty()) {
            // Black is where no text is: the line is drawn colour-keyed over the box.
            const Surface rendered = RenderLine(line, preview);
            if (keyed.Create(rendered.width(), rendered.height(), true))
                rendered.BlitAll(keyed, 0, 0);
        }
        if (brk == std::string_view::npos) break;
        rest.remove_prefix(brk + 2);
    }
}

void MessageBoxTask::Destroy() {
    if (surface && surfaceCache) surfaceCache->Release(surface);
    surface = nullptr;
    Task::Destroy();
}

void MessageBoxTask::Update() {
    if (state == 0 && easing_.Advance()) state = 1;
    if (state == 2 && easing_.Advance()) Kill();
}

void MessageBoxTask::Action1() {
    // A second close must not restart the easing, or the box would jump back to full size and fade
    // again.
    if (state == 2) return;
    state = 2;
    easing_ = {};
}

void MessageBoxTask::Draw() {
    if (!currentTarget) return;
    // Closing runs the same easing backwards: the level falls from 21.
    const int level = state == 2 ? Easing::kLimit - easing_.level : easing_.level;
    const BoxLook look = MessageBoxLook(state, level);
    if (look.opacity <= 0) return;
    if (surface) {
        if (look.zoom == 256)
            cel_.DrawAlpha(*currentTarget, kCentreX, kCentreY, ModeOpacity, look.opacity);
        else
            cel_.DrawScaledAlpha(*currentTarget, kCentreX, kCentreY, look.zoom, look.zoom,
                                 ModeOpacity, look.opacity);
    }
    const int height = static_cast<int>(lines_.size()) * kLineHeight;
    // Three lines are 63 high and start at 284 - 31 = 253. The margin is taken off only when a
    // line is blitted, so it does not widen the spacing.
    int top = kCentreY - height / 2;
    for (const Surface& line : lines_) {
        if (!line.empty()) {
            const int left = kCentreX - line.width() / 2;
            line.BlitAll(*currentTarget, left, top - kLineMargin, ModeOpacity, look.opacity);
        }
        top += kLineHeight;
    }
}

} // namespace tavolle
