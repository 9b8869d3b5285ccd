#pragma once
// Where the items of a choice menu stand: stacked in the middle of the screen, as wide as the
// longest text needs, each opening a little after the one above by its slot number.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle {

inline constexpr int kChoiceSlotCount = 16;
inline constexpr int kChoiceItemHeight = 40; // the lit part of an item; items stand 50 apart

struct ChoicePlacement {
    int slot = 0; // the item's identity: what the menu writes when it is chosen
    int x = 0, y = 0;
    int width = 0;
    int delay = 0; // frames before it starts to open
};

// The present (non-empty) slots in slot order. Without a message window on screen the menu
// stands 100 pixels lower; with the fast-menu option every item opens at once.
std::vector<ChoicePlacement> LayOutChoices(std::span<const std::string_view> texts,
                                           bool messageWindowShown, bool fastMenus);

// The backlog's record of a decision: the heading, then one line per present item, marked
// where it was chosen (GBK).
std::string ChoiceRecord(std::span<const std::string_view> texts, int chosenSlot);

} // namespace tavolle
