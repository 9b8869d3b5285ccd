// The save menu over a bare game: what a slot's row and card say of it (its number, date or
// route, event), where the card goes, and the rows following the list as the tabs and the
// scroll move it, reusing what they rendered.

#include "screens/saves/save_menu.h"
#include "screens/saves/saves_screen.h"
#include "screens/saves/slot_card.h"
#include "screens/saves/slot_row.h"
#include "screens/saves/slot_texts.h"

#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "game/game.h"
#include "game/modes.h"
#include "persist/config.h"
#include "platform/fakes/fake_font_service.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "support/fake_game_operations.h"
#include "support/scoped_font_service.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace tavolle {
namespace {

using platform::gbk;

TEST(SlotNumberStrip, ShowsManualSlotsInLargeDigitsAndTheAutomaticOnesUnderTheAutoMark) {
    const struct {
        int slot;
        std::vector<StripCel> cels;
    } cases[] = {
        {0, {{0, 1, 17, 25}}},
        {8, {{0, 9, 17, 25}}},
        {9, {{0, 1, 12, 25}, {0, 0, 21, 25}}},
        {98, {{0, 9, 12, 25}, {0, 9, 21, 25}}},                  // "99"
        {99, {{2, 0, 17, 19}, {1, 1, 17, 33}}},                  // AUTO 1
        {107, {{2, 0, 17, 19}, {1, 9, 17, 33}}},                 // AUTO 9
        {108, {{2, 0, 17, 19}, {1, 1, 12, 33}, {1, 0, 21, 33}}}, // AUTO 10
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberStripCels(c.slot), c.cels) << c.slot;
}

class SlotTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        header = EmptySlotHeader();
        header.speaker = 2;
        for (int entry = 0; entry < kTextColourCount; ++entry)
            record.textColours[entry] = 0x100000 * entry + entry;
    }
    SlotHeader header{};
    ConfigRecord record{};
};

TEST_F(SlotTexts, TheDateOrElseTheRoutesHeroineInHerColour) {
    const struct {
        int month, day, route;
        const char *row, *card; // UTF-8
        int entry;
    } cases[] = {
        {10, 5, 3, "10/5", "10月5日", 0},
        {0, 0, 2, " Ollin", "Ollin", 2}, // a date-less route: the heroine's name
        {0, 0, 6, "Bettane", "Bettane", 6},
        {0, 0, 0, "－", "－", 0},
        {-1, 0, 9, "－", "－", 0}, // a route beyond the names: none
    };
    for (const auto& c : cases) {
        header.month = c.month;
        header.day = c.day;
        header.route = c.route;
        const ColouredText row = DateText(header, record, false);
        const ColouredText card = DateText(header, record, true);
        EXPECT_EQ(row.gbk, gbk(c.row)) << c.route;
        EXPECT_EQ(card.gbk, gbk(c.card)) << c.route;
        EXPECT_EQ(row.colour, static_cast<Pixel>(record.textColours[c.entry])) << c.route;
        EXPECT_EQ(card.colour, row.colour);
    }
}

TEST_F(SlotTexts, TheTimeOfSavingAndTheSpeakersColour) {
    const std::int32_t at[6] = {2026, 3, 7, 9, 5, 0};
    std::memcpy(header.savedAt, at, sizeof at);
    EXPECT_EQ(SavedAtText(header), "2026/03/07 09:05:00");
    EXPECT_EQ(ExcerptColour(header, record), static_cast<Pixel>(record.textColours[2]));
    header.speaker = 40; // no such entry: the other texts' colour
    EXPECT_EQ(ExcerptColour(header, record), static_cast<Pixel>(record.textColours[11]));
}

TEST_F(SlotTexts, ASaveAtTheMapShowsNoEventTitle) {
    auto tables = std::make_unique<DataTables>();
    tables->events[12].title = gbk("午后的店堂");
    header.timeIndex = 12;
    std::strcpy(header.excerpt, gbk("「早上好。」").c_str());
    EXPECT_EQ(EventTitle(header, *tables), gbk("午后的店堂"));
    std::strcpy(header.excerpt, gbk("【目的地选择】").c_str());
    EXPECT_EQ(EventTitle(header, *tables), "");
    std::strcpy(header.excerpt, gbk("【选择肢】").c_str());
    EXPECT_EQ(EventTitle(header, *tables), gbk("午后的店堂"));
    for (const int index : {-1, 223}) {
        header.timeIndex = index;
        EXPECT_EQ(EventTitle(header, *tables), "") << index;
    }
}

TEST(SlotCardPlace, BesideTheRowAndInsideTheScreen) {
    const struct {
        int x, y;
        Rect box;
    } boxes[] = {
        {604, 535, {444, 468, 764, 592}}, // near the bottom: moved up to span 468..592
        {604, 300, {444, 230, 764, 370}},
        {604, 20, {444, 8, 764, 148}}, // near the top: 8 from it
    };
    for (const auto& c : boxes) {
        const Rect box = CardBox(c.x, c.y);
        EXPECT_EQ(box.left, c.box.left) << c.y;
        EXPECT_EQ(box.top, c.box.top) << c.y;
        EXPECT_EQ(box.right, c.box.right) << c.y;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.y;
    }
    // In the open menu below the upper rows and above the lower ones; during play beside the
    // folded row.
    EXPECT_EQ(CardPointOf(0, true).y, 35 + 50 + 70);
    EXPECT_EQ(CardPointOf(4, true).y, 235 + 50 + 70);
    EXPECT_EQ(CardPointOf(5, true).y, 285 - 70);
    EXPECT_EQ(CardPointOf(9, true).y, 485 - 70);
    EXPECT_EQ(CardPointOf(9, false).y, 485 + 25);
    EXPECT_EQ(CardPointOf(3, false).x, 604);
}

// The rows and the menu over a game with a task manager and no pictures.
class SaveMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        slotHeaders.fill(EmptySlotHeader());
        SetConfigDefaults(game.config);
        game.config.saveListPosition = 0;
        game.config.fastMenus = 1;
        game.tasks = &tasks;
        gameMode = previousMode = mode::Normal;
        waitState = wait::Message;
        RegisterSavesScreen(game);
        CreateSlotRows(game);
        tasks.FlushPending();
        menu = FindSaveMenu(game);
        board = game.Find<controls::ControlBoard>();
    }
    void Frame() {
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
        game.modes.Step(game);
    }
    void Open(bool load) {
        ASSERT_TRUE(PrepareSaveMenu(game, load));
        game.modes.Open(game, mode::SaveMenuOpening);
        Frame();
    }

    platform::FakeFontService fonts;
    const test::ScopedFontService installed{fonts};
    test::FakeGameOperations operations;
    Game game{operations};
    PlainScreenEffects effects;
    TaskManager tasks{effects};
    SaveMenu* menu = nullptr;
    controls::ControlBoard* board = nullptr;
    SavesScreen* saves() { return FindSavesScreen(game); }
};

TEST_F(SaveMenuTest, TheRowsAreTheSaveRowControlsAndOpenTheMenu) {
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(board->at(controls::id::FirstRow + i), nullptr) << i;
        EXPECT_EQ(menu->rows()[i]->slot(), i);
    }
    EXPECT_FALSE(SaveMenuOpen(game));
    Open(true);
    EXPECT_TRUE(LoadMenuOpen(game));
    EXPECT_NE(board->at(controls::id::ScrollBar), nullptr) << "the list's scroll bar";
    EXPECT_EQ(gameMode, mode::SaveMenu) << "the rows unfolded at once with fast menus";
    EXPECT_FALSE(PrepareSaveMenu(game, false)) << "open already";
    CloseSaveMenu(game);
    EXPECT_FALSE(SaveMenuOpen(game));
    EXPECT_EQ(board->at(controls::id::ScrollBar), nullptr);
}

TEST_F(SaveMenuTest, TheAutomaticSavesTabShowsTheTenAutomaticSlots) {
    Open(false);
    const controls::ControlBoard::ClickHandler* tab =
        board->ClickHandlerOf(controls::id::LastSaveTab);
    ASSERT_NE(tab, nullptr);
    (*tab)(controls::id::LastSaveTab, false);
    EXPECT_EQ(game.config.saveListPosition, 99);
    Frame(); // the list follows in the next frame
    EXPECT_EQ(menu->shownPosition(), 99);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(menu->rows()[i]->slot(), 99 + i) << i;
    EXPECT_EQ(SaveTabTarget(controls::id::FirstSaveTab), 0);
    EXPECT_EQ(SaveTabTarget(controls::id::FirstSaveTab + 1), 24);
    EXPECT_EQ(SaveTabTarget(controls::id::FirstSaveTab + 3), 74);
}

// A scroll by fewer than ten rows hands the rows that stay in view the content they had;
// only the rows that come into view render theirs.
TEST_F(SaveMenuTest, ScrollingReusesTheContentOfRowsThatStayInView) {
    Open(false);
    std::array<const Pixel*, 10> before{};
    for (int i = 0; i < 10; ++i)
        before[i] = menu->rows()[i]->content().row(0);
    menu->ScrollTo(3);
    Frame();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(menu->rows()[i]->slot(), 3 + i);
        EXPECT_EQ(menu->rows()[i]->content().row(0), before[i + 3]) << i;
    }
    menu->ScrollTo(1);
    Frame();
    EXPECT_EQ(menu->rows()[2]->content().row(0), before[3]) << "moved back down two rows";
    EXPECT_EQ(menu->rows()[9]->slot(), 10);
}

TEST_F(SaveMenuTest, ASavedSlotsRowIsRenderedAgain) {
    Open(false);
    const Surface& content = menu->rows()[1]->content();
    auto drawn = [&] {
        int n = 0;
        for (int y = 0; y < content.height(); ++y)
            for (int x = 0; x < content.width(); ++x)
                n += content.at(x, y) != 0;
        return n;
    };
    const int empty = drawn();
    EXPECT_GT(empty, 0) << "the no-data line";
    slotHeaders[1].speaker = 3;
    slotHeaders[1].month = 10;
    std::strcpy(slotHeaders[1].excerpt, gbk("一个菠萝包。").c_str());
    saves()->answers.refreshRow(1);
    EXPECT_NE(drawn(), empty);
}

// During play an empty slot's card tells how to save and load with the row: with the mouse
// once it has moved, with the keys otherwise; the open menu's card says only that it is empty.
TEST_F(SaveMenuTest, AnEmptySlotsCardDuringPlayShowsTheMouseOrTheKeyHint) {
    auto textOf = [&](bool pointerMoved) {
        auto* card =
            dynamic_cast<SlotCard*>(ShowSlotCard(game, controls::id::FirstRow + 2, pointerMoved));
        EXPECT_NE(card, nullptr);
        std::vector<Pixel> pixels;
        if (!card) return pixels;
        EXPECT_EQ(card->slot(), 2);
        const Surface& texts = card->texts();
        for (int y = 0; y < texts.height(); ++y)
            pixels.insert(pixels.end(), texts.row(y), texts.row(y) + texts.width());
        card->Kill();
        return pixels;
    };
    const std::vector<Pixel> mouse = textOf(true), keys = textOf(false);
    EXPECT_NE(mouse, keys);
    Open(false);
    const std::vector<Pixel> menuCard = textOf(true);
    EXPECT_NE(menuCard, mouse);
    auto drawn = [](const std::vector<Pixel>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](Pixel p) { return p != 0; });
    };
    EXPECT_LT(drawn(menuCard), drawn(keys)) << "the no-data line alone";
}

} // namespace
} // namespace tavolle
