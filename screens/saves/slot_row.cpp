/*
 * Drives one row of the save list as a small state machine and draws it. Unfold and Fold set the
 * starting level, step and state; Update then moves x frame by frame, and Draw picks the folded or
 * the composite look from the state. Show and TakeContentOf fill the text and number surfaces and
 * end in Rebuild, which merges them for the open row. The NEW mark is a separate task that the row
 * adds, places and kills as it comes to rest or leaves it.
 */
#include "screens/saves/slot_row.h"

#include "game/game.h"
#include "game/modes.h"
#include "game/system_animations.h"
#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/blend.h"
#include "graphics/surface_cache.h"
#include "graphics/surface_load.h"
#include "persist/config.h"
#include "resources/archive_plan.h"
#include "screens/saves/save_menu.h"
#include "screens/saves/saves_screen.h"
#include "screens/saves/slot_texts.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"

#include <algorithm>

namespace tavolle {
namespace {

constexpr std::string_view kRowPicture = "SaveMenu.bmp", kRowMask = "SaveMenu-msk.fil";
constexpr int kStripWidth = 30;
constexpr int kSlideStep = 5;
constexpr int kGlowStep = 16, kFullGlow = 128;
constexpr int kMenuSound = 4;
constexpr int kNewMarkLayer = 6;
// The modes in which the folded rows hang at the save bar; in the others (the config page, the
// event sheet, the backlog, the title and the extra mode) they keep out of the screen.
constexpr std::uint32_t kRowsAtTheBar = mode::kStoryModes | mode::Skip | mode::WindowsHidden |
                                        mode::WindowsReshowing | mode::QuickConfirm |
                                        mode::SaveMenuOpening | mode::SaveMenu | mode::SaveConfirm |
                                        mode::Loading | mode::LoadDone;

// An index past the end gives null, which RenderNumberStrip and NewMark::Draw both accept by
// drawing no cel.
const Animation* SystemAnimation(const Game& game, std::size_t which) {
    return game.systemAnimations.size() > which ? game.systemAnimations[which] : nullptr;
}

// Stops on the target instead of passing it: 800 to 770 by 5 takes six calls, and 772 goes to 770,
// not 767.
int Toward(int from, int to, int step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

} // namespace

void SlotRow::Create(TaskParam) {
    x = kHiddenX;
    y = kRowTop + kRowPitch * index_;
    state = Folded;
    if (surfaceCache && game_.archives) {
        picture_ = surfaceCache->Get(game_.archives->main, kRowPicture, true);
        if (picture_)
            (void)LoadMask(*picture_, game_.archives->main, kRowMask, false, false, false);
    }
    surface = picture_;
    // Without a picture the text and number surfaces still get a size, so Show can render into
    // them; Rebuild and Draw then return early.
    const int width = picture_ ? picture_->width() : kFoldedX;
    const int height = picture_ ? picture_->height() : kRowPitch;
    content_.Create(width, height, true);
    strip_.Create(kStripWidth, height, false);
}

// The mark goes with its row (killed here, before any task is deleted).
void SlotRow::Kill() {
    if (newMark_ && !newMark_->killed) newMark_->Kill();
    newMark_ = nullptr;
    Task::Kill();
}

void SlotRow::Destroy() {
    if (picture_ && surfaceCache) surfaceCache->Release(picture_);
    picture_ = surface = nullptr;
    Task::Destroy();
}

void SlotRow::Show(int slot, const SlotHeader& header) {
    slot_ = slot;
    RenderRowContent(content_, header, game_.config);
    RenderNumberStrip(strip_, slot, SystemAnimation(game_, system_animation::SaveMenuNo));
    Rebuild();
}

// Swaps instead of copying, so the other row is left with this row's old surfaces under its
// unchanged slot_ and composite. It needs its own Show or TakeContentOf afterwards to be
// consistent again.
void SlotRow::TakeContentOf(SlotRow& other) {
    slot_ = other.slot_;
    std::swap(content_, other.content_);
    std::swap(strip_, other.strip_);
    Rebuild();
}

// The picture with the number added and the texts over it: what the open row draws.
void SlotRow::Rebuild() {
    if (!picture_) return;
    if (composite_.width() != picture_->width() || composite_.height() != picture_->height())
        composite_.Create(picture_->width(), picture_->height(), false);
    composite_.SetHasAlpha();
    picture_->BlitAll(composite_, 0, 0);
    // Added at full strength, the strip's black leaves the card unchanged and its digits brighten
    // it.
    strip_.BlitAll(composite_, 0, 0, ModeAdd, 256);
    content_.BlitAll(composite_, 0, 0);
    // The texts lie on the row's opaque card: the row's own alpha is the composite's.
    picture_->CopyAlphaTo(composite_);
}

void SlotRow::Unfold(int delay, bool fast) {
    delay_ = delay;
    level = 0;
    step = kFirstStep;
    state = Waiting;
    // The fast way skips Waiting and Unfolding, and with them the menu sound that Update plays
    // between the two.
    if (fast) {
        x = 0;
        state = Unfolded;
    }
}

void SlotRow::Fold() {
    // Without this a row already folded would jump to the full level and run the closing slide
    // again.
    if (state == Folded) return;
    level = kFullLevel;
    step = kFirstStep;
    state = Folding;
    if (game_.config.fastMenus) {
        x = FoldedTarget();
        state = Folded;
    }
}

int SlotRow::FoldedTarget() const {
    if ((game_.mode & kRowsAtTheBar) == 0) return kHiddenX;
    const SavesScreen* saves = FindSavesScreen(game_);
    return saves && saves->answers.saveBarX ? saves->answers.saveBarX() : kHiddenX;
}

void SlotRow::Update() {
    if (SaveMenu* menu = FindSaveMenu(game_)) menu->FollowList();
    switch (state) {
    case Folded:
        x = game_.config.fastMenus ? FoldedTarget() : Toward(x, FoldedTarget(), kSlideStep);
        break;
    case Waiting:
        // A delay of 3 holds the row for three updates and starts it in the fourth; 0 starts it in
        // the first. The fall-through makes the sound and the first movement share a frame.
        if (delay_-- > 0) break;
        if (game_.channels) game_.channels->playSystemEffect(kMenuSound);
        state = Unfolding;
        [[fallthrough]];
    case Unfolding:
        // The step shrinks 12, 11, ... 1, which adds up to the full level of 78, so the row brakes
        // as it arrives after 12 frames. In the first, level 12 gives x = 770 - 770 * 12 / 78 =
        // 652.
        level = std::min(level + step, kFullLevel);
        step = std::max(step - 1, 1);
        x = kFoldedX - kFoldedX * level / kFullLevel;
        if (level >= kFullLevel) {
            x = 0;
            state = Unfolded;
        }
        break;
    case Folding: {
        level = std::max(level - step, 0);
        step = std::max(step - 1, 1);
        // The target is asked for anew each frame, so the row ends at the bar's current place even
        // if that moved during the slide.
        const int barX = FoldedTarget();
        x = barX - kHiddenX * level / kFullLevel;
        if (level <= 0) {
            x = barX;
            state = Folded;
        }
        break;
    }
    default:
        break;
    }
    glow_ = hovered_ ? std::min(glow_ + kGlowStep, kFullGlow) : std::max(glow_ - kGlowStep, 0);
    UpdateNewMark();
}

// The mark stands beside the newest save's row while the row rests folded or open.
void SlotRow::UpdateNewMark() {
    // A folded row counts as resting only when it is fully out at 770; a slot_ of -1, before the
    // first Show, matches no save.
    const bool resting = (state == Folded && x == kFoldedX) || (state == Unfolded && x == 0);
    const bool wanted = resting && slot_ >= 0 && slot_ == game_.config.lastSavedSlot;
    if (!wanted) {
        if (newMark_) newMark_->Kill();
        newMark_ = nullptr;
        return;
    }
    if (!newMark_) {
        newMark_ = static_cast<NewMark*>(
            AddTask(new NewMark(SystemAnimation(game_, system_animation::NewIcon))));
        if (!newMark_) return;
    }
    if (state == Folded)
        newMark_->Place(766, y, 0);
    else
        newMark_->Place(x + 28, y, 1);
}

bool SlotRow::Shown() const {
    return picture_ && x < kHiddenX;
}

void SlotRow::Draw() {
    // Kept for DrawsAsBefore: a row that has just left the screen was still drawn last time, so it
    // must be drawn once more before it may count as unchanged.
    drewNothing_ = !currentTarget || !Shown();
    if (drewNothing_) return;
    Surface& target = *currentTarget;
    if (state == Folded) {
        // Both values fade with the last 30 pixels: at 770 they are 256 and 224, at 785 they are
        // 128 and 112, at 800 both are 0.
        const int opacity = std::clamp((kFoldedX - x) * 256 / 30 + 256, 0, 256);
        const int light = std::clamp((kFoldedX - x) * 224 / 30 + 224, 0, 256);
        if (opacity > 0) picture_->AlphaBlitAll(target, x, y, ModeOpacity, opacity);
        if (light > 0) strip_.BlitAll(target, x, y, ModeAdd, light);
    } else {
        composite_.AlphaBlitAll(target, x, y);
    }
    if (glow_ > 0) picture_->AlphaBlitAll(target, x, y, ModeAdd, glow_);
}

// Tests the picture's rectangle, not its mask, and ignores the part that lies beyond the 800-pixel
// screen width.
bool SlotRow::HitTestOpaque(int px, int py) {
    if (!picture_ || px < 0 || px >= 800) return false;
    return px >= x && px < x + picture_->width() && py >= y && py < y + picture_->height();
}

void NewMark::Create(TaskParam) {
    layer = kNewMarkLayer;
    // The steps 8, 7, ... 1 add up to the limit of 36, so the mark reaches full opacity after
    // eight updates.
    level = 0;
    step = 8;
    limit = 36;
}

void NewMark::Place(int px, int py, int variant) {
    baseX = px;
    baseY = py;
    motion = variant;
}

void NewMark::Update() {
    if (step > 0) {
        level = std::min(level + step, limit);
        --step;
    }
    // One pixel every 6 frames, turning every 18.
    ++frames_;
    // The move comes before the turn: bob_ reaches 3 at frame 18, turns there and is back at 0 at
    // frame 36, so it stays within 0..3.
    if (frames_ % 6 == 0) bob_ += bobStep_;
    if (frames_ % 18 == 0) bobStep_ = -bobStep_;
}

void NewMark::Draw() {
    if (!marks_ || !currentTarget) return;
    const int opacity = level * 256 / limit;
    if (opacity > 0)
        marks_->Draw(*currentTarget, baseX, baseY + bob_, motion, 0, ModeOpacity, opacity);
}

} // namespace tavolle
