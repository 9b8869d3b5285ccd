/*
 * Turns one motion of the cast animation into letters that each run on their own wait and two
 * eases. Create fills the list once, Step moves the counters, and Draw turns the levels into an
 * offset, a zoom and an opacity without changing anything. The base's fade level plays no part:
 * Step removes the line once the leaving ease of each letter is done, so a line without letters
 * goes at the first update after closing.
 */
#include "screens/ending/cast_line.h"

#include "graphics/animation.h"
#include "graphics/blend.h"

#include <algorithm>

namespace tavolle {

// With 5 letters 30 apart on anchor 400, ending there gives 280 to 400, starting there 400 to 520,
// and centring 325 to 445.
int CastLetterX(int align, int anchorX, int count, int index, int spacing) {
    switch (align) {
    case kCastEndsAtX:
        return anchorX - (count - 1 - index) * spacing;
    case kCastStartsAtX:
        return anchorX + index * spacing;
    default:
        return anchorX - count * spacing / 2 + index * spacing;
    }
}

int CastSpacing(int selector) {
    return selector == 1 ? 20 : 30;
}

CastLetterLook CastLetterComing(int level, int align) {
    // Level 16 gives offset 5 - 48 = -43, zoom 768 - 60 = 708 and opacity 30; level 136 gives
    // exactly 0, 256 and 256. A name that ends at its anchor slides in from the other side.
    const int offset = level * kCastSlide / kCastEaseLimit - kCastSlide;
    return {align == kCastEndsAtX ? -offset : offset, 768 - level * 512 / kCastEaseLimit,
            level * 256 / kCastEaseLimit};
}

CastLetterLook CastLetterLeaving(int level, int align) {
    // Level 0 gives offset 0 and full opacity, the same look with which coming in ends, so the
    // letter does not jump.
    const int offset = level * kCastSlide / kCastEaseLimit;
    return {align == kCastEndsAtX ? -offset : offset, 256,
            (kCastEaseLimit - level) * 256 / kCastEaseLimit};
}

CastLine::CastLine(EndingAssets assets, const EndingParams& params)
    : EndingElement(assets, kLayer, 256), params_(params) {}

void CastLine::Create(TaskParam param) {
    EndingElement::Create(param);
    cast_ = AnimationOf("Cast.ani");
    // A motion the picture does not have shows no name.
    if (!cast_ || params_.p1 < 0 || params_.p1 >= cast_->motionCount()) return;
    const Animation::Motion& name = cast_->motion(params_.p1);
    const int count = std::min(name.keyCount(), kCastMaxLetters);
    const int spacing = CastSpacing(params_.p5);
    for (int i = 0; i < count; ++i) {
        Letter letter;
        letter.x = CastLetterX(params_.p2, params_.p3, count, i, spacing);
        letter.tick = name.keyStart[i];
        letter.wait = kLetterDelay * i;
        letters_.push_back(letter);
    }
}

void CastLine::Step() {
    for (Letter& letter : letters_) {
        if (letter.wait > 0) {
            --letter.wait;
            continue;
        }
        if (!letter.in.done())
            letter.in.Advance();
        else if (closing())
            letter.out.Advance();
    }
    // Closing, a letter still coming in first finishes; the line goes when every letter has.
    if (closing() && std::all_of(letters_.begin(), letters_.end(),
                                 [](const Letter& letter) { return letter.out.done(); }))
        Kill();
}

// Finishing the leaving ease at once makes Draw skip these letters and keeps Step from waiting for
// them, though their coming-in ease still runs on.
void CastLine::StartClosing() {
    // Letters that have not begun to come in never show.
    for (Letter& letter : letters_)
        if (letter.in.level == 0) letter.out.level = kCastEaseLimit;
}

void CastLine::Draw() {
    if (!currentTarget || !cast_) return;
    Surface& target = *currentTarget;
    const int y = params_.p4;
    for (const Letter& letter : letters_) {
        if (letter.in.level == 0) continue;
        if (letter.out.done()) continue;
        const CastLetterLook look = letter.in.done()
                                        ? CastLetterLeaving(letter.out.level, params_.p2)
                                        : CastLetterComing(letter.in.level, params_.p2);
        const int x = letter.x + look.offset;
        if (look.zoom == 256) {
            // The shadow is subtracted first so that the letter is added on top of it.
            cast_->Draw(target, x + kCastShadowOffset, y + kCastShadowOffset, params_.p1,
                        letter.tick, ModeSubtract, look.opacity);
            cast_->Draw(target, x, y, params_.p1, letter.tick, ModeAdd, look.opacity);
        } else {
            cast_->DrawScaled(target, x + kCastShadowOffset, y + kCastShadowOffset, params_.p1,
                              letter.tick, look.zoom, look.zoom, ModeSubtract, look.opacity);
            cast_->DrawScaled(target, x, y, params_.p1, letter.tick, look.zoom, look.zoom, ModeAdd,
                              look.opacity);
        }
    }
}

} // namespace tavolle
