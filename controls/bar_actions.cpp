/*
 * Maps a click on a control id to calls on a BarActionHost, which holds all the state; nothing is
 * remembered here between clicks. A branch that can be turned down tests its conditions first,
 * then asks the host to open a screen or a confirmation, and plays its sound and changes the mode
 * only once that succeeded. Known obstacles go through Refuse, which shows a line and plays the
 * failure sound, while a false from Confirm or from a menu's opening ends the click silently. Row
 * clicks are first turned into slots with SlotOfRow, from the list position and the row's id.
 */
#include "controls/bar_actions.h"

#include "controls/control_kinds.h"
#include "controls/navigation.h"
#include "game/modes.h"
#include "platform/gbk.h"

#include <cstdio>
#include <string>

namespace tavolle::controls {
namespace {

// What a click that acts plays: the cursor sound.
constexpr int kSelectSound = 0;
constexpr int kFailSound = 3;
// A load's confirmation opens with the select sound.
constexpr int kLoadSound = 1;
// Slots from this one on are the automatic saves.
constexpr int kFirstAutomaticSlot = 99;

// System voices of the buttons.
constexpr int kSaveMenuVoice = 7, kLoadMenuVoice = 8, kEventSheetVoice = 9, kConfigVoice = 10,
              kTitleVoice = 12, kExitVoice = 13;

void Refuse(BarActionHost& host, std::string_view utf8) {
    host.ShowInfo(platform::gbk(utf8), true);
    host.PlaySystemSound(kFailSound);
}

// The format must take exactly one int. The longer of the two used here needs under 50 bytes of
// UTF-8 even with an 11-character number, so 96 leaves room; a longer text would be cut, possibly
// inside a character, before the GBK conversion.
void RefuseFormatted(BarActionHost& host, const char* utf8Format, int number) {
    char text[96];
    std::snprintf(text, sizeof text, utf8Format, number);
    Refuse(host, text);
}

// A load of an empty slot names it as the player sees it.
void RefuseEmpty(BarActionHost& host, int slot) {
    // Both numberings start at 1 for the player: slot 99 gives 99 - 98 = "AUTO 1", slot 108 gives
    // "AUTO 10", and slot 0 is shown as 1.
    if (IsAutomaticSlot(slot))
        RefuseFormatted(host, "AUTO %d号存档上没有存档数据", slot - (kFirstAutomaticSlot - 1));
    else
        RefuseFormatted(host, "%d号存档上没有存档数据", slot + 1);
}

// Choices and the map keep the auto and skip modes off.
bool RefusedBySelection(BarActionHost& host) {
    if (host.ChoiceOpen()) {
        Refuse(host, "选择肢模式下不能使用此功能");
        return true;
    }
    if (host.MapOpen()) {
        Refuse(host, "地图选择模式中不能使用此功能");
        return true;
    }
    return false;
}

// Returns true when the click has been refused, so the caller must stop there.
bool RefusedInReplay(BarActionHost& host) {
    if (!host.ReplayRunning()) return false;
    Refuse(host, "回想模式中不能使用此功能");
    return true;
}

void ClickRow(BarActionHost& host, int id) {
    const int slot = SlotOfRow(host.SaveListPosition(), id);
    const std::uint32_t mode = host.Mode();
    // The local `mode` does not hide the namespace: a name before `::` is looked up among
    // namespaces and types only. The same holds for `id` in the switch below.
    if (mode != mode::SaveMenu) { // the save bar during play: quick save
        if (IsAutomaticSlot(slot)) return Refuse(host, "自动存档专用");
        if (!host.Confirm(Confirmation::Save, slot)) return;
        host.PlaySystemSound(kSelectSound);
        // With a choice or the map open the previous mode is left as it was.
        if (!host.ChoiceOpen() && !host.MapOpen()) host.SetPreviousMode(mode);
        host.SetMode(mode::QuickConfirm);
        return;
    }
    if (host.LoadMenuOpen()) {
        // Loading turns down empty slots but accepts automatic ones; saving does the reverse, and
        // an occupied slot goes on to Confirm like a free one.
        if (host.SlotEmpty(slot)) return RefuseEmpty(host, slot);
        if (!host.Confirm(Confirmation::Load, slot)) return;
        host.PlaySystemSound(kLoadSound);
    } else {
        if (IsAutomaticSlot(slot)) return Refuse(host, "自动存档专用");
        if (!host.Confirm(Confirmation::Save, slot)) return;
        host.PlaySystemSound(kSelectSound);
    }
    host.SetMode(mode::SaveConfirm);
}

} // namespace

bool IsAutomaticSlot(int slot) {
    return slot >= kFirstAutomaticSlot;
}

void ClickBarControl(BarActionHost& host, int id) {
    switch (id) {
    case id::PinTopBar:
        host.PlaySystemSound(kSelectSound);
        return host.TogglePin(Bar::Top);
    case id::PinSaveBar:
        host.PlaySystemSound(kSelectSound);
        return host.TogglePin(Bar::Save);
    case id::PinAutoBar:
        host.PlaySystemSound(kSelectSound);
        return host.TogglePin(Bar::Auto);
    case id::CloseWindow:
        host.PlaySystemSound(kSelectSound);
        host.RequestFlush();
        host.HideWindows();
        return host.SetMode(mode::WindowsHidden);
    case id::ReplayVoice:
        // The host is asked to play first, since its answer decides between the select sound and
        // the refusal.
        if (!host.ReplayVoice()) return Refuse(host, "没有声音");
        return host.PlaySystemSound(kSelectSound);
    case id::Backlog:
        if (!host.OpenBacklog()) return Refuse(host, "备份记录不存在");
        return host.PlaySystemSound(kSelectSound);
    case id::AutoMode:
        if (RefusedBySelection(host)) return;
        host.PlaySystemSound(kSelectSound);
        host.ResetAutoCounter();
        host.RequestFlush();
        return host.SetMode(mode::Auto);
    case id::SkipMode:
        if (RefusedBySelection(host)) return;
        if (host.SkipRefused()) return Refuse(host, "不能快进未读文本");
        host.PlaySystemSound(kSelectSound);
        host.RequestFlush();
        return host.SetMode(mode::Skip);
    case id::SaveMenu:
    case id::LoadMenu:
        if (RefusedInReplay(host)) return;
        if (!host.OpenSaveMenu(id == id::LoadMenu)) return;
        host.PlaySystemSound(kSelectSound);
        host.HideWindows();
        host.PlaySystemVoice(id == id::LoadMenu ? kLoadMenuVoice : kSaveMenuVoice);
        return host.SetMode(mode::SaveMenuOpening);
    case id::EventSheet:
        if (RefusedInReplay(host)) return;
        if (!host.OpenEventSheet()) return;
        host.PlaySystemSound(kSelectSound);
        host.HideWindows();
        host.PlaySystemVoice(kEventSheetVoice);
        return host.SetMode(mode::EventSheetOpening);
    case id::ConfigMenu:
        if (!host.OpenConfigMenu()) return;
        host.PlaySystemSound(kSelectSound);
        host.HideWindows();
        host.PlaySystemVoice(kConfigVoice);
        return host.SetMode(mode::ConfigOpening);
    case id::ScrollUp:
    case id::ScrollDown:
        // A list already at its end is refused, except while the backlog shows: there the click
        // still plays the select sound.
        if (!host.ScrollList(id == id::ScrollUp ? -1 : 1) && !host.BacklogShown())
            return Refuse(host, "不能继续向上（下）滚动");
        return host.PlaySystemSound(kSelectSound);
    case id::ToTitle:
        // -1 stands for no slot, as this question concerns none.
        if (!host.Confirm(Confirmation::ReturnToTitle, -1)) return;
        host.PlaySystemSound(kSelectSound);
        host.PlaySystemVoice(kTitleVoice);
        return host.SetMode(mode::TitleConfirm);
    case id::ExitGame:
        if (!host.Confirm(Confirmation::Exit, -1)) return;
        host.PlaySystemSound(kSelectSound);
        host.PlaySystemVoice(kExitVoice);
        return host.SetMode(mode::ExitConfirm);
    case id::CloseMenu:
        host.PlaySystemSound(kSelectSound);
        return host.CloseMenu();
    case id::StopAuto:
        host.PlaySystemSound(kSelectSound);
        host.SetMode(mode::Normal);
        host.SetPreviousMode(mode::Normal);
        return host.RequestFlush();
    case id::AutoSpeed:
        return host.StartSliderDrag(id, host.FunctionAHeld() ? 2 : 1);
    default:
        // Only ids 12..21 reach ClickRow; any other id without a case does nothing.
        if (id >= id::FirstRow && id <= id::LastRow) ClickRow(host, id);
        return;
    }
}

void QuickLoadRow(BarActionHost& host, int id) {
    const int slot = SlotOfRow(host.SaveListPosition(), id);
    if (host.SlotEmpty(slot)) return RefuseEmpty(host, slot);
    if (!host.Confirm(Confirmation::Load, slot)) return;
    host.PlaySystemSound(kLoadSound);
    // Normal is recorded whatever mode was current, unlike the quick save in ClickRow, which
    // records the mode it found.
    host.SetPreviousMode(mode::Normal);
    host.SetMode(mode::QuickConfirm);
}

} // namespace tavolle::controls
