// The saves screen's registration and its modes: the confirmations' outcome (8 from the
// bars, 128 in the save menu), the load waiting for the scene to fade out (256) and for its
// fade-in to end (512).

#include "screens/saves/saves_screen.h"

#include "game/game.h"
#include "game/modes.h"
#include "platform/gbk.h"
#include "screens/saves/save_menu.h"
#include "tasks/task_manager.h"
#include "transitions/transition.h"

#include <cstdio>

namespace tavolle {
namespace {

constexpr int kLoadFade = 50;

bool NoFade(const Game& game) {
    return !game.tasks || game.tasks->Layer(kTransitionLayer).empty();
}

// Notes the slot and the kind of request first, since StepConfirmation and StepLoadDone read them
// back from `saves` when their modes run. Both paths return true: a window that is unset or does
// not open counts as a yes, not as a failure.
bool Ask(Game& game, SavesScreen& saves, int slot, bool load) {
    saves.pendingSlot = slot;
    saves.pendingLoad = load;
    saves.askedUnconfirmed = false;
    if (saves.confirmations.open && saves.confirmations.open(game, load)) return true;
    static bool said = false;
    if (!said) {
        said = true;
        std::fputs("tavolle: the confirmation window is not there yet; saves and loads are "
                   "carried out unasked\n",
                   stderr);
    }
    saves.askedUnconfirmed = true;
    return true;
}

// False means that the window is still up, and `yes` is then left as it was. An unset isOpen
// counts as a closed window, an unset answer as a no.
bool Answered(const Game& game, const SavesScreen& saves, bool& yes) {
    if (saves.askedUnconfirmed) {
        yes = true;
        return true;
    }
    if (saves.confirmations.isOpen && saves.confirmations.isOpen(game)) return false;
    yes = saves.confirmations.answer && saves.confirmations.answer(game);
    return true;
}

// Modes 8 and 128: nothing while the window waits; then the save is made, or the load
// begins with the scene fading out.
void StepConfirmation(Game& game) {
    SavesScreen& saves = *FindSavesScreen(game);
    bool yes = false;
    if (!Answered(game, saves, yes)) return;
    // Both confirmation modes share this step, so the mode is read before anything below changes
    // it.
    const bool inMenu = game.mode == mode::SaveConfirm;
    saves.askedUnconfirmed = false;
    // A load needs the block that AskToLoad had read; a yes without one falls through and ends
    // like a no. The branch returns before the reset below, because ApplyLoadedGame still has to
    // take the block.
    if (yes && saves.pendingLoad && saves.loaded) {
        if (inMenu) CloseSaveMenu(game);
        game.FadeOutAll(kLoadFade);
        game.mode = mode::Loading;
        game.wait = wait::Stopped;
        return;
    }
    if (yes && !saves.pendingLoad) SaveSlot(game, saves.pendingSlot);
    saves.loaded.reset();
    if (inMenu)
        game.mode = mode::SaveMenu;
    else
        game.modes.Return(game);
}

// Waits until the fade-out and the message window are both gone, because ApplyLoadedGame resets
// the game's state and rebuilds the scene. That call also adds the fade-in on which StepLoadDone
// waits.
void StepLoading(Game& game) {
    SavesScreen& saves = *FindSavesScreen(game);
    if (!NoFade(game) || (saves.answers.messageWindowShown && saves.answers.messageWindowShown()))
        return;
    if (ApplyLoadedGame(game)) {
        game.mode = mode::LoadDone;
        return;
    }
    // Nothing to take in: the scene has gone, the play starts again from the title.
    game.mode = game.previousMode = mode::Normal;
    game.modes.Open(game, mode::ReturningToTitle);
}

void StepLoadDone(Game& game) {
    if (!NoFade(game)) return;
    SavesScreen& saves = *FindSavesScreen(game);
    game.mode = game.previousMode = mode::Normal;
    // Slots count from 0, the numbers shown from 1: slot 0 reads "1", slot 99, the first automatic
    // one, "AUTO 1", and slot 108 "AUTO 10".
    const int slot = saves.pendingSlot;
    char text[64];
    if (slot >= kFirstAutoSlot)
        std::snprintf(text, sizeof text, "AUTO %d", slot - (kFirstAutoSlot - 1));
    else
        std::snprintf(text, sizeof text, "%d", slot + 1);
    game.ShowInfo(text + platform::gbk("号存档读取完毕"), false);
}

} // namespace

void RegisterSavesScreen(Game& game) {
    SavesScreen& saves = game.Keep<SavesScreen>();
    RegisterSaveMenu(game);
    // Looks the menu up at each call, so a refresh without a registered menu does nothing.
    saves.answers.refreshRow = [&game](int slot) {
        if (SaveMenu* menu = FindSaveMenu(game)) menu->RefreshSlot(slot);
    };
    game.modes.Register(mode::QuickConfirm, {.step = StepConfirmation});
    game.modes.Register(mode::SaveConfirm, {.step = StepConfirmation});
    game.modes.Register(mode::Loading, {.step = StepLoading});
    game.modes.Register(mode::LoadDone, {.step = StepLoadDone});
}

SavesScreen* FindSavesScreen(const Game& game) {
    return game.Find<SavesScreen>();
}

void CreateSlotRows(Game& game) {
    if (SaveMenu* menu = FindSaveMenu(game)) menu->CreateRows();
}

bool PrepareSaveMenu(Game& game, bool load) {
    SavesScreen* saves = FindSavesScreen(game);
    const SaveMenu* menu = FindSaveMenu(game);
    if (!saves || !menu || menu->open()) return false;
    saves->loadMenuAsked = load;
    return true;
}

bool SaveMenuOpen(const Game& game) {
    const SaveMenu* menu = FindSaveMenu(game);
    return menu && menu->open();
}

bool LoadMenuOpen(const Game& game) {
    const SaveMenu* menu = FindSaveMenu(game);
    return menu && menu->open() && menu->loadMenu();
}

void CloseSaveMenu(Game& game) {
    if (SaveMenu* menu = FindSaveMenu(game)) menu->Close();
}

void LeaveSaveMenu(Game& game) {
    SaveMenu* menu = FindSaveMenu(game);
    if (!menu || !menu->open()) return;
    // Read before Close, so that the way back does not depend on what closing changes.
    const bool fromTitle = menu->fromTitle() || (game.wait & wait::TitleSaveMenu);
    menu->Close();
    if (fromTitle) {
        game.mode = mode::Title;
        if (game.title.reshow) game.title.reshow();
        return;
    }
    game.modes.Open(game, mode::WindowsReshowing);
}

Task* ShowSlotCard(Game& game, int rowId, bool pointerMoved) {
    SaveMenu* menu = FindSaveMenu(game);
    return menu ? menu->ShowCard(rowId, pointerMoved) : nullptr;
}

// Takes slots 0 to 98; the automatic ones from 99 on are refused. A block left from an earlier
// load is dropped before the question.
bool AskToSave(Game& game, int slot) {
    SavesScreen* saves = FindSavesScreen(game);
    if (!saves || slot < 0 || slot >= kFirstAutoSlot) return false;
    saves->loaded.reset();
    return Ask(game, *saves, slot, false);
}

// The file is read before the question, so an unreadable slot never opens a window, and a yes
// takes in what was read then without reading the file again.
bool AskToLoad(Game& game, int slot) {
    SavesScreen* saves = FindSavesScreen(game);
    if (!saves || !ReadSlotForLoad(game, slot)) return false;
    return Ask(game, *saves, slot, true);
}

} // namespace tavolle
