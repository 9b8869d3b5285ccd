/*
 * Picks the backdrop by the hour and moves a menu item's level by a shrinking step; a caller that
 * turns the ease round resets the step to 32 first.
 */
#include "screens/title/title_motion.h"

#include <algorithm>

namespace tavolle {

std::string_view TitleBackgroundName(int hour) {
    return hour >= 6 && hour <= 18 ? "TitleBG01.bmp" : "TitleBG02.bmp";
}

bool ItemEase::In() {
    if (level >= kItemFullLevel) return true;
    level = std::min(level + std::max(step, 1), kItemFullLevel);
    step = std::max(step - 1, 1);
    return level >= kItemFullLevel;
}

bool ItemEase::Out() {
    if (level <= 0) return true;
    level = std::max(level - std::max(step, 1), 0);
    step = std::max(step - 1, 1);
    return level <= 0;
}

} // namespace tavolle
