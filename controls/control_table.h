#pragma once
// The control table: one record per clickable element of every screen — where it is, which
// picture frame it shows, what kind of control it is, in which wait states and modes it is
// live, the help text its chip shows and, for settings, which configuration field it sets to
// which value. The record number is the control's identity for hit tests, hovering, help chips
// and clicks; the dispatch and every screen read the same records.

#include "controls/control_kinds.h"
#include "persist/config.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavolle::controls {

struct UiControl {
    int x = 0, y = 0; // within the control's screen: relative to its bar, or on a page
    int frame = 0;    // the picture's frame; a slider's track length in pixels
    int kind = kind::None;
    std::uint32_t waitMask = 0; // live only when the wait state shares a bit
    std::uint32_t modeMask = 0; // and the mode shares a bit
    std::string help;           // UTF-8; empty: no chip
    int option = -1;            // byte offset of the setting in ConfigRecord; -1: an action
    int value = 0;              // what the control stores into its setting
    int maximum = 0;            // sliders: the largest value

    bool live(std::uint32_t mode, std::uint32_t wait) const {
        return (wait & waitMask) != 0 && (mode & modeMask) != 0;
    }
};

// All 314 records, by id.
std::span<const UiControl> ControlTable();
const UiControl& Control(int id);
// Whether `id` is a record number.
constexpr bool IsControlId(int id) {
    return id >= 0 && id < kControlCount;
}
// The help text of a control as the game shows it (GBK), converted once.
const std::string& HelpText(int id);
// The setting a control edits, or null for an action.
std::int32_t* OptionOf(ConfigRecord& record, int id);
// Whether a setting control's setting holds the value it stands for (always false for
// actions).
bool OptionChosen(const ConfigRecord& record, int id);

} // namespace tavolle::controls
