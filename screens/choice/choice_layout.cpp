/*
 * Works out the geometry of a choice menu and the text of its backlog record. Both functions take
 * the texts by slot and skip empty ones while keeping the slot numbers, so a result can be matched
 * to its text again. The layout needs two passes, because the shared width is known only after the
 * last text has been measured.
 */
#include "screens/choice/choice_layout.h"

#include "platform/gbk.h"

#include <algorithm>

namespace tavolle {
namespace {

constexpr int kScreenWidth = 800;
constexpr int kMinimumWidth = 300;
constexpr int kBytePixels = 10; // a byte of text takes 10 pixels, a character 20
constexpr int kEnds = 20;
constexpr int kMiddleY = 160;
constexpr int kSpacing = 50;
constexpr int kWithoutWindow = 100;
constexpr int kDelayPerSlot = 2;

} // namespace

std::vector<ChoicePlacement> LayOutChoices(std::span<const std::string_view> texts,
                                           bool messageWindowShown, bool fastMenus) {
    std::vector<ChoicePlacement> items;
    int width = kMinimumWidth;
    const int slots = std::min<int>(static_cast<int>(texts.size()), kChoiceSlotCount);
    for (int slot = 0; slot < slots; ++slot) {
        if (texts[slot].empty()) continue;
        // Text of up to 28 bytes fits the minimum of 300; 30 bytes widen every item to 320.
        width = std::max(width, static_cast<int>(texts[slot].size()) * kBytePixels + kEnds);
        items.push_back({.slot = slot});
    }
    const int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k) {
        ChoicePlacement& item = items[k];
        item.width = width;
        item.x = (kScreenWidth - width) / 2;
        // Half a step up for each item after the first, so that three items stand at 135,
        // 185 and 235.
        item.y = kMiddleY + kSpacing * k - kSpacing / 2 * (n - 1) / 2 +
                 (messageWindowShown ? 0 : kWithoutWindow);
        // The delay counts slots, not positions: with only slots 0 and 3 present, the second item
        // waits 6 frames, not 2.
        item.delay = fastMenus ? 0 : kDelayPerSlot * item.slot;
    }
    return items;
}

std::string ChoiceRecord(std::span<const std::string_view> texts, int chosenSlot) {
    static const std::string heading = platform::gbk("【选择肢】@n");
    static const std::string chosen = platform::gbk("＞");
    static const std::string other = platform::gbk("　");
    std::string record = heading;
    for (int slot = 0; slot < static_cast<int>(texts.size()); ++slot) {
        if (texts[slot].empty()) continue;
        // Both marks are one full-width character, so the texts stay aligned whether chosen or
        // not.
        record += slot == chosenSlot ? chosen : other;
        record += texts[slot];
        record += "@n";
    }
    return record;
}

} // namespace tavolle
