#pragma once
// What the event sheet shows of each of the map's 120 destinations: whether its cell is drawn,
// with which picture, plainly or darkened, and which event's card hovering it shows; where the
// page may scroll and where its tabs take it.

#include "resources/data_tables.h"

#include <cstdint>
#include <span>

namespace tavolle::sheet {

inline constexpr int kDestinations = 120; // thirty time blocks of four places
inline constexpr int kBandTop = 35, kBandHeight = 500;
inline constexpr int kWheelStep = 80;

// What became of a destination (the configuration keeps it for every play).
enum DestinationState : std::int32_t {
    kNeverOffered = 0,
    kOffered = 1,
    kVisited = 2,
    kReplaced = 3
};

struct CellLook {
    bool drawn = false; // never offered: no cell and nothing to hover
    int motion = 0, frame = 0;
    bool darkened = false;
    int cardEvent = -1; // the event whose card hovering shows; -1 for none
};

// The event a record names in its first replacement condition (type 5), or -1.
int ReplacementOf(const EventRecord& record);

// The cell of destination `d` (0..119) from its state and whether its event was seen in this
// play: offered cells show the unknown face darkened; visited ones the event's icon (the
// replacement's for a replaced one), plain once the event was seen, else darkened.
CellLook CellOf(std::span<const EventRecord> events, std::int32_t state, bool seen, int d);

// The page's position kept within 0..page height - band.
int ClampSheetPosition(int position, int pageHeight);
// The position a quarter tab takes the page to, or -1 for another control.
int QuarterTabTarget(int id);

} // namespace tavolle::sheet
