#pragma once
// What clicks on the game's own controls do: the top bar, the save bar with its rows, the menu
// bar and the auto bar (controls 1..29), and the right click on a save row during play. Each
// either acts, through the game, or refuses with its information line and the failure sound;
// a refusal never changes the mode.

#include "controls/dispatch_host.h"

#include <cstdint>
#include <string_view>

namespace tavolle::controls {

// The confirmations the bars ask.
enum class Confirmation { Save, Load, ReturnToTitle, Exit };

class BarActionHost {
  public:
    virtual ~BarActionHost() = default;

    virtual std::uint32_t Mode() const = 0;
    virtual void SetMode(std::uint32_t mode) = 0;
    virtual void SetPreviousMode(std::uint32_t mode) = 0;
    virtual bool FunctionAHeld() const = 0;

    // The information line (GBK text), red for a refusal.
    virtual void ShowInfo(std::string_view gbk, bool isError) = 0;
    virtual void PlaySystemSound(int number) = 0;
    virtual void PlaySystemVoice(int number) = 0;
    // Pending input dropped at the next poll.
    virtual void RequestFlush() = 0;
    virtual void HideWindows() = 0;
    virtual void TogglePin(Bar bar) = 0;
    virtual void ResetAutoCounter() = 0;

    virtual bool ChoiceOpen() const = 0;
    virtual bool MapOpen() const = 0;
    virtual bool ReplayRunning() const = 0;
    // Read-only skip is chosen and the current scene has not been read.
    virtual bool SkipRefused() const = 0;

    // The current message's voice again; false when it has none.
    virtual bool ReplayVoice() = 0;
    // Hide the windows, close the information line, open the backlog (mode 0x100000); false
    // when the history is empty.
    virtual bool OpenBacklog() = 0;
    // The menus open (false: that screen is not there, and nothing else happens).
    [[nodiscard]] virtual bool OpenSaveMenu(bool load) = 0;
    [[nodiscard]] virtual bool OpenEventSheet() = 0;
    [[nodiscard]] virtual bool OpenConfigMenu() = 0;
    // Closes whichever menu is open and returns from it (windows re-shown).
    virtual void CloseMenu() = 0;
    // The open list one step up (-1) or down (+1) as the wheel moves it; false when it could
    // not move that way.
    virtual bool ScrollList(int direction) = 0;
    virtual bool BacklogShown() const = 0;

    virtual int SaveListPosition() const = 0;
    // The save menu open is the load menu.
    virtual bool LoadMenuOpen() const = 0;
    virtual bool SlotEmpty(int slot) const = 0;
    // The yes/no window for `slot` (the controller remembers the slot and whether it loads);
    // false when it cannot be asked, and nothing else happens.
    [[nodiscard]] virtual bool Confirm(Confirmation what, int slot) = 0;
    // The auto-speed slider dragged by the mouse (1) or the keys (2).
    virtual void StartSliderDrag(int id, int how) = 0;
};

// The click on control `id` (1..29).
void ClickBarControl(BarActionHost& host, int id);
// The right click on save row `id` (12..21) during play: load that slot after asking.
void QuickLoadRow(BarActionHost& host, int id);

// Slots 99..108 are the automatic saves: never saved into by hand.
bool IsAutomaticSlot(int slot);

} // namespace tavolle::controls
