#pragma once
// The last hovered control of each group, kept in the configuration so that keyboard
// navigation comes back to where the player left a bar or page, also in the next run.

#include "persist/config.h"

namespace tavolle::controls {

// The groups, in the order of the configuration's fields.
enum class HoverGroup {
    TopBar,     // kind 1
    SaveBar,    // kinds 2 and 9: the save bar and its rows
    MenuBar,    // kind 3
    AutoBar,    // kinds 4 and 5
    Tabs,       // kind 7
    ConfigPage, // kinds 10..13
    EventSheet, // kind 6
    MusicRoom,  // kind 8
    ExtraTabs,  // kind 15
};

// The group a control of `kind` belongs to; false for kinds that are not remembered.
bool GroupOfKind(int kind, HoverGroup& group);
// Whether control `id` is one of the group's.
bool InGroup(HoverGroup group, int id);
// The control that stands for the group when nothing valid is remembered.
int FirstOfGroup(HoverGroup group);

// The remembered control of a group. A configuration file can hold anything there: a control
// of another group or no control at all gives the group's first control instead.
int LastHovered(const ConfigRecord& record, HoverGroup group);
// Remembers `id` for its group (controls of no group are not remembered).
void RememberHovered(ConfigRecord& record, int id);

} // namespace tavolle::controls
