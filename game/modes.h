#pragma once
// The two words that decide what the game does each frame: the mode (which screen owns the
// game) and the wait state (what the running script waits for), and the action word the
// player's buttons are turned into.

#include <cstdint>

namespace tavolle {

// Mode word values; one is set at a time, masks test several.
namespace mode {
inline constexpr std::uint32_t Normal = 0x1;           // story play
inline constexpr std::uint32_t WindowsHidden = 0x2;    // the close-window action
inline constexpr std::uint32_t WindowsReshowing = 0x4; // back to the previous mode once shown
inline constexpr std::uint32_t QuickConfirm = 0x8;     // quick save or load confirmation
inline constexpr std::uint32_t SaveMenuOpening = 0x20;
inline constexpr std::uint32_t SaveMenu = 0x40;
inline constexpr std::uint32_t SaveConfirm = 0x80; // a row's save or load confirmation
inline constexpr std::uint32_t Loading = 0x100;
inline constexpr std::uint32_t LoadDone = 0x200;
inline constexpr std::uint32_t ReturningToTitle = 0x400;
inline constexpr std::uint32_t Ending = 0x800;
inline constexpr std::uint32_t ConfigOpening = 0x1000;
inline constexpr std::uint32_t Config = 0x2000;
inline constexpr std::uint32_t EventSheetOpening = 0x4000;
inline constexpr std::uint32_t EventSheet = 0x8000;
inline constexpr std::uint32_t Auto = 0x10000;
inline constexpr std::uint32_t Skip = 0x20000;
inline constexpr std::uint32_t TitleConfirm = 0x40000; // return to the title?
inline constexpr std::uint32_t ExitConfirm = 0x80000;  // end the game?
inline constexpr std::uint32_t Backlog = 0x100000;
inline constexpr std::uint32_t Title = 0x400000;
inline constexpr std::uint32_t ExtraPictures = 0x800000;
inline constexpr std::uint32_t ExtraMusic = 0x1000000;
inline constexpr std::uint32_t ExtraReplay = 0x2000000;
inline constexpr std::uint32_t PictureViewer = 0x4000000;
inline constexpr std::uint32_t Exiting = 0x8000000; // quits once the system voice ends

// The modes in which the screen shakes and waves.
inline constexpr std::uint32_t kScreenEffectModes = 0x230F07;
// Normal and auto: the story is read.
inline constexpr std::uint32_t kStoryModes = 0x10001;
inline constexpr std::uint32_t kExtraModes = 0x3800000;
} // namespace mode

// Wait state values: what the script waits for; Run lets it run.
namespace wait {
inline constexpr std::uint32_t Stopped = 0x1; // halted or ended; a load or reset restarts it
inline constexpr std::uint32_t Run = 0x2;
inline constexpr std::uint32_t Message = 0x4; // 4, 8, 16, 32 and 0x100000: the message's click
inline constexpr std::uint32_t Transition = 0x40;
inline constexpr std::uint32_t PictureShown = 0x80;
inline constexpr std::uint32_t PictureGone = 0x100;
inline constexpr std::uint32_t WindowShown = 0x200;
inline constexpr std::uint32_t WindowGone = 0x400;
inline constexpr std::uint32_t Effect = 0x800; // a waited-for sound effect
inline constexpr std::uint32_t Music = 0x1000;
inline constexpr std::uint32_t Movie = 0x2000;
inline constexpr std::uint32_t Shake = 0x4000;
inline constexpr std::uint32_t Wave = 0x8000;
inline constexpr std::uint32_t Zoom = 0x10000;
inline constexpr std::uint32_t Pause = 0x20000;
inline constexpr std::uint32_t Map = 0x40000;
inline constexpr std::uint32_t Choice = 0x80000;
inline constexpr std::uint32_t TitleSaveMenu = 0x400000; // the save menu opened from the title
inline constexpr std::uint32_t Title = 0x800000;
inline constexpr std::uint32_t DayChange = 0x1000000;
} // namespace wait

// Bits of the action word; the configuration's button settings hold the same values.
inline constexpr std::uint32_t ActionBitCloseWindow = 0x1;
inline constexpr std::uint32_t ActionBitAuto = 0x2;
inline constexpr std::uint32_t ActionBitSkip = 0x4;

// The mode, the mode to return to, and the wait state. Process-wide because every screen and
// every script command reads and sets them, as the controller does each frame; they are
// defined once, next to the game context (game/game.h), which is how screens reach them.
extern std::uint32_t gameMode;
extern std::uint32_t previousMode;
extern std::uint32_t waitState;

} // namespace tavolle
