/*
 * Builds and runs one message box of the backlog list. Create fills it from a BacklogBoxRecord: it
 * loads the face, makes a TextBlock for the words and works out the height from both. Update then
 * steps the fade level and the glow, and Draw paints from those and from y. The words are drawn by
 * the TextBlock, a task of its own, so closing, moving and killing the box must be passed on to
 * it. The panel and the sheet are only borrowed and have to outlive the box.
 */
#include "screens/backlog/backlog_box.h"

#include "game/game.h"
#include "graphics/animation.h"
#include "graphics/blend.h"
#include "graphics/surface_load.h"
#include "persist/config.h"
#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "screens/backlog/backlog_layout.h"
#include "tasks/task_manager.h"
#include "text/backlog_history.h"
#include "text/text_block.h"

#include <algorithm>

namespace tavolle::backlog {
namespace {

constexpr int kFull = 256;
// A full fade takes 256 / 32 = 8 updates.
constexpr int kFadeStep = 32;
constexpr int kGlowStep = 16;
constexpr int kCorner = 8;
constexpr int kBand = 16;
// The face stands left of the text in a one-pixel frame; the voice mark further left.
constexpr int kFaceX = 64;
constexpr int kFaceFrameLeft = 63, kFaceFrameRight = 165, kFaceFrameHeight = 102;
constexpr Pixel kFaceFrameColour = 0xFFFFFF;
constexpr int kVoiceMarkX = 32;
// Motions and frames of BackLog.ani.
constexpr int kBoxMotion = 0, kVoiceMotion = 1;
constexpr int kTopCorners = 0, kBottomCorners = 1, kLeftBelowTop = 2, kRightBelowTop = 3,
              kLeftAboveBottom = 4, kRightAboveBottom = 5;

// The same level goes into the red, green and blue bytes, so 64 gives 0x404040; the clamp keeps a
// level above 255 from spilling into the next byte.
Pixel Grey(int level) {
    const auto v = static_cast<Pixel>(std::clamp(level, 0, 255));
    return v << 16 | v << 8 | v;
}

} // namespace

// The record, its game and its entry are used without a check and must not be null; the panel and
// the sheet may be.
void BacklogBox::Create(TaskParam param) {
    const BacklogBoxRecord& r = *recordOf<BacklogBoxRecord>(param);
    Game& game = *r.game;
    panel_ = r.panel;
    sheet_ = r.sheet;
    index_ = r.index;
    layer = kBoxLayer;
    state = Opening;
    level = 0;
    const BacklogEntry& entry = *r.entry;

    const int face = entry.face;
    if (face >= 0 && static_cast<std::size_t>(face) < game.tables.stands.size() && game.archives) {
        const std::string& name = game.tables.stands[static_cast<std::size_t>(face)].face;
        // A failed load leaves an empty surface, which makes hasFace() false: no frame is drawn
        // and no height is reserved.
        if (!name.empty() && !Load(face_, game.archives->face, name, false)) face_.Free();
    }

    // A speaker outside the colour table takes slot 11, so the index into textColours stays in
    // range.
    const int slot = entry.speaker >= 0 && entry.speaker < kTextColourCount ? entry.speaker : 11;
    TextFlow flow;
    flow.channels = game.channels;
    const TextBlockRecord text{.x = kTextX,
                               .y = r.bottom,
                               .colour = static_cast<Pixel>(game.config.textColours[slot]),
                               .kind = text_kind::Backlog,
                               .wrapWidth = kWrapWidth,
                               .speaker = slot,
                               .text = entry.text,
                               .flow = &flow};
    // The text is made at a provisional y, because the box's height is known only once the text
    // has been laid out.
    auto* block = AddNewTask<TextBlock>(paramOf(&text));
    const int content = block ? block->ContentHeight() : 0;
    height_ = BoxHeight(content, hasFace());
    x = 0;
    // The box grows upwards from its bottom edge. A text 40 pixels high without a face gives a
    // height of 62; with the bottom at 600 the top is 538, and the text is centred at 538 + 11 =
    // 549.
    y = topAtCreation_ = r.bottom - height_;
    if (block) {
        block->layer = kBoxLayer;
        block->CompleteAll();
        block->SetPosition(kTextX, y + (height_ - content) / 2);
        hasVoice_ = !block->voiceName().empty();
        // The block gets the address of text_, which is why text_ is a plain Task pointer and is
        // tested for null before each use.
        block->holder = &text_;
        text_ = block;
        block->SetOnScreen(y < kScreenHeight && y + height_ > 0);
    }
}

// The cast holds because Create stores nothing but a TextBlock in text_.
const TextBlock* BacklogBox::text() const {
    return static_cast<const TextBlock*>(text_);
}

void BacklogBox::Update() {
    if (state == Closing) {
        level -= kFadeStep;
        if (level <= 0) {
            level = 0;
            Kill();
            return;
        }
    } else if (state == Opening) {
        level = std::min(level + kFadeStep, kFull);
        if (level == kFull) state = Shown;
    }
    // The glow runs apart from the fade and takes 128 / 16 = 8 updates from dark to full or back.
    glow_ = highlighted_ ? std::min(glow_ + kGlowStep, kGlowTop) : std::max(glow_ - kGlowStep, 0);
    ++markTick_;
    // Scrolling changes y at any time, so the text is told again on each update whether its box
    // still touches the screen.
    if (text_) static_cast<TextBlock*>(text_)->SetOnScreen(y < kScreenHeight && y + height_ > 0);
}

void BacklogBox::DrawPanel(Surface& target, int opacity) const {
    const int flags = opacity >= kFull ? ModeCopy : ModeOpacity;
    const int top = y, bottom = y + height_;
    // Source and destination share the same coordinates, so a box shows the part of the panel
    // lying directly under it and the scene seems to stand still while the list scrolls. Empty or
    // inverted pieces are skipped.
    auto piece = [&](int left, int t, int right, int b) {
        if (right > left && b > t)
            panel_->Blit(target, left, t, {left, t, right, b}, flags, opacity);
    };
    // The middle band at full width, the top and bottom bands inside the corners.
    piece(0, top + kBand, kBoxWidth, bottom - kBand);
    piece(kCorner, top, kBoxWidth - kCorner, top + kBand);
    // In a box lower than two bands the bottom piece starts where the top one ends, since an
    // overlap would be blended twice during a fade. At height 22 the top piece covers rows 0 to 15
    // and this one rows 16 to 21.
    piece(kCorner, std::max(bottom - kBand, top + kBand), kBoxWidth - kCorner, bottom);
    if (!sheet_) return;
    const int right = kBoxWidth - kCorner;
    const int cornerFlags = opacity >= kFull ? ModeCopy : ModeOpacity;
    sheet_->DrawAlpha(target, 0, top, kBoxMotion, kTopCorners, cornerFlags, opacity);
    sheet_->DrawAlpha(target, right, top, kBoxMotion, kTopCorners, cornerFlags | FlagMirror,
                      opacity);
    sheet_->DrawAlpha(target, 0, top + kCorner, kBoxMotion, kLeftBelowTop, cornerFlags, opacity);
    sheet_->DrawAlpha(target, right, top + kCorner, kBoxMotion, kRightBelowTop, cornerFlags,
                      opacity);
    sheet_->DrawAlpha(target, 0, bottom - kBand, kBoxMotion, kLeftAboveBottom, cornerFlags,
                      opacity);
    sheet_->DrawAlpha(target, right, bottom - kBand, kBoxMotion, kRightAboveBottom, cornerFlags,
                      opacity);
    sheet_->DrawAlpha(target, 0, bottom - kCorner, kBoxMotion, kBottomCorners, cornerFlags,
                      opacity);
    sheet_->DrawAlpha(target, right, bottom - kCorner, kBoxMotion, kBottomCorners,
                      cornerFlags | FlagMirror, opacity);
}

void BacklogBox::Draw() {
    if (!currentTarget || y >= kScreenHeight || y + height_ < 0) return;
    Surface& target = *currentTarget;
    const int opacity = level;
    if (opacity <= 0) return;
    if (panel_ && !panel_->empty()) DrawPanel(target, opacity);
    if (hasFace()) {
        const int faceTop = y + (height_ - face_.height()) / 2;
        // The frame's size is fixed; only its place follows the height of the loaded face.
        target.FrameRect(kFaceFrameLeft, faceTop - 1, kFaceFrameRight,
                         faceTop - 1 + kFaceFrameHeight, kFaceFrameColour,
                         opacity >= kFull ? ModeCopy : ModeOpacity, opacity);
        face_.BlitAll(target, kFaceX, faceTop, opacity >= kFull ? ModeCopy : ModeOpacity, opacity);
    }
    if (hasVoice_ && sheet_)
        sheet_->DrawAlpha(target, kVoiceMarkX, y + height_ / 2, kVoiceMotion, markTick_,
                          opacity >= kFull ? ModeCopy : ModeOpacity, opacity);
    if (glow_ > 0) {
        const int bottom = y + height_;
        // Two nested frames are added to the picture, the outer one at half strength, which
        // softens the edge. They ignore the fade level, so a closing box depends on glow_ running
        // down.
        target.FrameRect(7, y + 7, kBoxWidth - 7, bottom - 7, Grey(glow_ / 2), ModeAdd, kFull);
        target.FrameRect(8, y + 8, kBoxWidth - 8, bottom - 8, Grey(glow_), ModeAdd, kFull);
    }
}

// Dropping the highlight lets the glow fall during the fade; Update kills the box when the level
// reaches 0.
void BacklogBox::Action1() {
    state = Closing;
    highlighted_ = false;
    if (text_) text_->Action1();
}

void BacklogBox::Action4() {
    highlighted_ = true;
}

void BacklogBox::Action5() {
    highlighted_ = false;
}

// The text goes first, as it would otherwise stay on screen without its box.
void BacklogBox::Kill() {
    if (text_) text_->Kill();
    Task::Kill();
}

// Box and text shift by the same amount, which keeps the text centred. topAtCreation_ stays as it
// was, because scroll positions are reckoned from it.
void BacklogBox::MoveBy(int dy) {
    if (dy == 0) return;
    y += dy;
    if (text_) text_->SetPosition(text_->x, text_->y + dy);
}

bool BacklogBox::Contains(int px, int py) const {
    return px >= 0 && px < kBoxWidth && py >= y && py < y + height_;
}

bool BacklogBox::ReplayVoice() {
    return hasVoice_ && text_ && static_cast<TextBlock*>(text_)->ReplayVoice();
}

} // namespace tavolle::backlog
