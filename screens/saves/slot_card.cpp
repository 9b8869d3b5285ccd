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

constexpr int kTile = 10;
enum Tile { TopLeft, Top, TopRight, Left, Inside, Right, BottomLeft, Bottom, BottomRight };
constexpr Pixel kWhiteLine = 0xFFFFFFFF;
constexpr int kExcerptX = 152, kExcerptY = 46, kExcerptRight = 312;

// The text cut into lines that fit `width` pixels at `cell` per double-byte character.
std::vector<std::string> Wrap(std::string_view gbk, int width, int cell) {
    std::vector<std::string> lines;
    const std::size_t perLine = static_cast<std::size_t>(std::max(2, width * 2 / cell));
    while (!gbk.empty()) {
        const std::size_t take = platform::gbkPrefixLength(gbk, perLine);
        if (take == 0) break;
        lines.emplace_back(gbk.substr(0, take));
        gbk.remove_prefix(take);
    }
    return lines;
}

} // namespace

void SlotCard::Create(TaskParam param) {
    const SlotCardRecord& r = *recordOf<SlotCardRecord>(param);
    slot_ = std::clamp(r.slot, 0, kSlotCount - 1);
    box_ = CardBox(r.x, r.y);
    x = (box_.left + box_.right) / 2;
    y = (box_.top + box_.bottom) / 2;
    state = Opening;
    level = 0;
    step = kFirstStep;
    limit = kFullLevel;
    BuildFrame();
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

// The frame in 10-pixel tiles, 10 pixels larger than the card, with the white line under the
// card's heading.
void SlotCard::BuildFrame() {
    const int w = box_.width() + kTile, h = box_.height() + kTile;
    frameSurface_.Create(w, h, false);
    frameSurface_.SetHasAlpha();
    if (frames_) {
        auto tile = [&](int tx, int ty, int which) {
            frames_->Draw(frameSurface_, tx, ty, 0, which);
        };
        for (int ty = kTile; ty < h - kTile; ty += kTile) {
            for (int tx = kTile; tx < w - kTile; tx += kTile)
                tile(tx, ty, Inside);
            tile(0, ty, Left);
            tile(w - kTile, ty, Right);
        }
        for (int tx = kTile; tx < w - kTile; tx += kTile) {
            tile(tx, 0, Top);
            tile(tx, h - kTile, Bottom);
        }
        tile(0, 0, TopLeft);
        tile(w - kTile, 0, TopRight);
        tile(0, h - kTile, BottomLeft);
        tile(w - kTile, h - kTile, BottomRight);
    }
    // The frame reaches 5 pixels beyond the card on every side.
    constexpr int kInset = kTile / 2;
    for (int lx = 8; lx < 312; ++lx)
        frameSurface_.at(kInset + lx, kInset + 30) = kWhiteLine;
    frameCel_.Set(&frameSurface_, 0, 0, w, h, w / 2, h / 2);
}

void SlotCard::RenderTexts(const SlotCardRecord& r) {
    texts_.Create(kCardWidth, kCardHeight, true);
    texts_.Clear();
    const SlotHeader& header = slotHeaders[slot_];
    const int caption = MetricsOf(text_kind::Caption).charWidth;
    const int menu = MetricsOf(text_kind::MenuText).charWidth;
    const std::string noData = platform::gbk("<<　ＮＯ　ＤＡＴＡ　>>");
    if (header.empty()) {
        if (r.menuOpen) {
            DrawText(texts_, noData, 162, 75, caption, 0xFF6000);
            return;
        }
        DrawText(texts_, noData, 162, 55, caption, 0xFF6000);
        const std::string hint = platform::gbk(
            r.pointerMoved ? "※单击鼠标左键存档@n　单击鼠标右键读档" : "※Ａ键存档@n　Ｂ键读档");
        const std::size_t brk = hint.find("@n");
        const int lineHeight = MetricsOf(text_kind::Caption).lineHeight;
        DrawText(texts_, hint.substr(0, brk), 166, 90, caption, 0x00FFFF);
        if (brk != std::string::npos)
            DrawText(texts_, hint.substr(brk + 2), 166, 90 + lineHeight, caption, 0x00FFFF);
        return;
    }
    const ColouredText date = DateText(header, game_.config, true);
    DrawText(texts_, date.gbk, 8, 6, menu, date.colour);
    DrawText(texts_, EventTitle(header, game_.tables), 70, 6, menu, 0xFFFF00);
    const std::string_view excerpt(header.excerpt,
                                   ::strnlen(header.excerpt, sizeof header.excerpt));
    const TextMetrics metrics = MetricsOf(text_kind::MenuText);
    int lineY = kExcerptY;
    for (const std::string& line : Wrap(excerpt, kExcerptRight - kExcerptX, menu)) {
        DrawText(texts_, line, kExcerptX, lineY, menu, ExcerptColour(header, game_.config));
        lineY += metrics.lineHeight;
    }
    DrawText(texts_, SavedAtText(header), 164, 106, menu, 0xFFFF00);
}

void SlotCard::Update() {
    if (state == Shown) return;
    level += state == Opening ? step : -step;
    --step;
    if (step > 0 && level > 0 && level < limit) return;
    if (state == Opening) {
        level = limit;
        state = Shown;
    } else {
        level = 0;
        Kill();
    }
}

void SlotCard::Draw() {
    if (!currentTarget) return;
    Surface& target = *currentTarget;
    const int thumbX = x - 154, thumbY = y - 35;
    if (state == Shown) {
        frameCel_.DrawAlpha(target, x, y);
        thumbnail_.BlitAll(target, thumbX, thumbY);
        texts_.BlitAll(target, box_.left, box_.top);
        return;
    }
    const int opacity = level * 256 / limit;
    if (opacity <= 0) return;
    const int zoom = 288 - 32 * level / limit;
    frameCel_.DrawScaledAlpha(target, x, y, zoom, zoom, ModeOpacity, opacity);
    thumbnail_.BlitAll(target, thumbX, thumbY, ModeOpacity, opacity);
    texts_.BlitAll(target, box_.left, box_.top, ModeOpacity, opacity);
}

void SlotCard::Action1() {
    if (state == Closing) return;
    state = Closing;
    level = limit;
    step = kFirstStep;
}

} // namespace tavolle
