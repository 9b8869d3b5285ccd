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
// The top of the volume sliders (the system ones reach half of it) and of the text-speed and
// auto-wait sliders.
constexpr std::int32_t kMaxVolume = 64;
constexpr std::int32_t kMaxTextTiming = 32;

// The single values that do not start at 0.
struct ScalarDefault {
    std::int32_t ConfigRecord::*field;
    std::int32_t value;
};
constexpr ScalarDefault kScalarDefaults[] = {
    {&ConfigRecord::topBarPinned, 1},
    {&ConfigRecord::autoBarPinned, 1},
    {&ConfigRecord::reserved2644, 1},
    {&ConfigRecord::quickSaveBar, 1},
    {&ConfigRecord::skipReadOnly, 1},
    {&ConfigRecord::liveScrollDrag, 1},
    {&ConfigRecord::helpChips, 1},
    {&ConfigRecord::informationLine, 1},
    {&ConfigRecord::reserved2680, 1},
    {&ConfigRecord::dateDisplay, 1},
    {&ConfigRecord::pauseAtStops, 1},
    {&ConfigRecord::originalMusic, 1},
    {&ConfigRecord::gradientFont, 1},
    {&ConfigRecord::confirmSave, 1},
    {&ConfigRecord::confirmLoad, 1},
    {&ConfigRecord::confirmQuickSave, 1},
    {&ConfigRecord::confirmQuickLoad, 1},
    {&ConfigRecord::confirmReturnToTitle, 1},
    {&ConfigRecord::confirmExit, 1},
    {&ConfigRecord::windowX, -1},
    {&ConfigRecord::musicVolume, 64},
    {&ConfigRecord::effectVolume, 64},
    {&ConfigRecord::voiceVolume, 64},
    {&ConfigRecord::systemEffectVolume, 64},
    {&ConfigRecord::systemVoiceVolume, 64},
    {&ConfigRecord::textSpeed, 16},
    {&ConfigRecord::autoWait, 16},
    {&ConfigRecord::lastSavedSlot, -1},
    {&ConfigRecord::fontEffect, 1},
    {&ConfigRecord::rightClickAction, ActionCloseWindow},
    {&ConfigRecord::wheelClickAction, ActionSkip},
    {&ConfigRecord::functionBAction, ActionCloseWindow},
    {&ConfigRecord::functionCAction, ActionSkip},
    {&ConfigRecord::ctrlAction, ActionSkip},
    {&ConfigRecord::shiftAction, ActionAuto},
};

} // namespace

void SetConfigDefaults(ConfigRecord& r) {
    r = ConfigRecord{};
    const std::string face = defaultFaceName();
    std::memcpy(r.faceName, face.data(), std::min<std::size_t>(face.size(), kFaceNameSize - 1));
    for (int i = 0; i < 12; ++i)
        r.buttonMap[i] = static_cast<std::uint8_t>(i);
    std::copy(std::begin(kDefaultKeyboardMap), std::end(kDefaultKeyboardMap), r.keyboardMap);

    std::fill(std::begin(r.voiceSwitch), std::end(r.voiceSwitch), 1);
    for (const ScalarDefault& d : kScalarDefaults)
        r.*d.field = d.value;
    std::copy(std::begin(kDefaultLastHovered), std::end(kDefaultLastHovered), r.lastHovered);

    std::memcpy(r.colourLevels, kDefaultColourLevels, sizeof r.colourLevels);
    for (int group = 0; group < kColourGroupCount; ++group)
        UpdateColour(r, group);
}

void UpdateColour(ConfigRecord& r, int group) {
    if (group < 0 || group >= kColourGroupCount) return;
    // Level L gives L x 16, and 255 for 16.
    auto channel = [&](int c) {
        return std::min(std::clamp(r.colourLevels[group][c], 0, 16) * 16, 255);
    };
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
        for (std::int32_t& level : group)
            level = std::clamp(level, 0, 16);
    r.saveListPosition = std::clamp(r.saveListPosition, 0, kLastSaveListPosition);
    // The sliders' ranges: the sound levels and text timings are scaled and summed from these,
    // so a value out of range would overflow that arithmetic rather than just sound wrong.
    for (std::int32_t* volume : {&r.musicVolume, &r.effectVolume, &r.voiceVolume,
                                 &r.systemEffectVolume, &r.systemVoiceVolume})
        *volume = std::clamp(*volume, 0, kMaxVolume);
    r.textSpeed = std::clamp(r.textSpeed, 0, kMaxTextTiming);
    r.autoWait = std::clamp(r.autoWait, 0, kMaxTextTiming);
    for (std::int32_t* position : {&r.configPagePosition, &r.eventSheetPosition, &r.albumPosition,
                                   &r.musicRoomPosition, &r.replayListPosition})
        *position = std::max(*position, 0);
}

} // namespace tavolle
