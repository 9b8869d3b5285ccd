// The event sheet and the event card through the real game on the demo: after the afternoon
// map of the prologue led to the kitchen, the top bar's button opens the sheet with that
// event's cell; hovering it shows its card; the wheel and a quarter tab scroll the page; a
// right click closes it. The next time the map comes, the kitchen shows the same card.

#include "app/game_controller.h"
#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "controls/event_card.h"
#include "game/modes.h"
#include "graphics/animation.h"
#include "graphics/cel.h"
#include "graphics/screen_surface.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "screens/choice/choice_screen.h"
#include "screens/choice/map_select.h"
#include "screens/sheet/sheet_screen.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "tasks/task.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace tavolle {
namespace {

constexpr int kKitchen = 1;
// The kitchen's cell on the sheet (its record's button), its middle on screen at position 0.
constexpr int kCellX = 245 + 80, kCellY = 35 + 60 + 20;

class SheetPlay : public test::DemoGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        ASSERT_TRUE(StartDriver());
        ASSERT_TRUE(driver->PassTheOpening());
    }
    controls::ControlBoard& board() { return *game().Find<controls::ControlBoard>(); }

    void PlayPrologue() {
        driver->game().LoadScript(platform::gbk("僾儘儘乕僌.bin"), 0);
        waitState = wait::Run;
    }
    // Frames until `done` holds; a message the script waits on is clicked away.
    bool StepUntil(const std::function<bool()>& done, int limit = 20000, bool read = true) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            if (read && WaitsForMessage() && frame % 4 == 0) driver->Click(400, 300);
            driver->Step();
        }
        return done();
    }
    static bool WaitsForMessage() { return waitState == 0x4u || waitState == 0x8u; }
    std::string Script() const {
        return {gameState.scriptName, ::strnlen(gameState.scriptName, sizeof gameState.scriptName)};
    }
    bool MapLive() {
        MapSelect* map = OpenMap(game());
        if (!map || map->state != MapSelect::Live) return false;
        for (int place = 0; place < kMapPlaces; ++place)
            if (map->destination(place)->state != Destination::Shown) return false;
        return true;
    }
    // The middle of a control's picture on screen.
    std::pair<int, int> Middle(int id) {
        Task* task = board().at(id);
        EXPECT_NE(task, nullptr) << id;
        if (!task || !task->animation) return {0, 0};
        const Cel* cel = task->animation->CelAt(task->motion, task->frame);
        EXPECT_NE(cel, nullptr) << id << " motion " << task->motion << " frame " << task->frame;
        if (!cel) return {task->GetX(), task->GetY()};
        const Rect r = cel->ScreenRect(task->GetX(), task->GetY());
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void ClickOn(int x, int y, platform::PointerButton button = platform::PointerButton::Left) {
        driver->MoveMouse(x, y);
        driver->Steps(1);
        driver->Click(x, y, button);
        driver->Steps(1);
    }
    controls::EventCard* Card() { return dynamic_cast<controls::EventCard*>(board().hoverAid); }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        // The cards and the page carry text: font libraries round its coverage a little
        // differently.
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                           {.channel = 40, .share = 0.002});
    }
    // The map of the prologue, the kitchen chosen, its event begun.
    void VisitTheKitchen() {
        PlayPrologue();
        ASSERT_TRUE(StepUntil([&] { return MapLive(); })) << std::hex << waitState;
        const PlacePosition at = kPlacePositions[kKitchen];
        driver->MoveMouse(at.x, at.y);
        driver->Steps(20);
        driver->Click(at.x, at.y);
        ASSERT_TRUE(StepUntil([&] { return Script() == "ev_kitchen.bin"; }));
        ASSERT_TRUE(StepUntil([&] { return WaitsForMessage(); }, 2000, false));
        driver->Steps(30); // the message window settles
    }
};

TEST_F(SheetPlay, TheTopBarOpensTheSheetWithTheVisitedEventAndItsCard) {
    ASSERT_NO_FATAL_FAILURE(VisitTheKitchen());
    EXPECT_EQ(config.eventStates[kKitchen], 2) << "visited as planned";
    EXPECT_EQ(config.eventStates[0], 1) << "the other places were offered";
    config.systemVariables[0] = 1; // the first heroine's route is open: her ending shows
    const auto [bx, by] = Middle(controls::id::EventSheet);
    ClickOn(bx, by);
    EXPECT_TRUE(EventSheetOpen(game()));
    driver->MoveMouse(30, 300); // on the page's margin, over no cell
    ASSERT_TRUE(StepUntil([] { return gameMode == mode::EventSheet; }, 60, false));
    driver->Steps(12); // the scroll bar and the tabs in
    EXPECT_NE(board().at(controls::id::FirstCell + kKitchen), nullptr);
    EXPECT_NE(board().at(controls::id::FirstCell + 0), nullptr);
    EXPECT_EQ(board().at(controls::id::FirstCell + 4), nullptr) << "block 1 was never offered";
    ExpectScreen("sheet_after_kitchen");

    driver->MoveMouse(kCellX, kCellY);
    driver->Steps(20);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->event(), kKitchen);
    EXPECT_EQ(Card()->box().top, kCellY + 48) << "below a cell in the upper half";
    ExpectScreen("sheet_kitchen_card");
    driver->MoveMouse(30, 300); // off the cell: the card goes
    driver->Steps(2);
    EXPECT_EQ(Card(), nullptr);

    driver->TurnWheel(-120);
    driver->Steps(1);
    EXPECT_EQ(config.eventSheetPosition, 80);
    const auto [tx, ty] = Middle(controls::id::FirstSheetTab + 1);
    ClickOn(tx, ty);
    EXPECT_EQ(config.eventSheetPosition, 530);

    ClickOn(400, 300, platform::PointerButton::Right);
    EXPECT_FALSE(board().at(controls::id::FirstCell + kKitchen));
    ASSERT_TRUE(StepUntil([] { return (gameMode & mode::kStoryModes) != 0; }, 120, false));
    driver->Steps(10);
    EXPECT_FALSE(EventSheetOpen(game()));
}

TEST_F(SheetPlay, TheMapShowsTheCardOfAVisitedPlace) {
    ASSERT_NO_FATAL_FAILURE(VisitTheKitchen());
    PlayPrologue();
    ASSERT_TRUE(StepUntil([&] { return MapLive(); }));
    const PlacePosition at = kPlacePositions[kKitchen];
    driver->MoveMouse(at.x, at.y);
    driver->Steps(24);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->event(), kKitchen);
    EXPECT_LE(Card()->box().bottom, at.y - 30 - 10) << "above the place";
    ExpectScreen("choice_map_kitchen_card");
    const PlacePosition front = kPlacePositions[0];
    driver->MoveMouse(front.x, front.y);
    driver->Steps(2);
    EXPECT_EQ(Card(), nullptr) << "the front hall was only offered";
}

} // namespace
} // namespace tavolle
