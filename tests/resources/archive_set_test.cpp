/*
 * Runs ArchiveSet against small archives and loose files, from name lookup to decoding and the
 * refusal of broken input. Well-formed archives come from the real writer through writePac; rawPac
 * assembles the layout byte by byte, so a test can choose counts, sizes and offsets that do not
 * match the data. Tests add archives, folders or files in the order they are to be searched, then
 * look entries up and compare the decoded bytes.
 */
#include "resources/archive_set.h"

#include "platform/bytes.h"
#include "resources/huffman_codec.h"
#include "resources/pac_writer.h"
#include "resources/zlib_codec.h"
#include "support/pac_files.h"
#include "support/scratch_dir.h"

#include <cstring>
#include <gmock/gmock.h>

namespace tavolle {
namespace {

using test::bytesOf;
using Bytes = std::vector<std::uint8_t>;

class ArchiveSetTest : public test::ScratchDir {
  protected:
    static void writePac(const std::filesystem::path& path, Compression kind,
                         std::initializer_list<std::pair<const char*, const char*>> members) {
        std::vector<std::pair<std::string, Bytes>> files;
        for (auto [name, text] : members)
            files.emplace_back(name, bytesOf(text));
        test::writePac(path, kind, files);
    }

    // An archive written by hand: header, data, then index records coded as the reader expects.
    struct RawRecord {
        std::string name;
        std::uint32_t offset, size, stored;
    };
    // The signature, the count and the kind take four bytes each, then come the data, the coded
    // index and the index's coded length. Offsets in records count from the start of the file, so
    // the first data byte is at 12. A given count replaces the true number of records, which lets
    // a header promise more than the index holds.
    static Bytes rawPac(std::uint32_t kind, const Bytes& data,
                        const std::vector<RawRecord>& records,
                        std::optional<std::uint32_t> count = {}) {
        Bytes out(kPacHeaderSize + data.size());
        std::memcpy(out.data(), "PAC?", 4);
        platform::storeU32(&out[4], count.value_or(static_cast<std::uint32_t>(records.size())));
        platform::storeU32(&out[8], kind);
        std::copy(data.begin(), data.end(), out.begin() + kPacHeaderSize);
        // The zero fill ends a name shorter than its 64 bytes; a name of exactly 64 runs up to the
        // offset field with no terminator.
        Bytes index(records.size() * kPacRecordSize);
        for (std::size_t i = 0; i < records.size(); ++i) {
            std::uint8_t* r = &index[i * kPacRecordSize];
            std::copy(records[i].name.begin(), records[i].name.end(), r);
            platform::storeU32(r + 64, records[i].offset);
            platform::storeU32(r + 68, records[i].size);
            platform::storeU32(r + 72, records[i].stored);
        }
        Bytes coded = HuffmanCodec::encode(index);
        for (auto& b : coded)
            b ^= kPacIndexMask;
        out.insert(out.end(), coded.begin(), coded.end());
        out.resize(out.size() + 4);
        // The length leaves out its own four bytes. Standing last, it lets a reader step back from
        // the end of the file to the start of the index.
        platform::storeU32(&out[out.size() - 4], static_cast<std::uint32_t>(coded.size()));
        return out;
    }

    // The name must be in the set, as the found entry is dereferenced at once. A failed decode
    // shows as empty data.
    static Bytes contents(const ArchiveSet& set, std::string_view name) {
        auto data = set.decodeEntry(*set.findEntry(name));
        return data ? *data : Bytes{};
    }
};

TEST_F(ArchiveSetTest, NamesIgnoreAsciiCaseOnlyAndTheFirstEntryWins) {
    writePac("one.pac", Compression::Stored,
             {{"bg01.bmp", "first"}, {"\xB1\xB3\xBE\xB0.bmp", "gbk"}});
    writePac("two.pac", Compression::Lzss, {{"BG01.BMP", "second"}, {"only.txt", "two"}});
    ArchiveSet set;
    ASSERT_TRUE(set.addArchive("ONE.PAC"));
    ASSERT_TRUE(set.addArchive("two.pac"));
    EXPECT_EQ(set.entries().size(), 4u);
    EXPECT_EQ(contents(set, "Bg01.Bmp"), bytesOf("first"));
    EXPECT_EQ(contents(set, "ONLY.TXT"), bytesOf("two"));
    EXPECT_NE(set.findEntry("\xB1\xB3\xBE\xB0.BMP"), nullptr);
    EXPECT_EQ(set.findEntry("\xB1\xB3\xBE\xD0.bmp"), nullptr) << "GBK bytes must match exactly";
    EXPECT_EQ(set.findEntry("bg01.bm"), nullptr);
    // The second byte of a GBK character is not a letter, even where it looks like one.
    EXPECT_TRUE(namesEqual("\x81\x41"
                           "Ab",
                           "\x81\x41"
                           "aB"));
    EXPECT_FALSE(namesEqual("\x81\x41", "\x81\x61"));
    EXPECT_EQ(foldedName("\x81\x41"
                         "Ab.BMP"),
              "\x81\x41"
              "ab.bmp");
    // Names that compare equal must have equal hashes, or a lookup by hash would miss them. For
    // "a" the product is 97 × 8 = 776, which the mask of 1023 leaves as it is.
    EXPECT_EQ(nameHash("BG01.BMP"), nameHash("bg01.bmp"));
    EXPECT_EQ(nameHash("a"), ('a' * 8) & 1023u);
    set.clear();
    EXPECT_EQ(set.findEntry("bg01.bmp"), nullptr);
}

TEST_F(ArchiveSetTest, StoredPathSkipsCompressedEntries) {
    writePac("packed.pac", Compression::Zlib, {{"op.mpg", "packed"}});
    writePac("plain.pac", Compression::Stored, {{"OP.mpg", "plain"}});
    writeFile("Movie/Sub/Deep/ed.mpg", "loose");
    ArchiveSet set;
    ASSERT_TRUE(set.addArchive("packed.pac"));
    ASSERT_TRUE(set.addArchive("plain.pac"));
    ASSERT_TRUE(set.addFolder("movie"));
    // packed.pac was added first, yet its entry is compressed, so the stored-only lookup goes on
    // to plain.pac, while findEntry below still gives the zlib entry.
    EXPECT_EQ(set.findStoredPath("op.mpg"), std::filesystem::absolute("plain.pac"));
    EXPECT_EQ(set.findStoredEntry("op.mpg")->offset, kPacHeaderSize);
    EXPECT_EQ(set.findStoredPath("ED.MPG"), std::filesystem::absolute("Movie/Sub/Deep/ed.mpg"))
        << "a loose file in a sub-folder is entered under its bare name";
    EXPECT_EQ(set.findEntry("op.mpg")->compression, Compression::Zlib);
    EXPECT_FALSE(set.findStoredPath("none.mpg"));
}

TEST_F(ArchiveSetTest, FoldersAddTheirTreeAndPassOverWhatTheyMust) {
    writeFile("Movie/b.mpg", "b");
    writeFile("Movie/a/a.mpg", "a");
    writeFile("Movie/.hidden/x.mpg", "x");
    std::filesystem::create_directories("Elsewhere");
    writeFile("Elsewhere/linked.mpg", "l");
    // The targets start from dir(), since a relative one would be resolved from the link's own
    // folder. The second link leads back to its ancestor, so a walk that followed links would go
    // round in circles.
    std::filesystem::create_directory_symlink(dir() / "Elsewhere", "Movie/link");
    std::filesystem::create_directory_symlink(dir() / "Movie", "Movie/a/loop");
    // A file whose game path would pass 259 bytes.
    const std::string deep = "Movie/" + std::string(130, 'd') + "/";
    writeFile(deep + std::string(130, 'e') + "/far.mpg", "far");
    writeFile(deep + std::string(60, 'e') + "/near.mpg", "near");

    ArchiveSet set;
    ASSERT_TRUE(set.addFolder("Movie"));
    std::vector<std::string> names;
    for (const ArchiveEntry& e : set.entries())
        names.push_back(e.name);
    EXPECT_THAT(names, ::testing::ElementsAre("a.mpg", "b.mpg", "near.mpg"));
    EXPECT_EQ(contents(set, "b.mpg"), bytesOf("b"));
    EXPECT_FALSE(set.addFolder("NoSuchFolder"));
    EXPECT_TRUE(set.addFile("movie\\B.MPG"));
    EXPECT_EQ(set.entries().back().name, "b.mpg") << "the name as the folder spells it";
    EXPECT_FALSE(set.addFile("movie\\none.mpg"));
}

TEST_F(ArchiveSetTest, RefusesFilesThatAreNoArchive) {
    const Bytes good = rawPac(0, bytesOf("data"), {{"a.txt", 12, 4, 4}});
    Bytes notPac = good;
    notPac[2] = 'K';
    Bytes anyFourthByte = good;
    anyFourthByte[3] = 0xFF;
    Bytes longIndex = good;
    platform::storeU32(&longIndex[longIndex.size() - 4], static_cast<std::uint32_t>(good.size()));
    struct Case {
        const char* what;
        Bytes file;
        bool added;
        std::size_t entries;
    };
    // The fields fill 76 bytes of a record; at that size 0x40000000 records make 19 × 2^32 bytes,
    // which a 32-bit product would turn into 0. An empty archive still has a two-byte coded index.
    // The last case has 15 bytes, one less than header and trailer need together.
    const Case cases[] = {
        {"good", good, true, 1},
        {"fourth byte not examined", anyFourthByte, true, 1},
        {"signature", notPac, false, 0},
        {"index longer than the file", longIndex, false, 0},
        {"count far beyond the index", rawPac(0, {}, {}, 0x40000000), false, 0},
        {"empty archive", rawPac(0, {}, {}), true, 0},
        {"too short", Bytes{'P', 'A', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("t.pac", c.file);
        ArchiveSet set;
        EXPECT_EQ(set.addArchive("t.pac"), c.added);
        EXPECT_EQ(set.entries().size(), c.entries);
    }
    ArchiveSet set;
    EXPECT_FALSE(set.addArchive("missing.pac"));
}

TEST_F(ArchiveSetTest, DamagedRecordsAreCutOrLeftOut) {
    const Bytes data = bytesOf("0123456789");
    const std::string longName(64, 'n'); // no terminator in its field
    // The second record wants 1000 bytes of a shorter file. The third ends at 0xFFFFFFF0 + 0x20,
    // which wraps to 0x10 in 32 bits and would then seem to lie inside. The last starts at 14, two
    // bytes into the data, hence "234".
    writeFile("t.pac", rawPac(0, data,
                              {{"inside.txt", 12, 10, 10},
                               {"outside.txt", 12, 1000, 10},
                               {"wraps.txt", 0xFFFFFFF0, 0x20, 0x20},
                               {longName, 14, 3, 3}}));
    ArchiveSet set;
    ASSERT_TRUE(set.addArchive("t.pac"));
    ASSERT_EQ(set.entries().size(), 2u);
    EXPECT_EQ(contents(set, "inside.txt"), data);
    EXPECT_EQ(set.entries()[1].name, longName.substr(0, 63));
    EXPECT_EQ(contents(set, longName.substr(0, 63)), bytesOf("234"));
}

TEST_F(ArchiveSetTest, ReadEntryZeroFillsAndReportsFailures) {
    const Bytes text = bytesOf("some text that zlib packs, some text that zlib packs");
    Bytes packed = ZlibEncoder::encode(text);
    // A zlib stream ends with its checksum, so the text itself still unpacks and the fault shows
    // only at the end.
    packed[packed.size() - 1] ^= 1; // a wrong checksum
    const auto size = static_cast<std::uint32_t>(text.size());
    const auto stored = static_cast<std::uint32_t>(packed.size());
    writeFile("bad.pac", rawPac(3, packed, {{"bad.txt", 12, size, stored}}));
    writeFile("kind.pac", rawPac(4, packed, {{"kind.txt", 12, size, stored}}));
    writeFile("huge.pac", rawPac(1, packed, {{"huge.txt", 12, 0x7FFFFFFF, stored}}));
    ArchiveSet set;
    ASSERT_TRUE(set.addArchive("bad.pac"));
    ASSERT_TRUE(set.addArchive("kind.pac"));
    ASSERT_TRUE(set.addArchive("huge.pac"));
    for (const char* name : {"bad.txt", "kind.txt"}) {
        SCOPED_TRACE(name);
        // Four bytes more than the entry holds and a fill of 0xAA show that failure zeroes the
        // whole buffer, including the part behind the entry and anything already decoded.
        Bytes out(text.size() + 4, 0xAA);
        EXPECT_FALSE(set.readEntry(*set.findEntry(name), out));
        EXPECT_EQ(out, Bytes(out.size(), 0));
        EXPECT_FALSE(set.decodeEntry(*set.findEntry(name)));
    }
    EXPECT_FALSE(set.decodeEntry(*set.findEntry("huge.txt"))) << "refused before allocating";

    // A loose file that shrank after it was added gives a short read.
    writeFile("loose.bin", "0123456789");
    ASSERT_TRUE(set.addFile("loose.bin"));
    // The entry was added with 10 bytes and only 4 are left; those four must not stay in the
    // output either.
    writeFile("loose.bin", "0123");
    Bytes out(10, 0xAA);
    EXPECT_FALSE(set.readEntry(*set.findEntry("loose.bin"), out));
    EXPECT_EQ(out, Bytes(10, 0));
}

} // namespace
} // namespace tavolle
