#pragma once
// The arithmetic of keyboard navigation along the bars and the save rows: which control comes
// next, which slot a row shows, where paging moves the save list.

#include "controls/control_kinds.h"

#include <algorithm>

namespace tavolle::controls {

inline constexpr int kLastSaveListPosition = 99;

// The next control along a bar whose ends join: `delta` +1 or -1 from `id` within
// first..last.
constexpr int Cycle(int id, int delta, int first, int last) {
    const int span = last - first + 1;
    return first + ((id - first + delta) % span + span) % span;
}

// Left and right along the top bar (10 and 1 join), the menu bar and the auto bar.
constexpr int NextOnTopBar(int id, int delta) {
    return Cycle(id, delta, id::TopBarFirst, id::TopBarLast);
}
constexpr int NextOnMenuBar(int id, int delta) {
    return Cycle(id, delta, id::ToTitle, id::CloseMenu);
}
constexpr int NextOnAutoBar(int id, int delta) {
    return Cycle(id, delta, id::StopAuto, id::PinAutoBar);
}
// Up and down the folded save bar during play: its arrows, rows and pin in a ring.
constexpr int NextOnSaveBar(int id, int delta) {
    return Cycle(id, delta, id::ScrollUp, id::PinSaveBar);
}

// The value of a slider of `length` pixels from `trackX` over 0..maximum with the pointer at
// `pointerX`: the nearest step (each step's middle half a step in), kept in range.
constexpr int SliderValueAt(int pointerX, int trackX, int length, int maximum) {
    if (length <= 0 || maximum <= 0) return 0;
    const long long value =
        static_cast<long long>(maximum) * (length / maximum / 2 + pointerX - trackX) / length;
    return static_cast<int>(std::clamp<long long>(value, 0, maximum));
}

// The slot a save row shows at a list position.
constexpr int SlotOfRow(int position, int rowId) {
    return position + rowId - id::FirstRow;
}

// The save list paged by ten rows: right from at most 98 (to at most 99), left from above 0
// (to at least 0); elsewhere the list stays.
constexpr int PagedSavePosition(int position, int delta) {
    if (delta > 0 && position <= kLastSaveListPosition - 1)
        return std::min(position + 10, kLastSaveListPosition);
    if (delta < 0 && position > 0) return std::max(position - 10, 0);
    return position;
}

} // namespace tavolle::controls
