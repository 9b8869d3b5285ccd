/*
 * Fades the message window's three marks in and out according to the state of the play. Update
 * moves one opacity level per mark from the game's mode, its wait bits and the window's state, and
 * Draw paints the marks whose level is above zero, so hiding a mark means letting its level sink.
 * Both look the message screen up afresh and do nothing without one. A changed level or frame
 * raises a bit in the frame's change flags.
 */
#include "screens/message/message_icons.h"

#include "game/game.h"
#include "game/modes.h"
#include "game/system_animations.h"
#include "graphics/animation.h"
#include "screens/message/message_screen.h"
#include "text/text_block.h"

#include <algorithm>

namespace tavolle {
namespace {

constexpr int kLayer = 4;
constexpr int kFull = 256;
constexpr int kFadeStep = 32;
constexpr int kPulseStep = 8;
constexpr int kClickX = kMessageWindowX + 700;
constexpr int kClickY = kMessageWindowY + 112;
constexpr int kReadX = kMessageWindowX + 710;
constexpr int kReadY = kMessageWindowY;
constexpr int kUnreadMotion = 0;
constexpr int kReadMotion = 1;
constexpr int kPageMotion = 2;
constexpr int kReadMarkMotion = 2;

// Gives null past the end of the table, so callers test the result before drawing.
Animation* animationOf(const Game& game, std::size_t number) {
    return number < game.systemAnimations.size() ? game.systemAnimations[number] : nullptr;
}

bool windowShown(const MessageScreen& screen) {
    return screen.window && screen.window->state == window_state::Shown;
}

} // namespace

void MessageIcons::Create(TaskParam param) {
    game_ = recordOf<Game>(param);
    layer = kLayer;
}

void MessageIcons::Update() {
    const MessageScreen* screen = FindMessageScreen(*game_);
    if (!screen) return;
    const TextBlock* story = screen->Story();
    // Both wait marks need text that has begun to show in Normal mode; in any other mode they go.
    const bool waiting =
        game_->mode == mode::Normal && screen->window && story && story->HasStarted();
    const int before = clickLevel_ + pageLevel_ + readLevel_ + clickFrame_;

    if (waiting && (game_->wait & wait::Message)) {
        // Steps of 32 up to 256 make a full fade last eight frames.
        clickLevel_ = std::min(kFull, clickLevel_ + kFadeStep);
        ++clickFrame_;
        const Animation* icons = animationOf(*game_, system_animation::MessageIcon);
        const int ticks =
            icons && clickMotion_ < icons->motionCount() ? icons->tickCount(clickMotion_) : 0;
        // Wraps the frame into the motion's length: with 12 ticks, frame 12 becomes 0 again. A
        // missing animation or motion gives 0 ticks and skips the division.
        if (ticks > 0) clickFrame_ %= ticks;
    } else {
        clickLevel_ = std::max(0, clickLevel_ - kFadeStep);
        clickFrame_ = 0;
    }
    clickMotion_ = game_->IsCurrentSceneRead() ? kReadMotion : kUnreadMotion;

    if (waiting && (game_->wait & 0x8)) {
        // The page mark pulses: steps of 8 take it from 0 to 256 in 32 frames, where the step
        // turns to -8 and leads it back to 0.
        pageLevel_ += pageStep_;
        if (pageLevel_ >= kFull || pageLevel_ <= 0) {
            pageLevel_ = std::clamp(pageLevel_, 0, kFull);
            pageStep_ = -pageStep_;
        }
    } else {
        // Unlike the other two marks it vanishes at once, and the step is made positive so the
        // next pulse starts by rising.
        pageLevel_ = 0;
        pageStep_ = kPulseStep;
    }

    if (windowShown(*screen) && game_->IsCurrentSceneRead())
        readLevel_ = std::min(kFull, readLevel_ + kFadeStep);
    else
        readLevel_ = std::max(0, readLevel_ - kFadeStep);

    if (clickLevel_ + pageLevel_ + readLevel_ + clickFrame_ != before)
        game_->frame.changeFlags |= 1;
}

void MessageIcons::Draw() {
    if (!currentTarget) return;
    const MessageScreen* screen = FindMessageScreen(*game_);
    if (!screen) return;
    // The marks follow the offset of the moving text.
    const int dx = game_->motion.offsets.textX, dy = game_->motion.offsets.textY;
    if (Animation* icons = animationOf(*game_, system_animation::MessageIcon)) {
        if (clickLevel_ > 0)
            icons->DrawAlpha(*currentTarget, kClickX + dx, kClickY + dy, clickMotion_, clickFrame_,
                             ModeOpacity, clickLevel_);
        const TextBlock* story = screen->Story();
        if (pageLevel_ > 0 && story && !story->glyphs().empty()) {
            // The mark sits at the lower right corner of the last glyph placed, which is why an
            // empty text gets none.
            const GlyphSprite& last = *story->glyphs().back();
            icons->DrawAlpha(*currentTarget, last.x + last.cellSize + dx,
                             last.y + last.fontHeight + dy, kPageMotion, 0, ModeOpacity,
                             pageLevel_);
        }
    }
    if (readLevel_ > 0)
        if (Animation* modes = animationOf(*game_, system_animation::ModeIcon))
            modes->DrawAlpha(*currentTarget, kReadX + dx, kReadY + dy, kReadMarkMotion, 0,
                             ModeOpacity, readLevel_);
}

} // namespace tavolle
