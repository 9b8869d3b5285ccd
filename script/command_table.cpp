/*
 * Builds a constant table of script commands at compile time and answers lookups in it. Small
 * helpers make the argument descriptions, named arrays group them into signatures, and the table's
 * rows refer to those arrays, so several commands can share one signature. A second array maps a
 * command number to its row, so a search by number is a single index, while a search by name walks
 * the rows. The range check takes a row and compares a call's values with the limits in its
 * signature.
 */
#include "script/command_table.h"

#include <algorithm>
#include <array>

namespace tavolle {
namespace {

using A = CommandArgument;

// The initialisers follow the field order of CommandArgument, so the two must change together.
// With the full 32-bit range as its limits, such an argument is never reported by
// OutOfRangeArgument.
constexpr A num(std::string_view name) {
    return {name, ArgumentKind::Number, 0, std::nullopt, INT32_MIN, INT32_MAX};
}
// Both ends are inclusive: a month of 1 to 12 accepts 12 and rejects 13.
constexpr A ranged(std::string_view name, std::int32_t min, std::int32_t max) {
    return {name, ArgumentKind::Number, 0, std::nullopt, min, max};
}
// Only maxBytes limits a string; min and max are filler here, since OutOfRangeArgument skips
// strings.
constexpr A str(std::string_view name, int maxBytes) {
    return {name, ArgumentKind::String, maxBytes, std::nullopt, INT32_MIN, INT32_MAX};
}
// Commands that start something wait for it to end unless told otherwise.
constexpr A noWait() {
    // The default of 0 makes this argument optional, but requiredArguments() counts up to the last
    // argument without a default, so it has to stand last: kFade has two arguments and requires
    // one, kFadeZoom has five and requires four.
    return {"noWait", ArgumentKind::Number, 0, 0, INT32_MIN, INT32_MAX};
}

// Turns a table's size into its last index: 7 stand slots accept 0 to 6.
constexpr A indexOf(std::string_view name, int count) {
    return ranged(name, 0, count - 1);
}
// A negative number means "every one".
constexpr A indexOrAll(std::string_view name, int count) {
    // Only the upper end is bounded: with 128 picture slots, -1 and 127 pass and 128 is rejected.
    return ranged(name, INT32_MIN, count - 1);
}

constexpr A kStandSlot = indexOf("slot", kStandSlots);
constexpr A kFile = str("file", kFileNameBytes);

// These arrays need static storage, because the table's rows hold spans into them, not copies.
// Their order is the order in which a call's values are matched to them.
constexpr A kMovie[] = {kFile, num("level"), num("startMs")};
constexpr A kPause[] = {num("duration"), ranged("kind", 0, 2)};
constexpr A kChoiceText[] = {indexOf("slot", kChoiceSlots), str("text", kChoiceTextBytes)};
constexpr A kDate[] = {ranged("month", 1, 12), ranged("day", 1, 31)};
constexpr A kNumber[] = {num("number")};
// Only the slot (0 to 127) and the type (0 to 12) are bounded; code that uses p1 to p6 cannot
// count on the range check for them.
constexpr A kPicture[] = {indexOf("slot", kScriptPictureSlots),
                          ranged("type", 0, 12),
                          num("p1"),
                          num("p2"),
                          num("p3"),
                          num("p4"),
                          num("p5"),
                          num("p6")};
constexpr A kSlot[] = {indexOrAll("slot", kScriptPictureSlots)};
constexpr A kVisualNumber[] = {indexOf("visual", kVisualNumbers)};
constexpr A kVisual[] = {indexOf("visual", kVisualNumbers), num("flags"), num("p1"), num("p2"),
                         num("p3")};
constexpr A kFade[] = {num("duration"), noWait()};
constexpr A kFadeZoom[] = {num("duration"), num("zoom"), num("x"), num("y"), noWait()};
constexpr A kBrightness[] = {num("duration"), num("brightness"), noWait()};
constexpr A kDirected[] = {num("duration"), ranged("direction", 0, 7), noWait()};
constexpr A kFiltered[] = {num("duration"), num("filter"), noWait()};
// Unlike noWait, the wait argument has no default, so all four values are required.
constexpr A kShake[] = {num("amplitude"), num("duration"), num("wait"), num("direction")};
constexpr A kWave[] = {num("amplitude"), num("speed"), num("duration"), num("wait")};
constexpr A kZoom[] = {num("percent"), num("x"),        num("y"),
                       num("blur"),    num("duration"), num("wait")};
constexpr A kShowStand[] = {indexOf("record", kStandRecords), kStandSlot, num("direction"),
                            num("duration"), noWait()};
constexpr A kHideStand[] = {kStandSlot, num("direction"), num("duration"), noWait()};
constexpr A kMoveStand[] = {indexOf("from", kStandSlots), indexOf("to", kStandSlots),
                            num("duration"), noWait()};
constexpr A kStandAction[] = {kStandSlot, noWait()};
constexpr A kVariant[] = {num("variant")};
constexpr A kMessage[] = {ranged("speaker", 0, 12), num("face"), str("name", kNameBytes),
                          str("text", kMessageTextBytes)};
constexpr A kAppend[] = {str("text", kMessageTextBytes)};
constexpr A kSetVariable[] = {indexOf("n", kVariableNumbers), num("value")};
constexpr A kVariable[] = {indexOf("n", kVariableNumbers)};
constexpr A kFlag[] = {indexOf("n", kPersistentFlags)};
constexpr A kEvent[] = {indexOf("event", kEventNumbers)};
constexpr A kTrack[] = {indexOf("track", kMusicTracks)};
constexpr A kCharacter[] = {num("character")};
constexpr A kLoadScript[] = {str("script", kFileNameBytes), num("entry")};
constexpr A kEntry[] = {num("entry")};
constexpr A kPlayEffect[] = {kFile, num("level"), num("wait")};
constexpr A kEffectChannel[] = {indexOf("channel", kEffectChannels), kFile, num("level")};
constexpr A kEffectChannelFaded[] = {indexOf("channel", kEffectChannels), kFile, num("fade"),
                                     num("level"), num("startLevel")};
constexpr A kFadeOutEffect[] = {indexOf("channel", kEffectChannels), num("fade"), num("wait")};
constexpr A kEffectLevel[] = {indexOf("channel", kEffectChannels), num("fade"), num("level")};
constexpr A kChannel[] = {indexOrAll("channel", kEffectChannels)};
constexpr A kMusic[] = {indexOf("track", kMusicTracks), num("level"), num("fromLoop")};
constexpr A kMusicFaded[] = {indexOf("track", kMusicTracks), num("fade"), num("level"),
                             num("startLevel"), num("fromLoop")};
constexpr A kFadeOutMusic[] = {num("fade"), num("wait")};
constexpr A kFadeOnly[] = {num("fade")};
constexpr A kMusicLevel[] = {num("fade"), num("level")};
constexpr A kMilliseconds[] = {num("ms")};

// For an empty signature requiredArguments() gives 0 and OutOfRangeArgument gives -1.
constexpr std::span<const A> none() {
    return {};
}

// Sets returnsValue; the table's plain brace rows leave both flags false.
constexpr CommandInfo value(int number, std::string_view name, std::span<const A> arguments) {
    return {number, name, arguments, true, false};
}
constexpr CommandInfo waits(int number, std::string_view name, std::span<const A> arguments) {
    return {number, name, arguments, false, true};
}

// Row order does not matter to lookups by number, because makeIndex records where each row stands,
// and gaps such as 2 to 4 are allowed. Numbers and names must stay unique: of two rows with one
// number the later would win in the index, and of two with one name the first would be found. A
// command above kHighestCommand needs that constant raised too, or makeIndex would write outside
// its array and the build would fail.
constexpr CommandInfo kTable[] = {
    {0, "titleScreen", none()},
    {1, "closeDayWindow", none()},
    {5, "movie", kMovie},
    {6, "pause", kPause},
    {8, "showCursor", none()},
    {9, "hideCursor", none()},
    {10, "enableBars", none()},
    {11, "disableBars", none()},
    waits(12, "mapSelect", none()),
    {13, "choiceText", kChoiceText},
    waits(14, "choose", none()),
    {22, "setDate", kDate},
    {23, "showDate", none()},
    {24, "hideDate", none()},
    {25, "dayChange", none()},
    {26, "nextTimeBlock", none()},
    {27, "systemVoice", kNumber},
    {28, "showPicture", kPicture},
    {29, "removePicture", kSlot},
    {30, "showVisual", kVisual},
    {31, "removeVisual", none()},
    {32, "fadeInBlack", kFade},
    {33, "fadeOutBlack", kFade},
    {34, "fadeInWhite", kFade},
    {35, "fadeOutWhite", kFade},
    {36, "zoomInBlack", kFadeZoom},
    {37, "zoomOutBlack", kFadeZoom},
    {38, "zoomInWhite", kFadeZoom},
    {39, "zoomOutWhite", kFadeZoom},
    {40, "mosaicInBlack", kFade},
    {41, "mosaicOutBlack", kFade},
    {42, "mosaicInWhite", kFade},
    {43, "mosaicOutWhite", kFade},
    {44, "fadeBrightness", kBrightness},
    {45, "crossFade", kFade},
    {46, "zoomCrossFade", kFadeZoom},
    {47, "slideInBlack", kDirected},
    {48, "slideOutBlack", kDirected},
    {49, "slideInWhite", kDirected},
    {50, "slideOutWhite", kDirected},
    {51, "push", kDirected},
    {52, "curtainOpen", kFade},
    {53, "curtainClose", kFade},
    {54, "filterInBlack", kFiltered},
    {55, "filterOutBlack", kFiltered},
    {56, "filterInWhite", kFiltered},
    {57, "filterOutWhite", kFiltered},
    {58, "filterCrossFade", kFiltered},
    {59, "rippleInBlack", kFade},
    {60, "rippleOutBlack", kFade},
    {61, "rippleInWhite", kFade},
    {62, "rippleOutWhite", kFade},
    {63, "waitTransition", none()},
    {64, "shake", kShake},
    {65, "shakeScene", kShake},
    {66, "shakeText", kShake},
    {67, "wave", kWave},
    {68, "zoom", kZoom},
    {69, "showStand", kShowStand},
    {70, "hideStand", kHideStand},
    {71, "moveStand", kMoveStand},
    {72, "hopStand", kStandAction},
    {73, "sinkStand", kStandAction},
    {74, "shakeStand", kStandAction},
    {75, "openMessageWindow", kVariant},
    {76, "closeMessageWindow", none()},
    waits(77, "message", kMessage),
    waits(78, "appendMessage", kAppend),
    {79, "clearMessage", none()},
    waits(80, "waitClick", none()),
    {81, "setVar", kSetVariable},
    value(82, "getVar", kVariable),
    {83, "setSystemVar", kSetVariable},
    value(84, "getSystemVar", kVariable),
    {85, "setPersistentFlag", kFlag},
    {86, "setTimeIndex", kEvent},
    value(87, "getTimeIndex", none()),
    value(88, "eventVisited", kEvent),
    value(89, "eventState", kEvent),
    value(90, "visualSeen", kVisualNumber),
    {91, "markMusicHeard", kTrack},
    value(92, "visitedEventCount", kCharacter),
    {93, "loadScript", kLoadScript},
    {94, "gotoEvent", kEvent},
    {95, "seekEntry", kEntry},
    {96, "playEffect", kPlayEffect},
    {97, "startEffectChannel", kEffectChannel},
    {98, "startEffectChannelFaded", kEffectChannelFaded},
    {99, "fadeOutEffectChannel", kFadeOutEffect},
    {100, "setEffectChannelLevel", kEffectLevel},
    {101, "stopEffect", kChannel},
    {102, "playMusic", kMusic},
    {103, "playMusicB", kMusic},
    {104, "playMusicFaded", kMusicFaded},
    {105, "playMusicFadedB", kMusicFaded},
    {106, "fadeOutMusic", kFadeOutMusic},
    {107, "fadeOutMusicB", kFadeOnly},
    {108, "setMusicLevel", kMusicLevel},
    {109, "setMusicLevelB", kMusicLevel},
    {110, "stopMusic", none()},
    {111, "stopMusicB", none()},
    {112, "restartMusic", none()},
    {113, "restartMusicB", none()},
    {114, "waitMusic", kMilliseconds},
};

// Lookups by number index this array directly.
constexpr int kHighestCommand = 114;
// Turns the table around, from row to number into number to row: command 5 is the third row, so
// index[5] becomes 2, while index[2] stays -1.
constexpr std::array<int, kHighestCommand + 1> makeIndex() {
    std::array<int, kHighestCommand + 1> index{};
    // Row 0 is a real command, so the zeros of the initialiser could not mark numbers without one.
    index.fill(-1);
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        index[static_cast<std::size_t>(kTable[i].number)] = static_cast<int>(i);
    return index;
}
constexpr auto kIndex = makeIndex();

} // namespace

// The span refers to the static table itself, so it stays valid for the whole run, as do the
// pointers findCommand returns.
std::span<const CommandInfo> commandTable() {
    return kTable;
}

const CommandInfo* findCommand(int number) {
    // callCommand can yield numbers up to 65535, so the bounds are checked before the cast and the
    // index.
    if (number < 0 || number > kHighestCommand) return nullptr;
    // For 6 this reads 3, the row of "pause"; for 7 it reads -1, which becomes null.
    const int at = kIndex[static_cast<std::size_t>(number)];
    return at < 0 ? nullptr : &kTable[static_cast<std::size_t>(at)];
}

// Stops at the first value that does not fit: for setDate, {13, 40} gives 0 and {12, 40} gives 1.
// Strings are passed over but still count as positions.
int OutOfRangeArgument(const CommandInfo& info, std::span<const std::int32_t> args) {
    // The shorter length keeps both spans in bounds; a call with too few or too many values is not
    // reported for that.
    const std::size_t count = std::min(info.arguments.size(), args.size());
    for (std::size_t i = 0; i < count; ++i) {
        const CommandArgument& argument = info.arguments[i];
        // A string argument's value is an index into the string table, so number limits do not
        // apply to it.
        if (argument.kind == ArgumentKind::Number &&
            (args[i] < argument.min || args[i] > argument.max))
            return static_cast<int>(i);
    }
    return -1;
}

// Names must match exactly, case included; an unknown one gives null.
const CommandInfo* findCommand(std::string_view name) {
    for (const CommandInfo& info : kTable)
        if (info.name == name) return &info;
    return nullptr;
}

} // namespace tavolle
