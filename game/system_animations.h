/*
 * Pairs a constexpr table of animation files with named indexes into it. Position alone ties the
 * two together: the constant with value n must name row n of the table. The compiler does not
 * compare them, so inserting, removing or moving a row means renumbering the constants in the same
 * change.
 */
#pragma once
// The system animations start-up loads, by their number in this table; screens find them in
// Game::systemAnimations at the same numbers.

#include <array>
#include <cstddef>
#include <string_view>

namespace tavolle {

// The views point at string literals, so an entry can be copied and kept without owning its text.
struct SystemAnimationFile {
    std::string_view name;
    std::string_view mask; // empty: none
    bool transparent;
};
// The length is written out: an eighteenth row fails to compile until 17 is raised, while a
// missing row leaves an entry with an empty name at the end.
inline constexpr std::array<SystemAnimationFile, 17> kSystemAnimations = {{
    {"SaveMenuNo.ani", "", false},
    {"ScrollBar.ani", "ScrollBar-msk.fil", false},
    {"CheckButton.ani", "CheckButton-msk.fil", true},
    {"RadioButton.ani", "RadioButton-msk.fil", true},
    {"ConfigMenuButton.ani", "", true},
    {"LockButton.ani", "LockButton-msk.fil", true},
    {"ModeIcon.ani", "ModeIcon-msk.fil", true},
    {"MessageWindow.ani", "MessageWindow-msk.fil", false},
    {"NameWindow.ani", "NameWindow-msk.fil", true},
    {"NewIcon.ani", "", true},
    {"TitleBar.ani", "TitleBar-msk.fil", true},
    {"Slider.ani", "Slider-msk.fil", true},
    {"BackLog.ani", "BackLog-msk.fil", false},
    {"MessageIcon.ani", "", true},
    {"HelpChip.ani", "HelpChip-msk.fil", false},
    {"DayWindow.ani", "DayWindow-msk.fil", false},
    {"TitleSnow.ani", "TitleSnow-msk.fil", false},
}};

// Their numbers.
namespace system_animation {
// Counting starts at zero, so Slider = 11 is the twelfth row, Slider.ani.
inline constexpr std::size_t SaveMenuNo = 0;
inline constexpr std::size_t ScrollBar = 1;
inline constexpr std::size_t CheckButton = 2;
inline constexpr std::size_t RadioButton = 3;
inline constexpr std::size_t ConfigMenuButton = 4;
inline constexpr std::size_t LockButton = 5;
inline constexpr std::size_t ModeIcon = 6;
inline constexpr std::size_t MessageWindow = 7;
inline constexpr std::size_t NameWindow = 8;
inline constexpr std::size_t NewIcon = 9;
inline constexpr std::size_t TitleBar = 10;
inline constexpr std::size_t Slider = 11;
inline constexpr std::size_t BackLog = 12;
inline constexpr std::size_t MessageIcon = 13;
inline constexpr std::size_t HelpChip = 14;
inline constexpr std::size_t DayWindow = 15;
inline constexpr std::size_t TitleSnow = 16;
} // namespace system_animation

} // namespace tavolle
