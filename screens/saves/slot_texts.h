#pragma once
// What a save slot shows of itself, in the rows of the save list and in the detail card: its
// number as the player sees it (1..99, or AUTO 1..10), the date or the route's heroine, the
// time of saving, and where the card goes. Plain functions of the slot header, so that the
// rows and the card agree and tests can check them without drawing.

#include "graphics/rect.h"
#include "graphics/surface.h"
#include "persist/slot_headers.h"

#include <string>
#include <vector>

namespace tavolle {

class Animation;
struct ConfigRecord;
struct DataTables;

// One cel of the number strip: SaveMenuNo.ani (motion, frame) at (x, y) of the strip.
struct StripCel {
    int motion, frame, x, y;
    bool operator==(const StripCel&) const = default;
};
// The cels that show slot `slot`'s number: 1..99 in large digits, the automatic slots as the
// AUTO mark over 1..10 in small digits.
std::vector<StripCel> NumberStripCels(int slot);

// A text and its colour (0x00RRGGBB).
struct ColouredText {
    std::string gbk;
    Pixel colour = 0;
};
// Where a slot was in the story: "month/day" (the card: "month月day日") in colour entry 0; on
// a date-less route the heroine's name in her colour; else "－".
ColouredText DateText(const SlotHeader& header, const ConfigRecord& config, bool card);
// "year/mm/dd hh:mm:ss" of the time of saving.
std::string SavedAtText(const SlotHeader& header);
// The excerpt's colour: the saved speaker's.
Pixel ExcerptColour(const SlotHeader& header, const ConfigRecord& config);
// The card's event title: the event record's title, unless the save has none or was made at
// the map (whose excerpt names the map instead).
std::string EventTitle(const SlotHeader& header, const DataTables& tables);

// The detail card's box for a row's point (x, y): 320 × 140 round the point, at least 8 from
// the top; one that would reach below 592 spans 468..592 instead.
Rect CardBox(int x, int y);
// The point the card of row `row` (0..9) is shown for: beside the open menu's row, below the
// upper rows and above the lower ones; beside the folded row during play.
struct CardPoint {
    int x, y;
};
CardPoint CardPointOf(int row, bool menuOpen);

inline constexpr int kRowTop = 35, kRowPitch = 50, kVisibleRows = 10;
inline constexpr int kCardWidth = 320, kCardHeight = 140;

// Renders `gbk` as the game's text of a text kind's size (`cell` pixels for a double-byte
// character) onto `target` with its top-left at (x, y); empty pixels stay untouched.
void DrawText(Surface& target, std::string_view gbk, int x, int y, int cell, Pixel colour);

// The row's content for a slot: its texts over a transparent surface of the row's size.
void RenderRowContent(Surface& content, const SlotHeader& header, const ConfigRecord& config);
// The row's number strip (30 pixels wide, light over black) for slot `slot`.
void RenderNumberStrip(Surface& strip, int slot, const Animation* numbers);

} // namespace tavolle
