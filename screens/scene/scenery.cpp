/*
 * Carries out the script's commands on the visual and the standing pictures. Showing, hiding or
 * moving a standing picture checks the slots, writes the record to gameState, then starts, changes
 * or kills picture tasks. The slots hold plain pointers: a new StandingPicture puts itself in
 * through Enter from its Create, and its Kill takes it out through Forget. While no visual picture
 * is shown or the background is overridden, these three commands take effect at once and do not
 * make the script wait.
 */
#include "screens/scene/scenery.h"

#include "persist/game_state.h"
#include "resources/data_tables.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

namespace tavolle {
namespace {

// Script durations are hundredths of a second; the pictures count frames.
constexpr int framesOf(int hundredths) {
    // Rounds down: 30 gives 18 frames, and 3 gives 1, which a new picture treats as no fade.
    return hundredths * 3 / 5;
}

// The slot is not checked here, so callers test it first. A record of -1 stands for an empty slot.
void recordStand(int slot, int record) {
    gameState.standingPictures[slot] = record;
}

} // namespace

void Scenery::ShowVisual(const VisualShow& show) {
    RemoveVisual();
    visual_ = AddNewTask<VisualPicture>(0, *this, show);
    host_.MarkChanged(kWholeScreenChanged);
    if (IsVisualNumber(show.visual)) host_.MarkVisualSeen(show.visual);
}

void Scenery::RemoveVisual() {
    if (!visual_) return;
    visual_->Kill();
    gameState.visual = -1;
}

void Scenery::SetBrightness(int percent) {
    if (visual_) visual_->SetBrightness(percent);
    for (StandingPicture* picture : slots_)
        if (picture) picture->SetBrightness(percent);
}

void Scenery::endTransition() {
    if (Task* transition = host_.CurrentTransition()) transition->Kill();
}

void Scenery::showAtOnce(int record, int slot) {
    if (slots_[slot]) slots_[slot]->Kill();
    AddNewTask<StandingPicture>(0, *this, slot, record, 0, 0);
}

void Scenery::RestoreStand(int record, int slot) {
    if (!IsStandingSlot(slot) || !IsStandRecord(record)) return;
    recordStand(slot, record);
    showAtOnce(record, slot);
}

bool Scenery::ShowStand(int record, int slot, int direction, int duration, bool noWait) {
    if (!IsStandingSlot(slot) || !IsStandRecord(record)) return false;
    // Done before a new picture is made, because its Create skips the fade if it still finds a
    // transition.
    endTransition();
    recordStand(slot, record);
    if (!sceneShown()) {
        showAtOnce(record, slot);
        return false;
    }
    StandingPicture* picture = slots_[slot];
    // One that is on its way out would be gone before its new look could show.
    if (picture && picture->state == StandingPicture::Disappearing) {
        picture->Kill();
        picture = nullptr;
    }
    // ChangeRecord takes the duration in hundredths and converts it itself, while a new task wants
    // frames.
    if (picture)
        picture->ChangeRecord(record, duration);
    else
        AddNewTask<StandingPicture>(0, *this, slot, record, direction, framesOf(duration));
    return !noWait;
}

bool Scenery::HideStand(int slot, int direction, int duration, bool noWait) {
    if (!IsStandingSlot(slot)) return false;
    recordStand(slot, -1);
    StandingPicture* picture = slots_[slot];
    if (!picture) return false;
    if (!sceneShown() || host_.CurrentTransition()) {
        picture->Kill();
        return false;
    }
    picture->Disappear(direction, framesOf(duration));
    // When the script waits, the slot stays filled until the picture's Kill, so SlotEmpty turns
    // true at the end of the fade.
    if (!noWait) return true;
    slots_[slot] = nullptr; // it fades out on its own; the slot is free at once
    return false;
}

bool Scenery::MoveStand(int from, int to, int duration, bool noWait) {
    if (!IsStandingSlot(from) || !IsStandingSlot(to)) return false;
    StandingPicture* picture = slots_[from];
    if (!picture) return false;
    const int record = picture->record();
    // The old slot is cleared first, so when both slots are the same the second write keeps the
    // record. The slots_ writes below follow the same order for the same reason.
    recordStand(from, -1);
    recordStand(to, record);
    if (!sceneShown()) {
        picture->Kill();
        showAtOnce(record, to);
        return false;
    }
    // A picture in the way would stay on screen with no slot to reach it by.
    if (slots_[to] && slots_[to] != picture) slots_[to]->Kill();
    slots_[from] = nullptr;
    slots_[to] = picture;
    picture->MoveToSlot(to, framesOf(duration));
    return !noWait;
}

bool Scenery::MoveInPlace(int slot, StandingMotion motion, bool noWait) {
    StandingPicture* picture = Slot(slot);
    if (!picture) return false;
    switch (motion) {
    case StandingMotion::Hop:
        picture->Hop();
        break;
    case StandingMotion::Sink:
        picture->Sink();
        break;
    case StandingMotion::Shake:
        picture->Shake();
        break;
    }
    return !noWait;
}

void Scenery::SwitchExpression(int record) {
    if (!IsStandRecord(record)) return;
    const int character = dataTables.stands[record].character;
    for (StandingPicture* picture : slots_)
        if (picture && picture->record() != record && IsStandRecord(picture->record()) &&
            dataTables.stands[picture->record()].character == character)
            picture->CrossFadeTo(record, kExpressionFadeFrames);
}

int Scenery::StandingPictureState(int slot) const {
    const StandingPicture* picture = Slot(slot);
    return picture ? picture->state : -1;
}

bool Scenery::SlotSettled(int slot) const {
    const StandingPicture* picture = Slot(slot);
    return !picture || picture->state == StandingPicture::Shown;
}

void Scenery::RecomposeStandingPictures() {
    for (StandingPicture* picture : slots_)
        if (picture) picture->Recompose();
}

void Scenery::ClearStandingPictures() {
    // Kill comes back into Forget, which nulls entries during this loop; the array keeps its size,
    // so the walk goes on.
    for (StandingPicture* picture : slots_)
        if (picture) picture->Kill();
}

void Scenery::Enter(int slot, StandingPicture* picture) {
    if (IsStandingSlot(slot)) slots_[slot] = picture;
}

void Scenery::Forget(const VisualPicture* picture) {
    if (visual_ == picture) visual_ = nullptr;
}

// Compares by address, so a picture that HideStand already let go cannot clear the slot's new
// occupant when it dies.
void Scenery::Forget(const StandingPicture* picture) {
    for (StandingPicture*& entry : slots_)
        if (entry == picture) entry = nullptr;
}

} // namespace tavolle
