/*
 * Turns an event record into coloured lines of text with their tops, finds a box for them near a
 * point, and paints them into a popup. ShowEventCard hands a record to the task it adds; Create
 * then takes the lines and height from EventCardLines, the box from EventCardBox, opens the frame
 * and draws the text picture. The board's hoverAid is the shared popup slot: showing a card first
 * closes what the slot holds, and closing acts only on the card that still holds it.
 */
#include "controls/event_card.h"

#include "controls/control_board.h"
#include "game/game.h"
#include "game/system_animations.h"
#include "persist/config.h"
#include "platform/gbk.h"
#include "tasks/task_manager.h"
#include "text/text_preview.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavolle::controls {
namespace {

constexpr int kPopupLayer = 6;
// The card's lines: 7 pixels a byte, centred across the card.
constexpr int kTextCell = 14;
constexpr int kLineMargin = 8; // a rendered line's margin round its text
// The first ending stands one kLineStep below the route line: 34 + 22 = 56.
constexpr int kTitleY = 7, kRuleY = 30, kRouteY = 34, kFirstEndingY = 56, kLineStep = 22;
constexpr int kRuleInset = 8;
// Title and route alone: the route's text ends at 34 + 14 = 48, which leaves 12 pixels below it.
// Every added line grows the height by its own step, so those 12 pixels stay.
constexpr int kBaseHeight = 60;
// The conditions' heading sits a little apart from the lines above it.
constexpr int kConditionsGap = 5, kConditionsExtra = 27;
constexpr Pixel kTitleColour = 0xFFFF00, kRuleColour = 0xC0C0C0, kConditionColour = 0x00FFFF,
                kReplacementColour = 0xFF0000;
// The route line's colour by the event's kind.
constexpr std::array<Pixel, 6> kRouteColours = {0xFFFFFF, 0xFF0000, 0x00FFFF,
                                                0xFF6000, 0xFF6000, 0xFF6000};
constexpr std::array<std::string_view, 3> kCategories = {"通常事件", "重要事件", "強制事件"};
// The heroines by number; 0 is nobody in particular.
constexpr std::array<std::string_view, 7> kCharacters = {"強制事件", "Sefa",  "Ollin",  "Tamsi",
                                                         "Vey",      "Noril", "Bettane"};
constexpr int kMargin = 10, kScreenRight = 790, kScreenBottom = 590, kUpperHalfEnd = 279;
constexpr int kAbove = 10, kBelow = 48;

// These numbers are compared with the type field of the event table's conditions, so they must
// stay in step with that data.
enum ConditionType : int { kSeen = 2, kNotSeen = 3, kEitherSeen = 4, kReplacement = 5, kMet = 6 };

// An out-of-range number gives an empty name, so the line around it is still built.
std::string Name(int character) {
    return character >= 0 && character < static_cast<int>(kCharacters.size())
               ? std::string(kCharacters[character])
               : std::string();
}

std::string Title(std::span<const EventRecord> events, int event) {
    return event >= 0 && event < static_cast<int>(events.size()) ? events[event].title
                                                                 : std::string();
}

// A heroine's route is open once the script has set her value (number - 1).
bool RouteOpen(const ConfigRecord& config, int character) {
    // Only numbers 1 to 6 pass, so number 0 never reads index -1; number 3 reads
    // systemVariables[2].
    return character >= 1 && character < static_cast<int>(kCharacters.size()) &&
           config.systemVariables[character - 1] != 0;
}

std::string RouteLine(const EventRecord& r) {
    const std::string first = Name(r.firstCharacter);
    // A negative second character means the event has one name. The normal route's line leaves the
    // second name out even when there is one.
    const bool two = r.secondCharacter >= 0;
    const std::string both = first + "," + Name(r.secondCharacter);
    switch (r.kind) {
    case event_kind::TrueRoute:
        return platform::gbk(two ? both : first) + platform::gbk("TRUE线");
    case event_kind::NormalRoute:
        return platform::gbk(first) + platform::gbk("NORMAL线");
    case event_kind::BadRoute:
        return platform::gbk("共通BAD线");
    default: {
        // Kinds without a case of their own are clamped into the category table, so an unknown
        // kind still gets a heading. Category 重要事件 with characters 2 and 3 gives
        // 重要事件（Ollin,Tamsi）; a first character below 1 gives the category alone.
        const std::string category(
            kCategories[std::clamp<int>(r.kind, 0, static_cast<int>(kCategories.size()) - 1)]);
        if (r.firstCharacter < 1) return platform::gbk(category);
        return platform::gbk(category + "（" + (two ? both : first) + "）");
    }
    }
}

// The line of a condition, or nothing for a type the card has no words for.
bool ConditionLine(std::span<const EventRecord> events, const EventCondition& c,
                   EventCardLine& line) {
    line.colour = kConditionColour;
    switch (c.type) {
    case kReplacement:
        // Titles are joined outside platform::gbk because the table's text is already in the
        // card's encoding; only the literals are converted.
        line.text = platform::gbk("条件未达成时[") + Title(events, c.value) + platform::gbk("]");
        line.colour = kReplacementColour;
        return true;
    case kMet:
        // Here the value is a character number, not an event index as in the other cases. The name
        // is a literal of this file, so it is converted together with the rest.
        line.text = platform::gbk(Name(c.value) + "通常事件×３发生");
        return true;
    case kSeen:
        line.text = Title(events, c.value) + platform::gbk("发生");
        return true;
    case kNotSeen:
        line.text = Title(events, c.value) + platform::gbk("未发生");
        return true;
    case kEitherSeen:
        line.text = Title(events, c.value) + platform::gbk("第２次发生");
        return true;
    default:
        return false;
    }
}

} // namespace

EventCardContent EventCardLines(std::span<const EventRecord> events, const ConfigRecord& config,
                                int event) {
    EventCardContent card;
    // A bad index gives no lines and height 0; Create raises that to the base height.
    if (event < 0 || event >= static_cast<int>(events.size())) return card;
    const EventRecord& r = events[event];
    card.lines.push_back({r.title, kTitleColour, kTitleY});
    const Pixel routeColour = r.kind >= 0 && r.kind < static_cast<int>(kRouteColours.size())
                                  ? kRouteColours[r.kind]
                                  : kRouteColours[0];
    card.lines.push_back({RouteLine(r), routeColour, kRouteY});
    int y = kFirstEndingY;
    for (const EndingSlot& ending : r.endings) {
        // RouteOpen also bounds the character to 1 to 6, so it has to come before the number
        // indexes textColours below. A skipped ending takes no row.
        if (ending.kind < 0 || !RouteOpen(config, ending.character)) continue;
        const Pixel colour = static_cast<Pixel>(config.textColours[ending.character]) & 0xFFFFFF;
        card.lines.push_back({platform::gbk(Name(ending.character) +
                                            (ending.kind == 0 ? "TRUE,NORMAL条件" : "TRUE条件")),
                              colour, y});
        y += kLineStep;
    }
    card.height = kBaseHeight + (y - kFirstEndingY);
    std::vector<EventCardLine> conditions;
    for (const EventCondition& c : r.conditions) {
        // Type -1 ends the list, whereas a type without words is only skipped and leaves no gap.
        if (c.type == -1) break;
        EventCardLine line;
        if (ConditionLine(events, c, line)) conditions.push_back(std::move(line));
    }
    // The conditions are collected first so that the heading appears only when at least one line
    // follows it.
    if (conditions.empty()) return card;
    y += kConditionsGap;
    card.lines.push_back({platform::gbk("＜发生条件＞"), kConditionColour, y});
    for (EventCardLine& line : conditions) {
        y += kLineStep;
        line.y = y;
        card.lines.push_back(std::move(line));
    }
    // The extra 27 is the gap of 5 plus the heading's own step of 22. With two endings and two
    // conditions the heading is at 105 and the conditions at 127 and 149; the height is 60 + 44 +
    // 44 + 27 = 175.
    card.height += kLineStep * static_cast<int>(conditions.size()) + kConditionsExtra;
    return card;
}

Rect EventCardBox(int x, int y, int height, bool onMap) {
    Rect box;
    // For height 175, y = 300 gives top 115 and y = 200 gives top 248.
    box.top = y > kUpperHalfEnd || onMap ? y - height - kAbove : y + kBelow;
    box.top = std::max(box.top, kMargin);
    // The bottom limit is applied last, so it wins over the top margin for a card taller than 580.
    if (box.top + height > kScreenBottom) box.top = kScreenBottom - height;
    box.bottom = box.top + height;
    // x = 100 would give left -44 and is held at 10; x = 700 would end at 844, so the card moves
    // left to 502.
    box.left = std::max(x - kEventCardWidth / 2, kMargin);
    box.right = box.left + kEventCardWidth;
    if (box.right > kScreenRight) {
        box.right = kScreenRight;
        box.left = kScreenRight - kEventCardWidth;
    }
    return box;
}

void EventCard::Create(TaskParam param) {
    const EventCardRecord& r = *recordOf<EventCardRecord>(param);
    event_ = r.event;
    layer = kPopupLayer;
    static const ConfigRecord none{};
    const EventCardContent content = EventCardLines(r.events, r.config ? *r.config : none, event_);
    const int height = std::max(content.height, kBaseHeight);
    const Rect box = EventCardBox(r.x, r.y, height, r.onMap);
    Open(box);
    SetTextAt(box.left, box.top);
    // The lines are drawn colour-keyed over the frame: black is where no text is.
    Surface& picture = textPicture();
    picture.Create(kEventCardWidth, height, true);
    picture.Clear();
    LinePreview preview;
    preview.cellSize = kTextCell;
    preview.fontHeight = kTextCell;
    preview.background = 0;
    for (const EventCardLine& line : content.lines) {
        if (line.text.empty()) continue;
        preview.colour = line.colour ? line.colour : 0x010101; // black would be left out
        const Surface rendered = RenderLine(line.text, preview);
        // Keyed, so that a line's empty margin leaves its neighbours alone.
        Surface keyed(rendered.width(), rendered.height(), true);
        rendered.BlitAll(keyed, 0, 0);
        // Two bytes fill one cell of 14. Ten bytes are 70 wide, so the text starts at 109 and the
        // rendered line, with its margin, at 101.
        const int width = static_cast<int>(line.text.size()) * kTextCell / 2;
        keyed.BlitAll(picture, (kEventCardWidth - width) / 2 - kLineMargin, line.y - kLineMargin);
    }
    // The rule belongs to the text picture, so it fades with the text and does not zoom with the
    // frame.
    picture.HLine(kRuleInset, kEventCardWidth - kRuleInset, kRuleY, kRuleColour);
}

EventCard* ShowEventCard(Game& game, int x, int y, int event, bool onMap) {
    ControlBoard* board = game.Find<ControlBoard>();
    // Action1 only starts the fade out, so the old popup may still be drawn beside the new one for
    // a few frames; the slot is freed at once.
    if (board && board->hoverAid) board->hoverAid->Action1();
    if (board) board->hoverAid = nullptr;
    const Animation* frames = game.systemAnimations.size() > system_animation::HelpChip
                                  ? game.systemAnimations[system_animation::HelpChip]
                                  : nullptr;
    // The record is a local, so Create must take what it needs during AddTask and keep no pointer
    // to it.
    EventCardRecord record{x, y, event, onMap, game.tables.events, &game.config};
    auto* card = static_cast<EventCard*>(AddTask(new EventCard(frames), paramOf(&record)));
    if (card && board) board->hoverAid = card;
    return card;
}

void CloseEventCard(Game& game, EventCard* card) {
    ControlBoard* board = game.Find<ControlBoard>();
    // A card that has lost the slot may already have removed itself, so the pointer is compared
    // with the slot before it is used.
    if (!card || !board || board->hoverAid != card) return;
    card->Action1();
    board->hoverAid = nullptr;
}

} // namespace tavolle::controls
