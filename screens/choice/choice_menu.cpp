/*
 * Runs a choice menu from its opening to the player's decision. ChoiceMenu creates one ChoiceItem
 * task per present text and keeps it in items_ under its slot number, with null for the gaps. Each
 * item runs its own fade and pulse, while the menu sends it actions and waits until all are Shown
 * before it reads input. A click writes the chosen slot to the result variable, dismisses the
 * items and adds the decision to the backlog. The pointer and the Select and Move methods share
 * current_, which is -1 when nothing is selected.
 */
#include "screens/choice/choice_menu.h"

#include "game/game.h"
#include "game/modes.h"
#include "graphics/animation.h"
#include "graphics/blend.h"
#include "graphics/cel.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "screens/choice/choice_screen.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"
#include "text/backlog_history.h"
#include "text/text_preview.h"

#include <cstdio>
#include <cstring>

namespace tavolle {
namespace {

constexpr int kItemLayer = 3;
constexpr int kBodyHeight = 50;
constexpr int kEndWidth = 20, kMiddleWidth = 10;
constexpr int kTextX = 10, kTextY = 6;
constexpr int kTextCell = 20;  // a character; a byte takes half
constexpr int kLineMargin = 8; // what a rendered line has around its text
constexpr int kFirstStep = 16;
constexpr int kPulseStep = 4;
constexpr int kResultVariable = 22;
enum Sound : int { kCursorSound = 0, kSelectSound = 1 };
enum Motion : int { kLightMotion = 0, kBodyMotion = 1 };
enum Piece : int { kLeftEnd = 0, kMiddle = 1, kRightEnd = 2 };

void PlaySound(Game* game, int sound) {
    if (game && game->channels) game->channels->playSystemEffect(sound);
}

std::string_view SlotText(const char (&field)[64]) {
    // The length is bounded by the field, so a text that fills all 64 bytes needs no terminator.
    // The view points into the field and does not own it.
    return {field, ::strnlen(field, sizeof field)};
}

// The pieces of one motion along a strip `width` wide: the left end, the middle repeated,
// the right end.
template <class DrawPiece> void Strip(int width, DrawPiece draw) {
    // A strip 300 wide has its left end at 0, middles at 20, 30 and so on to 270, and its right
    // end at 280.
    draw(0, kLeftEnd);
    for (int x = kEndWidth; x < width - kEndWidth; x += kMiddleWidth)
        draw(x, kMiddle);
    draw(width - kEndWidth, kRightEnd);
}

} // namespace

void ChoiceItem::Create(TaskParam param) {
    const Record& r = *recordOf<Record>(param);
    place_ = r.place;
    tag = place_.slot;
    x = place_.x;
    y = place_.y;
    layer = kItemLayer;
    delay_ = place_.delay;
    state = Waiting;
    Compose(r.pictures);
    if (!r.text.empty()) {
        LinePreview line;
        line.cellSize = kTextCell;
        line.fontHeight = kTextCell;
        line.colour = 0xFFFFFF;
        line.background = 0;
        // The line is rendered on black and copied to a keyed surface, so that only the letters
        // land on the body.
        const Surface rendered = RenderLine(r.text, line);
        text_.Create(rendered.width(), rendered.height(), true);
        rendered.BlitAll(text_, 0, 0);
    }
}

// The body from the body motion, drawn as it is; the light from the light motion, every
// pixel that is not empty turned white, for adding over the body while highlighted.
void ChoiceItem::Compose(const Animation* pictures) {
    body_.Create(place_.width + kMiddleWidth, kBodyHeight, false);
    body_.SetHasAlpha();
    light_.Create(place_.width, kChoiceItemHeight, false);
    if (!pictures) return;
    Strip(place_.width, [&](int px, int piece) {
        pictures->Draw(body_, px, 0, kBodyMotion, piece);
        pictures->Draw(light_, px, 0, kLightMotion, piece);
    });
    for (int py = 0; py < light_.height(); ++py)
        for (int px = 0; px < light_.width(); ++px)
            if (light_.at(px, py) != 0) light_.at(px, py) = 0xFFFFFF;
}

void ChoiceItem::Update() {
    switch (state) {
    case Waiting:
        // A delay of 2 passes two updates and opens on the third; a delay of 0 opens on the first,
        // which already raises the level through the fall-through.
        if (delay_-- > 0) break;
        state = Opening;
        level = 0;
        step = kFirstStep;
        [[fallthrough]];
    case Opening:
        // The steps 16, 15, 14 give levels 16, 31, 45, so the item opens fast and settles slowly.
        // The step stops at 1, which guarantees that the full level is reached.
        level += step;
        if (step > 1) --step;
        if (level >= kFullLevel) {
            level = kFullLevel;
            state = Shown;
        }
        break;
    case Shown:
        if (highlighted_) {
            pulse_ += pulseStep_;
            if (pulse_ <= 0 || pulse_ >= kPulseTop) {
                // Clamping to the end just passed puts the next step back inside the range, so the
                // direction turns once at each end.
                pulse_ = pulse_ <= 0 ? 0 : kPulseTop;
                pulseStep_ = -pulseStep_;
            }
        }
        break;
    case Closing:
    case Hiding:
        // The opposite of the opening: the step grows from 1 to 16, so the fade starts gently.
        // Closing ends the task, while Hiding keeps it for a later Action2.
        level -= step;
        if (step < kFirstStep) ++step;
        if (level <= 0) {
            level = 0;
            if (state == Closing) return Kill();
            state = Hidden;
        }
        break;
    case Hidden:
        break;
    }
}

void ChoiceItem::Draw() {
    if (state == Waiting || state == Hidden || !currentTarget) return;
    Surface& target = *currentTarget;
    if (state == Shown) {
        body_.AlphaBlitAll(target, x, y);
        if (highlighted_) light_.BlitAll(target, x, y, ModeAdd, pulse_);
    } else {
        body_.AlphaBlitAll(target, x, y, ModeOpacity, level * 256 / kFullLevel);
    }
    if (text_.width() > 0)
        text_.BlitAll(target, x + kTextX - kLineMargin, y + kTextY - kLineMargin,
                      state == Shown ? ModeCopy : ModeOpacity, level * 256 / kFullLevel);
}

void ChoiceItem::Action1() {
    if (state == Closing) return;
    // A waiting item has drawn nothing yet, so there is nothing to fade. A hidden one does go
    // through Closing: its level is already 0, so its next update ends it.
    if (state == Waiting) return Kill();
    state = Closing;
    step = 1;
    highlighted_ = false;
}

void ChoiceItem::Action2() {
    if (state != Hiding && state != Hidden) return;
    state = Opening;
    // An item caught while still hiding also restarts from level 0, and the opening delay is not
    // repeated.
    level = 0;
    step = kFirstStep;
}

void ChoiceItem::Action3() {
    if (state == Closing || state == Hiding || state == Hidden) return;
    highlighted_ = false;
    // Without this a waiting item would open later on its own while the rest of the menu is
    // hidden.
    if (state == Waiting) {
        state = Hidden;
        return;
    }
    state = Hiding;
    step = 1;
}

void ChoiceItem::Action4() {
    highlighted_ = true;
    pulse_ = kPulseTop;
    pulseStep_ = -kPulseStep;
}

void ChoiceItem::Action5() {
    highlighted_ = false;
    pulseStep_ = 0;
}

bool ChoiceItem::HitTestRect(int px, int py) {
    return px >= x && px < x + place_.width && py >= y && py < y + kChoiceItemHeight;
}

void ChoiceMenu::Create(TaskParam param) {
    const Record& r = *recordOf<Record>(param);
    game_ = r.game;
    screen_ = r.screen;
    state = Opening;
    std::array<std::string_view, kChoiceSlotCount> texts;
    for (int slot = 0; slot < kChoiceSlotCount; ++slot)
        texts[slot] = SlotText(game_->state.choiceTexts[slot]);
    const bool windowShown = game_->scene.messageWindowShown && game_->scene.messageWindowShown();
    const std::vector<ChoicePlacement> places =
        LayOutChoices(texts, windowShown, game_->config.fastMenus != 0);
    for (const ChoicePlacement& place : places) {
        ChoiceItem::Record item{place, std::string(texts[place.slot]), screen_->pictures.menu};
        items_[place.slot] = static_cast<ChoiceItem*>(AddTask(new ChoiceItem, paramOf(&item)));
    }
    if (places.empty()) {
        // Nothing could ever be chosen: the script goes on at once, with no option chosen
        // rather than the last choice's.
        std::fprintf(stderr, "tavolle: a choice menu without options; none is chosen\n");
        SetGameVariable(kResultVariable, -1);
        Kill();
        return;
    }
    // index_ keeps the last selected slot when Unhighlight sets current_ to -1, so that
    // SelectIndex can return to it.
    current_ = index_ = places.front().slot;
    if (!screen_->pointerInUse && items_[current_]) items_[current_]->Action4();
}

void ChoiceMenu::Kill() {
    // The screen's pointer is cleared only if it still names this menu, so a successor already
    // stored there is kept.
    if (screen_ && screen_->menu == this) screen_->menu = nullptr;
    Task::Kill();
}

void ChoiceMenu::Action2() {
    if (state != Hidden) return;
    for (ChoiceItem* item : items_)
        if (item) item->Action2();
    state = Opening;
    // Hiding dropped the item's highlight but left current_ alone, so the same item is lit again.
    if (current_ >= 0 && !screen_->pointerInUse) items_[current_]->Action4();
}

void ChoiceMenu::Action3() {
    for (ChoiceItem* item : items_)
        if (item) item->Action3();
    state = Hidden;
}

void ChoiceMenu::Update() {
    if (state == Hidden) return;
    if (state == Opening) {
        for (ChoiceItem* item : items_)
            if (item && item->state != ChoiceItem::Shown) return;
        state = Live;
    }
    if (game_->mode != mode::Normal) return;
    // A pointer that went elsewhere is followed first, so that a click chooses what is under
    // it even when it came there in the same frame; a click at rest chooses the current item.
    const int px = game_->input.mouseX, py = game_->input.mouseY;
    if (screen_->pointerShifted) Track(px, py);
    if (game_->input.clicked() && current_ >= 0) {
        PlaySound(game_, kSelectSound);
        SetGameVariable(kResultVariable, current_);
        Decide(current_);
    } else if (screen_->pointerMoved) {
        Track(px, py);
    }
}

void ChoiceMenu::Track(int px, int py) {
    for (ChoiceItem* item : items_) {
        if (!item || !item->HitTestRect(px, py)) continue;
        if (item->slot() != current_) {
            Unhighlight();
            Select(item->slot());
            PlaySound(game_, kCursorSound);
        }
        // Resting on the current item changes nothing, so the cursor sound and the pulse do not
        // restart with each movement.
        return;
    }
    Unhighlight();
}

void ChoiceMenu::Select(int slot) {
    if (slot < 0 || slot >= kChoiceSlotCount || !items_[slot]) return;
    // The old item is let go before the new one is lit; the other way round, selecting the current
    // slot again would leave it dark.
    if (current_ >= 0 && items_[current_]) items_[current_]->Action5();
    current_ = index_ = slot;
    items_[slot]->Action4();
}

void ChoiceMenu::Unhighlight() {
    if (current_ >= 0 && items_[current_]) items_[current_]->Action5();
    current_ = -1;
}

void ChoiceMenu::SelectFirst() {
    for (int slot = 0; slot < kChoiceSlotCount; ++slot)
        if (items_[slot]) return Select(slot);
}

void ChoiceMenu::SelectLast() {
    for (int slot = kChoiceSlotCount - 1; slot >= 0; --slot)
        if (items_[slot]) return Select(slot);
}

void ChoiceMenu::SelectIndex() {
    Select(index_);
}

bool ChoiceMenu::Move(int delta) {
    if (delta == 0) return current_ >= 0;
    // Gaps are stepped over: with slots 0, 2 and 5, moving by 1 from 2 lands on 5. From there the
    // next move runs off the end, clears the selection and returns false. With nothing selected, a
    // move by 1 starts at slot 0, while a move by -1 fails at once.
    for (int slot = current_ + delta; slot >= 0 && slot < kChoiceSlotCount; slot += delta) {
        if (!items_[slot]) continue;
        Select(slot);
        return true;
    }
    Unhighlight();
    return false;
}

void ChoiceMenu::Dismiss() {
    for (ChoiceItem*& item : items_) {
        // The items are tasks of their own and finish fading after the menu has gone; dropping the
        // pointers keeps the menu from reaching them again.
        if (item) item->Action1();
        item = nullptr;
    }
    current_ = -1;
    Kill();
}

void ChoiceMenu::Decide(int slot) {
    std::array<std::string_view, kChoiceSlotCount> texts;
    for (int n = 0; n < kChoiceSlotCount; ++n)
        texts[n] = SlotText(game_->state.choiceTexts[n]);
    const std::string record = ChoiceRecord(texts, slot);
    Dismiss();
    // screen_ is still read after Dismiss has called Kill, so this relies on the menu object
    // outliving that call.
    if (screen_->history) screen_->history->Add(kDecisionSpeaker, kDecisionFace, record);
}

} // namespace tavolle
