/*
 * Moves and draws the pieces of the title, each through its own level, which counts up as the
 * piece comes in and down as it goes. The title screen's actions change only a piece's state or
 * snow mode, and the next Update starts moving the level from where it stands, so a change of mind
 * halfway causes no jump in opacity. Draw turns the level into opacity, strength or offset and
 * notes the drawn values, which DrawsAsBefore compares to skip a redraw. Pictures are borrowed
 * from the title screen, except the leaving picture's own.
 */
#include "screens/title/title_parts.h"

#include "graphics/animation.h"
#include "graphics/screen_size.h"
#include "graphics/surface.h"

#include <algorithm>

namespace tavolle {
namespace {

constexpr int kOrnamentFadeIn = 16;
constexpr int kOrnamentHide = 16;
constexpr int kOrnamentClose = 8;
constexpr int kBackgroundFadeIn = 16;
constexpr int kFlakeFade = 16;
constexpr int kFlakeCloseFade = 8;
// A flake that falls past this line is gone.
constexpr int kFlakeFloor = 608;

} // namespace

// ---- the background ----

TitleBackground::TitleBackground(const Surface* picture, const Animation* flake, bool snowing,
                                 std::uint32_t seed)
    : picture_(picture), flake_(flake), snowing_(snowing), random_(seed) {}

// The first flakes are scattered over the whole screen at level 0 and gain 16 a frame, the same
// rate as the picture, so both are full after 16 frames.
void TitleBackground::Create(TaskParam) {
    layer = kTitleBackgroundLayer;
    x = 0;
    y = 0;
    level = 0;
    if (snowing_)
        for (int i = 0; i < kStartFlakes; ++i)
            flakes_.push_back(NewFlake(true));
}

// Later flakes start 8 pixels above the screen, already at full level since they enter from
// outside. Their x reaches past the right edge because snow drifts left: a flake falls eight times
// as fast as it drifts, so over some 610 rows it moves about 76 pixels, and a narrower range would
// leave the lower right corner bare.
TitleBackground::Flake TitleBackground::NewFlake(bool atStart) {
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    };
    Flake flake;
    if (atStart) {
        flake.x = between(0, 799) * 256;
        flake.y = between(0, 599) * 256;
        flake.level = 0;
    } else {
        flake.x = between(0, 849) * 256;
        flake.y = -8 * 256;
        flake.level = kFullOpacity;
    }
    flake.size = between(64, 255);
    return flake;
}

// True once x has gone left by the picture's extra width: a picture 200 pixels wider than the
// screen ends at x -200, after 1000 frames. Without a picture it stays false, so the title does
// not end by itself.
bool TitleBackground::PanFinished() const {
    return picture_ && kScreenWidth - picture_->width() >= x;
}

void TitleBackground::Update() {
    level = std::min(level + kBackgroundFadeIn, kFullOpacity);
    bool panStep = false;
    if (++panCounter_ >= kPanFrames) {
        panCounter_ = 0;
        if (!PanFinished()) {
            --x;
            panStep = true;
        }
    }
    if (snowing_) StepSnow(panStep);
}

// Positions count 1/256 pixel, so a flake of size 128 falls one pixel a frame and drifts an
// eighth; larger flakes fall faster and look nearer.
void TitleBackground::StepSnow(bool panStep) {
    for (Flake& flake : flakes_) {
        flake.x += -flake.size / 4;
        flake.y += 2 * flake.size;
        switch (snow_) {
        case Snow::Shown:
            flake.level = std::min(flake.level + kFlakeFade, kFullOpacity);
            break;
        case Snow::Away:
            // Held at 0 rather than removed, so that the snow keeps falling unseen and can fade
            // back in when the title returns.
            flake.level = std::max(flake.level - kFlakeFade, 0);
            break;
        case Snow::Closing:
            flake.level -= kFlakeCloseFade;
            break;
        }
    }
    std::erase_if(flakes_, [&](const Flake& flake) {
        return flake.y > kFlakeFloor * 256 || (snow_ == Snow::Closing && flake.level <= 0);
    });
    // New snow is tied to the pan: one flake every five frames, and none once the pan has ended.
    if (panStep && snow_ != Snow::Closing) flakes_.push_back(NewFlake(false));
}

// Snow that shows moves every frame; the picture alone stands still between pan steps.
bool TitleBackground::DrawsAsBefore() const {
    if (flake_ && std::ranges::any_of(flakes_, [](const Flake& flake) { return flake.level > 0; }))
        return false;
    return drawn_.Same({x, y, level});
}

void TitleBackground::Draw() {
    // Noted before the early returns, so a frame that draws nothing still counts as drawn.
    drawn_.Drew({x, y, level});
    if (!currentTarget || !picture_) return;
    Surface& target = *currentTarget;
    if (level >= kFullOpacity)
        picture_->BlitAll(target, x, y);
    else
        picture_->BlitAll(target, x, y, ModeDarken, level);
    if (!flake_) return;
    for (const Flake& flake : flakes_)
        if (flake.level > 0)
            flake_->DrawScaledAlpha(target, flake.x / 256, flake.y / 256, 0, 0, flake.size,
                                    flake.size, ModeOpacity, flake.level);
}

// ---- the frame lines, the logo and the credit strip ----

TitleOrnament::TitleOrnament(const Surface* picture, int px, int py, bool additive, int strength)
    : picture_(picture), startX_(px), startY_(py), additive_(additive), strength_(strength) {}

void TitleOrnament::Create(TaskParam) {
    x = startX_;
    y = startY_;
    state = Appearing;
    level = 0;
}

// Coming in and hiding take 16 frames each, closing from full takes 32. Hidden and Closed both
// rest at level 0, but only Hidden can be shown again.
void TitleOrnament::Update() {
    switch (state) {
    case Appearing:
        level = std::min(level + kOrnamentFadeIn, kFullOpacity);
        if (level == kFullOpacity) state = Shown;
        break;
    case Hiding:
        level = std::max(level - kOrnamentHide, 0);
        if (level == 0) state = Hidden;
        break;
    case Closing:
        level = std::max(level - kOrnamentClose, 0);
        if (level == 0) state = Closed;
        break;
    default:
        break;
    }
}

void TitleOrnament::Draw() {
    drawn_.Drew(DrawnValues());
    if (!currentTarget || !picture_ || level <= 0) return;
    Surface& target = *currentTarget;
    // The strip's own strength is scaled by the level: 224 at level 128 gives 112.
    if (additive_)
        picture_->BlitAll(target, x, y, ModeAdd, strength_ * level / kFullOpacity);
    else if (state == Shown)
        picture_->AlphaBlitAll(target, x, y);
    else
        picture_->AlphaBlitAll(target, x, y, ModeOpacity, level);
}

void TitleOrnament::Action1() {
    if (state != Closed) state = Closing;
}
// Closing is final, so a closing piece ignores this. A piece already shown passes through
// Appearing for one frame and keeps its level of 256.
void TitleOrnament::Action2() {
    if (state != Closing && state != Closed) state = Appearing;
}
void TitleOrnament::Action3() {
    if (state == Appearing || state == Shown) state = Hiding;
}

// ---- the menu items ----

TitleMenuItem::TitleMenuItem(const Animation* menu, int item, int px, int py, int delay)
    : menu_(menu), item_(item), homeX_(px), homeY_(py), delay_(delay) {}

void TitleMenuItem::Create(TaskParam) {
    // The animation is the title's own, not the cache's: HitTestOpaque reads its cels.
    animation = const_cast<Animation*>(menu_);
    x = homeX_;
    y = homeY_;
    motion = 0;
    frame = item_;
    state = delay_ > 0 ? Waiting : Rising;
    ease_ = {};
}

void TitleMenuItem::Update() {
    // The glow takes 8 frames each way and needs the item to be in place. The highlight flag
    // survives hiding, so the glow comes back by itself once the item is shown again.
    glow_ = highlighted_ && state == Shown ? std::min(glow_ + kItemGlowStep, kFullOpacity)
                                           : std::max(glow_ - kItemGlowStep, 0);
    switch (state) {
    case Waiting:
        if (--delay_ <= 0) state = Rising;
        break;
    case Rising:
        if (ease_.In()) state = Shown;
        break;
    case Closing:
        if (ease_.Out()) state = Closed;
        break;
    case Hiding:
        if (ease_.Out()) state = Hidden;
        break;
    default:
        break;
    }
}

void TitleMenuItem::Draw() {
    drawn_.Drew(DrawnValues());
    if (!currentTarget || !menu_) return;
    Surface& target = *currentTarget;
    // At level 264, half of 528, the opacity is 128; a rising item then stands 64 pixels below its
    // place, and a closing one has slid 32 pixels. Waiting, hidden and closed items draw nothing.
    const int opacity = ItemOpacity(ease_.level);
    switch (state) {
    case Rising:
        menu_->DrawAlpha(target, x, RisingItemY(y, ease_.level), motion, frame, ModeOpacity,
                         opacity);
        break;
    case Shown:
        menu_->DrawAlpha(target, x, y, motion, frame);
        if (glow_ > 0) menu_->Draw(target, x, y, motion, frame, ModeAdd, glow_);
        break;
    case Closing:
        menu_->DrawAlpha(target, ClosingItemX(x, y, ease_.level), y, motion, frame, ModeOpacity,
                         opacity);
        break;
    case Hiding:
        menu_->DrawAlpha(target, x, y, motion, frame, ModeOpacity, opacity);
        break;
    default:
        break;
    }
}

void TitleMenuItem::Action1() {
    if (state == Closed) return;
    // An item still on its way in closes from where it is; one not yet seen just goes.
    if (state == Waiting || state == Hidden) {
        state = Closed;
        return;
    }
    // Easing in leaves the step at 1. Without the reset, closing would take 528 frames instead of
    // 32.
    ease_.step = kItemFirstStep;
    state = Closing;
}

void TitleMenuItem::Action2() {
    // Items waiting, rising or shown are on their way or there already, and closing ones may not
    // come back.
    if (state != Hiding && state != Hidden) return;
    ease_.step = kItemFirstStep;
    // Back in place the way it first came: the same ease, from where the hiding left it.
    state = Rising;
}

void TitleMenuItem::Action3() {
    if (state != Shown && state != Rising) return;
    ease_.step = kItemFirstStep;
    state = Hiding;
}

void TitleMenuItem::Action4() {
    highlighted_ = true;
}
void TitleMenuItem::Action5() {
    highlighted_ = false;
}

// Only an item at rest can be pointed at or clicked; while it moves, it is drawn away from the x
// and y that the test would use.
bool TitleMenuItem::HitTestOpaque(int px, int py) {
    return state == Shown && Task::HitTestOpaque(px, py);
}

// ---- the leaving picture ----

TitleLeaving::TitleLeaving(const ArchiveSet& set) {
    (void)picture_.Load(set, "Exit.bmp", false);
}

void TitleLeaving::Create(TaskParam) {
    layer = kTitleLeavingLayer;
    level = 0;
    step = kLeavingFirstStep;
}

// The step runs from 64 down to 0, so the level reaches 2080 on the 64th frame and the picture
// then stands still.
void TitleLeaving::Update() {
    if (step <= 0) return;
    level = std::min(level + step, kLeavingFullLevel);
    --step;
}

void TitleLeaving::Draw() {
    drawn_.Drew({level});
    if (!currentTarget || !picture_.loaded() || level <= 0) return;
    const Surface& picture = picture_.surface;
    const int w = picture.width(), h = picture.height();
    // With a picture 400 wide, level 1040 gives a slide of 200 and a left edge at 592; at the full
    // level it is 392, with the right edge at 792. The shadow goes first, two pixels further right
    // and down.
    const int slide = level * w / kLeavingFullLevel;
    const int strength = level * kFullOpacity / kLeavingFullLevel;
    picture.BlitAll(*currentTarget, 794 - slide, 594 - h, ModeSubtract, strength);
    picture.BlitAll(*currentTarget, 792 - slide, 592 - h, ModeAdd, strength);
}

} // namespace tavolle
