#pragma once
// Kinds of the on-screen controls and the id ranges of their groups. A control's id is its
// record number in the control table (controls/control_table.h); screens register the
// task that shows a control under the same number.

namespace tavolle::controls {

inline constexpr int kControlCount = 314;

// What a control is; the dispatch reacts to each kind in its own way.
namespace kind {
inline constexpr int ScrollBar = 0;
inline constexpr int TopBar = 1;
inline constexpr int SaveBar = 2; // the save bar's arrows and pin
inline constexpr int MenuBar = 3;
inline constexpr int AutoBar = 4;
inline constexpr int AutoSpeed = 5; // the auto bar's slider
inline constexpr int EventCell = 6;
inline constexpr int Tab = 7;
inline constexpr int MusicRoom = 8;
inline constexpr int SaveRow = 9;
inline constexpr int OptionButton = 10;
inline constexpr int CheckBox = 11;
inline constexpr int Radio = 12;
inline constexpr int Slider = 13;
inline constexpr int None = 14;
inline constexpr int ExtraTab = 15;
} // namespace kind

// Ids the dispatch names.
namespace id {
inline constexpr int ScrollBar = 0;
inline constexpr int TopBarFirst = 1, TopBarLast = 10;
inline constexpr int PinTopBar = 1;
inline constexpr int CloseWindow = 2;
inline constexpr int ReplayVoice = 3;
inline constexpr int Backlog = 4;
inline constexpr int AutoMode = 5;
inline constexpr int SkipMode = 6;
inline constexpr int SaveMenu = 7;
inline constexpr int LoadMenu = 8;
inline constexpr int EventSheet = 9;
inline constexpr int ConfigMenu = 10;
inline constexpr int ScrollUp = 11;
inline constexpr int FirstRow = 12, LastRow = 21;
inline constexpr int ScrollDown = 22;
inline constexpr int PinSaveBar = 23;
inline constexpr int ToTitle = 24;
inline constexpr int ExitGame = 25;
inline constexpr int CloseMenu = 26;
inline constexpr int StopAuto = 27;
inline constexpr int AutoSpeed = 28;
inline constexpr int PinAutoBar = 29;
inline constexpr int FirstCell = 30, LastCell = 149;
inline constexpr int FirstConfigTab = 150, LastConfigTab = 153;
inline constexpr int FirstSaveTab = 154, LastSaveTab = 158;
inline constexpr int FirstSheetTab = 159, LastSheetTab = 162;
inline constexpr int FirstMusicButton = 163, LastMusicButton = 167;
inline constexpr int FirstExtraTab = 168, LastExtraTab = 170;
inline constexpr int FirstConfig = 171, LastConfig = 310;
// The option buttons of the configuration page: each stands for one value of its setting.
inline constexpr int LastConfigOption = 236;
inline constexpr int FullScreenOn = 171, FullScreenOff = 172;
inline constexpr int ShiftFunctionFirst = 222; // the first button of the page's last row
inline constexpr int ConfirmSaveOn = 225;
inline constexpr int ConfirmLoadOn = 227;
inline constexpr int ConfirmQuickSaveOn = 229;
inline constexpr int ConfirmQuickLoadOn = 231;
inline constexpr int ConfirmTitleOn = 233;
inline constexpr int ConfirmExitOn = 235;
inline constexpr int Yes = 311, No = 312, ConfirmCheck = 313;
} // namespace id

} // namespace tavolle::controls
