// tavolle-kit table, run as the authors run it: sources into the six tables, read back the way
// the game reads them, with the names they give checked against a game folder.

#include "resources/data_tables.h"
#include "resources/file_stream.h"
#include "resources/pac_writer.h"
#include "support/kit_run.h"
#include "support/pac_files.h"
#include "support/scratch_dir.h"
#include "tools/demo_gen/ogg_writer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace tavolle {
namespace {

using test::kit;
using test::KitRun;
using ::testing::HasSubstr;

// Builds binary tables from TOML sources with the kit and reads them back with readDataTable,
// checking both the records a source fills and those it leaves empty. A table is chosen by its
// index in dataTableFiles, from 0 to 5, which also gives its record size, capacity and file name.
// Faulty sources must fail with a message that names the place and must write nothing. For the
// --game checks, makeGame writes a folder of small archives, so that a name in a source can be
// present, absent or present with unusable contents.
class TableToolTest : public test::ScratchDir {
  protected:
    // The table file read back as the game reads it.
    std::unique_ptr<DataTables> readBack(const std::string& path, std::size_t table) {
        // The file must be exactly full size whatever the source holds, because unused records are
        // written too. The checks are EXPECT, as ASSERT cannot be used in a function that returns
        // a value.
        const auto bytes = readFile(path);
        EXPECT_EQ(bytes.size(), dataTableFiles[table].recordSize * dataTableFiles[table].capacity)
            << path;
        FileStream stream;
        EXPECT_TRUE(stream.openBytes(bytes)) << path;
        // Only the requested table is read; the others keep the values of a fresh DataTables.
        auto tables = std::make_unique<DataTables>();
        readDataTable(stream, dataTableFiles[table], *tables);
        return tables;
    }

    // A game folder with every archive the loading plan requires; `main` goes into System.pac
    // and `stand` into Stand.pac.
    void
    makeGame(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& main,
             const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& stand = {}) {
        // These archives exist but have no members, so a name that should come from one of them,
        // such as a face, is reported as absent.
        for (const char* name : {"Voice", "Face", "Thumbnail", "Script", "Bgm", "Visual", "Bg",
                                 "Movie", "Se", "Vestry", "Vestry2"})
            test::writePac(std::string("game/") + name + ".pac", Compression::Stored,
                           std::vector<PacMember>{});
        test::writePac("game/System.pac", Compression::Stored, main);
        test::writePac("game/Stand.pac", Compression::Stored, stand);
    }
};

TEST_F(TableToolTest, EachTableIsBuiltWithItsEmptyRecordsReadingAsEmpty) {
    // The table index picks the layout to read back, and check gets the result. Each check also
    // looks at a record or slot the source leaves out, since empty ones must not read as real
    // data.
    struct Case {
        const char* file;
        std::size_t table;
        const char* source;
        std::function<void(const DataTables&)> check;
    };
    const Case cases[] = {
        {"music.toml", 0,
         "table = \"BGMInfo.dat\"\n[[track]]\nnumber = 5\nfile = \"Theme.ogg\"\ntitle = "
         "\"主题\"\nloop = 88200\n"
         "arranged = { file = \"Theme2.ogg\", volume = 80 }\n",
         [](const DataTables& t) {
             // The main row gives no volume and gets 100. The arranged row gives its own volume,
             // 80, but no loop, and takes the 88200 of its track.
             EXPECT_EQ(t.music[5].fileName, "Theme.ogg");
             // The UTF-8 title of the source is stored in GBK, two bytes for each of its two
             // characters.
             EXPECT_EQ(t.music[5].title, "\xD6\xF7\xCC\xE2");
             EXPECT_EQ(t.music[5].loopPoint, 88200);
             EXPECT_EQ(t.music[5].volume, 100);
             EXPECT_EQ(t.music[44].fileName, "Theme2.ogg"); // the arranged row, 5 + 39
             EXPECT_EQ(t.music[44].loopPoint, 88200);
             EXPECT_EQ(t.music[44].volume, 80);
             EXPECT_EQ(t.music[0].fileName, "");
             // An empty record has no loop, which is -1; 0 would be the very start of the track.
             EXPECT_EQ(t.music[0].loopPoint, -1);
         }},
        {"albums.toml", 1, "table = \"CGInfo.dat\"\n[[album]]\nnumber = 2\nvisuals = [10, 11]\n",
         [](const DataTables& t) {
             EXPECT_EQ(t.albums[2].visuals[0], 10);
             EXPECT_EQ(t.albums[2].visuals[1], 11);
             // Slots left over are -1, because 0 is itself a valid visual number.
             EXPECT_EQ(t.albums[2].visuals[2], -1);
             EXPECT_EQ(t.albums[0].visuals[0], -1);
         }},
        {"visuals.toml", 2,
         "table = \"VisualInfo.dat\"\n[[visual]]\nnumber = 3\nimage = \"BG.bmp\"\ntint = [255, "
         "128, 0]\n"
         "overlay = \"Cat.bmp\"\noverlay_at = [10, -20]\n",
         [](const DataTables& t) {
             EXPECT_EQ(t.visuals[3].image, "BG.bmp");
             EXPECT_EQ(t.visuals[3].tintGreen, 128);
             // Overlay positions may be negative, so the field has to keep its sign.
             EXPECT_EQ(t.visuals[3].overlayY, -20);
             EXPECT_EQ(t.visuals[0].tintRed, -1) << "an empty visual does not tint";
         }},
        {"scenes.toml", 3, "table = \"SceneInfo.dat\"\n[[scene]]\nnumber = 17\nvisuals = [543]\n",
         [](const DataTables& t) {
             // 543 is the highest visual number, the upper bound of the range 0..543.
             EXPECT_EQ(t.scenes[17].visuals[0], 543);
             EXPECT_EQ(t.scenes[16].visuals[0], -1);
         }},
        {"stands.toml", 4,
         "table = \"StandInfo.dat\"\n[[character]]\nnumber = 2\nfirst = 4\nbody = \"B.ani\"\nmask "
         "= \"B-msk.fil\"\n"
         "[[character.expression]]\noverlay = \"B_SMILE.bmp\"\nface = \"F1.bmp\"\n"
         "[[character.expression]]\nbody = \"C.ani\"\nface = \"F2.bmp\"\n",
         [](const DataTables& t) {
             // The character's expressions fill consecutive records from "first": 4 and 5. Records
             // 3 and 6 on either side must stay empty.
             EXPECT_EQ(t.stands[4].character, 2);
             EXPECT_EQ(t.stands[4].mask, "B-msk.fil");
             // No name is given in the source; SMILE comes from the overlay B_SMILE.bmp.
             EXPECT_EQ(expressionName(t.stands[4]), "SMILE");
             EXPECT_EQ(t.stands[5].body, "C.ani")
                 << "an expression replaces what its character shares";
             // The second expression replaces only the body, so the shared mask still applies to
             // it.
             EXPECT_EQ(t.stands[5].mask, "B-msk.fil");
             EXPECT_EQ(t.stands[3].character, -1);
             EXPECT_EQ(t.stands[6].character, -1);
         }},
        {"events.toml", 5,
         "table = \"EventInfo.dat\"\n[[block]]\nnumber = 1\ndate = [10, 6]\n[[event]]\nnumber = "
         "6\ncharacters = [1, 2]\n"
         "title = \"灯\"\nscript = \"ev.bin\"\nkind = \"true-route\"\nendings = [{ kind = 0, "
         "character = "
         "1 }]\n"
         "conditions = [{ type = 5, value = 9 }]\n",
         [](const DataTables& t) {
             EXPECT_EQ(t.events[6].month, 10) << "the date of its block";
             EXPECT_EQ(t.events[6].day, 6);
             // Event 7 is not in the source, yet it carries the date of its block. Whether an
             // event exists is told by its first character, -1 here, and not by its date.
             EXPECT_EQ(t.events[7].day, 6);
             EXPECT_EQ(t.events[6].secondCharacter, 2);
             EXPECT_EQ(t.events[6].kind, event_kind::TrueRoute);
             EXPECT_EQ(t.events[6].endings[0].kind, 0);
             // The lists of endings and conditions have a fixed number of slots. Those not given
             // are -1, as 0 is a real ending kind.
             EXPECT_EQ(t.events[6].endings[1].kind, -1);
             EXPECT_EQ(t.events[6].conditions[0].value, 9);
             EXPECT_EQ(t.events[6].conditions[1].type, -1);
             EXPECT_EQ(t.events[7].firstCharacter, -1) << "no event here";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file, c.source);
        const std::string out = std::string(c.file) + ".dat";
        const KitRun built = kit(std::string("table build ") + c.file + " -o " + out);
        ASSERT_EQ(built.status, 0) << built.output;
        // The tool names the table by the game's file name, taken from the source's table key; the
        // output name given here is a different one.
        EXPECT_THAT(built.output, HasSubstr(std::string(dataTableFiles[c.table].fileName)));
        c.check(*readBack(out, c.table));
    }
    // Uses the file the loop above built for the albums case, so it has to come after the loop.
    EXPECT_THAT(kit("table show albums.toml.dat --table CGInfo.dat").output,
                HasSubstr("2: [10, 11]"));
}

// The event's kind (its category, route and the colour of its route line on the event card)
// is written at offset 0x1C and read back as the game reads it; without one an event of
// character 0 is forced, any other ordinary.
TEST_F(TableToolTest, EventKindsRoundTripThroughTheBuiltTable) {
    // The order matters: the index of each name is the number stored for that kind, 0 to 5.
    const char* names[] = {"ordinary",   "important",    "forced",
                           "true-route", "normal-route", "bad-route"};
    std::string source = "table = \"EventInfo.dat\"\n";
    // Character 1 is used throughout because an event of character 0 is forced by default, which
    // would hide a kind that was ignored.
    for (int k = 0; k < 6; ++k)
        source += "[[event]]\nnumber = " + std::to_string(k) +
                  "\ncharacters = [1]\nscript = \"e.bin\"\nkind = \"" + names[k] + "\"\n";
    source += "[[event]]\nnumber = 6\ncharacters = [0]\nscript = \"e.bin\"\n";
    source += "[[event]]\nnumber = 7\ncharacters = [2]\nscript = \"e.bin\"\n";
    writeFile("kinds.toml", source);
    const KitRun built = kit("table build kinds.toml -o kinds.dat");
    ASSERT_EQ(built.status, 0) << built.output;
    const auto bytes = readFile("kinds.dat");
    // Records are 224 bytes each. This guards the direct indexing below, which would otherwise run
    // past the end of a short file.
    ASSERT_GE(bytes.size(), 224u * 8);
    const auto tables = readBack("kinds.dat", 5);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(tables->events[k].kind, k) << names[k];
        // Looks at the raw byte as well as the value read back, since a writer and a reader that
        // agreed on a wrong offset would pass the check above. The int is little-endian, so its
        // low byte is enough for 0 to 5.
        EXPECT_EQ(bytes[224 * k + 0x1C], k) << "the kind is the int at 0x1C";
    }
    // Neither of the last two events names its kind, so these are the defaults: forced for
    // character 0, ordinary for character 2.
    EXPECT_EQ(tables->events[6].kind, event_kind::Forced);
    EXPECT_EQ(tables->events[7].kind, event_kind::Ordinary);
    const std::string shown = kit("table show kinds.dat --table EventInfo.dat").output;
    EXPECT_THAT(shown, HasSubstr("kind true-route"));
    EXPECT_THAT(shown, HasSubstr("kind forced"));

    writeFile("bad.toml", "table = \"EventInfo.dat\"\n[[event]]\nnumber = 1\ncharacters = "
                          "[1]\nscript = \"e.bin\"\nkind = \"secret\"\n");
    const KitRun refused = kit("table build bad.toml -o bad.dat");
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.output, HasSubstr("bad.toml:6:8: an event's kind is one of"));
}

TEST_F(TableToolTest, ProblemsNameTheirPlaceAndNothingIsWritten) {
    struct Case {
        const char* source;
        const char* message;
    };
    // The long image name has 36 characters, which would fit if characters were counted; in GBK
    // they take 72 bytes, over the 63 the field holds. For the broken [[visual] header only the
    // position is checked and not the wording. LOOPSTART needs --game because the number has to be
    // read from the track itself.
    const Case cases[] = {
        {"[[visual]]\nnumber = 1\nimage = \"a.bmp\"\n", "the source must name its table"},
        {"table = \"VisualInfo.dat\"\n[[visual]]\nnumber = 1\nimage = \"a.bmp\"\nimgae = \"b\"\n",
         "t.toml:5:9: unknown key 'imgae'"},
        {"table = \"VisualInfo.dat\"\n[[visual]]\nnumber = 1\nimage = \"a\"\n[[visual]]\nnumber = "
         "1\nimage = \"b\"\n",
         "visual 1 is given twice"},
        {"table = \"VisualInfo.dat\"\n[[visual]]\nnumber = 544\nimage = \"a\"\n",
         "it must lie in 0..543"},
        {"table = \"VisualInfo.dat\"\n[[visual]]\nnumber = 1\nimage = "
         "\"三十二个汉字三十二个汉字三十二个汉字三十二个汉字三十二个汉字三十二个汉字\"\n",
         "bytes in GBK; the field holds 63"},
        {"table = \"VisualInfo.dat\"\n[[visual]]\nnumber = 1\nimage = \"😀.bmp\"\n",
         "GBK cannot write"},
        {"table = \"VisualInfo.dat\"\n[[visual]]\nnumber = \"one\"\nimage = \"a\"\n",
         "number must be a whole number"},
        {"table = \"VisualInfo.dat\"\n[[visual]\n", "t.toml:2:"},
        {"table = \"BGMInfo.dat\"\n[[track]]\nnumber = 1\n", "a track needs its file"},
        {"table = \"StandInfo.dat\"\n[[character]]\nnumber = 1\nbody = \"a.ani\"\n",
         "at least one [[character.expression]]"},
        {"table = \"EventInfo.dat\"\n[[event]]\nnumber = 1\nscript = \"a.bin\"\n",
         "an event needs its characters"},
        {"table = \"BGMInfo.dat\"\n[[track]]\nnumber = 1\nfile = \"a.ogg\"\nloop = \"LOOPSTART\"\n",
         "need --game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        writeFile("t.toml", c.source);
        // The output name is reused, so a file from an earlier case is removed first; otherwise it
        // could be blamed on this one.
        std::filesystem::remove("t.dat");
        const KitRun built = kit("table build t.toml -o t.dat");
        EXPECT_EQ(built.status, 1);
        EXPECT_THAT(built.output, HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists("t.dat"));
    }
}

TEST_F(TableToolTest, NamesAreLookedForInTheArchivesOfTheirSet) {
    // A second of a tone, with its loop start in its comments.
    std::vector<float> samples(2 * 22050);
    // The samples are stereo pairs, so 2 * 22050 floats are 22050 frames, one second at 22050 Hz.
    // The frame count matters for the last check of this test.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(float(i) * 0.05f);
    const auto ogg = demo::encodeOgg(samples, 2, 22050, 0.2f, {{"LOOPSTART", "4410"}});
    ASSERT_FALSE(ogg.empty());
    // Not a real bitmap, only 60 equal bytes: it is enough for names that are merely looked up.
    const std::vector<std::uint8_t> picture(60, 1);
    // The smallest animation the check needs: the mark "ANI" at the start and the sheet's name at
    // offset 8. The remaining bytes are zero, which ends the name.
    std::vector<std::uint8_t> ani(48, 0);
    std::memcpy(ani.data(), "ANI", 3);
    std::memcpy(ani.data() + 8, "Body.bmp", 8);
    // It also lacks the "ANI" mark. Reading a sheet name out of it as a C string would run past
    // its end.
    const std::vector<std::uint8_t> unterminated(48, 'A'); // no NUL anywhere in its header
    makeGame({{"BG.bmp", picture}, {"Song.ogg", ogg}},
             {{"Body.ani", ani}, {"Body-msk.fil", picture}, {"Bad.ani", unterminated}});

    writeFile("visuals.toml",
              "table = \"VisualInfo.dat\"\n[[visual]]\nnumber = 0\nimage = \"BG.bmp\"\n"
              "[[visual]]\nnumber = 1\nimage = \"Gone.bmp\"\n");
    KitRun built = kit("table build visuals.toml -o v.dat --game game");
    EXPECT_EQ(built.status, 1);
    EXPECT_THAT(
        built.output,
        HasSubstr("record 1: the picture 'Gone.bmp' is not in the archives of the main set"));
    // BG.bmp is in System.pac, so record 0 must not be reported along with record 1.
    EXPECT_THAT(built.output, ::testing::Not(HasSubstr("record 0")));

    writeFile("stands.toml",
              "table = \"StandInfo.dat\"\n[[character]]\nnumber = 1\nbody = \"Body.ani\"\n"
              "mask = \"Body-msk.fil\"\n[[character.expression]]\nface = \"Face.bmp\"\n");
    built = kit("table build stands.toml -o s.dat --game game");
    // One run reports both problems. The check follows the body into the archive: Body.ani is
    // there, but the Body.bmp it names as its sheet is not.
    EXPECT_EQ(built.status, 1);
    EXPECT_THAT(built.output,
                HasSubstr("the face 'Face.bmp' is not in the archives of the face set"));
    EXPECT_THAT(
        built.output,
        HasSubstr("the sheet of its body 'Body.bmp' is not in the archives of the stand set"));
    writeFile("stands.toml",
              "table = \"StandInfo.dat\"\n[[character]]\nnumber = 1\nbody = \"Bad.ani\"\n"
              "[[character.expression]]\nface = \"Face.bmp\"\n");
    // Bad.ani is found by name this time, so the message must concern its contents and not its
    // absence.
    built = kit("table build stands.toml -o s.dat --game game");
    EXPECT_EQ(built.status, 1);
    EXPECT_THAT(built.output, HasSubstr("the body 'Bad.ani' is not an animation"));

    writeFile("music.toml", "table = \"BGMInfo.dat\"\n[[track]]\nnumber = 0\nfile = "
                            "\"Song.ogg\"\nloop = \"LOOPSTART\"\n");
    built = kit("table build music.toml -o m.dat --game game");
    ASSERT_EQ(built.status, 0) << built.output;
    // The source gives the comment's name instead of a number, and the table gets the 4410 stored
    // in Song.ogg.
    EXPECT_EQ(readBack("m.dat", 0)->music[0].loopPoint, 4410) << "read from the track's comment";
    writeFile(
        "music.toml",
        "table = \"BGMInfo.dat\"\n[[track]]\nnumber = 0\nfile = \"Song.ogg\"\nloop = 22050\n");
    // Frames run from 0 to 22049, so 22050 is the first value beyond the end. The limit is counted
    // in frames and not in single samples, of which there are 44100.
    built = kit("table build music.toml -o m.dat --game game");
    EXPECT_EQ(built.status, 1);
    EXPECT_THAT(built.output,
                HasSubstr("the loop point 22050 lies beyond the end of 'Song.ogg' (22050 frames)"));
}

} // namespace
} // namespace tavolle
