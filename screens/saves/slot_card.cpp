/*
 * Paints the detail card of one save slot. Create fixes the slot, opens the frame and fills two
 * pictures from the slot's header: the thumbnail, and the texts through RenderTexts. Drawing only
 * copies the thumbnail, in DrawUnderText, so a header that changes later shows only after another
 * Create. An empty header takes its own path in both pictures.
 */
#include "screens/saves/slot_card.h"

#include "game/game.h"
#include "graphics/animation.h"
#include "graphics/blend.h"
#include "persist/slot_headers.h"
#include "platform/gbk.h"
#include "screens/saves/slot_texts.h"
#include "text/text_kind.h"

#include <algorithm>
#include <cstring>

namespace tavolle {
namespace {

constexpr Pixel kWhiteLine = 0xFFFFFFFF;
constexpr int kExcerptX = 152, kExcerptY = 46, kExcerptRight = 312;

// The text cut into lines that fit `width` pixels at `cell` per double-byte character.
std::vector<std::string> Wrap(std::string_view gbk, int width, int cell) {
    std::vector<std::string> lines;
    // Counts bytes, two to a double-byte character: the excerpt's 160 pixels at a cell of 16 give
    // 20 bytes, ten characters. The minimum of 2 leaves room for one whole character.
    const std::size_t perLine = static_cast<std::size_t>(std::max(2, width * 2 / cell));
    while (!gbk.empty()) {
        const std::size_t take = platform::gbkPrefixLength(gbk, perLine);
        // A prefix of no bytes would leave the text as it is and loop for ever, so the rest is
        // dropped.
        if (take == 0) break;
        lines.emplace_back(gbk.substr(0, take));
        gbk.remove_prefix(take);
    }
    return lines;
}

} // namespace

void SlotCard::Create(TaskParam param) {
    const SlotCardRecord& r = *recordOf<SlotCardRecord>(param);
    // Keeps the index inside slotHeaders: slot -1 shows slot 0. RenderTexts reads slot_, so it is
    // set first.
    slot_ = std::clamp(r.slot, 0, kSlotCount - 1);
    const Rect box = CardBox(r.x, r.y);
    Open(box);
    // The white line under the card's heading; the frame reaches 5 pixels beyond the card.
    constexpr int kInset = 5;
    // In the frame's picture the line covers x 13 to 316 at y 35.
    for (int lx = 8; lx < 312; ++lx)
        framePicture().at(kInset + lx, kInset + 30) = kWhiteLine;
    SetTextAt(box.left, box.top);
    const SlotHeader& header = slotHeaders[slot_];
    thumbnail_.Create(kThumbnailWidth, kThumbnailHeight, false);
    if (header.empty()) {
        if (noData_) noData_->BlitAll(thumbnail_, 0, 0);
    } else {
        for (int j = 0; j < kThumbnailHeight; ++j)
            std::copy_n(header.thumbnail + j * kThumbnailWidth, kThumbnailWidth, thumbnail_.row(j));
    }
    RenderTexts(r);
}

void SlotCard::RenderTexts(const SlotCardRecord& r) {
    Surface& texts = textPicture();
    texts.Create(kCardWidth, kCardHeight, true);
    texts.Clear();
    const SlotHeader& header = slotHeaders[slot_];
    const int caption = MetricsOf(text_kind::Caption).charWidth;
    const int menu = MetricsOf(text_kind::MenuText).charWidth;
    const std::string noData = platform::gbk("<<　ＮＯ　ＤＡＴＡ　>>");
    if (header.empty()) {
        // With the menu open the notice stands alone at y 75; during play it moves up to 55, above
        // the two hint lines that start at 90.
        if (r.menuOpen) {
            DrawText(texts, noData, 162, 75, caption, 0xFF6000);
            return;
        }
        DrawText(texts, noData, 162, 55, caption, 0xFF6000);
        const std::string hint = platform::gbk(
            r.pointerMoved ? "※单击鼠标左键存档@n　单击鼠标右键读档" : "※Ａ键存档@n　Ｂ键读档");
        const std::size_t brk = hint.find("@n");
        const int lineHeight = MetricsOf(text_kind::Caption).lineHeight;
        DrawText(texts, hint.substr(0, brk), 166, 90, caption, 0x00FFFF);
        if (brk != std::string::npos)
            DrawText(texts, hint.substr(brk + 2), 166, 90 + lineHeight, caption, 0x00FFFF);
        return;
    }
    const ColouredText date = DateText(header, game_.config, true);
    DrawText(texts, date.gbk, 8, 6, menu, date.colour);
    DrawText(texts, EventTitle(header, game_.tables), 70, 6, menu, 0xFFFF00);
    // The length is bounded by the array, as an excerpt that fills it has no ending zero.
    const std::string_view excerpt(header.excerpt,
                                   ::strnlen(header.excerpt, sizeof header.excerpt));
    const TextMetrics metrics = MetricsOf(text_kind::MenuText);
    int lineY = kExcerptY;
    for (const std::string& line : Wrap(excerpt, kExcerptRight - kExcerptX, menu)) {
        DrawText(texts, line, kExcerptX, lineY, menu, ExcerptColour(header, game_.config));
        lineY += metrics.lineHeight;
    }
    DrawText(texts, SavedAtText(header), 164, 106, menu, 0xFFFF00);
}

// The thumbnail follows the card's position at each draw: at x 400, y 300 its corner is at 246,
// 265. From opacity 256 on it is copied without blending.
void SlotCard::DrawUnderText(Surface& target, int opacity) {
    const int thumbX = x - 154, thumbY = y - 35;
    if (opacity >= 256)
        thumbnail_.BlitAll(target, thumbX, thumbY);
    else
        thumbnail_.BlitAll(target, thumbX, thumbY, ModeOpacity, opacity);
}

} // namespace tavolle
