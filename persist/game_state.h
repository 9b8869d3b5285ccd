#pragma once
// The game-state block: everything of the play in progress that a saved game keeps (the
// backlog, the script and its place, the game variables, what is on screen and what plays).
// It is the controller's live state for these values, cleared when a new play starts, and the
// 70488 bytes a save slot stores compressed after its header; every field keeps its offset.
//
// Fields are little-endian int32 unless their type says otherwise; texts are GBK,
// NUL-terminated and zero-filled.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace tavolle {

inline constexpr std::size_t kGameStateSize = 70488;
inline constexpr int kBacklogEntries = 64;
inline constexpr int kBacklogTextSize = 1024;
inline constexpr int kGameVariableCount = 200;
inline constexpr int kSavedEffectChannels = 16;
inline constexpr int kSavedStandingPictures = 7;
inline constexpr int kSavedChoiceTexts = 16;
inline constexpr int kEventVisitedSlots = 244;
inline constexpr int kScriptNameSize = 64;

// Game variables the controller itself reads.
inline constexpr int kRouteVariable = 19;
inline constexpr int kEndingJumpVariable = 21; // a click on read text jumps to entry 4
inline constexpr int kTitleJumpVariable = 23;  // a click on read text jumps to entry 1
// Set by the epilogue's map: the map and the day changes show their epilogue backgrounds.
inline constexpr int kEpilogueVariable = 0;

struct BacklogRecord {
    std::int32_t speaker;
    std::int32_t face;
    char text[kBacklogTextSize]; // empty: the list ends before this entry
};

struct GameState {
    BacklogRecord backlog[kBacklogEntries];
    char scriptName[kScriptNameSize]; // the script that runs
    char choiceTexts[kSavedChoiceTexts][64];
    char effectNames[kSavedEffectChannels][64]; // empty: the channel is idle
    char lastMessage[256];
    char lastSpeakerName[64];
    std::int32_t timeIndex; // the event record of the story's time; -1 after a reset
    std::int32_t effectLevels[kSavedEffectChannels];
    std::int32_t standingPictures[kSavedStandingPictures]; // shown ids, -1 for an empty slot
    std::int32_t variables[kGameVariableCount];
    std::int32_t eventVisited[kEventVisitedSlots];
    std::int32_t waitState;          // at saving
    std::int32_t backgroundOverride; // the background is a plain colour instead of its layers
    std::int32_t backgroundColour;
    std::int32_t entry; // the entry point the script was last sent to
    std::int32_t scene; // at saving
    std::int32_t lastSpeaker;
    std::int32_t lastFace;
    std::int32_t visual;     // the visual shown, -1: none
    std::int32_t brightness; // percent, 100 = as it is
    std::int32_t reserved70388;
    std::int32_t visualShow[4]; // flags and three parameters of the visual's show record
    std::int32_t musicTrackA;   // -1: none
    std::int32_t musicLevelA;
    std::int32_t musicTrackB;
    std::int32_t musicLevelB;
    std::int32_t reserved70424[3];
    // The screen effects as a load restores them: the shake amplitude (0 for a timed shake)
    // and flags, the wave's target and speed, the zoom's target factor and centre.
    std::int32_t shakeAmplitude;
    std::int32_t shakeFlags;
    std::int32_t waveAmplitude;
    std::int32_t waveSpeed;
    std::int32_t zoomFactor;
    std::int32_t zoomX;
    std::int32_t zoomY;
    std::int32_t reserved70464;
    std::int32_t messageWindowVariant; // -1: the window is closed
    std::int32_t month;
    std::int32_t day;
    std::int32_t weekday;
    std::int32_t dateShown;
};

static_assert(std::endian::native == std::endian::little);
static_assert(std::is_trivially_copyable_v<GameState> && std::is_standard_layout_v<GameState>);
static_assert(sizeof(GameState) == kGameStateSize);
static_assert(offsetof(GameState, scriptName) == 66048);
static_assert(offsetof(GameState, choiceTexts) == 66112);
static_assert(offsetof(GameState, effectNames) == 67136);
static_assert(offsetof(GameState, lastMessage) == 68160);
static_assert(offsetof(GameState, lastSpeakerName) == 68416);
static_assert(offsetof(GameState, timeIndex) == 68480);
static_assert(offsetof(GameState, effectLevels) == 68484);
static_assert(offsetof(GameState, standingPictures) == 68548);
static_assert(offsetof(GameState, variables) == 68576);
static_assert(offsetof(GameState, eventVisited) == 69376);
static_assert(offsetof(GameState, waitState) == 70352);
static_assert(offsetof(GameState, backgroundOverride) == 70356);
static_assert(offsetof(GameState, entry) == 70364);
static_assert(offsetof(GameState, visual) == 70380);
static_assert(offsetof(GameState, brightness) == 70384);
static_assert(offsetof(GameState, visualShow) == 70392);
static_assert(offsetof(GameState, musicTrackA) == 70408);
static_assert(offsetof(GameState, musicLevelB) == 70420);
static_assert(offsetof(GameState, shakeAmplitude) == 70436);
static_assert(offsetof(GameState, zoomFactor) == 70452);
static_assert(offsetof(GameState, zoomY) == 70460);
static_assert(offsetof(GameState, messageWindowVariant) == 70468);
static_assert(offsetof(GameState, dateShown) == 70484);

// The play in progress. Process-wide because the script commands, the screens and the saves
// all read and write its fields directly, like the configuration record's.
extern GameState gameState;

// The state of a new play: everything 0 but the values that mean "none" (-1: music tracks,
// time index, visual, message window, standing pictures) and the neutral zoom (256 around the
// centre 400, 300) and brightness (100).
void ClearGameState(GameState& state);

// Game variable n, 0 for a number outside the table; a write outside it changes nothing.
std::int32_t GameVariable(int n);
void SetGameVariable(int n, std::int32_t value);

} // namespace tavolle
