// The demo game as the build made it (build/<kind>/game): read with the game's own archive
// sets and readers, everything that start-up needs is there and loads, and everything the
// story's scripts ask for exists.

#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/image_file.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "platform/gbk.h"
#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "resources/file_stream.h"
#include "sound/decoder_probe.h"
#include "sound/sound_file.h"
#include "support/demo_game.h"
#include "text/gaiji.h"
#include "tools/scriptc/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace tavolle {
namespace {

namespace fs = std::filesystem;

using test::kDemoGame;

// Loads the built demo game once for the whole suite and lets each test read it through shared
// static members. The archive sets come first, then the data tables out of the main set; failures
// are stored and reported by SetUp before a test body runs. The helpers turn a missing or
// unreadable entry into an empty result, so tests can compare sizes without handling errors. Later
// tests follow the game's own references: from tables to pictures, from masks to the pictures they
// cover, and from traced scripts to the files they name.
class DemoGame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sets_ = std::make_unique<ArchiveSets>();
        tables_ = std::make_unique<DataTables>();
        const fs::path previous = fs::current_path();
        // loadArchiveSets takes no folder, so the demo game has to be the current directory during
        // the call. The old directory is put back at once, whether or not loading succeeded.
        fs::current_path(kDemoGame);
        planFailure_ = loadArchiveSets(*sets_);
        fs::current_path(previous);
        // The tables are read from the main set, so they are tried only when the sets loaded.
        // After a failed plan tableFailure_ stays empty and SetUp reports the missing archive
        // instead.
        if (!planFailure_) tableFailure_ = loadDataTables(sets_->main, *tables_);
    }
    // Frees the sets and tables after the last test instead of leaving them to the destruction of
    // statics at program exit.
    static void TearDownTestSuite() {
        sets_.reset();
        tables_.reset();
    }
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so tests may use the
        // sets and tables without checking them again. The name is read only when the assertion
        // fails, which is when the optional holds a value.
        ASSERT_FALSE(planFailure_) << "missing archive: " << planFailure_->name;
        ASSERT_FALSE(tableFailure_) << "missing table: " << tableFailure_->name;
    }

    static const ArchiveSet& main() { return sets_->main; }
    // A missing entry and one that does not decode both give an empty vector. Callers that compare
    // the size with a picture's area therefore fail on either, without a separate check.
    static std::vector<std::uint8_t> bytesOf(const ArchiveSet& set, std::string_view name) {
        const ArchiveEntry* entry = set.findEntry(name);
        auto bytes = entry ? set.decodeEntry(*entry) : std::nullopt;
        return bytes ? *bytes : std::vector<std::uint8_t>{};
    }
    // The picture's size, or 0 x 0 when it does not load.
    static std::pair<int, int> pictureSize(const ArchiveSet& set, std::string_view name) {
        Surface surface;
        if (!Load(surface, set, name, false)) return {0, 0};
        return {surface.width(), surface.height()};
    }

    static inline std::unique_ptr<ArchiveSets> sets_;
    static inline std::unique_ptr<DataTables> tables_;
    static inline std::optional<LoadFailure> planFailure_, tableFailure_;
};

TEST_F(DemoGame, EveryArchiveIsOneTheGameReadsAndTheGameStaysSmall) {
    // A game played here also leaves its Save folder and screenshots: only archives count.
    std::uintmax_t total = 0;
    int archives = 0;
    for (const auto& file : fs::directory_iterator(kDemoGame)) {
        // Folders and files with other extensions are skipped before anything is counted, so saves
        // and screenshots affect neither the total nor the number of archives.
        if (!file.is_regular_file() || file.path().extension() != ".pac") continue;
        total += file.file_size();
        ++archives;
        // A fresh set for each file shows that the archive opens by itself, without help from
        // entries of another one.
        ArchiveSet set;
        EXPECT_TRUE(set.addArchive(file.path().string())) << file.path();
    }
    EXPECT_EQ(archives, 14);
    // The limit is 50 MiB, 52,428,800 bytes, over all the archives together.
    EXPECT_LT(total, 50u * 1024 * 1024);
}

// The system animations of start-up, with their masks and colour keys, and how many cels the
// screens draw from each motion.
struct SystemAnimation {
    const char* name;
    // Null means that no mask is merged into the sheet, and the mask checks are then skipped.
    const char* mask;
    // Passed on when the animation is loaded and again when its sheet is fetched, so both requests
    // ask for the same treatment of the picture.
    bool transparent;
    std::vector<int> motionTicks; // at least this many ticks in each motion
};
// The position in the list is the motion's number. The scroll bar's {1, 3, 2} asks for three
// motions with at least 1, 3 and 2 ticks; more motions or longer ones also pass.
const SystemAnimation kSystemAnimations[] = {
    {"SaveMenuNo.ani", nullptr, false, {10, 10, 1}},
    {"ScrollBar.ani", "ScrollBar-msk.fil", false, {1, 3, 2}},
    {"CheckButton.ani", "CheckButton-msk.fil", true, {2}},
    {"RadioButton.ani", "RadioButton-msk.fil", true, {2}},
    {"ConfigMenuButton.ani", nullptr, true, {35}},
    {"LockButton.ani", "LockButton-msk.fil", true, {2, 2}},
    {"ModeIcon.ani", "ModeIcon-msk.fil", true, {1, 1, 1}},
    {"MessageWindow.ani", "MessageWindow-msk.fil", false, {1, 1}},
    {"NameWindow.ani", "NameWindow-msk.fil", true, {1}},
    {"NewIcon.ani", nullptr, true, {1, 1}},
    {"TitleBar.ani", "TitleBar-msk.fil", true, {6}},
    {"Slider.ani", "Slider-msk.fil", true, {1}},
    {"BackLog.ani", "BackLog-msk.fil", false, {7, 1}},
    {"MessageIcon.ani", nullptr, true, {1, 1, 1}},
    {"HelpChip.ani", "HelpChip-msk.fil", false, {9}},
    {"DayWindow.ani", "DayWindow-msk.fil", false, {1}},
    {"TitleSnow.ani", "TitleSnow-msk.fil", false, {1}},
    // Not in the table of start-up, but loaded by it (the pointer) and by the permanent bars.
    {"Mouse.ani", nullptr, true, {2}},
    {"ControlBarButton.ani", nullptr, true, {4}},
    {"SaveBarButton.ani", nullptr, true, {3}},
    {"TabBar.ani", "TabBar-msk.fil", true, {3}},
    {"EventSheetButton.ani", "EventSheetButton-msk.fil", true, {1, 4}},
};

TEST_F(DemoGame, SystemAnimationsLoadWithTheirSheetsAndMasks) {
    AnimationCache cache;
    for (const SystemAnimation& a : kSystemAnimations) {
        SCOPED_TRACE(a.name);
        const Animation* animation = cache.Get(main(), a.name, a.transparent);
        ASSERT_NE(animation, nullptr);
        // Stops here when motions are missing, because the loop below asks for each listed motion
        // by its index.
        ASSERT_GE(animation->motionCount(), int(a.motionTicks.size()));
        for (std::size_t m = 0; m < a.motionTicks.size(); ++m)
            EXPECT_GE(animation->tickCount(int(m)), a.motionTicks[m]) << "motion " << m;
        if (a.mask) {
            // The mask covers the sheet exactly.
            const auto sheetName = Animation::SheetName(bytesOf(main(), a.name));
            ASSERT_TRUE(sheetName);
            // The sheet is fetched from the surface cache by name because LoadMask writes into it,
            // while the animation is held as const here. This is a second request beside the
            // animation's own, so it gets its own Release.
            Surface* sheet = cache.surfaces().Get(main(), *sheetName, a.transparent);
            ASSERT_NE(sheet, nullptr);
            // A mask holds one byte for each pixel of its sheet, so its size must equal width
            // times height.
            EXPECT_EQ(bytesOf(main(), a.mask).size(),
                      std::size_t(sheet->width()) * sheet->height());
            EXPECT_TRUE(LoadMask(*sheet, main(), a.mask, false, false, false));
            cache.surfaces().Release(sheet);
        }
        // Gives back what Get handed out in this round. An ASSERT that fails earlier leaves the
        // test without reaching it; the local cache then ends with the test.
        cache.Release(animation);
    }
}

TEST_F(DemoGame, PicturesOfStartUpAndOfThePermanentScreensLoad) {
    struct Picture {
        const char* name;
        int width, height; // 0: any
        // True when a mask file of the same name must exist and fit the picture.
        bool masked;
    };
    const Picture pictures[] = {
        {"Loading.bmp", 0, 0, false},        {"ControlBar.bmp", 552, 30, true},
        {"AutoModeBar.bmp", 344, 30, true},  {"SaveBar.bmp", 30, 600, true},
        {"SystemBar.bmp", 280, 30, true},    {"SoundBar.bmp", 280, 30, true},
        {"SaveMenu.bmp", 770, 48, true},     {"ConfigMenu.bmp", 770, 0, true},
        {"EventSheet.bmp", 770, 0, true},    {"CheckWindow1.bmp", 0, 0, true},
        {"CheckWindow4.bmp", 0, 0, true},    {"MessageBox.bmp", 0, 0, true},
        {"TitleBG01.bmp", 1600, 600, false}, {"TitleBG02.bmp", 1600, 600, false},
        {"Fake.bmp", 800, 600, false},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const auto [w, h] = pictureSize(main(), p.name);
        // A picture that does not load has size 0 x 0, so this is the check that it loaded. It
        // also keeps an unloaded picture from agreeing with an empty mask further down, 0 bytes
        // against 0 pixels.
        ASSERT_GT(w, 0);
        if (p.width) {
            EXPECT_EQ(w, p.width);
        }
        if (p.height) {
            EXPECT_EQ(h, p.height);
        }
        if (!p.masked) continue;
        std::string mask = p.name;
        // Replaces everything from the last dot: ControlBar.bmp gives ControlBar-msk.fil, which
        // must hold 552 x 30 = 16560 bytes.
        mask.replace(mask.rfind('.'), std::string::npos, "-msk.fil");
        EXPECT_EQ(bytesOf(main(), mask).size(), std::size_t(w) * h);
    }
    GaijiGlyphs gaiji;
    EXPECT_TRUE(gaiji.Load(main()));
    // A successful Load is not taken as enough: each glyph map must also have a height.
    for (const auto& map : gaiji.maps)
        EXPECT_GT(map.height, 0);
}

// What the day change and the ending load while they play: the pictures at their sizes (the
// ending's drifting pictures larger than the screen), the animations with the motions and
// cels they draw, and the masks the game merges into them.
TEST_F(DemoGame, TheDayChangeAndTheEndingFindTheirPictures) {
    for (int n = 1; n <= 17; ++n) {
        char name[32];
        // Numbers are padded to two digits, so 1 gives DayEffectBG01.bmp and 17 gives
        // DayEffectBG17.bmp.
        std::snprintf(name, sizeof name, "DayEffectBG%02d.bmp", n);
        EXPECT_EQ(pictureSize(main(), name), std::make_pair(800, 600)) << name;
    }
    for (int n = 1; n <= 6; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Ending%02d.bmp", n);
        const auto [w, h] = pictureSize(main(), name);
        // The limits of 900 and 700 leave at least 100 pixels over the 800 x 600 screen in each
        // direction for the drift.
        EXPECT_GE(w, 900) << name;
        EXPECT_GE(h, 700) << name;
    }
    EXPECT_EQ(pictureSize(main(), "Sefapiano.bmp"), std::make_pair(800, 600));

    const struct {
        std::string name;
        std::vector<int> motionTicks; // at least this many ticks in each motion
    } animations[] = {
        {"DayEffectFrame.ani", {20}},   {"DayEffectName.ani", {2}},
        {"DayEffectString.ani", {12}},  {"DayEffectStand01A.ani", {1}},
        {"DayEffectStand01D.ani", {1}}, {"DayEffectStand02A.ani", {1}},
        {"DayEffectStand02D.ani", {1}}, {"Cast.ani", {3, 3, 2, 2}},
        {"Staff.ani", {4, 2}},          {"StaffTitle.ani", {1}},
        {"StaffZern.ani", {1}},         {"Ending10.ani", {8}},
    };
    AnimationCache cache;
    for (const auto& a : animations) {
        SCOPED_TRACE(a.name);
        const Animation* animation = cache.Get(main(), a.name, false);
        ASSERT_NE(animation, nullptr);
        ASSERT_GE(animation->motionCount(), int(a.motionTicks.size()));
        for (std::size_t m = 0; m < a.motionTicks.size(); ++m)
            EXPECT_GE(animation->tickCount(int(m)), a.motionTicks[m]) << "motion " << m;
        // Cuts the four characters of ".ani" before adding the ending, so Cast.ani leads to
        // Cast-msk.fil. Each name in the list above must therefore end in ".ani".
        const std::string mask = a.name.substr(0, a.name.size() - 4) + "-msk.fil";
        // Only the sheet's size is needed, so the animation's const sheet will do and no separate
        // request to the surface cache is made.
        EXPECT_EQ(bytesOf(main(), mask).size(),
                  std::size_t(animation->sheet()->width()) * animation->sheet()->height());
        cache.Release(animation);
    }
}

// What the extra mode draws: its backdrop, the album cell's frame, the music room's plate with
// its mask, the track names (one per track the room lists) and the tabs and buttons.
TEST_F(DemoGame, TheExtraModeFindsItsPictures) {
    EXPECT_EQ(pictureSize(main(), "ExtraModeBG.bmp"), std::make_pair(800, 600));
    EXPECT_EQ(pictureSize(main(), "ExtraModeCGThumbnail.bmp"), std::make_pair(148, 112));
    EXPECT_EQ(pictureSize(main(), "ExtraModeBGMThumbnail.bmp"), std::make_pair(370, 36));
    EXPECT_EQ(bytesOf(main(), "ExtraModeBGMThumbnail-msk.fil").size(), 370u * 36u);
    // This becomes the highest used track number plus one, not the number of used tracks: if only
    // tracks 0 and 5 had files, it would be 6. The name animation needs a tick for the gaps too,
    // because the track number selects the tick.
    int tracks = 0;
    for (int track = 0; track < 35; ++track)
        if (!tables_->music[track].fileName.empty()) tracks = track + 1;
    const struct {
        const char* name;
        const char* mask;
        std::vector<int> motionTicks;
    } animations[] = {{"ExtraModeButton.ani", "ExtraModeButton-msk.fil", {3, 5}},
                      {"ExtraModeBGMName.ani", "ExtraModeBGMName-msk.fil", {tracks}}};
    AnimationCache cache;
    for (const auto& a : animations) {
        SCOPED_TRACE(a.name);
        const Animation* animation = cache.Get(main(), a.name, true);
        ASSERT_NE(animation, nullptr);
        ASSERT_GE(animation->motionCount(), int(a.motionTicks.size()));
        for (std::size_t m = 0; m < a.motionTicks.size(); ++m)
            EXPECT_GE(animation->tickCount(int(m)), a.motionTicks[m]) << "motion " << m;
        // Applies to both animations, since each entry in this list names a mask.
        EXPECT_EQ(bytesOf(main(), a.mask).size(),
                  std::size_t(animation->sheet()->width()) * animation->sheet()->height());
        cache.Release(animation);
    }
}

TEST_F(DemoGame, SystemSoundsDecodeAndMusicLoopsInsideItsTracks) {
    for (const char* name :
         {"SystemSE_Cursor.wav", "SystemSE_Select.wav", "SystemSE_Cancel.wav", "SystemSE_Fail.wav",
          "SystemSE_Menu.wav", "SystemSE_Save.wav", "SystemSE_Start.wav"}) {
        // System sounds are decoded whole into memory, while the music below is opened as a
        // stream, so each goes through the decoder with its own use.
        const auto sound = decodeSoundFile(bytesOf(main(), name), SoundUse::Static);
        ASSERT_TRUE(sound) << name;
        EXPECT_GT(sound->pcm.size(), 0u) << name;
    }
    int tracks = 0;
    for (const MusicRecord& row : tables_->music) {
        if (row.fileName.empty()) continue;
        SCOPED_TRACE(row.fileName);
        ++tracks;
        // Declared before the decoder so that it is destroyed after it; the decoder is opened on
        // this stream.
        FileStream stream;
        ASSERT_TRUE(stream.openEntry(main(), row.fileName));
        const auto decoder = openDecoder(stream, SoundUse::Streamed);
        ASSERT_TRUE(decoder);
        // The decoded length is divided by the size of one block to get sample frames, the unit of
        // the loop point. With 4-byte blocks, 400000 bytes would make 100000 frames.
        const std::uint32_t frames = decoder->decodedLength() / decoder->format().blockSize;
        EXPECT_GT(row.loopPoint, 0);
        // The loop point has to lie before the last frame is passed; one equal to the length
        // fails. A negative value would turn into a huge unsigned number here and fail as well.
        EXPECT_LT(std::uint32_t(row.loopPoint), frames);
    }
    // Without this the loop would pass on a table in which no track has a file.
    EXPECT_GT(tracks, 0);
    EXPECT_FALSE(tables_->music[5].fileName.empty()) << "the title screen plays track 5";
}

TEST_F(DemoGame, TablesHaveTheirSizesAndTheirEmptyRecordsReadAsEmpty) {
    for (const DataTableFile& file : dataTableFiles) {
        const ArchiveEntry* entry = main().findEntry(file.fileName);
        ASSERT_NE(entry, nullptr) << file.fileName;
        // The tables have a fixed size, used or not: the entry must hold exactly the record size
        // times the capacity, with no room for a header or a shorter table.
        EXPECT_EQ(entry->size, file.recordSize * file.capacity) << file.fileName;
    }
    const DataTables& t = *tables_;
    // The last record of each table stands for the unused ones. Which field marks a record as
    // empty differs by table, and so does the test: some must be exactly -1, others merely
    // negative.
    for (std::int32_t v : t.albums.back().visuals)
        EXPECT_EQ(v, -1);
    for (std::int32_t v : t.scenes.back().visuals)
        EXPECT_EQ(v, -1);
    EXPECT_LT(t.visuals.back().tintRed, 0);
    EXPECT_EQ(t.stands.back().character, -1);
    EXPECT_LT(t.events.back().firstCharacter, 0);
    EXPECT_LT(t.events.back().endings[0].kind, 0);
    EXPECT_EQ(t.events.back().conditions[0].type, -1);
    EXPECT_LT(t.music.back().loopPoint, 0);
}

TEST_F(DemoGame, StandingPicturesComposeWithinTheirBodies) {
    AnimationCache cache;
    int records = 0;
    for (const StandRecord& r : tables_->stands) {
        // An empty body name marks an unused record; the count below shows that not all were
        // skipped.
        if (r.body.empty()) continue;
        // Table texts are in GBK, and are converted so that a failure prints readably as UTF-8.
        SCOPED_TRACE(platform::gbkToUtf8(r.overlay));
        ++records;
        const Animation* body = cache.Get(sets_->stand, r.body, false);
        ASSERT_NE(body, nullptr);
        // The first cel of the first motion gives the body's outline, against which the overlay
        // and the mask are measured.
        const Cel* cel = body->CelAt(0, 0);
        ASSERT_NE(cel, nullptr);
        // On the stage the body stands on the bottom edge with its hot spot at x = 400.
        const Rect b = cel->ScreenRect(400, 600 - cel->celHeight());
        const auto [ow, oh] = pictureSize(sets_->stand, r.overlay);
        // Needed beside the edge checks: an overlay that did not load has size 0 x 0 and could lie
        // within the body without breaking them.
        EXPECT_GT(ow, 0);
        EXPECT_GE(r.overlayX, b.left);
        EXPECT_GE(r.overlayY, b.top);
        // The overlay's position is in screen coordinates, like the body's rectangle, so no offset
        // is added. An overlay at x = 350 that is 100 wide ends at 450, and the body's right edge
        // must be 450 or more; touching the edge is allowed.
        EXPECT_LE(r.overlayX + ow, b.right);
        EXPECT_LE(r.overlayY + oh, b.bottom);
        // So the composed picture is the body's size, which is the mask's.
        EXPECT_EQ(bytesOf(sets_->stand, r.mask).size(),
                  std::size_t(b.right - b.left) * (b.bottom - b.top));
        EXPECT_EQ(pictureSize(sets_->face, r.face), std::make_pair(100, 100));
        // Each used record must also give a name for its expression, not only pictures.
        EXPECT_FALSE(expressionName(r).empty());
        cache.Release(body);
    }
    EXPECT_GT(records, 0);
}

// Pixels meant to be empty are the empty pixel 0, which every copy skips, and not a black
// colour under a faint mask byte, which would be blended (and darken what is behind it).
TEST_F(DemoGame, MaskedPicturesLeaveTheirEmptyPixelsZero) {
    // The picture a mask belongs to: its namesake, the sheet of its namesake animation, or a
    // standing picture's body.
    const auto pictureOf = [](const ArchiveSet& set, const std::string& stem) {
        // A picture with the mask's own name wins over an animation of that name, so the
        // animations are tried only when there is none.
        if (set.findEntry(stem + ".bmp")) return stem + ".bmp";
        // The plain name is tried before the body's: a mask with the stem A looks for A.ani, then
        // for A_BODY.ani.
        for (const std::string& ani : {stem + ".ani", stem + "_BODY.ani"}) {
            const auto sheet = Animation::SheetName(bytesOf(set, ani));
            if (set.findEntry(ani) && sheet) return *sheet;
        }
        // An empty name tells the caller that the mask belongs to no picture, which is a normal
        // case and not a failure.
        return std::string{};
    };
    int pictures = 0, stands = 0;
    for (const ArchiveSet* set : {&sets_->main, &sets_->stand, &sets_->face, &sets_->thumbnail}) {
        for (const ArchiveEntry& entry : set->entries()) {
            // The name is folded so that the ending is found whatever its case. The stem is still
            // cut from the entry's own name.
            const std::string name = foldedName(entry.name);
            constexpr std::string_view suffix = "-msk.fil";
            // The length test also drops an entry named just like the ending, which would leave an
            // empty stem.
            if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
            const std::string picture =
                pictureOf(*set, entry.name.substr(0, entry.name.size() - suffix.size()));
            if (picture.empty()) continue; // a fade filter
            SCOPED_TRACE(entry.name + " on " + picture);
            Surface surface;
            ASSERT_TRUE(Load(surface, *set, picture, false));
            // The mask is merged into a surface loaded afresh for this entry, so the pixels
            // counted below come from this one picture and mask.
            ASSERT_TRUE(LoadMask(surface, *set, entry.name, false, false, false));
            const auto pixels = surface.pixels();
            const auto faint = std::count_if(pixels.begin(), pixels.end(), [](Pixel p) {
                // The low 24 bits are the colour and the top byte comes from the mask. 0x40000000
                // is counted, as black under a mask byte of 0x40; 0 is a proper empty pixel, and
                // 0x40101010 has a colour of its own.
                return p != 0 && (p & 0x00FFFFFF) == 0;
            });
            EXPECT_EQ(faint, 0) << "black pixels under a non-zero mask byte";
            ++pictures;
            if (set == &sets_->stand) {
                ++stands;
                // A standing picture must have some empty pixels around the figure. One without
                // any would mean that its mask cuts nothing out.
                EXPECT_GT(std::count(pixels.begin(), pixels.end(), Pixel(0)), 0);
            }
        }
    }
    // These minimums keep the test from passing when the search by name finds no masks, or none in
    // the set of standing pictures.
    EXPECT_GT(pictures, 10);
    EXPECT_GT(stands, 0);
}

TEST_F(DemoGame, VisualsAndTheirThumbnailsLoad) {
    // A set, so that a visual placed in both the albums and the scenes is checked once.
    std::set<int> placed;
    const auto place = [&](const AlbumRecord& r) {
        // Negative numbers are unused places in a record and have no thumbnail.
        for (std::int32_t v : r.visuals)
            if (v >= 0) placed.insert(v);
    };
    std::for_each(tables_->albums.begin(), tables_->albums.end(), place);
    std::for_each(tables_->scenes.begin(), tables_->scenes.end(), place);
    for (int v : placed) {
        char name[32];
        // Three digits, so visual 7 needs Thum_007.bmp.
        std::snprintf(name, sizeof name, "Thum_%03d.bmp", v);
        EXPECT_EQ(pictureSize(sets_->thumbnail, name), std::make_pair(133, 100)) << name;
        EXPECT_FALSE(tables_->visuals[v].image.empty()) << v;
    }
    // Goes over the whole table again, because a visual may have a picture without being placed in
    // an album or scene; its size is checked all the same.
    for (const VisualRecord& r : tables_->visuals)
        if (!r.image.empty()) {
            EXPECT_EQ(pictureSize(main(), r.image), std::make_pair(800, 600)) << r.image;
        }
}

// --- The scripts ---------------------------------------------------------------------------

struct Command {
    int number;
    // All arguments are kept as text, numbers too; the tests convert those they need.
    std::vector<std::string> args; // texts without their quotes
};

// The commands and the stop line of a trace: "77 message(1, 0, "小满", "@vxm0001...")".
std::vector<Command> commandsOf(const std::string& trace, std::string& stop) {
    std::vector<Command> commands;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        // The stop line starts with a letter, so after its text is stored the digit test below
        // skips it as a command.
        if (line.starts_with("stop: ")) stop = line.substr(6);
        const std::size_t open = line.find('(');
        if (line.empty() || line[0] < '0' || line[0] > '9' || open == std::string::npos) continue;
        // The conversion stops at the first character that is no digit, so "77 message(" gives 77.
        Command c{std::stoi(line), {}};
        std::string arg;
        // Inside quotes, commas and brackets belong to the text. The quotes only switch this flag
        // and are not copied into the argument.
        bool quoted = false;
        for (std::size_t i = open + 1; i < line.size(); ++i) {
            const char ch = line[i];
            if (ch == '"')
                quoted = !quoted;
            else if (!quoted && (ch == ',' || ch == ')')) {
                // Both a comma and the closing bracket end an argument. For message(1, 0, "A, B")
                // this stores 1, 0 and "A, B" as three arguments. A command with empty brackets
                // gets one empty argument, not none.
                c.args.push_back(arg);
                arg.clear();
                if (ch == ')') break;
                // Skips the spaces after a comma so that they do not become the start of the next
                // argument.
                while (i + 1 < line.size() && line[i + 1] == ' ')
                    ++i;
            } else
                arg.push_back(ch);
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

TEST_F(DemoGame, SystemScriptTracesToTheTitleScreen) {
    // Both entries of the system script must lead to the same end: command 0 last, followed by a
    // halt.
    for (int entry : {0, 1}) {
        scriptc::TraceOptions options;
        options.entry = entry;
        std::ostringstream out;
        ASSERT_TRUE(scriptc::traceScript(bytesOf(main(), "System.bin"), options, out)) << out.str();
        std::string stop;
        const auto commands = commandsOf(out.str(), stop);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back().number, 0) << "ends at the title screen:\n" << out.str();
        EXPECT_EQ(stop, "halt");
    }
}

TEST_F(DemoGame, EverythingTheScriptsAskForExists) {
    // Each script at its entries, down every side of its choices and to every place of a map.
    std::map<std::string, std::vector<int>> entries = {{"Replay.bin", {1, 2, 3, 4}},
                                                       {"System.bin", {0, 1}}};
    // Collects the scripts named by commands 93 and 94 over all the traces, in UTF-8, for the last
    // check of the test.
    std::set<std::string> reached;
    // emplace leaves an existing key alone, so Replay.bin and System.bin keep the entries listed
    // above and every other script gets entry 0 only.
    for (const ArchiveEntry& e : sets_->main.entries())
        if (e.name.ends_with(".bin")) entries.emplace(e.name, std::vector<int>{0});
    ASSERT_NE(main().findEntry(platform::gbk("僾儘儘乕僌.bin")), nullptr)
        << "the title screen starts the story here";

    // Names from a trace are UTF-8, while archive names are GBK, hence the conversion before the
    // search.
    const auto exists = [&](const ArchiveSet& set, const std::string& name) {
        return set.findEntry(platform::gbk(name)) != nullptr;
    };
    for (const auto& [script, points] : entries) {
        for (int entry : points)
            for (int pick = 0; pick < 4; ++pick) {
                SCOPED_TRACE(platform::gbkToUtf8(script) + " entry " + std::to_string(entry) +
                             " pick " + std::to_string(pick));
                scriptc::TraceOptions options;
                options.entry = entry;
                // Four picks give the choices 0, 1, 0, 1 and the map places 0, 1, 2, 3, so one
                // loop covers both. The same answer is set for the whole trace; mixed answers
                // within one run are not tried.
                options.results[14] = {pick % 2}; // choose
                options.results[12] = {pick};     // mapSelect
                options.results[87] = {pick};     // getTimeIndex: the place picked on the first map
                std::ostringstream out;
                ASSERT_TRUE(scriptc::traceScript(bytesOf(main(), script), options, out))
                    << out.str();
                std::string stop;
                for (const Command& c : commandsOf(out.str(), stop)) {
                    // A missing argument or one that is no number throws, which fails the test
                    // instead of letting a wrongly split line pass.
                    const auto number = [&](std::size_t i) { return std::stoi(c.args.at(i)); };
                    switch (c.number) {
                    case 30:
                        // Table lookups use at(), so a number outside the table throws and fails
                        // the test too.
                        EXPECT_FALSE(tables_->visuals.at(number(0)).image.empty())
                            << "visual " << c.args[0];
                        break;
                    case 69:
                        EXPECT_FALSE(tables_->stands.at(number(0)).body.empty())
                            << "stand " << c.args[0];
                        break;
                    case 77: {
                        // A negative number means a message without a face, so there is no record
                        // to look up.
                        if (number(1) >= 0) {
                            EXPECT_FALSE(tables_->stands.at(number(1)).face.empty())
                                << "face " << c.args[1];
                        }
                        const std::string& text = c.args.at(3);
                        if (text.starts_with("@v")) {
                            // Starts after "@v" and runs over digits and small letters, so
                            // "@vxm0001@hSMILE" stops at the second @ and asks for xm0001.ogg. The
                            // voice must exist as .ogg; unlike the effects below, no .wav is
                            // accepted.
                            std::size_t end = 2;
                            while (end < text.size() &&
                                   (std::isdigit(text[end]) || std::islower(text[end])))
                                ++end;
                            EXPECT_TRUE(exists(sets_->voice, text.substr(2, end - 2) + ".ogg"))
                                << text;
                        }
                        break;
                    }
                    case 5: // a movie is played in place: it must be stored uncompressed
                        EXPECT_NE(main().findStoredEntry(platform::gbk(c.args[0])), nullptr)
                            << c.args[0];
                        break;
                    case 96:
                        // A sound effect is named without its extension, and either format will
                        // do.
                        EXPECT_TRUE(exists(main(), c.args[0] + ".ogg") ||
                                    exists(main(), c.args[0] + ".wav"))
                            << c.args[0];
                        break;
                    case 97:
                    case 98:
                        // For these two commands the name is the second argument, not the first.
                        EXPECT_TRUE(exists(main(), c.args[1] + ".ogg") ||
                                    exists(main(), c.args[1] + ".wav"))
                            << c.args[1];
                        break;
                    case 102:
                    case 104:
                        EXPECT_FALSE(tables_->music.at(number(0)).fileName.empty())
                            << "track " << c.args[0];
                        break;
                    case 93:
                        EXPECT_TRUE(exists(main(), c.args[0])) << c.args[0];
                        reached.insert(c.args[0]);
                        break;
                    case 94: {
                        // An event is named by number, so its script comes from the table. That
                        // name is already GBK and is searched as it is, then converted to UTF-8 to
                        // match the names stored by command 93.
                        const EventRecord& e = tables_->events.at(number(0));
                        EXPECT_GE(e.firstCharacter, 0) << "event " << c.args[0];
                        EXPECT_TRUE(main().findEntry(e.script)) << "event " << c.args[0];
                        reached.insert(platform::gbkToUtf8(e.script));
                        break;
                    }
                    default:
                        break;
                    }
                }
                // A trace that ends at its limit of 10000 commands did not come to a stop of its
                // own, as a script caught in a loop would not.
                EXPECT_FALSE(stop.starts_with("10000 commands")) << out.str();
            }
    }
    // Both endings and every event of the map are reached from somewhere.
    for (const char* script :
         {"ending_xiaoman.bin", "ending_xingyao.bin", "staffroll.bin", "day2.bin",
          "ev_fronthall.bin", "ev_kitchen.bin", "ev_foodcourt.bin", "ev_arcade.bin"})
        EXPECT_TRUE(reached.contains(script)) << script;
}

} // namespace
} // namespace tavolle
