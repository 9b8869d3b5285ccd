#pragma once
// Saving and loading games: a slot saved from the story (its header, thumbnail and block), a
// saved game loaded back into the play (the fade out, the block taken in, the scene rebuilt,
// the script sent back to its place), the confirmations in between (modes 8 and 128), the
// load's own modes (256 and 512) and the automatic saves that rotate through slots 99..108.
//
// The screens that show something a save keeps do their part at HookPoint::GameSaving and
// HookPoint::GameLoaded. The yes/no windows and the message window belong to other screens
// and are reached through the answers below, which the application sets.

#include "persist/game_state.h"
#include "persist/slot_headers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tavolle {

class Game;
class Task;

// The yes/no window asked before a save or a load. Unset: no window can be asked yet, which
// is said once on standard error, and the save or load goes ahead as if answered yes (as it
// does when the player has switched the confirmations off).
struct SaveConfirmations {
    std::function<bool(Game&, bool load)> open; // false: no window could be opened
    std::function<bool(const Game&)> isOpen;
    std::function<bool(const Game&)> answer; // the last window's answer: true for yes
};

// What the other screens answer about the moment of saving or loading.
struct SaveAnswers {
    // The current message's plain excerpt (at most 55 bytes); unset: the excerpt is taken
    // from the kept last message of the game-state block.
    std::function<std::string()> excerpt;
    // The message window is still there (a load waits until it has gone); unset: none is.
    std::function<bool()> messageWindowShown;
    // The save list shows the slot's row again from its header; unset: no list is shown.
    std::function<void(int slot)> refreshRow;
    // The local time of saving: year, month, day, hour, minute, second; unset: the host's.
    std::function<std::array<std::int32_t, 6>()> localTime;
    // Where the save bar stands now (the folded rows hang at it); unset: out of the screen.
    std::function<int()> saveBarX;
    // The menu's bars (the bottom bar and the save tabs) come up, or go; unset: none.
    std::function<void(bool shown)> menuBars;
};

struct SavesScreen {
    SaveConfirmations confirmations;
    SaveAnswers answers;
    int pendingSlot = -1; // the slot a confirmation or a load is about
    bool pendingLoad = false;
    bool askedUnconfirmed = false;     // a confirmation was wanted but no window could be asked
    std::unique_ptr<GameState> loaded; // the block a confirmed load takes in
    bool loadMenuAsked = false;        // the menu about to open is the load menu
};

void RegisterSavesScreen(Game& game);
// The saves screen's state, or null when it is not registered.
SavesScreen* FindSavesScreen(const Game& game);

// Start-up: the ten rows of the save list, folded at the save bar (the permanent tasks).
void CreateSlotRows(Game& game);
// The top bar's save (false) or load (true) button: the menu is ready to open in mode 32.
// False when it cannot open (not registered, or open already).
[[nodiscard]] bool PrepareSaveMenu(Game& game, bool load);
// Whether the save menu is open, and whether it is the load menu.
bool SaveMenuOpen(const Game& game);
bool LoadMenuOpen(const Game& game);
// Closes the open menu (its rows fold, its bars go); nothing when none is open.
void CloseSaveMenu(Game& game);
// The menu's close button: closes it and returns as a cancel does (to the title that opened
// it, or to the play).
void LeaveSaveMenu(Game& game);
// The detail card of the save row control `rowId` (12..21), or null.
Task* ShowSlotCard(Game& game, int rowId, bool pointerMoved);

// Asks before saving into, resp. loading from, `slot`: the confirmation opens (or is answered
// at once); the caller then sets the confirmation mode (8 from the bars, 128 in the menu),
// whose step carries the answer out. A load first reads the slot: a save that cannot be read
// is refused at once with the information line, and false is returned.
[[nodiscard]] bool AskToSave(Game& game, int slot);
[[nodiscard]] bool AskToLoad(Game& game, int slot);

// Writes the play into `slot` and its header into the table; the information line says
// whether it worked. False, with the old file and header kept, when it could not be written.
bool SaveSlot(Game& game, int slot);
// Reads `slot` for a load that follows; false when it cannot be read (nothing is kept then).
[[nodiscard]] bool ReadSlotForLoad(Game& game, int slot);
// Takes in the block ReadSlotForLoad kept and rebuilds the scene from it (the game's state
// reset first), then loads the saved script at its entry and seeks the saved scene.
// False, with nothing changed, when no block was kept.
[[nodiscard]] bool ApplyLoadedGame(Game& game);
// Moves the automatic saves one place down and saves into slot 99.
void AutoSave(Game& game);

// Where a loaded game's script goes on: the saved wait state and scene, except that a game
// saved from the title's save menu runs on two scene numbers further.
struct ResumePoint {
    std::uint32_t wait;
    std::int32_t scene;
};
ResumePoint ResumePointOf(const GameState& state);

// The backlog's history into the block's records, and back (a new history).
void StoreBacklog(const Game& game, GameState& state);
void RestoreBacklog(Game& game, const GameState& state);

// A block's values that index tables, brought back to "none" where a damaged or foreign save
// holds a number outside them.
void ClampLoadedState(GameState& state, const Game& game);

// The excerpt the save list shows of a message text: its characters without the "@"
// escapes, at most 44 bytes, never cut inside a character.
std::string PlainExcerpt(std::string_view text);

} // namespace tavolle
