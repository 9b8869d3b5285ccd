/*
 * Turns a slot header into what the player reads: number cels, date or route name, time of saving,
 * colours and the event title. The first group of functions computes these values and the card's
 * position without drawing. RenderRowContent combines them through DrawText into a row's text
 * surface, and RenderNumberStrip draws the cels that NumberStripCels chose. Both clear their
 * surface first, so a row can reuse it for another slot.
 */
#include "screens/saves/slot_texts.h"

#include "graphics/animation.h"
#include "persist/config.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "text/text_kind.h"
#include "text/text_preview.h"
#include "text/text_style.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tavolle {
namespace {

// SaveMenuNo.ani's motions.
constexpr int kLargeDigits = 0, kSmallDigits = 1, kAutoMark = 2;
// RenderLine leaves this much room on every side of its text.
constexpr int kLineMargin = 8;
// The route names, by route number, as the rows and as the card show them.
constexpr const char* kRowRouteNames[7] = {"　－", " Sefa",  " Ollin", "Tamsi",
                                           "Vey",  " Noril", "Bettane"};
constexpr const char* kCardRouteNames[7] = {"－",  "Sefa",  "Ollin",  "Tamsi",
                                            "Vey", "Noril", "Bettane"};
constexpr int kRouteCount = 7;
constexpr int kOtherTextEntry = 11;

// An entry outside the table falls back to 11, the same number that a save without a message
// stores as its speaker. The mask drops the top byte and leaves 0x00RRGGBB.
Pixel Entry(const ConfigRecord& config, int entry) {
    if (entry < 0 || entry >= kTextColourCount) entry = kOtherTextEntry;
    return static_cast<Pixel>(config.textColours[entry]) & 0xFFFFFF;
}

std::string_view Excerpt(const SlotHeader& header) {
    return {header.excerpt, ::strnlen(header.excerpt, sizeof header.excerpt)};
}

} // namespace

// Slot 98 shows two large nines at x 12 and 21. Slot 99 is the first automatic one: n is 100,
// shown is 1, and a single small digit stands at 17 under the mark; slot 108 shows 10 as two small
// digits. A single digit sits at 17, midway between the two-digit places.
std::vector<StripCel> NumberStripCels(int slot) {
    const int n = slot + 1;
    std::vector<StripCel> cels;
    if (n >= 100) {
        const int shown = n - 99;
        cels.push_back({kAutoMark, 0, 17, 19});
        if (shown >= 10) cels.push_back({kSmallDigits, shown / 10 % 10, 12, 33});
        cels.push_back({kSmallDigits, shown % 10, shown >= 10 ? 21 : 17, 33});
        return cels;
    }
    if (n >= 10) cels.push_back({kLargeDigits, n / 10, 12, 25});
    cels.push_back({kLargeDigits, n % 10, n >= 10 ? 21 : 17, 25});
    return cels;
}

ColouredText DateText(const SlotHeader& header, const ConfigRecord& config, bool card) {
    char text[32];
    // A month of 1 or more wins over the route, so the name appears only for a save without a
    // date. Route 0 and numbers beyond the table end in the dash.
    if (header.month >= 1) {
        std::snprintf(text, sizeof text, card ? "%d月%d日" : "%d/%d", header.month, header.day);
        return {platform::gbk(text), Entry(config, 0)};
    }
    if (header.route >= 1 && header.route < kRouteCount)
        return {platform::gbk((card ? kCardRouteNames : kRowRouteNames)[header.route]),
                Entry(config, header.route)};
    return {platform::gbk("－"), Entry(config, 0)};
}

std::string SavedAtText(const SlotHeader& header) {
    const std::int32_t* t = header.savedAt;
    char text[96];
    std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d:%02d", t[0], t[1], t[2], t[3], t[4],
                  t[5]);
    return text;
}

Pixel ExcerptColour(const SlotHeader& header, const ConfigRecord& config) {
    return Entry(config, header.speaker);
}

std::string EventTitle(const SlotHeader& header, const DataTables& tables) {
    // The index comes from the save, so it is checked against the loaded table before use.
    if (header.timeIndex < 0 || header.timeIndex >= static_cast<int>(tables.events.size()))
        return {};
    if (Excerpt(header).starts_with(platform::gbk("【目的地选择】"))) return {};
    return tables.events[header.timeIndex].title;
}

// The top is limited first: y = 60 gives 8..148 instead of -10..130. For y = 530 the box would be
// 460..600, so it becomes 468..592 and is 124 high instead of 140.
Rect CardBox(int x, int y) {
    Rect box{x - kCardWidth / 2, std::max(y - kCardHeight / 2, 8), x + kCardWidth / 2, 0};
    box.bottom = box.top + kCardHeight;
    // As the help chip does, the card's box is pinned to the band 468..592 near the bottom.
    if (box.bottom > 592) {
        box.top = 468;
        box.bottom = 592;
    }
    return box;
}

CardPoint CardPointOf(int row, bool menuOpen) {
    const int top = kRowTop + kRowPitch * row;
    constexpr int kCardX = 604;
    if (!menuOpen) return {kCardX, top + kRowPitch / 2};
    // The 70 is half the card's height, so the card touches the row without covering it: row 4
    // spans 235..285 and its card 285..425, while row 5 starts at 285 and its card spans 145..285.
    return {kCardX, row < 5 ? top + kRowPitch + 70 : top - 70};
}

void DrawText(Surface& target, std::string_view gbk, int x, int y, int cell, Pixel colour) {
    if (gbk.empty()) return;
    LinePreview preview;
    preview.cellSize = cell;
    preview.fontHeight = cell;
    preview.colour = colour;
    preview.background = 0;
    preview.style = CurrentTextStyle();
    const Surface line = RenderLine(gbk, preview);
    if (line.empty()) return;
    // Black is where no text is: copied keyed.
    Surface keyed(line.width(), line.height(), true);
    line.BlitAll(keyed, 0, 0);
    // Taking off the margin puts the text itself, not the edge of its surface, at (x, y).
    keyed.BlitAll(target, x - kLineMargin, y - kLineMargin);
}

void RenderRowContent(Surface& content, const SlotHeader& header, const ConfigRecord& config) {
    content.Clear();
    const int large = MetricsOf(text_kind::LargeCaption).charWidth;
    if (header.empty()) {
        DrawText(content, platform::gbk("<<　ＮＯ　ＤＡＴＡ　>>"), 328, 16,
                 MetricsOf(text_kind::Caption).charWidth, 0xFF6000);
        return;
    }
    const ColouredText date = DateText(header, config, false);
    // The start moves 5 pixels left for each byte, so longer dates grow to both sides: \"4/9\"
    // starts at 67 and \"12/25\" at 57. A double-byte character counts as two.
    DrawText(content, date.gbk, 82 - 5 * static_cast<int>(date.gbk.size()), 10, large, date.colour);
    DrawText(content, Excerpt(header), 124, 10, large, ExcerptColour(header, config));
    DrawText(content, SavedAtText(header), 592, 15, MetricsOf(text_kind::MediumCaption).charWidth,
             0xFFFF00);
}

void RenderNumberStrip(Surface& strip, int slot, const Animation* numbers) {
    strip.Clear();
    // Without the animation the strip stays cleared, and adding it to the card shows no number.
    if (!numbers) return;
    for (const StripCel& cel : NumberStripCels(slot))
        numbers->Draw(strip, cel.x, cel.y, cel.motion, cel.frame);
}

} // namespace tavolle
