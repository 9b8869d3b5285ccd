/*
 * Keeps, for each hover group, the last hovered control in the configuration record, so that
 * navigation can return to it. RememberHovered finds the group from the control's kind and stores
 * the id; LastHovered reads it back and checks it against the group's id range.
 */
#include "controls/hover_memory.h"

#include "controls/control_table.h"

namespace tavolle::controls {
namespace {

// Both ends belong to the group.
struct GroupRange {
    int first, last;
};

// Ids of each group, in HoverGroup's order.
constexpr GroupRange kRanges[kHoverKindCount] = {
    {id::TopBarFirst, id::TopBarLast},      {id::ScrollUp, id::PinSaveBar},
    {id::ToTitle, id::CloseMenu},           {id::StopAuto, id::PinAutoBar},
    {id::FirstConfigTab, id::LastSheetTab}, {id::FirstConfig, id::LastConfig},
    {id::FirstCell, id::LastCell},          {id::FirstMusicButton, id::LastMusicButton},
    {id::FirstExtraTab, id::LastExtraTab},
};

int Index(HoverGroup group) {
    return static_cast<int>(group);
}

} // namespace

// Several kinds can share one group. `group` is written only when the result is true, so callers
// must test that first.
bool GroupOfKind(int k, HoverGroup& group) {
    switch (k) {
    case kind::TopBar:
        group = HoverGroup::TopBar;
        return true;
    case kind::SaveBar:
    case kind::SaveRow:
        group = HoverGroup::SaveBar;
        return true;
    case kind::MenuBar:
        group = HoverGroup::MenuBar;
        return true;
    case kind::AutoBar:
    case kind::AutoSpeed:
        group = HoverGroup::AutoBar;
        return true;
    case kind::Tab:
        group = HoverGroup::Tabs;
        return true;
    case kind::OptionButton:
    case kind::CheckBox:
    case kind::Radio:
    case kind::Slider:
        group = HoverGroup::ConfigPage;
        return true;
    case kind::EventCell:
        group = HoverGroup::EventSheet;
        return true;
    case kind::MusicRoom:
        group = HoverGroup::MusicRoom;
        return true;
    case kind::ExtraTab:
        group = HoverGroup::ExtraTabs;
        return true;
    default:
        return false;
    }
}

bool InGroup(HoverGroup group, int id) {
    const GroupRange r = kRanges[Index(group)];
    return id >= r.first && id <= r.last;
}

int FirstOfGroup(HoverGroup group) {
    return kRanges[Index(group)].first;
}

int LastHovered(const ConfigRecord& record, HoverGroup group) {
    const int id = record.lastHovered[Index(group)];
    // A stored id outside the range, such as one never set, falls back to the group's first
    // control.
    return InGroup(group, id) ? id : FirstOfGroup(group);
}

void RememberHovered(ConfigRecord& record, int id) {
    // The id must be valid before Control looks it up.
    if (!IsControlId(id)) return;
    HoverGroup group;
    // Kind and range must both agree, so LastHovered will accept whatever is stored here.
    if (GroupOfKind(Control(id).kind, group) && InGroup(group, id))
        record.lastHovered[Index(group)] = id;
}

} // namespace tavolle::controls
