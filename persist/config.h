#pragma once
// The configuration record: every setting the player chooses and every piece of progress that
// belongs to the installation rather than to a saved game. It lives in memory for the whole run
// and is stored, compressed, in "Save\Config.dat" (persist/config_file.h); the settings utility
// edits the same file, so every field keeps its offset and the record its size.
//
// Fields are little-endian int32 unless their type says otherwise. The layout is fixed by the
// static_asserts below; the file holds exactly these bytes.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace tavolle {

inline constexpr std::size_t kConfigSize = 4892;
inline constexpr int kFaceNameSize = 32;
inline constexpr int kVisualCount = 544;
inline constexpr int kMusicTrackCount = 39;
inline constexpr int kPersistentFlagCount = 34;
inline constexpr int kVoiceSwitchCount = 13;
inline constexpr int kTextColourCount = 13;
inline constexpr int kEventCount = 223;
inline constexpr int kSystemVariableCount = 200;
inline constexpr int kColourGroupCount = 10;
inline constexpr int kHoverKindCount = 9;
// System variable that holds the maximum-refresh-rate flag used for full screen.
inline constexpr int kMaxRefreshRateVariable = 7;

// What a right click, a wheel click, function keys B and C, Ctrl and Shift can be set to do.
inline constexpr std::int32_t ActionCloseWindow = 1;
inline constexpr std::int32_t ActionAuto = 2;
inline constexpr std::int32_t ActionSkip = 4;

struct ConfigRecord {
    std::uint8_t buttonMap[12];   // game-controller button per logical bit 4..15
    std::uint8_t keyboardMap[32]; // scan code per logical bit 0..31
    char faceName[kFaceNameSize]; // text face, GBK, NUL-terminated
    std::int32_t visualSeen[kVisualCount];
    std::int32_t reserved2252[9];
    std::int32_t musicHeard[kMusicTrackCount];
    std::int32_t persistentFlags[kPersistentFlagCount]; // recollection scene unlocks
    std::int32_t voiceSwitch[kVoiceSwitchCount];        // per speaker slot
    std::int32_t topBarPinned;
    std::int32_t saveBarPinned;
    std::int32_t autoBarPinned;
    std::int32_t reserved2644;
    std::int32_t fullScreen;
    std::int32_t quickSaveBar;
    std::int32_t skipReadOnly; // 0: all text may be skipped
    std::int32_t lowerMusicForVoice;
    std::int32_t lowerAmbientForVoice;
    std::int32_t liveScrollDrag; // lists follow a scroll-bar drag live; no control edits it
    std::int32_t helpChips;
    std::int32_t informationLine;
    std::int32_t reserved2680;
    std::int32_t dateDisplay;
    std::int32_t musicTitleDisplay;
    std::int32_t showReadTextAtOnce;
    std::int32_t pauseAtStops;
    std::int32_t normalModeAfterChoice;
    std::int32_t originalMusic; // 1 the original tracks, 0 the arranged ones
    std::int32_t boldFont;
    std::int32_t gradientFont;
    std::int32_t fastTransitions;
    std::int32_t fastStandingPictures;
    std::int32_t fastWindows;
    std::int32_t fastMenus;
    std::int32_t confirmSave;
    std::int32_t confirmLoad;
    std::int32_t confirmQuickSave;
    std::int32_t confirmQuickLoad;
    std::int32_t confirmReturnToTitle;
    std::int32_t confirmExit;
    std::int32_t keepRunningInactive; // the game runs on while its window is inactive
    std::int32_t keepSoundInactive;   // and its sound plays on
    std::int32_t reserved2764;
    std::int32_t textColours[kTextColourCount]; // 0x00RRGGBB, derived from colourLevels
    std::int32_t eventStates[kEventCount];      // 0 never offered, 1 offered, 2 visited, 3 finished
    std::int32_t reserved3712[20];
    std::int32_t eventSheetValue;
    std::int32_t systemVariables[kSystemVariableCount];
    std::int32_t colourLevels[kColourGroupCount][3]; // red, green, blue, each 0..16
    std::int32_t windowX;                            // -1: no saved position
    std::int32_t windowY;
    std::int32_t reserved4724[3];
    std::int32_t saveListPosition; // 0..99
    std::int32_t configPagePosition;
    std::int32_t eventSheetPosition;
    std::int32_t albumPosition;
    std::int32_t musicRoomPosition;
    std::int32_t replayListPosition;
    std::int32_t musicVolume;
    std::int32_t effectVolume;
    std::int32_t voiceVolume;
    std::int32_t systemEffectVolume;
    std::int32_t systemVoiceVolume;
    std::int32_t textSpeed;
    std::int32_t autoWait;
    std::int32_t lastSavedSlot; // -1: none
    std::int32_t reserved4792[4];
    std::int32_t fontEffect;       // 0 shadow, 1 outline, 2 none
    std::int32_t rightClickAction; // Action* values
    std::int32_t wheelClickAction;
    std::int32_t functionBAction;
    std::int32_t functionCAction;
    std::int32_t ctrlAction;
    std::int32_t shiftAction;
    std::int32_t cursorType; // 0 TYPE1, 1 TYPE2, 2 the system's cursor
    // Last hovered control per control kind, for keyboard navigation: kind 1, kinds 2 and 9,
    // kind 3, kinds 4 and 5, kind 7, kinds 10..13, kind 6, kind 8, kind 15.
    std::int32_t lastHovered[kHoverKindCount];
    std::int32_t reserved4876[2];
    std::int32_t systemVoiceCharacter; // 0 none, 1..6
    std::int32_t reserved4888;         // kept as read

    std::int32_t& maxRefreshRate() { return systemVariables[kMaxRefreshRateVariable]; }
    std::int32_t maxRefreshRate() const { return systemVariables[kMaxRefreshRateVariable]; }
};

// The record is stored as its own bytes: that holds only for this exact layout on a
// little-endian host.
static_assert(std::endian::native == std::endian::little);
static_assert(std::is_trivially_copyable_v<ConfigRecord> &&
              std::is_standard_layout_v<ConfigRecord>);
static_assert(sizeof(ConfigRecord) == kConfigSize);
static_assert(offsetof(ConfigRecord, buttonMap) == 0);
static_assert(offsetof(ConfigRecord, keyboardMap) == 12);
static_assert(offsetof(ConfigRecord, faceName) == 44);
static_assert(offsetof(ConfigRecord, visualSeen) == 76);
static_assert(offsetof(ConfigRecord, reserved2252) == 2252);
static_assert(offsetof(ConfigRecord, musicHeard) == 2288);
static_assert(offsetof(ConfigRecord, persistentFlags) == 2444);
static_assert(offsetof(ConfigRecord, voiceSwitch) == 2580);
static_assert(offsetof(ConfigRecord, topBarPinned) == 2632);
static_assert(offsetof(ConfigRecord, fullScreen) == 2648);
static_assert(offsetof(ConfigRecord, skipReadOnly) == 2656);
static_assert(offsetof(ConfigRecord, liveScrollDrag) == 2668);
static_assert(offsetof(ConfigRecord, dateDisplay) == 2684);
static_assert(offsetof(ConfigRecord, originalMusic) == 2704);
static_assert(offsetof(ConfigRecord, fastMenus) == 2728);
static_assert(offsetof(ConfigRecord, confirmExit) == 2752);
static_assert(offsetof(ConfigRecord, keepSoundInactive) == 2760);
static_assert(offsetof(ConfigRecord, textColours) == 2768);
static_assert(offsetof(ConfigRecord, eventStates) == 2820);
static_assert(offsetof(ConfigRecord, reserved3712) == 3712);
static_assert(offsetof(ConfigRecord, eventSheetValue) == 3792);
static_assert(offsetof(ConfigRecord, systemVariables) == 3796);
static_assert(offsetof(ConfigRecord, systemVariables) + 4 * kMaxRefreshRateVariable == 3824);
static_assert(offsetof(ConfigRecord, colourLevels) == 4596);
static_assert(offsetof(ConfigRecord, windowX) == 4716);
static_assert(offsetof(ConfigRecord, saveListPosition) == 4736);
static_assert(offsetof(ConfigRecord, replayListPosition) == 4756);
static_assert(offsetof(ConfigRecord, musicVolume) == 4760);
static_assert(offsetof(ConfigRecord, textSpeed) == 4780);
static_assert(offsetof(ConfigRecord, lastSavedSlot) == 4788);
static_assert(offsetof(ConfigRecord, fontEffect) == 4808);
static_assert(offsetof(ConfigRecord, shiftAction) == 4832);
static_assert(offsetof(ConfigRecord, cursorType) == 4836);
static_assert(offsetof(ConfigRecord, lastHovered) == 4840);
static_assert(offsetof(ConfigRecord, systemVoiceCharacter) == 4884);
static_assert(offsetof(ConfigRecord, reserved4888) == 4888);

// The configuration of this run. Process-wide because every part of the game reads and writes
// its fields directly, from start-up until the process ends.
extern ConfigRecord config;

// Default colour levels (red, green, blue) per group: 0..6 the seven named speakers, 7 the
// supporting cast, 8 other text, 9 not editable.
inline constexpr std::int32_t kDefaultColourLevels[kColourGroupCount][3] = {
    {8, 15, 15}, {15, 12, 12}, {15, 8, 8},   {15, 12, 8},  {10, 15, 10},
    {15, 15, 8}, {14, 10, 14}, {13, 15, 13}, {15, 15, 15}, {15, 15, 0}};

// Every field at its default (what a game without a configuration file starts with).
void SetConfigDefaults(ConfigRecord& record);
// Recomputes the text colour(s) of a colour group from its three levels.
void UpdateColour(ConfigRecord& record, int group);
// Brings every value that is later used as an index, a count or a factor into its range.
void ClampConfig(ConfigRecord& record);

} // namespace tavolle
