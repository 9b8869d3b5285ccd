/*
 * Runs one yes-or-no question from opening to closing and leaves the result in the shared
 * ConfirmationState. Create picks the setting that governs the question and either answers yes at
 * once or builds the window and makes it current. Update then eases it in, takes input while it is
 * fully shown, and eases it out before the task ends. Whoever asked waits for current to become
 * null and then reads the answer, so it can go on while the window is still fading.
 */
#include "screens/bars/check_window.h"

#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "game/game.h"
#include "game/modes.h"
#include "game/system_animations.h"
#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "resources/archive_plan.h"
#include "screens/bars/control_button.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"

#include <cstdio>

namespace tavolle {
namespace {

constexpr int kOpeningVoice = 11; // "are you sure?" before saving and loading
constexpr int kCursorSound = 0, kDecideSound = 1, kCancelSound = 2;
constexpr int kCentreX = 400, kCentreY = 300;
constexpr int kCheckX = 54, kCheckY = 94;
constexpr const char* kButtons = "YesNoButton.ani";

struct ButtonPlace {
    int id, x, y, frame;
};
// The rows must stay in id order, because Create stores the buttons by row and Button finds them
// by id - kYes.
constexpr ButtonPlace kButtonPlaces[3] = {
    {CheckWindow::kYes, 301, 298, 0},
    {CheckWindow::kNo, 405, 298, 1},
    {CheckWindow::kCheck, 287, 327, 2},
};

controls::ControlBoard* BoardOf(const Game& game) {
    return game.Find<controls::ControlBoard>();
}

} // namespace

void CheckWindow::Create(TaskParam param) {
    const int* record = recordOf<const int>(param);
    // OpenConfirmation passes the kind as the second number; without a record the kind is 0.
    tag = record ? record[1] : 0;
    ConfigRecord& c = game_.config;
    // Saving and loading have separate settings for the save menu and for quick use, so the mode
    // must still be the one the question was asked from.
    const bool inSaveMenu = game_.mode == mode::SaveMenu;
    // Each kind has to set option_, since it is dereferenced right after the switch.
    switch (kind()) {
    case ConfirmKind::Save:
        option_ = inSaveMenu ? &c.confirmSave : &c.confirmQuickSave;
        optionControl_ =
            inSaveMenu ? controls::id::ConfirmSaveOn : controls::id::ConfirmQuickSaveOn;
        break;
    case ConfirmKind::Load:
        option_ = inSaveMenu ? &c.confirmLoad : &c.confirmQuickLoad;
        optionControl_ =
            inSaveMenu ? controls::id::ConfirmLoadOn : controls::id::ConfirmQuickLoadOn;
        break;
    case ConfirmKind::ReturnToTitle:
        option_ = &c.confirmReturnToTitle;
        optionControl_ = controls::id::ConfirmTitleOn;
        break;
    case ConfirmKind::Exit:
        option_ = &c.confirmExit;
        optionControl_ = controls::id::ConfirmExitOn;
        break;
    }
    // This comes before the window becomes current and before anything is loaded, so whoever asked
    // never sees it open, and no voice or picture appears.
    if (*option_ == 0) { // the player switched this question off: yes, unasked
        confirmation_.answer = true;
        Kill();
        return;
    }
    if ((kind() == ConfirmKind::Save || kind() == ConfirmKind::Load) && game_.channels)
        game_.channels->playSystemVoice(kOpeningVoice);
    layer = kLayer;
    easing_ = {};
    state = 0;
    focus_ = 0;
    lastChoice_ = kYes;
    confirmation_.current = this;

    const ArchiveSet* set = game_.archives ? &game_.archives->main : nullptr;
    if (surfaceCache && set) {
        char name[32], mask[32];
        // File numbers start at 1, so kind 0 loads CheckWindow1.bmp.
        std::snprintf(name, sizeof name, "CheckWindow%d.bmp", tag + 1);
        std::snprintf(mask, sizeof mask, "CheckWindow%d-msk.fil", tag + 1);
        surface = surfaceCache->Get(*set, name, true);
        if (surface) {
            (void)LoadMask(*surface, *set, mask, false, false, false);
            cel_.Set(surface, 0, 0, surface->width(), surface->height(), surface->width() / 2 - 5,
                     surface->height() / 2 - 5);
        }
    }
    controls::ControlBoard* board = BoardOf(game_);
    for (int i = 0; i < 3; ++i) {
        const ButtonPlace& place = kButtonPlaces[i];
        ControlRecord button{.layer = kLayer,
                             .id = place.id,
                             .x = place.x,
                             .y = place.y,
                             .frame = place.frame,
                             .animationName = kButtons,
                             .owner = this,
                             .set = set};
        buttons_[i] = static_cast<ControlButton*>(AddTask(new ControlButton, paramOf(&button)));
        if (board && buttons_[i]) board->Put(place.id, buttons_[i]);
    }
    // Frame 0 is the mark for a question that is still asked. That is certain here, since a
    // switched-off option has already returned.
    PaintCheckMark(0);
    // Has to follow the loop above, because MoveFocus lights a button that must already exist. If
    // the pointer has just moved, nothing is focused and the pointer will choose.
    if (!game_.frame.pointerMoved) MoveFocus(kYes); // the keyboard's first answer
}

void CheckWindow::Destroy() {
    // Action1 gives up current when closing begins, so another question may have opened during the
    // fade. The comparison keeps this window from clearing the newer one.
    if (confirmation_.current == this) confirmation_.current = nullptr;
    if (surface && surfaceCache) surfaceCache->Release(surface);
    surface = nullptr;
    Task::Destroy();
}

ControlButton* CheckWindow::Button(int id) const {
    // An id of 0 gives null, which lets MoveFocus treat having no focus like any other case.
    return id >= kYes && id <= kCheck ? buttons_[id - kYes] : nullptr;
}

void CheckWindow::PlayEffect(int number) {
    if (game_.channels) game_.channels->playSystemEffect(number);
}

void CheckWindow::PaintCheckMark(int markFrame) {
    const Animation* boxes = game_.systemAnimations.size() > system_animation::CheckButton
                                 ? game_.systemAnimations[system_animation::CheckButton]
                                 : nullptr;
    if (boxes && surface) boxes->Draw(*surface, kCheckX, kCheckY, 0, markFrame, ModeCopy, 256);
}

// The focus goes to `id` (0: none): the old one lets go, the new one lights.
void CheckWindow::MoveFocus(int id) {
    if (ControlButton* old = Button(focus_)) old->Action5();
    focus_ = id;
    if (ControlButton* now = Button(focus_)) now->Action4();
}

void CheckWindow::Update() {
    // State 0 is opening, 1 shown and 2 closing. Each easing takes six frames, and input is
    // ignored during both.
    switch (state) {
    case 0:
        if (easing_.Advance()) state = 1;
        return;
    case 2:
        if (easing_.Advance()) Kill();
        return;
    default:
        StepShown();
    }
}

void CheckWindow::StepShown() {
    const InputState& in = game_.input;
    // Up and down switch between the check box and an answer: from Yes to the box, then back to
    // lastChoice_. With no focus they go to lastChoice_ too.
    if (in.triggered & (InputUp | InputDown)) {
        if (focus_ == 0)
            MoveFocus(lastChoice_);
        else
            MoveFocus(focus_ == kCheck ? lastChoice_ : kCheck);
        PlayEffect(kCursorSound);
        return;
    }
    // On the check box left and right do nothing, yet they still end the frame's input.
    if (in.triggered & (InputLeft | InputRight)) {
        if (focus_ == 0) {
            MoveFocus(lastChoice_);
            PlayEffect(kCursorSound);
        } else if (focus_ != kCheck) {
            MoveFocus(focus_ == kYes ? kNo : kYes);
            PlayEffect(kCursorSound);
        }
        return;
    }
    // Acts on the focused button, not on the pointer's position. Without a focus the press falls
    // through, so a click beside the buttons decides nothing.
    if (((in.left & MousePressed) || (in.triggered & InputFunctionA)) && focus_ != 0) {
        PlayEffect(kDecideSound);
        if (focus_ == kCheck)
            ToggleOption();
        else
            Answer(focus_ == kYes);
        return;
    }
    // Cancelling answers no whatever has the focus, even the check box.
    if ((in.right & MousePressed) || (in.triggered & InputFunctionB)) {
        PlayEffect(kCancelSound);
        Answer(false);
        return;
    }
    // A resting pointer must not take back the focus that the keys have moved.
    if (!game_.frame.pointerMoved) return;
    for (int id = kYes; id <= kCheck; ++id) {
        ControlButton* button = Button(id);
        if (!button || !button->HitTestOpaque(in.mouseX, in.mouseY)) continue;
        if (id != focus_) {
            PlayEffect(kCursorSound);
            MoveFocus(id);
            // The check box is not remembered, so leaving it with up or down leads to an answer.
            if (id != kCheck) lastChoice_ = id;
        }
        return;
    }
    // The pointer has left the buttons, so the next click has nothing to act on.
    if (focus_ != 0) MoveFocus(0);
}

void CheckWindow::Answer(bool yes) {
    confirmation_.answer = yes;
    Action1();
}

// Writes straight into the configuration and leaves the window open; switching the question off
// takes effect the next time it would be asked. The listener, if set, gets the control id chosen
// in Create.
void CheckWindow::ToggleOption() {
    *option_ = *option_ ? 0 : 1;
    PaintCheckMark(*option_ ? 0 : 1);
    if (confirmation_.optionSwitched) confirmation_.optionSwitched(optionControl_, *option_ != 0);
}

// Closes without touching the answer, so a direct call leaves the no that OpenConfirmation stored.
// Clearing current here, not at the end of the fade, is what lets the waiting step go on.
void CheckWindow::Action1() {
    if (confirmation_.current == this) confirmation_.current = nullptr;
    easing_ = {};
    state = 2;
    controls::ControlBoard* board = BoardOf(game_);
    // Taken by reference so that each slot becomes null, and no later call to Button can return a
    // killed one.
    for (ControlButton*& button : buttons_) {
        if (!button) continue;
        if (board) board->Forget(button);
        button->Kill();
        button = nullptr;
    }
    focus_ = 0;
}

void CheckWindow::Draw() {
    if (!surface || !currentTarget) return;
    if (state == 1) {
        cel_.DrawAlpha(*currentTarget, kCentreX, kCentreY, ModeCopy, 256);
        return;
    }
    // After one opening frame the level is 6: zoom 320 - 18 = 302 and opacity 73. Closing starts
    // at level 0 with 256 for both, matching the shown window, so there is no jump.
    const ZoomFade look = state == 0 ? OpeningLook(easing_.level) : ClosingLook(easing_.level);
    cel_.DrawScaledAlpha(*currentTarget, kCentreX, kCentreY, look.zoom, look.zoom, ModeOpacity,
                         look.opacity);
}

} // namespace tavolle
