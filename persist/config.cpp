#include "persist/config.h"

#include "persist/default_face.h"

#include <algorithm>
#include <cstring>

namespace tavolle {

ConfigRecord config;

namespace {

constexpr std::uint8_t kDefaultKeyboardMap[] = {200, 208, 203, 205, 44, 45, 46}; // arrows, Z X C
constexpr std::int32_t kDefaultLastHovered[kHoverKindCount] = {2, 12, 26, 27, 0, 277, 0, 163, 168};
// Control records are numbered 0..313.
constexpr std::int32_t kLastControl = 313;
constexpr std::int32_t kLastSaveListPosition = 99;

} // namespace

void SetConfigDefaults(ConfigRecord& r) {
    r = ConfigRecord{};
    const std::string face = defaultFaceName();
    std::memcpy(r.faceName, face.data(), std::min<std::size_t>(face.size(), kFaceNameSize - 1));
    for (int i = 0; i < 12; ++i) r.buttonMap[i] = static_cast<std::uint8_t>(i);
    std::copy(std::begin(kDefaultKeyboardMap), std::end(kDefaultKeyboardMap), r.keyboardMap);

    std::fill(std::begin(r.voiceSwitch), std::end(r.voiceSwitch), 1);
    r.topBarPinned = 1;
    r.autoBarPinned = 1;
    r.reserved2644 = 1;
    r.quickSaveBar = 1;
    r.skipReadOnly = 1;
    r.liveScrollDrag = 1;
    r.helpChips = 1;
    r.informationLine = 1;
    r.reserved2680 = 1;
    r.dateDisplay = 1;
    r.pauseAtStops = 1;
    r.originalMusic = 1;
    r.gradientFont = 1;
    r.confirmSave = r.confirmLoad = r.confirmQuickSave = r.confirmQuickLoad = 1;
    r.confirmReturnToTitle = r.confirmExit = 1;
    r.windowX = -1;
    r.musicVolume = r.effectVolume = r.voiceVolume = 64;
    r.systemEffectVolume = r.systemVoiceVolume = 64;
    r.textSpeed = 16;
    r.autoWait = 16;
    r.lastSavedSlot = -1;
    r.fontEffect = 1;
    r.rightClickAction = ActionCloseWindow;
    r.wheelClickAction = ActionSkip;
    r.functionBAction = ActionCloseWindow;
    r.functionCAction = ActionSkip;
    r.ctrlAction = ActionSkip;
    r.shiftAction = ActionAuto;
    std::copy(std::begin(kDefaultLastHovered), std::end(kDefaultLastHovered), r.lastHovered);

    std::memcpy(r.colourLevels, kDefaultColourLevels, sizeof r.colourLevels);
    for (int group = 0; group < kColourGroupCount; ++group) UpdateColour(r, group);
}

void UpdateColour(ConfigRecord& r, int group) {
    if (group < 0 || group >= kColourGroupCount) return;
    auto channel = [&](int c) { return std::min(r.colourLevels[group][c] * 16, 255); };
    std::int32_t colour = channel(0) << 16 | channel(1) << 8 | channel(2);
    if (colour == 0) colour = 1; // pixel value 0 is transparent
    // Groups 0..6 have an entry each; the supporting cast shares entries 7..10.
    if (group <= 6) {
        r.textColours[group] = colour;
    } else if (group == 7) {
        std::fill(r.textColours + 7, r.textColours + 11, colour);
    } else {
        r.textColours[group + 3] = colour; // group 8 -> 11, group 9 -> 12
    }
}

void ClampConfig(ConfigRecord& r) {
    // Indices: a value outside its range names nothing, so it falls back to its default.
    for (int i = 0; i < 12; ++i)
        if (r.buttonMap[i] >= 32) r.buttonMap[i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < kHoverKindCount; ++i)
        if (r.lastHovered[i] < 0 || r.lastHovered[i] > kLastControl)
            r.lastHovered[i] = kDefaultLastHovered[i];
    if (r.cursorType < 0 || r.cursorType > 2) r.cursorType = 0;
    if (r.fontEffect < 0 || r.fontEffect > 2) r.fontEffect = 1;
    if (r.systemVoiceCharacter < 0 || r.systemVoiceCharacter > 6) r.systemVoiceCharacter = 0;
    r.faceName[kFaceNameSize - 1] = '\0';

    // Levels and positions: the nearest value in range. The upper ends of the page and list
    // positions depend on the content and are kept by the screens' scroll bars.
    for (auto& group : r.colourLevels)
        for (std::int32_t& level : group) level = std::clamp(level, 0, 16);
    r.saveListPosition = std::clamp(r.saveListPosition, 0, kLastSaveListPosition);
    for (std::int32_t* position : {&r.configPagePosition, &r.eventSheetPosition, &r.albumPosition,
                                   &r.musicRoomPosition, &r.replayListPosition})
        *position = std::max(*position, 0);
}

} // namespace tavolle
