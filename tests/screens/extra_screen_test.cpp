// The extra mode: where its cells stand, what a cell shows at a row position, and the mode on
// a game of doubles: its pages, its refusals, the replay it hands to the title and the viewer.

#include "game/game.h"
#include "game/modes.h"
#include "graphics/surface.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "resources/data_tables.h"
#include "screens/extra/extra_cells.h"
#include "screens/extra/extra_layout.h"
#include "screens/extra/extra_mode.h"
#include "screens/extra/extra_screen.h"
#include "support/fake_game_operations.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"
#include "transitions/transition.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavolle {
namespace {

using namespace extra;

TEST(ExtraLayout, CellsStandInFiveColumnsAndItemsInTwo) {
    const struct {
        int i;
        Place place;
    } cells[] = {{0, {12, 64}}, {4, {620, 64}}, {5, {12, 180}}, {13, {468, 296}}, {19, {620, 412}}};
    for (const auto& c : cells) {
        EXPECT_EQ(CellPlace(c.i).x, c.place.x) << c.i;
        EXPECT_EQ(CellPlace(c.i).y, c.place.y) << c.i;
    }
    const struct {
        int i;
        Place place;
    } items[] = {{0, {20, 60}}, {1, {400, 60}}, {6, {20, 180}}, {23, {400, 500}}};
    for (const auto& c : items) {
        EXPECT_EQ(MusicItemPlace(c.i).x, c.place.x) << c.i;
        EXPECT_EQ(MusicItemPlace(c.i).y, c.place.y) << c.i;
    }
    // The album has 23 rows, the replay list 4, four a screen; the music room twelve a screen.
    DataTables tables;
    EXPECT_EQ(PageRows(Page::Pictures, tables), 23);
    EXPECT_EQ(PageRows(Page::Replay, tables), 4);
    EXPECT_EQ(VisibleRows(Page::Pictures), 4);
    EXPECT_EQ(VisibleRows(Page::Music), 12);
}

TEST(ExtraLayout, ScenesAndTracksByRowPosition) {
    // Scene cell 2 on row position 3 replays scene 17 from entry 18.
    EXPECT_EQ(RecordOfCell(3, 2), 17);
    EXPECT_EQ(ReplayEntryOf(RecordOfCell(3, 2)), 18);
    // Music item 5 on row position 4 plays track 13.
    EXPECT_EQ(TrackOfItem(4, 5), 13);
}

class ExtraCells : public ::testing::Test {
  protected:
    void SetUp() override {
        for (AlbumRecord& album : tables->albums)
            album.visuals.fill(-1);
        for (SceneRecord& scene : tables->scenes)
            scene.visuals.fill(-1);
    }
    ConfigRecord config{};
    std::unique_ptr<DataTables> tables = std::make_unique<DataTables>();
};

TEST_F(ExtraCells, RowPositionTwentyTwoShowsTheLastThreeRecords) {
    for (int record = 110; record <= 112; ++record) {
        tables->albums[record].visuals[0] = record;
        config.visualSeen[record] = 1;
    }
    for (int cell = 0; cell < kCellCount; ++cell) {
        const std::vector<int> pictures = CellPictures(Page::Pictures, config, *tables, 22, cell);
        if (cell < 3)
            EXPECT_EQ(pictures, std::vector<int>{110 + cell}) << cell;
        else
            EXPECT_TRUE(pictures.empty()) << cell;
    }
}

TEST_F(ExtraCells, OnlyTheSeenPicturesOfARecordAndNoneOutsideTheVisualTable) {
    tables->albums[7].visuals = {20, 21, 22, 23, 24, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int seen : {20, 22, 24})
        config.visualSeen[seen] = 1;
    EXPECT_EQ(SeenAlbumPictures(config, *tables, 7), (std::vector<int>{20, 22, 24}));
    // A record none of whose pictures were seen is locked.
    tables->albums[8].visuals[0] = 30;
    EXPECT_TRUE(SeenAlbumPictures(config, *tables, 8).empty());
    // Picture numbers beyond the 544 seen flags, and records beyond the album, lock the cell
    // rather than read past the flags.
    tables->albums[9].visuals = {544, 9999, -7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_TRUE(SeenAlbumPictures(config, *tables, 9).empty());
    EXPECT_TRUE(SeenAlbumPictures(config, *tables, 113).empty());
    EXPECT_TRUE(SeenAlbumPictures(config, *tables, -1).empty());
}

TEST_F(ExtraCells, AScenesPicturesShowOnceItIsUnlocked) {
    tables->scenes[17].visuals = {40, 41, 600, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_TRUE(CellPictures(Page::Replay, config, *tables, 3, 2).empty());
    config.persistentFlags[17] = 1;
    // Unseen pictures show too; a number outside the visual table does not.
    EXPECT_EQ(CellPictures(Page::Replay, config, *tables, 3, 2), (std::vector<int>{40, 41}));
    EXPECT_TRUE(CellPictures(Page::Replay, config, *tables, 3, 3).empty()); // scene 18: none
}

TEST_F(ExtraCells, ACellWithThreeSeenPicturesHasThreeThumbnails) {
    const PageMotion motion;
    GridCell cell(motion, nullptr, nullptr);
    cell.Show({3, 5, 8});
    EXPECT_EQ(cell.thumbnailCount(), 3);
    EXPECT_FALSE(cell.locked());
    cell.Show({});
    EXPECT_TRUE(cell.locked());
}

// ---- the mode on a game of doubles

class RigScreenHost final : public ScreenEffects, public PlainTransitionHost {
  public:
    const Task* ExclusiveOwner() const override { return nullptr; }
    Task* CurrentTransition() const override { return currentTransition; }
    std::optional<Pixel> BackgroundOverride() const override { return std::nullopt; }
    PostEffectValues PostEffects() const override { return {}; }
    void MarkWholeScreenChanged() override {}
    void ClearSceneShake() override {}
    void Forget(const Task* task) override {
        if (currentTransition == task) currentTransition = nullptr;
    }
};

class ExtraRig : public ::testing::Test {
  protected:
    void SetUp() override {
        transitionHost = &host;
        inputState = {};
        config = ConfigRecord{};
        for (AlbumRecord& album : dataTables.albums)
            album.visuals.fill(-1);
        for (SceneRecord& scene : dataTables.scenes)
            scene.visuals.fill(-1);
        gameMode = mode::Title;
        waitState = wait::Title;
        game.tasks = &tasks;
        currentTarget = &screen;
        game.scene.showVisual = [this](int visual) { shown.push_back(visual); };
        game.scene.removeVisual = [this] { shown.push_back(-1); };
        RegisterExtraScreen(game);
    }
    void TearDown() override {
        transitionHost = nullptr;
        currentTarget = nullptr;
    }
    void Frame() {
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
        tasks.DrawAll();
        inputState.triggered = 0;
        inputState.left = inputState.right = 0;
    }
    bool FramesUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i)
            Frame();
        return done();
    }
    void Press(std::uint32_t input) {
        inputState.triggered = input;
        Frame();
    }
    // The title opens a page; it is there once it has come in.
    ExtraMode* Open(std::uint32_t page) {
        game.modes.Open(game, page);
        tasks.FlushPending();
        EXPECT_TRUE(
            FramesUntil([&] { return FindExtraMode(game) && FindExtraMode(game)->pageShown(); }));
        return FindExtraMode(game);
    }

    test::FakeGameOperations operations;
    Game game{operations};
    Surface screen{800, 600, false};
    RigScreenHost host;
    TaskManager tasks{host};
    std::vector<int> shown; // the viewer's visuals, -1 for a removal
};

TEST_F(ExtraRig, TheAlbumOpensAtItsKeptPositionAndTheViewerGoesThroughTheSeenPictures) {
    dataTables.albums[41].visuals = {50, 51, 52, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1};
    config.visualSeen[50] = config.visualSeen[52] = 1;
    config.albumPosition = 8; // record 41 is cell 1
    ExtraMode* extra = Open(mode::ExtraPictures);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(gameMode, mode::ExtraPictures);
    EXPECT_EQ(game.title.chosenReplayScene, -1);
    ASSERT_EQ(extra->cells().size(), 20u);
    EXPECT_EQ(static_cast<GridCell*>(extra->cells()[1])->pictures(), (std::vector<int>{50, 52}));

    // A locked cell is refused: the page stays.
    Press(InputRight); // the first cell
    EXPECT_EQ(extra->current(), 0);
    Press(InputFunctionA);
    EXPECT_EQ(gameMode, mode::ExtraPictures);
    EXPECT_TRUE(shown.empty());

    // Cell 1 opens the viewer on its first seen picture; FunctionA goes on, then back.
    Press(InputRight);
    EXPECT_EQ(extra->current(), 1);
    Press(InputFunctionA);
    EXPECT_EQ(gameMode, mode::PictureViewer);
    ASSERT_TRUE(FramesUntil([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown, std::vector<int>{50});
    // No picture changes while its cross-fade runs.
    Press(InputFunctionA);
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return !host.currentTransition && tasks.Layer(7).empty(); }));
    Press(InputFunctionA);
    EXPECT_EQ(shown, (std::vector<int>{50, 52}));
    ASSERT_TRUE(FramesUntil([&] { return !host.currentTransition && tasks.Layer(7).empty(); }));
    Press(InputFunctionA); // after the last: the album again
    EXPECT_EQ(shown, (std::vector<int>{50, 52, -1}));
    EXPECT_EQ(gameMode, mode::ExtraPictures);
    EXPECT_EQ(config.albumPosition, 8);
}

TEST_F(ExtraRig, AnUnlockedSceneGoesToTheTitleForItsReplay) {
    dataTables.scenes[2].visuals[0] = 13;
    ExtraMode* extra = Open(mode::ExtraReplay);
    ASSERT_NE(extra, nullptr);
    // Down onto cell 0, right twice onto cell 2: still locked.
    Press(InputDown);
    Press(InputRight);
    Press(InputRight);
    ASSERT_EQ(extra->current(), 2);
    Press(InputFunctionA);
    EXPECT_EQ(game.title.chosenReplayScene, -1);
    EXPECT_EQ(gameMode, mode::ExtraReplay);

    // A page shows what was unlocked when it opened: away to the album and back.
    config.persistentFlags[2] = 1;
    extra->ClickControl(168);
    EXPECT_EQ(gameMode, mode::ExtraPictures);
    ASSERT_TRUE(FramesUntil([&] { return extra->pageShown(); }));
    extra->ClickControl(170);
    EXPECT_EQ(gameMode, mode::ExtraReplay);
    ASSERT_TRUE(FramesUntil([&] { return extra->pageShown(); }));
    Press(InputDown);
    Press(InputRight);
    Press(InputRight);
    Press(InputFunctionA);
    EXPECT_EQ(game.title.chosenReplayScene, 2);
    ASSERT_TRUE(FramesUntil([&] { return FindExtraMode(game) == nullptr; }));
    EXPECT_EQ(gameMode, mode::Title);
}

TEST_F(ExtraRig, TheKeysReachTheLastRowByScrollingAndTheCancelLeaves) {
    ExtraMode* extra = Open(mode::ExtraPictures);
    ASSERT_NE(extra, nullptr);
    Press(InputDown);
    for (int i = 0; i < 3; ++i)
        Press(InputDown);
    EXPECT_EQ(extra->current(), 15);
    EXPECT_EQ(config.albumPosition, 0);
    // At the bottom row the page scrolls by a row, up to the last full page.
    for (int i = 0; i < 30; ++i)
        Press(InputDown);
    EXPECT_EQ(config.albumPosition, 19);
    // Up at the top row scrolls back; at position 0 it leaves the cells for the tabs.
    for (int i = 0; i < 3; ++i)
        Press(InputUp);
    EXPECT_EQ(extra->current(), 0);
    Press(InputUp);
    EXPECT_EQ(config.albumPosition, 18);
    inputState.right = MousePressed;
    Frame();
    ASSERT_TRUE(FramesUntil([&] { return FindExtraMode(game) == nullptr; }));
    EXPECT_EQ(gameMode, mode::Title);
    EXPECT_EQ(config.albumPosition, 18); // kept for the next visit
}

} // namespace
} // namespace tavolle
