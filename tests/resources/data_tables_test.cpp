/*
 * Checks that fixed-size binary records become the fields of DataTables, and that an expression's
 * name is derived from a stand record. The fixture builds each table file as zeroed bytes, a test
 * patches values in at their offsets, and writeTables packs the result into an archive that the
 * set then serves. loadDataTables reads the tables from that set and returns a failure, so an
 * empty result means success. One test passes a stream straight to readDataTable instead, to see
 * where reading stops.
 */
#include "resources/data_tables.h"

#include "platform/bytes.h"
#include "platform/gbk.h"
#include "resources/archive_set.h"
#include "resources/file_stream.h"
#include "resources/pac_writer.h"
#include "support/pac_files.h"
#include "support/scratch_dir.h"

#include <cstring>
#include <gmock/gmock.h>
#include <map>

namespace tavolle {
namespace {

using Bytes = std::vector<std::uint8_t>;

class DataTablesTest : public test::ScratchDir {
  protected:
    // Records of `size` bytes; the fields that matter are set by the caller.
    static Bytes records(std::size_t count, std::size_t size) { return Bytes(count * size, 0); }
    // Copies the bytes without a terminator; the zeros that records() left behind end the string.
    // The caller keeps at plus the length inside the buffer.
    static void text(Bytes& b, std::size_t at, std::string_view s) {
        std::memcpy(&b[at], s.data(), s.size());
    }
    static void i32(Bytes& b, std::size_t at, std::int32_t v) { platform::storeI32(&b[at], v); }

    // Clearing the set first lets a test call this twice and see only the newer archive. A failed
    // ASSERT here leaves this helper, not the test that called it.
    void writeTables(const std::map<std::string, Bytes>& files) {
        test::writePac("Table.pac", Compression::Huffman, files);
        set.clear();
        ASSERT_TRUE(set.addArchive("Table.pac"));
    }
    // One zeroed record for each known table, enough for a load to succeed. Tests then replace or
    // erase single files.
    std::map<std::string, Bytes> allTables() {
        std::map<std::string, Bytes> files;
        for (const DataTableFile& f : dataTableFiles)
            files[std::string(f.fileName)] = records(1, f.recordSize);
        return files;
    }

    ArchiveSet set;
    // New for each test, so a field still at 0 can show that its table was not read.
    std::unique_ptr<DataTables> tables = std::make_unique<DataTables>();
};

TEST_F(DataTablesTest, ReadsEveryFieldAndZeroesWhatTheFileLacks) {
    auto files = allTables();
    // 222 records fill indexes 0 to 221, so record 221 is the last one in the file and events[222]
    // has no data behind it.
    Bytes& events = files["EventInfo.dat"] = records(222, 224);
    i32(events, 221 * 224 + 0, 4);
    i32(events, 221 * 224 + 20, 3);
    text(events, 221 * 224 + 32, "\xCA\xC2\xBC\xFE");
    text(events, 221 * 224 + 96, "ev221.bin");
    i32(events, 221 * 224 + 160, 0);
    i32(events, 221 * 224 + 164, 2);
    // Offset 216 of the record is where conditions[5].type is read from.
    i32(events, 221 * 224 + 176 + 40, -1);
    Bytes& music = files["BGMInfo.dat"] = records(2, 136);
    text(music, 0, "bgm01.ogg");
    text(music, 64, "Title");
    i32(music, 128, -1);
    i32(music, 132, 80);
    music.resize(music.size() + 100, 0x41); // an odd tail: the first 100 bytes of record 2
    Bytes& stands = files["StandInfo.dat"] = records(1, 268);
    // Fills bytes 4 to 67, the whole mask field; loading keeps 63 of the 64 characters.
    std::memset(&stands[4], 'm', 64); // a field with no terminator
    i32(stands, 0, 7);
    i32(stands, 264, -20);
    Bytes& visuals = files["VisualInfo.dat"];
    i32(visuals, 0, -1);
    text(visuals, 12, "bg01.bmp");
    i32(visuals, 144, 33);
    Bytes& albums = files["CGInfo.dat"];
    // Offset 60 is the sixteenth 32-bit value of the record, index 15.
    i32(albums, 60, -1);
    writeTables(files);
    // What an earlier load left must not survive where the file has no record.
    tables->events[222].month = 9;

    ASSERT_FALSE(loadDataTables(set, *tables));
    const EventRecord& e = tables->events[221];
    EXPECT_EQ(e.month, 4);
    EXPECT_EQ(e.firstCharacter, 3);
    EXPECT_EQ(platform::gbkToUtf8(e.title), "事件");
    EXPECT_EQ(e.script, "ev221.bin");
    EXPECT_EQ(e.endings[0].character, 2);
    EXPECT_EQ(e.conditions[5].type, -1);
    EXPECT_EQ(tables->events[222].month, 0);
    EXPECT_EQ(tables->events[222].firstCharacter, 0);
    EXPECT_EQ(tables->events[222].title, "");

    EXPECT_EQ(tables->music[0].fileName, "bgm01.ogg");
    EXPECT_EQ(tables->music[0].title, "Title");
    EXPECT_EQ(tables->music[0].loopPoint, -1);
    EXPECT_EQ(tables->music[0].volume, 80);
    // The 100 tail bytes cover the 64-byte name and the first 36 bytes of the title. The loop
    // point at offset 128 lies beyond them and reads as 0.
    EXPECT_EQ(tables->music[2].fileName, std::string(63, 'A'));
    EXPECT_EQ(tables->music[2].title, std::string(36, 'A'))
        << "the first 100 bytes of the next record";
    EXPECT_EQ(tables->music[2].loopPoint, 0);

    EXPECT_EQ(tables->stands[0].character, 7);
    EXPECT_EQ(tables->stands[0].mask, std::string(63, 'm'))
        << "text fields are cut before their last byte";
    // The mask without a terminator does not run on into the face.
    EXPECT_EQ(tables->stands[0].face, "");
    EXPECT_EQ(tables->stands[0].overlayY, -20);
    EXPECT_EQ(tables->visuals[0].tintRed, -1);
    EXPECT_EQ(tables->visuals[0].image, "bg01.bmp");
    EXPECT_EQ(tables->visuals[0].overlayY, 33);
    EXPECT_EQ(tables->albums[0].visuals[15], -1);
}

TEST_F(DataTablesTest, OversizedFilesAreReadUpToTheCapacity) {
    Bytes scenes = records(30, 64);
    i32(scenes, 17 * 64, 17);
    i32(scenes, 18 * 64, 18);
    FileStream stream;
    ASSERT_TRUE(stream.openBytes(scenes));
    // The file has 30 records but the table takes 18, so index 17 is the last one stored and the
    // 18 in the next record is never read.
    readDataTable(stream, dataTableFiles[3], *tables);
    EXPECT_EQ(tables->scenes[17].visuals[0], 17);
    // The stream stops at 18 * 64 = 1152 bytes, which shows that the surplus was left unread
    // rather than read and dropped.
    EXPECT_EQ(stream.tell(), 18u * 64);
}

TEST_F(DataTablesTest, AMissingTableStopsTheLoadWithItsMessage) {
    auto files = allTables();
    files.erase("SceneInfo.dat");
    i32(files["VisualInfo.dat"], 0, 5);
    i32(files["StandInfo.dat"], 0, 6);
    writeTables(files);
    // Tables are read in a fixed order and the load stops at the first missing one. The markers 5
    // and 6 show which side of SceneInfo.dat each table lies on.
    const auto failure = loadDataTables(set, *tables);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->name, "SceneInfo.dat");
    EXPECT_EQ(platform::gbkToUtf8(failure->message), "场景信息桌面初始化失败");
    EXPECT_EQ(tables->visuals[0].tintRed, 5) << "the three tables before it were read";
    EXPECT_EQ(tables->stands[0].character, 0) << "the tables after it were not";

    files.erase("BGMInfo.dat");
    writeTables(files);
    // Both files are missing now, and the message is the one for BGMInfo.dat because that table is
    // tried earlier.
    EXPECT_EQ(platform::gbkToUtf8(loadDataTables(set, *tables)->message), "BGM信息桌面初始化失败");
    EXPECT_EQ(platform::gbkToUtf8(platform::gbk(dataTableFiles[2].message)),
              "ｖｉｓｕａｌ信息桌面初始化失败");
}

// A face starting with "f_" decides alone, even when it yields nothing. Otherwise the overlay is
// used if there is one, else the body. The name runs from after the first underscore to the
// extension: "ak_body_laugh.ani" gives "body_laugh", and a name without an underscore gives "". In
// the last case a search by single bytes would stop inside the GBK character and give "a_b".
TEST(ExpressionName, ComesFromTheFaceTheOverlayOrTheBody) {
    struct Case {
        const char* face;
        const char* body;
        const char* overlay;
        const char* expected;
    };
    const Case cases[] = {
        {"f_ak_smile.bmp", "", "", "smile"},
        {"f_", "", "", ""},
        {"face_x.bmp", "ak_body_laugh.ani", "", "body_laugh"},
        {"face_x.bmp", "ak_body.ani", "ak_ov_cry.bmp", "ov_cry"},
        {"", "noexpression.ani", "", ""},
        {"", "ak_plain", "", "plain"},
        // "\x81\x5F" is one GBK character whose second byte is '_'.
        {"",
         "\x81\x5F"
         "a_b.ani",
         "", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        StandRecord r;
        r.face = c.face;
        r.body = c.body;
        r.overlay = c.overlay;
        EXPECT_EQ(expressionName(r), c.expected);
    }
}

} // namespace
} // namespace tavolle
