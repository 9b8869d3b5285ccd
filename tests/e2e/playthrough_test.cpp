// The whole demo story played as a player plays it, through the real application and game
// controller on the platform doubles: from the loading picture through the opening movie to
// the title, the config menu (the text made instant, which the next lines show), a new game,
// the prologue with a save, the backlog and a load, the map and an event, the day change, the
// festival night's choice (saved before) and the first heroine's ending with its staff roll,
// back to the title; then a second play, the text read before skipped with the skip key held
// to the map, where the save before the choice is loaded for the other heroine's ending. The
// saves and loads go through the save bar's folded rows and through the save and load menus
// (the top bar's, and the title's after an ending); the event sheet is opened once, and at the
// end the extra mode shows what the play unlocked. Every screen on the way is compared with its
// expected picture in tests/golden; at the end the configuration, the read flags and the saves
// the game wrote are read back.

#include "app/game_controller.h"
#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "game/backlog.h"
#include "game/game.h"
#include "game/modes.h"
#include "graphics/animation.h"
#include "graphics/screen_size.h"
#include "input/scan_codes.h"
#include "persist/config_file.h"
#include "persist/game_state.h"
#include "persist/slot_headers.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "screens/backlog/backlog_screen.h"
#include "screens/bars/bars_screen.h"
#include "screens/bars/confirmation.h"
#include "screens/choice/choice_menu.h"
#include "screens/choice/choice_screen.h"
#include "screens/choice/map_select.h"
#include "screens/config/config_screen.h"
#include "screens/day/day_effect.h"
#include "screens/day/day_screen.h"
#include "screens/ending/cast_line.h"
#include "screens/ending/ending_screen.h"
#include "screens/extra/extra_cells.h"
#include "screens/extra/extra_layout.h"
#include "screens/extra/extra_mode.h"
#include "screens/extra/extra_screen.h"
#include "screens/message/message_screen.h"
#include "screens/saves/save_menu.h"
#include "screens/saves/saves_screen.h"
#include "screens/saves/slot_row.h"
#include "screens/saves/slot_texts.h"
#include "screens/sheet/sheet_screen.h"
#include "screens/title/title_screen.h"
#include "screens/title/title_screen_task.h"
#include "script/read_flags.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/play_until.h"
#include "support/scratch_dir.h"
#include "text/text_block.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace tavolle {
namespace {

// Frames show the installed face's glyphs: font libraries round their edges differently.
constexpr test::GoldenTolerance kTextTolerance{.channel = 40, .share = 0.004};
// The title's menu items, 34 pixels apart.
constexpr int kTitleItemX = 400, kFirstTitleItemY = 320, kTitleItemStep = 34;
// The config page's band and the text speed slider on its text section.
constexpr int kBandTop = 35;
constexpr int kSliderLeft = 310, kSliderWidth = 256;
// The yes button of a confirmation, in the middle of its glow.
constexpr int kYesX = 301 + 47, kYesY = 298 + 14;
// Where the player clicks a message on: the middle of the screen.
constexpr int kReadX = 400, kReadY = 300;
// The save slots the play uses: one in the prologue, one before the festival night's choice,
// one through the save menu at the front hall's event.
constexpr int kPrologueSlot = 0, kChoiceSlot = 1, kEventSlot = 2;
// Where the pointer brings the save bar out and clicks a folded row: on its number strip.
constexpr int kFoldedRowX = SlotRow::kFoldedX + 15;
// Where the open menu's row is clicked.
constexpr int kOpenRowX = 300;
int RowMiddleY(int row) {
    return kRowTop + kRowPitch * row + kRowPitch / 2;
}

class Playthrough : public test::DemoGameTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp()); }
    std::string Script() const {
        return {gameState.scriptName, ::strnlen(gameState.scriptName, sizeof gameState.scriptName)};
    }
    const TextBlock* Story() {
        const MessageScreen* message = FindMessageScreen(game());
        return message ? message->Story() : nullptr;
    }
    bool StoryLineComplete() {
        const TextBlock* line = Story();
        return line && line->HasStarted() && !line->glyphs().empty() &&
               line->glyphs().back()->IsShown();
    }

    // Frames until `done`, doing nothing but watching.
    testing::AssertionResult Watch(const std::function<bool()>& done, int limit, const char* what) {
        return test::PlayUntil(*driver, done, limit, {}, what);
    }
    // Frames until `done`, clicking on every message the story waits on, every fourth frame
    // so that each click is a new press, the pointer taken away again after it (the game
    // draws its own pointer, which the pictures are compared without).
    testing::AssertionResult Read(const std::function<bool()>& done, int limit, const char* what) {
        return test::PlayUntil(
            *driver, done, limit,
            [&](int frame) {
                if (test::WaitsForMessage() && frame % 4 == 0) {
                    driver->Click(kReadX, kReadY);
                    clicked_ = true;
                } else if (clicked_) {
                    TakeTheMouseAway();
                    clicked_ = false;
                }
            },
            what);
    }
    // The same with the skip key (Ctrl) held: read text goes by without clicks, what was
    // not read is clicked on.
    testing::AssertionResult Skip(const std::function<bool()>& done, int limit, const char* what) {
        driver->Hold(KeyLeftCtrl);
        testing::AssertionResult result = Read(done, limit, what);
        driver->Release(KeyLeftCtrl);
        driver->Steps(1);
        return result;
    }
    void TakeTheMouseAway() { driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y); }
    // The pointer brought onto (x, y) for a frame, then a click there.
    void ClickOn(int x, int y, platform::PointerButton button = platform::PointerButton::Left) {
        driver->MoveMouse(x, y);
        driver->Steps(2);
        driver->Click(x, y, button);
        driver->Steps(1);
    }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                           kTextTolerance);
    }
    // The pointer away, two frames for it to go, and the screen compared.
    void ExpectStill(const std::string& golden) {
        TakeTheMouseAway();
        driver->Steps(2);
        ExpectScreen(golden);
    }

    TitleScreen* Title() { return FindTitleScreen(game()); }
    // The title's menu ready for the player.
    testing::AssertionResult AtTheTitle() {
        return Watch(
            [&] {
                return waitState == wait::Title && Title() &&
                       Title()->state == TitleScreen::MenuLive;
            },
            900, "the title's menu");
    }
    void PickTitleItem(int item) {
        const int y = kFirstTitleItemY + kTitleItemStep * item;
        driver->MoveMouse(kTitleItemX, y);
        driver->Steps(1);
        ASSERT_EQ(Title()->currentItem(), item);
        driver->Click(kTitleItemX, y);
        driver->Steps(1);
        TakeTheMouseAway();
    }

    controls::ControlBoard& Board() { return *game().Find<controls::ControlBoard>(); }
    // The middle of the control `id`'s picture where it stands.
    platform::Point Middle(int id) {
        Task* task = Board().at(id);
        if (!task || !task->animation) return {task ? task->GetX() : 0, task ? task->GetY() : 0};
        const Cel* cel = task->animation->CelAt(task->motion, task->frame);
        if (!cel) return {task->GetX(), task->GetY()};
        const Rect r = cel->ScreenRect(task->GetX(), task->GetY());
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The yes of the window that asks before a save or a load, with the pointer.
    void AnswerYes(std::uint32_t asking) {
        driver->MoveMouse(kYesX, kYesY);
        driver->Steps(8); // opened, yes under the pointer
        ASSERT_TRUE(ConfirmationOpen(game()));
        driver->Click(kYesX, kYesY);
        ASSERT_TRUE(Watch([&] { return gameMode != asking; }, 60, "the answer"));
        TakeTheMouseAway();
    }

    // The save bar's row `row` clicked, left to save and right to load, and the question
    // answered yes with the pointer. The pointer at the screen's right edge brings the bar
    // out, and the folded rows with it.
    void UseRow(int row, bool load) {
        ASSERT_TRUE(test::WaitsForMessage() || waitState == wait::Choice || waitState == wait::Map)
            << "the rows take clicks while the story waits on the player: "
            << test::DescribePlay(*driver);
        const Task* folded = Board().at(controls::id::FirstRow + row);
        ASSERT_NE(dynamic_cast<const SlotRow*>(folded), nullptr);
        driver->MoveMouse(kFoldedRowX, RowMiddleY(row));
        ASSERT_TRUE(Watch([&] { return folded->x == SlotRow::kFoldedX; }, 30, "the save bar out"));
        driver->Steps(1);
        driver->Click(kFoldedRowX, RowMiddleY(row),
                      load ? platform::PointerButton::Right : platform::PointerButton::Left);
        driver->Steps(1);
        ASSERT_EQ(gameMode, mode::QuickConfirm) << test::DescribePlay(*driver);
        ASSERT_NO_FATAL_FAILURE(AnswerYes(mode::QuickConfirm));
        if (load) {
            EXPECT_EQ(gameMode, mode::Loading);
            ASSERT_TRUE(Watch([] { return gameMode == mode::Normal; }, 600, "the loaded scene"));
        }
        driver->Steps(160); // the information line ("… saved", "… loaded") comes and goes
    }

    // The open save or load menu's row `row` clicked and its question answered yes.
    void PickMenuRow(int row) {
        driver->MoveMouse(kOpenRowX, RowMiddleY(row));
        driver->Steps(2);
        driver->Click(kOpenRowX, RowMiddleY(row));
        driver->Steps(1);
        ASSERT_EQ(gameMode, mode::SaveConfirm) << test::DescribePlay(*driver);
        ASSERT_NO_FATAL_FAILURE(AnswerYes(mode::SaveConfirm));
    }
    // The top bar's button `id` clicked.
    void ClickTopBar(int id) {
        const platform::Point at = Middle(id);
        ClickOn(at.x, at.y);
        TakeTheMouseAway();
    }
    bool StoryAgain() { return (gameMode & mode::kStoryModes) != 0; }

    extra::ExtraMode* Extra() { return FindExtraMode(game()); }
    bool ExtraPageIn(std::uint32_t page) {
        return gameMode == page && Extra() && Extra()->pageShown();
    }
    // The extra mode's page tab `page` (0 album, 1 music room, 2 replay list) clicked.
    void ClickExtraTab(int page) {
        ClickOn(400 + 120 * page + 60, 2 + 15);
        TakeTheMouseAway();
    }
    int UnlockedCells() {
        int unlocked = 0;
        for (const Task* cell : Extra()->cells())
            if (const auto* grid = dynamic_cast<const extra::GridCell*>(cell))
                unlocked += !grid->locked();
        return unlocked;
    }

    // The festival night's choice: the menu live, the pointer on `option`, its click.
    void Choose(int option) {
        ChoiceMenu& menu = *OpenChoiceMenu(game());
        const ChoicePlacement& item = menu.item(option)->place();
        ClickOn(item.x + item.width / 2, item.y + 20);
        TakeTheMouseAway();
    }
    bool ChoiceLive() {
        const ChoiceMenu* menu = OpenChoiceMenu(game());
        return menu && menu->state == ChoiceMenu::Live;
    }
    bool MapLive() {
        const MapSelect* map = OpenMap(game());
        if (!map || map->state != MapSelect::Live) return false;
        for (int place = 0; place < kMapPlaces; ++place)
            if (map->destination(place)->state != Destination::Shown) return false;
        return true;
    }
    bool EndingElementIn(int slot) {
        const Task* element = EndingElementAt(game(), slot);
        return element && element->level == 256;
    }
    bool CastIn() {
        const auto* last = dynamic_cast<const CastLine*>(EndingElementAt(game(), 5));
        return last && !last->letters().empty() && last->letters().back().in.done();
    }
    bool BackAtTheTitle() { return Script() == "System.bin" && waitState == wait::Title; }

    // An ending played from its first line to the title: the roll's first picture and, unless
    // `skipping` through it, its cast compared with their pictures.
    void PlayTheEnding(const char* script, const std::string& name, bool skipping) {
        ASSERT_TRUE(Read([&] { return Script() == script; }, 600, "the ending's script"));
        ASSERT_TRUE(Read([&] { return Script() == "staffroll.bin"; }, 3000, "the staff roll"));
        ASSERT_TRUE(Watch([&] { return EndingElementIn(0); }, 400, "the roll's first picture"));
        ExpectStill("playthrough_" + name + "_roll_picture");
        if (skipping) {
            // The roll was read in the first play: the skip key hurries it on to the title.
            ASSERT_TRUE(Skip([&] { return BackAtTheTitle(); }, 3000, "the title after the roll"));
        } else {
            ASSERT_TRUE(Watch([&] { return CastIn(); }, 1200, "the cast"));
            ExpectStill("playthrough_" + name + "_roll_cast");
            ASSERT_TRUE(Read([&] { return BackAtTheTitle(); }, 3000, "the title after the roll"));
        }
    }

  private:
    bool clicked_ = false;
};

TEST_F(Playthrough, TheWholeStoryToBothEndingsAndBackToTheTitle) {
    driver = std::make_unique<test::GameDriver>();
    driver->host.clock.setLocalTime({.hour = 10, .dayOfMonth = 3}); // the title by day

    // ---- start: the loading picture, the opening movie, the title.
    ASSERT_TRUE(driver->Start());
    ExpectScreen("playthrough_loading");
    if (SavesScreen* saves = FindSavesScreen(game()))
        saves->answers.localTime = [] {
            return std::array<std::int32_t, 6>{2026, 10, 5, 9, 30, 0};
        };
    ASSERT_TRUE(Watch([] { return waitState == wait::Movie; }, 10, "the opening movie"));
    driver->Steps(90);
    ExpectScreen("playthrough_movie");
    driver->Click(kReadX, kReadY); // a player in a hurry
    driver->Steps(1);
    TakeTheMouseAway();
    ASSERT_TRUE(AtTheTitle());
    driver->Steps(8); // the first item's glow has grown
    ExpectScreen("playthrough_title");

    // ---- the config menu: text shown at once instead of letter by letter.
    ASSERT_EQ(config.textSpeed, 16);
    ASSERT_NO_FATAL_FAILURE(PickTitleItem(title_item::Config));
    ASSERT_TRUE(Watch([&] { return gameMode == mode::Config && ConfigMenuOpen(game()); }, 120,
                      "the config menu"));
    driver->Steps(12);
    ExpectStill("playthrough_config_system");
    for (int notch = 0; notch < 9; ++notch) { // the wheel to the text section
        driver->TurnWheel(-120);
        driver->Steps(1);
    }
    ASSERT_EQ(config.configPagePosition, 720);
    const int speedY = kBandTop + 830 - 720 + 10;
    auto* mouse = driver->host.input.mouse();
    mouse->moveTo(kSliderLeft + kSliderWidth / 2, speedY);
    driver->Steps(1);
    mouse->press(platform::PointerButton::Left);
    driver->Steps(1);
    mouse->moveTo(kSliderLeft + kSliderWidth + 40, speedY);
    driver->Steps(2);
    mouse->release(platform::PointerButton::Left);
    driver->Steps(1);
    EXPECT_EQ(config.textSpeed, 32);
    ExpectStill("playthrough_config_text_instant");
    ClickOn(kReadX, kReadY, platform::PointerButton::Right); // closes the page
    TakeTheMouseAway();
    ASSERT_TRUE(AtTheTitle());

    // ---- a new game: the prologue's first line, whole from its first frame.
    ASSERT_NO_FATAL_FAILURE(PickTitleItem(title_item::NewGame));
    ASSERT_TRUE(Watch([&] { return Title() == nullptr && gameMode == mode::Normal; }, 120,
                      "the title to go"));
    EXPECT_EQ(Script(), platform::gbk("僾儘儘乕僌.bin"));
    ASSERT_TRUE(Watch([&] { return Story() && Story()->HasStarted(); }, 600, "the first line"));
    int frames = 0;
    while (!StoryLineComplete() && frames < 400) {
        driver->Steps(1);
        ++frames;
    }
    // Every letter at once: the line is whole as soon as its glyphs have faded in.
    EXPECT_LE(frames, 6) << "the config's instant text";
    ASSERT_TRUE(Watch([] { return test::WaitsForMessage(); }, 60, "the first line's wait"));
    ExpectStill("playthrough_prologue_first_line");

    // ---- a save in the shop, the backlog, and a load of the save.
    const std::string stranger = platform::gbk("一个菠萝包。");
    ASSERT_TRUE(Read(
        [&] {
            return Story() && Story()->source() == stranger && StoryLineComplete() &&
                   waitState == wait::Message;
        },
        3000, "the stranger's line"));
    driver->Steps(30); // the standing pictures settled
    ExpectStill("playthrough_at_saving");
    ASSERT_NO_FATAL_FAILURE(UseRow(kPrologueSlot, false));
    ASSERT_FALSE(slotHeaders[kPrologueSlot].empty());
    EXPECT_EQ(std::string(slotHeaders[kPrologueSlot].excerpt), stranger);

    ASSERT_TRUE(Read(
        [&] {
            return BacklogOf(game()).size() >= 14 && StoryLineComplete() &&
                   waitState == wait::Message;
        },
        1200, "fourteen lines read"));
    driver->TurnWheel(120);
    driver->Steps(1);
    backlog::BacklogScreen* backlog = OpenBacklogScreen(game());
    ASSERT_NE(backlog, nullptr);
    ASSERT_TRUE(
        Watch([&] { return backlog->state == backlog::BacklogScreen::Live; }, 60, "the backlog"));
    driver->Steps(8);
    ExpectStill("playthrough_backlog");
    ClickOn(kReadX, kReadY, platform::PointerButton::Right);
    ASSERT_TRUE(Watch([] { return gameMode == mode::Normal; }, 200, "the story again"));
    TakeTheMouseAway();
    driver->Steps(2);

    ASSERT_NO_FATAL_FAILURE(UseRow(kPrologueSlot, true));
    EXPECT_EQ(waitState, wait::Message);
    ExpectStill("playthrough_at_saving"); // the scene as it was saved

    // ---- the map, and the front hall's event.
    ASSERT_TRUE(Read([&] { return MapLive(); }, 6000, "the afternoon's map"));
    const PlacePosition hall = kPlacePositions[0];
    driver->MoveMouse(hall.x, hall.y);
    driver->Steps(20); // the place grows and its name eases in
    ExpectScreen("playthrough_map");
    driver->Click(hall.x, hall.y);
    driver->Steps(1);
    TakeTheMouseAway();
    ASSERT_TRUE(Read([&] { return Script() == "ev_fronthall.bin"; }, 600, "the event"));
    ASSERT_TRUE(Read([&] { return Story() && StoryLineComplete() && waitState == wait::Message; },
                     600, "the event's first line"));
    ExpectStill("playthrough_event");

    // ---- the event sheet from the top bar, and a save through the top bar's save menu.
    ASSERT_NO_FATAL_FAILURE(ClickTopBar(controls::id::EventSheet));
    ASSERT_TRUE(Watch([] { return gameMode == mode::EventSheet; }, 60, "the event sheet"));
    EXPECT_TRUE(EventSheetOpen(game()));
    driver->Steps(12); // the scroll bar and the tabs in
    ExpectStill("playthrough_sheet");
    ClickOn(kReadX, kReadY, platform::PointerButton::Right);
    TakeTheMouseAway();
    ASSERT_TRUE(Watch([&] { return StoryAgain(); }, 120, "the story after the sheet"));
    driver->Steps(10);
    EXPECT_FALSE(EventSheetOpen(game()));

    ASSERT_NO_FATAL_FAILURE(ClickTopBar(controls::id::SaveMenu));
    ASSERT_TRUE(Watch([] { return gameMode == mode::SaveMenu; }, 120, "the save menu"));
    ASSERT_NE(FindSaveMenu(game()), nullptr);
    EXPECT_FALSE(FindSaveMenu(game())->loadMenu());
    driver->Steps(20);
    ExpectStill("playthrough_save_menu");
    ASSERT_NO_FATAL_FAILURE(PickMenuRow(kEventSlot));
    ASSERT_TRUE(Watch([] { return gameMode == mode::SaveMenu; }, 60, "the menu again"));
    ASSERT_FALSE(slotHeaders[kEventSlot].empty());
    driver->Steps(200); // the information line gone, the NEW mark faded in
    ExpectStill("playthrough_save_menu_saved");
    ClickOn(kReadX, kReadY, platform::PointerButton::Right);
    TakeTheMouseAway();
    ASSERT_TRUE(Watch([] { return gameMode == mode::Normal; }, 200, "the story after the menu"));
    driver->Steps(30);
    ExpectStill("playthrough_event_after_menus"); // the event's line as it was

    // ---- the night and the day change.
    ASSERT_TRUE(Read(
        [&] {
            return waitState == wait::DayChange && CurrentDayEffect(game()) &&
                   CurrentDayEffect(game())->state == DayEffect::kRippling;
        },
        6000, "the day change"));
    ExpectStill("playthrough_day_change");
    driver->Click(kReadX, kReadY);
    driver->Steps(1);
    TakeTheMouseAway();

    // ---- the festival night: saved before the choice, then the first heroine's ending.
    ASSERT_TRUE(Read([&] { return Script() == "day2.bin"; }, 600, "the second day"));
    ASSERT_TRUE(Read([&] { return ChoiceLive(); }, 6000, "the festival night's choice"));
    driver->Steps(10);
    ExpectStill("playthrough_choice");
    const int firstOptionY = OpenChoiceMenu(game())->item(0)->place().y;
    ASSERT_NO_FATAL_FAILURE(UseRow(kChoiceSlot, false));
    ASSERT_FALSE(slotHeaders[kChoiceSlot].empty());
    ASSERT_TRUE(ChoiceLive());
    ASSERT_NO_FATAL_FAILURE(Choose(0));
    ASSERT_NO_FATAL_FAILURE(PlayTheEnding("ending_xiaoman.bin", "xiaoman", false));
    ASSERT_TRUE(AtTheTitle());
    driver->Steps(8);
    ExpectScreen("playthrough_title_again");

    // ---- a new game again: the text read before skipped with the skip key held, to the map;
    // there the save before the choice loaded, and the other heroine's ending.
    ASSERT_NO_FATAL_FAILURE(PickTitleItem(title_item::NewGame));
    ASSERT_TRUE(Watch([&] { return Title() == nullptr && gameMode == mode::Normal; }, 120,
                      "the title to go"));
    int skippedFrames = 0;
    ASSERT_TRUE(Skip(
        [&] {
            skippedFrames += game().frame.skip;
            return MapLive();
        },
        3000, "the map, skipping"));
    EXPECT_GT(skippedFrames, 30) << "the prologue read before is skipped";
    ASSERT_NO_FATAL_FAILURE(UseRow(kChoiceSlot, true));
    ASSERT_TRUE(Watch([&] { return ChoiceLive(); }, 300, "the choice loaded"));
    EXPECT_EQ(Script(), "day2.bin");
    EXPECT_EQ(waitState, wait::Choice);
    ASSERT_NO_FATAL_FAILURE(Choose(1));
    ASSERT_NO_FATAL_FAILURE(PlayTheEnding("ending_xingyao.bin", "xingyao", true));
    ASSERT_TRUE(AtTheTitle());

    // ---- the title's load menu: the save before the choice once more, the first heroine
    // chosen again, and her ending, read before, skipped to the title.
    ASSERT_NO_FATAL_FAILURE(PickTitleItem(title_item::Load));
    EXPECT_EQ(waitState, wait::TitleSaveMenu);
    ASSERT_TRUE(Watch([] { return gameMode == mode::SaveMenu; }, 120, "the load menu"));
    ASSERT_TRUE(FindSaveMenu(game())->loadMenu());
    driver->Steps(20);
    ExpectStill("playthrough_load_menu");
    ASSERT_NO_FATAL_FAILURE(PickMenuRow(kChoiceSlot));
    ASSERT_TRUE(Watch([&] { return ChoiceLive(); }, 600, "the choice loaded from the title"));
    EXPECT_EQ(Title(), nullptr) << "the title stays behind";
    // The message window is back before the menu is laid out: the options stand where they
    // stood when the game was saved.
    EXPECT_EQ(OpenChoiceMenu(game())->item(0)->place().y, firstOptionY);
    EXPECT_EQ(Script(), "day2.bin");
    driver->Steps(160); // the information line comes and goes
    ExpectStill("playthrough_choice_loaded");
    ASSERT_NO_FATAL_FAILURE(Choose(0));
    ASSERT_TRUE(Skip([&] { return BackAtTheTitle(); }, 3000, "the title after the ending again"));
    ASSERT_TRUE(AtTheTitle());

    // ---- the extra mode with what the play unlocked: the album, the music room, the replays.
    ASSERT_NO_FATAL_FAILURE(PickTitleItem(title_item::Pictures));
    ASSERT_TRUE(Watch([&] { return ExtraPageIn(mode::ExtraPictures); }, 300, "the album"));
    driver->Steps(30);
    EXPECT_GT(UnlockedCells(), 0) << "the pictures the play showed";
    ExpectStill("playthrough_extra_album");
    ASSERT_NO_FATAL_FAILURE(ClickExtraTab(1));
    ASSERT_TRUE(Watch([&] { return ExtraPageIn(mode::ExtraMusic); }, 300, "the music room"));
    driver->Steps(30);
    ExpectStill("playthrough_extra_music");
    ASSERT_NO_FATAL_FAILURE(ClickExtraTab(2));
    ASSERT_TRUE(Watch([&] { return ExtraPageIn(mode::ExtraReplay); }, 300, "the replay list"));
    driver->Steps(30);
    EXPECT_GT(UnlockedCells(), 0) << "the scenes the play saw";
    ExpectStill("playthrough_extra_replay");
    ClickOn(kReadX, kReadY, platform::PointerButton::Right);
    TakeTheMouseAway();
    ASSERT_TRUE(AtTheTitle());

    // ---- the end: the window closed, the question answered yes.
    driver->host.messageBoxes.answer(platform::MessageBoxAnswer::Yes);
    driver->host.windows.inject({.type = platform::EventType::CloseRequest});
    EXPECT_EQ(driver->app->MessageLoop(), 0);
    driver->Exit();
    driver.reset();

    // What the game wrote: the text speed kept, every script of the play read (its scenes
    // flagged), and the two saves with their places in the story.
    ConfigRecord written;
    ASSERT_TRUE(decodeConfigFile(readFile("Save/Config.dat"), written));
    EXPECT_EQ(written.textSpeed, 32);
    std::map<std::string, std::vector<std::int32_t>> read;
    for (ReadFlagRecord& record : parseReadFlagFile(readFile("Save/Script.dat")))
        read[record.name] = std::move(record.flags);
    for (const std::string& script :
         {platform::gbk("僾儘儘乕僌.bin"), std::string("ev_fronthall.bin"),
          std::string("day1_night.bin"), std::string("day2.bin"), std::string("ending_xiaoman.bin"),
          std::string("ending_xingyao.bin")}) {
        SCOPED_TRACE(platform::gbkToUtf8(script));
        ASSERT_TRUE(read.contains(script));
        EXPECT_TRUE(std::ranges::any_of(read[script], [](std::int32_t f) { return f != 0; }));
    }
    EXPECT_TRUE(read.contains("staffroll.bin"));
    EXPECT_FALSE(read.contains("ev_kitchen.bin")) << "a place not visited";
    std::array<SlotHeader, kSlotCount> headers;
    ReadSlotHeaders(headers);
    EXPECT_EQ(std::string(headers[kPrologueSlot].excerpt), stranger);
    EXPECT_EQ(headers[kPrologueSlot].month, 10);
    EXPECT_EQ(headers[kPrologueSlot].day, 5);
    EXPECT_EQ(headers[kChoiceSlot].month, 10);
    EXPECT_EQ(headers[kChoiceSlot].day, 6);
    EXPECT_EQ(headers[kEventSlot].month, 10);
    EXPECT_EQ(headers[kEventSlot].day, 5);
    for (int slot = kEventSlot + 1; slot < kFirstAutoSlot; ++slot)
        EXPECT_TRUE(headers[slot].empty()) << slot;
}

} // namespace
} // namespace tavolle
