// The event card: its height by its lines, its lines' words and colours, and its place beside
// the point it is asked for.

#include "controls/event_card.h"
#include "persist/config.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tavolle::controls {
namespace {

using platform::gbk;

// The fixture is built anew for each test, so a test may rewrite records and config freely. An
// event number is an index into the array, 0 to 222.
class EventCardLinesTest : public ::testing::Test {
  protected:
    // Marks what a record lacks with -1: a second character, an ending, a condition.
    // Value-initialised slots would hold 0 instead, which is a real ending kind here: {0, 1} makes
    // a line.
    void SetUp() override {
        for (int n = 0; n < static_cast<int>(events.size()); ++n) {
            EventRecord& e = events[n];
            e.firstCharacter = 1;
            e.secondCharacter = -1;
            e.title = gbk("事件") + std::to_string(n);
            e.endings.fill({-1, 0});
            e.conditions.fill({-1, 0});
        }
        config.textColours[1] = 0x112233;
        config.textColours[2] = 0x445566;
    }
    std::vector<std::string> Texts(int event) {
        std::vector<std::string> texts;
        for (const EventCardLine& line : EventCardLines(events, config, event).lines)
            texts.push_back(line.text);
        return texts;
    }
    std::array<EventRecord, 223> events{};
    ConfigRecord config{};
};

// Title and route line take 60, each ending whose route is open adds 22, and conditions add 22
// each plus 27 once for their heading. The last case has one ending and two conditions: 60 + 22 +
// 44 + 27 = 153. An empty ending slot is skipped and later slots still count, while a condition of
// type -1 ends the list, so the {2, 4} behind it adds nothing.
TEST_F(EventCardLinesTest, HeightGrowsByTheOpenEndingsAndTheConditions) {
    const struct {
        const char* what;
        std::vector<EndingSlot> endings;
        std::vector<EventCondition> conditions;
        std::vector<int> openRoutes; // characters whose route value is set
        int height;
    } cases[] = {
        {"title and route only", {}, {}, {}, 60},
        {"an ending whose route is closed", {{0, 1}}, {}, {}, 60},
        {"an open ending", {{0, 1}}, {}, {1}, 60 + 22},
        {"two open endings", {{0, 1}, {1, 2}}, {}, {1, 2}, 60 + 44},
        {"an empty slot", {{-1, 1}, {1, 2}}, {}, {1, 2}, 60 + 22},
        {"one condition", {}, {{2, 3}}, {}, 60 + 22 + 27},
        {"three conditions", {}, {{2, 3}, {3, 4}, {6, 2}}, {}, 60 + 66 + 27},
        {"the list ends", {}, {{5, 3}, {-1, 0}, {2, 4}}, {}, 60 + 22 + 27},
        {"a type without words", {}, {{1, 3}}, {}, 60},
        {"both", {{0, 1}}, {{4, 3}, {5, 7}}, {1}, 60 + 22 + 44 + 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses record 10, so its slots and the route values are cleared first; a
        // longer case would otherwise leave entries behind a shorter one.
        EventRecord& e = events[10];
        e.endings.fill({-1, 0});
        e.conditions.fill({-1, 0});
        // std::copy checks no bounds: a case's lists must fit the record's fixed arrays.
        std::copy(c.endings.begin(), c.endings.end(), e.endings.begin());
        std::copy(c.conditions.begin(), c.conditions.end(), e.conditions.begin());
        std::fill(std::begin(config.systemVariables), std::end(config.systemVariables), 0);
        // Characters count from 1, their route values from index 0.
        for (int character : c.openRoutes)
            config.systemVariables[character - 1] = 1;
        EXPECT_EQ(EventCardLines(events, config, 10).height, c.height);
    }
}

// The kind picks both wording and colour. Ordinary, important and forced events put the names in
// brackets after the category, and drop the brackets when there is no character; true and normal
// routes put the names in front. The bad route keeps its fixed word although firstCharacter is 1.
TEST_F(EventCardLinesTest, TheRouteLineNamesTheKindAndItsCharacters) {
    const struct {
        std::int32_t kind;
        int first, second;
        const char* line;
        Pixel colour;
    } cases[] = {
        {event_kind::Ordinary, 1, -1, "通常事件（Sefa）", 0xFFFFFF},
        {event_kind::Important, 2, 3, "重要事件（Ollin,Tamsi）", 0xFF0000},
        {event_kind::Forced, 0, -1, "強制事件", 0x00FFFF},
        {event_kind::TrueRoute, 4, -1, "VeyTRUE线", 0xFF6000},
        {event_kind::TrueRoute, 5, 6, "Noril,BettaneTRUE线", 0xFF6000},
        {event_kind::NormalRoute, 6, -1, "BettaneNORMAL线", 0xFF6000},
        {event_kind::BadRoute, 1, -1, "共通BAD线", 0xFF6000},
        {99, 1, -1, "強制事件（Sefa）", 0xFFFFFF}, // an unknown kind: the last category, white
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        events[3].kind = c.kind;
        events[3].firstCharacter = c.first;
        events[3].secondCharacter = c.second;
        const EventCardContent card = EventCardLines(events, config, 3);
        ASSERT_GE(card.lines.size(), 2u);
        EXPECT_EQ(card.lines[0].text, events[3].title);
        EXPECT_EQ(card.lines[0].colour, 0xFFFF00u);
        EXPECT_EQ(card.lines[0].y, 7);
        EXPECT_EQ(card.lines[1].text, gbk(c.line));
        EXPECT_EQ(card.lines[1].colour, c.colour);
        EXPECT_EQ(card.lines[1].y, 34);
    }
}

// A condition pairs a type with a number, which is an event for types 2 to 5 and a character for
// type 6: {6, 2} speaks of Ollin, {2, 3} of record 3's title. The heading sits 27 below the
// ending's line, and the conditions follow 22 apart.
TEST_F(EventCardLinesTest, EndingsAndConditionsInTheirWordsAndColours) {
    EventRecord& e = events[20];
    e.endings = {EndingSlot{0, 1}, EndingSlot{2, 2}};
    e.conditions = {EventCondition{5, 7}, {6, 2}, {2, 3}, {3, 4}, {4, 5}, {-1, 0}};
    config.systemVariables[0] = 1; // Sefa's route is open, Ollin's is not
    const EventCardContent card = EventCardLines(events, config, 20);
    // Title, route line, one ending, heading and five conditions make nine. The loop below reads
    // up to lines[8], so a shorter card must stop the test here.
    ASSERT_EQ(card.lines.size(), 9u);
    const struct {
        std::string text;
        Pixel colour;
        int y;
    } expected[] = {
        {gbk("SefaTRUE,NORMAL条件"), 0x112233, 56},
        {gbk("＜发生条件＞"), 0x00FFFF, 83},
        {gbk("条件未达成时[") + events[7].title + gbk("]"), 0xFF0000, 105},
        {gbk("Ollin通常事件×３发生"), 0x00FFFF, 127},
        {events[3].title + gbk("发生"), 0x00FFFF, 149},
        {events[4].title + gbk("未发生"), 0x00FFFF, 171},
        {events[5].title + gbk("第２次发生"), 0x00FFFF, 193},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(card.lines[i + 2].text, expected[i].text);
        EXPECT_EQ(card.lines[i + 2].colour, expected[i].colour);
        EXPECT_EQ(card.lines[i + 2].y, expected[i].y);
    }
    EXPECT_EQ(card.height, 60 + 22 + 5 * 22 + 27);
    // The last line's glyphs end inside the card.
    EXPECT_LE(card.lines.back().y + 14, card.height);
}

// 223 is the first number past the table. A condition naming a missing record still keeps its line
// and loses just the title.
TEST_F(EventCardLinesTest, EventsBeyondTheTableHaveNoCardOrTitle) {
    EXPECT_TRUE(EventCardLines(events, config, -1).lines.empty());
    EXPECT_TRUE(EventCardLines(events, config, 223).lines.empty());
    events[1].conditions[0] = {2, 500};
    EXPECT_EQ(Texts(1).back(), gbk("发生")) << "a condition naming no record: no title";
}

// The box is 288 wide, centred on x and then shifted to stay within 10 to 790: x = 760 would end
// at 904, so it becomes 502 to 790. It ends 10 above the point or starts 48 below it, then is kept
// within 10 to 590: y = 279 with height 400 would span 327 to 727, so it moves up to 190.
TEST(EventCardBox, AboveOrBelowThePointAndInsideTheScreen) {
    const struct {
        const char* what;
        int x, y, height;
        bool onMap;
        Rect box;
    } cases[] = {
        {"lower half: above", 400, 500, 170, false, {256, 320, 544, 490}},
        {"right edge", 760, 500, 170, false, {502, 320, 790, 490}},
        {"left edge", 20, 500, 100, false, {10, 390, 298, 490}},
        {"upper half: below", 400, 100, 100, false, {256, 148, 544, 248}},
        {"on the map: above", 400, 210, 100, true, {256, 100, 544, 200}},
        {"not above the top", 400, 300, 350, false, {256, 10, 544, 360}},
        {"ends at 590", 400, 279, 400, false, {256, 190, 544, 590}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect box = EventCardBox(c.x, c.y, c.height, c.onMap);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
    }
}

TEST(EventCardTask, TakesItsBoxAndFadesInLikeTheHelpChip) {
    std::array<EventRecord, 223> events{};
    for (EventRecord& e : events) {
        e.endings.fill({-1, 0});
        e.conditions.fill({-1, 0});
    }
    events[2].title = gbk("灯");
    events[2].conditions[0] = {2, 1};
    ConfigRecord config{};
    EventCard card(nullptr);
    EventCardRecord record{760, 500, 2, false, events, &config};
    card.Create(paramOf(&record));
    EXPECT_EQ(card.event(), 2);
    EXPECT_EQ(card.box().left, 502);
    EXPECT_EQ(card.box().right, 790);
    EXPECT_EQ(card.box().bottom - card.box().top, 60 + 22 + 27);
    EXPECT_EQ(card.box().top, 500 - 109 - 10);
    int frames = 0;
    // The limit of 30 frames turns a fade that never ends into a failed check instead of a hang.
    while (card.state == EventCard::Opening && frames++ < 30)
        card.Update();
    EXPECT_EQ(card.state, EventCard::Shown);
    EXPECT_EQ(card.level, EventCard::kFullLevel);
}

} // namespace
} // namespace tavolle::controls
