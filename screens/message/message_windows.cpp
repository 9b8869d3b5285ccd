/*
 * Draws the message window's parts and fades them in and out through one shared set of states.
 * Create normally starts a part in Opening, Update moves its level once a frame and settles the
 * state at either end, and Draw turns the level into an opacity. Action1 closes and ends in Kill,
 * Action3 hides but keeps the task, and Action2 brings a hidden one back. Shake and skip mode come
 * from the shared glyphHost; without it there is neither.
 */
#include "screens/message/message_windows.h"

#include "graphics/animation.h"
#include "graphics/blend.h"
#include "text/glyph_sprite.h"

#include <algorithm>
#include <utility>

namespace tavolle {
namespace {

constexpr int kWindowLayer = 4;
constexpr int kFaceStep = 64;
constexpr int kFull = 256;
constexpr int kRuleStep = 32;
constexpr int kRuleLevel = 192;
constexpr int kRuleOpacity = 128;
constexpr Pixel kRuleLight = 0xFFFFFF;
constexpr Pixel kRuleShade = 0x000000;
// Everything of the message window moves with the text's shake.
int shakeX() {
    return glyphHost ? glyphHost->TextShakeX() : 0;
}
int shakeY() {
    return glyphHost ? glyphHost->TextShakeY() : 0;
}
bool skipping() {
    return glyphHost && glyphHost->SkipMode();
}

} // namespace

// The level is clamped at both ends: the face reaches 256 in four updates of 64, a rule 192 in six
// of 32.
void LinearFadeTask::Update() {
    switch (state) {
    case window_state::Opening:
        level = std::min(full_, level + step_);
        if (level >= full_) state = window_state::Shown;
        break;
    case window_state::Closing:
    case window_state::Hiding:
        level = std::max(0, level - step_);
        if (level > 0) break;
        // Closing and hiding share the fall to 0 and part here; the return keeps a killed task
        // from being set to Hidden.
        if (state == window_state::Closing) {
            Kill();
            return;
        }
        state = window_state::Hidden;
        break;
    default:
        return;
    }
    if (glyphHost) glyphHost->MarkChanged(1);
}

// The level is kept, so a fade turned round midway goes on from there: a face hiding at 128 climbs
// to 192, then 256. A closing task ignores the call and still goes.
void LinearFadeTask::Action2() {
    if (state == window_state::Hidden || state == window_state::Hiding)
        state = window_state::Opening;
}

void LinearFadeTask::Action3() {
    if (state != window_state::Closing) state = window_state::Hiding;
}

void EasedWindow::Create(TaskParam param) {
    const WindowRecord& r = *recordOf<WindowRecord>(param);
    layer = kWindowLayer;
    animation = r.animation;
    x = r.x;
    y = r.y;
    motion = r.motion;
    opacity = r.opacity;
    // Skip mode is stored in the field, so a window opened while skipping also closes and hides
    // without a fade after skipping has ended.
    immediate = r.immediate || skipping();
    if (immediate) {
        state = window_state::Shown;
        level = kFullLevel;
    } else {
        state = window_state::Opening;
        level = 0;
        step = kFirstStep;
    }
}

void EasedWindow::Update() {
    switch (state) {
    case window_state::Opening:
        // The step shrinks after it is added, giving 12, 23, 33 and so on, and the level reaches
        // 78 on the twelfth update, just as the step reaches 0.
        level += step--;
        if (level >= kFullLevel || step <= 0) {
            level = kFullLevel;
            state = window_state::Shown;
        }
        break;
    case window_state::Closing:
    case window_state::Hiding:
        level -= step--;
        if (level <= 0 || step <= 0) {
            level = 0;
            if (state == window_state::Closing) {
                Kill();
                return;
            }
            state = window_state::Hidden;
        }
        break;
    default:
        return;
    }
    if (glyphHost) glyphHost->MarkChanged(1);
}

void EasedWindow::Draw() {
    if (!currentTarget || !animation || state == window_state::Hidden) return;
    const int px = x + shakeX(), py = y + shakeY();
    // The plain copy needs both full level and full opacity. Otherwise the opacity is scaled by
    // the level: on the first opening frame 256 * 12 / 78 = 39.
    if (state == window_state::Shown && opacity >= kFull)
        animation->DrawAlpha(*currentTarget, px, py, motion, 0, ModeCopy, 0);
    else
        animation->DrawAlpha(*currentTarget, px, py, motion, 0, ModeOpacity,
                             opacity * level / kFullLevel);
}

// Level and step are reset together because the steps 12 to 1 add up to exactly 78; a window
// caught while opening therefore starts its fade from full.
void EasedWindow::Action1() {
    if (state == window_state::Hidden || immediate || skipping()) {
        Kill();
        return;
    }
    state = window_state::Closing;
    level = kFullLevel;
    step = kFirstStep;
}

void EasedWindow::Action2() {
    if (state != window_state::Hidden && state != window_state::Hiding) return;
    if (immediate || skipping()) {
        state = window_state::Shown;
        level = kFullLevel;
        return;
    }
    state = window_state::Opening;
    level = 0;
    step = kFirstStep;
}

// A closing window is left alone, since turning it to Hiding would keep a task that was meant to
// go.
void EasedWindow::Action3() {
    if (state == window_state::Hidden || state == window_state::Closing) return;
    if (immediate || skipping()) {
        state = window_state::Hidden;
        level = 0;
        return;
    }
    state = window_state::Hiding;
    level = kFullLevel;
    step = kFirstStep;
}

void FacePortrait::Create(TaskParam param) {
    Surface* picture = recordOf<Surface>(param);
    layer = kWindowLayer;
    if (picture) picture_ = std::move(*picture);
    state = window_state::Opening;
    level = 0;
}

void FacePortrait::Destroy() {
    picture_.Free();
}

FacePortrait::FacePortrait() : LinearFadeTask(kFull, kFaceStep) {}

void FacePortrait::Draw() {
    if (!currentTarget || picture_.empty() || state == window_state::Hidden) return;
    // This only suppresses the drawing. The level goes on changing in Update, so a face uncovered
    // again appears at whatever level it has reached.
    if (hidden && hidden()) return;
    // Centred on its place beside the text.
    const int px = x - picture_.width() / 2 + shakeX();
    const int py = y - picture_.height() / 2 + shakeY();
    if (level >= kFull)
        picture_.BlitAll(*currentTarget, px, py);
    else
        picture_.BlitAll(*currentTarget, px, py, ModeOpacity, level);
}

void FacePortrait::Action1() {
    if ((hidden && hidden()) || state == window_state::Hidden || skipping()) {
        Kill();
        return;
    }
    state = window_state::Closing;
}

// The parameter is the y itself, not a pointer to a record.
void LineRule::Create(TaskParam param) {
    layer = kWindowLayer;
    y = static_cast<int>(param);
    state = window_state::Opening;
    level = 0;
}

LineRule::LineRule() : LinearFadeTask(kRuleLevel, kRuleStep) {}

void LineRule::Draw() {
    if (!currentTarget || level <= 0) return;
    const int dx = shakeX(), py = y + shakeY();
    // At level 96 the light line gets 96 * 128 / 192 = 64 and the dark one below it 32; at full
    // level they get 128 and 64.
    const int strength = level * kRuleOpacity / kRuleLevel;
    currentTarget->HLine(kLeft + dx, kRight + dx, py, kRuleLight, ModeOpacity, strength);
    currentTarget->HLine(kLeft + 1 + dx, kRight + 1 + dx, py + 1, kRuleShade, ModeOpacity,
                         strength / 2);
}

void LineRule::Action1() {
    if (state == window_state::Hidden || skipping()) {
        Kill();
        return;
    }
    state = window_state::Closing;
}

} // namespace tavolle
