#pragma once
// What the configuration page's controls do to the configuration record, apart from drawing:
// choosing an option, ticking a box, resetting a colour group, stepping through the font
// faces, and where the tabs and the wheel put the page. The screen applies what a change
// means for the running game (display mode, pointer, sound levels, text colours).

#include "persist/config.h"

#include <span>
#include <string>
#include <string_view>

namespace tavolle::config_page {

// The band the page shows in, between the top and bottom bars.
inline constexpr int kBandTop = 35, kBandHeight = 500;
inline constexpr int kWheelStep = 80;

// The page position a config tab (150..153) sets; -1 for any other control.
int TabTarget(int id);
// A page position kept inside a page of `pageHeight` pixels.
int ClampPosition(int position, int pageHeight);

// What choosing an option button or radio did.
enum class Choice {
    AlreadySet, // nothing changes
    Refused,    // a system-voice character whose route is not finished yet
    Set,        // the setting took the value
};
[[nodiscard]] Choice ChooseOption(ConfigRecord& record, int id);
// A check box's setting toggles between 0 and 1; false when `id` is no check box.
bool ToggleCheck(ConfigRecord& record, int id);

// The colour group a slider or reset button belongs to, or -1.
int ColourGroupOf(int id);
// A colour group's three levels back to their defaults, and its colour derived again.
void ResetColourGroup(ConfigRecord& record, int group);

// The face after (direction +1) or before (-1) `current` in `faces`, wrapping; `fallback` when
// `current` is not in the list or the list is empty.
std::string StepFace(std::span<const std::string> faces, std::string_view current, int direction,
                     std::string_view fallback);
// Stores a face name (GBK) in the record's field, cut at a character boundary so that it
// keeps its terminator, the rest zero-filled.
void StoreFaceName(ConfigRecord& record, std::string_view face);

// The push buttons of the page (no setting): which one `id` is.
enum class Button { None, FontPrevious, FontNext, ResetColour, KeyAssignment };
Button ButtonOf(int id);

} // namespace tavolle::config_page
