/*
 * Decides what the sheet shows and where it may stand, from the arguments alone and with no state
 * of its own. CellOf turns a destination's stored state into a look, asking ReplacementOf when
 * another event took its place; the position functions work in rows of the page.
 */
#include "screens/sheet/sheet_rules.h"

#include "controls/control_kinds.h"

#include <algorithm>

namespace tavolle::sheet {
namespace {

constexpr int kReplacementCondition = 5;
constexpr int kDarkUnknownMotion = 0, kEventMotion = 1;
constexpr int kTabTargets[4] = {0, 530, 1060, 1520};

bool IsEvent(std::span<const EventRecord> events, int n) {
    return n >= 0 && n < static_cast<int>(events.size());
}

} // namespace

int ReplacementOf(const EventRecord& record) {
    for (const EventCondition& c : record.conditions) {
        // Type -1 ends the list; whatever stands after it is not read.
        if (c.type == -1) break;
        if (c.type == kReplacementCondition) return c.value;
    }
    return -1;
}

CellLook CellOf(std::span<const EventRecord> events, std::int32_t state, bool seen, int d) {
    CellLook look;
    if (!IsEvent(events, d) || d >= kDestinations) return look;
    switch (state) {
    case kOffered:
        look.drawn = true;
        look.motion = kDarkUnknownMotion;
        look.darkened = true;
        return look;
    case kVisited:
    case kReplaced: {
        int event = d;
        if (state == kReplaced) {
            const int replacement = ReplacementOf(events[d]);
            // Without a valid replacement the cell falls back to the destination's own event.
            if (IsEvent(events, replacement)) event = replacement;
        }
        look.drawn = true;
        look.motion = kEventMotion;
        look.frame = events[event].iconFrame;
        look.darkened = !seen;
        look.cardEvent = event;
        return look;
    }
    default:
        return look;
    }
}

int ClampSheetPosition(int position, int pageHeight) {
    // A page of 2000 rows may stand at 0 to 1500. For one shorter than the band the upper bound is
    // raised to 0, since std::clamp needs its bounds in order.
    return std::clamp(position, 0, std::max(0, pageHeight - kBandHeight));
}

int QuarterTabTarget(int id) {
    if (id < controls::id::FirstSheetTab || id > controls::id::LastSheetTab) return -1;
    return kTabTargets[id - controls::id::FirstSheetTab];
}

} // namespace tavolle::sheet
