/*
 * Slides and fades a caption bar by an easing level that Update changes in shrinking steps.
 * TitleBarY turns the level into a height on screen, and Draw takes the opacity from the same
 * level, so both finish together.
 */
#include "controls/title_bar.h"

#include "game/game.h"
#include "game/system_animations.h"
#include "graphics/animation.h"
#include "graphics/blend.h"
#include "graphics/surface.h"
#include "tasks/task_manager.h"

namespace tavolle::controls {

int TitleBarY(int level) {
    // Level 18 gives -35 + 35 * 18 / 36 = -18, the division rounding down.
    return -TitleBar::kHeight + TitleBar::kHeight * level / TitleBar::kFullLevel;
}

void TitleBar::Create(TaskParam param) {
    frame = static_cast<int>(param);
    state = Opening;
    level = 0;
    step = kFirstStep;
    limit = kFullLevel;
    y = TitleBarY(0);
}

void TitleBar::Update() {
    if (state == Shown) return;
    if (step > 0) {
        // Opening runs through 8, 15, 21 and so on, reaching 36 on the eighth update, just as step
        // runs out.
        level += state == Opening ? step : -step;
        --step;
    }
    if (state == Opening && (step <= 0 || level >= limit)) {
        level = limit;
        state = Shown;
    } else if (state == Closing && (step <= 0 || level <= 0)) {
        // A bar closed while still opening gets here early: from 15 it needs only two updates.
        level = 0;
        Kill();
    }
    y = TitleBarY(level);
}

void TitleBar::Draw() {
    if (!caption_ || !currentTarget) return;
    if (state == Shown) {
        caption_->DrawAlpha(*currentTarget, 0, 0, 0, frame);
        return;
    }
    const int opacity = level * 256 / limit;
    if (opacity > 0) caption_->DrawAlpha(*currentTarget, 0, y, 0, frame, ModeOpacity, opacity);
}

void TitleBar::Action1() {
    // A second close must not restart the steps of a slide already under way.
    if (state == Closing) return;
    state = Closing;
    step = kFirstStep;
}

TitleBar* OpenTitleBar(Game& game, int frame) {
    const Animation* caption = game.systemAnimations.size() > system_animation::TitleBar
                                   ? game.systemAnimations[system_animation::TitleBar]
                                   : nullptr;
    return static_cast<TitleBar*>(AddTask(new TitleBar(caption), frame));
}

void CloseTitleBar(TitleBar* bar) {
    if (bar) bar->Action1();
}

} // namespace tavolle::controls
