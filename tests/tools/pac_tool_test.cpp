// tavolle-kit pac, run as the authors run it.

#include "platform/gbk.h"
#include "resources/archive_set.h"
#include "resources/pac_writer.h"
#include "support/kit_run.h"
#include "support/pac_files.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>

namespace tavolle {
namespace {

using test::bytesOf;
using test::kit;
using test::KitRun;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// Packs a small source tree with each compression kind, then reads the archives back through
// ArchiveSet and through the tool's own list and extract, comparing the bytes with the sources.
// Further tests hand the tool archives written by test::writePac or buildPac, with names or damage
// chosen to be awkward. The fixture's files exist in every test, and each test adds its own beside
// them. Exit status, message and what is left on disk are checked together, since a right message
// alone would not show that nothing was written.
class PacToolTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        // 3000 letters plus 11 and 9 bytes of script lines make 3020, the size the list test looks
        // for. The long run of one letter makes the file easy to compress.
        writeFile("src/script.txt", std::string(3000, 'a') + "Message 1\r\nWait 20\r\n");
        writeFile("src/pictures/背景.bmp", Bytes(5000, 0x40));
        // An empty file two folders down: it must still become an entry, of size 0, under its bare
        // name.
        writeFile("src/pictures/zz/empty.dat", "");
        // Must be left out: the expected 4 entries are the three other files under src and
        // loose.ogg.
        writeFile("src/.hidden", "not packed");
        writeFile("loose.ogg", "OggS loose");
    }
};

TEST_F(PacToolTest, RoundTripsEveryKindThroughTheGame) {
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        const std::string number = std::to_string(kind);
        const std::string out = "k" + number + ".pac", folder = "x" + number;
        const KitRun created = kit("pac create " + out + " --kind " + number + " src loose.ogg");
        ASSERT_EQ(created.status, 0) << created.output;
        EXPECT_THAT(created.output, HasSubstr("4 entries"));

        ArchiveSet set;
        ASSERT_TRUE(set.addArchive(out));
        std::vector<std::string> names;
        for (const ArchiveEntry& e : set.entries()) {
            names.push_back(e.name);
            EXPECT_EQ(static_cast<int>(e.compression), kind);
        }
        // Folders are dropped from the names, but the order agrees with the paths inside src:
        // pictures/zz/empty.dat, then pictures/背景.bmp, then script.txt. The second input follows
        // the whole of the first. Names are held in GBK, hence the byte escapes.
        EXPECT_THAT(names, ::testing::ElementsAre("empty.dat", "\xB1\xB3\xBE\xB0.bmp", "script.txt",
                                                  "loose.ogg"));
        // Lookup ignores case, so SCRIPT.TXT finds script.txt.
        EXPECT_EQ(*set.decodeEntry(*set.findEntry("SCRIPT.TXT")), readFile("src/script.txt"));
        EXPECT_EQ(*set.decodeEntry(*set.findEntry("\xB1\xB3\xBE\xB0.bmp")), Bytes(5000, 0x40));
        EXPECT_EQ(set.findEntry("empty.dat")->size, 0u);
        // Kind 0 stores the bytes as they are, so only the other kinds can be held to a smaller
        // size.
        if (kind != 0) {
            EXPECT_LT(set.findEntry("script.txt")->storedSize, 1000u) << "really compresses";
        }

        const KitRun listed = kit("pac list " + out);
        ASSERT_EQ(listed.status, 0) << listed.output;
        EXPECT_THAT(listed.output, HasSubstr("背景.bmp"));
        EXPECT_THAT(listed.output, HasSubstr("3020 "));

        const KitRun extracted = kit("pac extract " + out + " " + folder);
        ASSERT_EQ(extracted.status, 0) << extracted.output;
        EXPECT_EQ(readFile(folder + "/背景.bmp"), Bytes(5000, 0x40));
        EXPECT_EQ(readFile(folder + "/loose.ogg"), bytesOf("OggS loose"));
    }
    // The archive lies inside the folder being packed. The first run creates it there, so the
    // second run meets it among its inputs and must skip it; otherwise it would differ from
    // k1.pac, which was made outside src from the same files.
    ASSERT_EQ(kit("pac create src/again.pac --kind 1 src loose.ogg").status, 0);
    ASSERT_EQ(kit("pac create src/again.pac --kind 1 src loose.ogg").status, 0);
    EXPECT_EQ(readFile("src/again.pac"), readFile("k1.pac"))
        << "the same inputs give the same archive, which is not packed into itself";
}

TEST_F(PacToolTest, ErrorsSayWhatIsWrongAndFail) {
    // The two names differ only in case and come from different folders. With folders dropped and
    // lookup ignoring case, one would hide the other, so create refuses the pair.
    writeFile("a/Same.txt", "1");
    writeFile("b/same.TXT", "2");
    // 60 letters and ".txt" make 64 bytes, one more than an entry name holds.
    writeFile("long/" + std::string(60, 'x') + ".txt", "too long");
    writeFile("emoji/😀.txt", "no GBK");
    writeFile("notpac.pac", "PAC but nothing more");
    // Status 2 stands for a command line that cannot be understood, 1 for one that is understood
    // but fails on its files. An empty expected message would match anything, so each case names a
    // telling part of the text.
    const test::KitCase cases[] = {
        {"", 2, "subcommands:"},
        {"nothing", 2, "unknown subcommand 'nothing'"},
        {"pac", 2, "which of create, list or extract"},
        {"pac pack x.pac", 2, "unknown action 'pack'"},
        {"pac create out.pac src", 2, "needs --kind"},
        {"pac create out.pac --kind 4 src", 2, "--kind must be 0, 1, 2 or 3"},
        {"pac create out.pac --kind 0 missing", 1, "no such file or folder: 'missing'"},
        {"pac create out.pac --kind 0 a b", 1, "differ at most in case"},
        {"pac create out.pac --kind 0 long", 1, "64 bytes in GBK; entry names hold at most 63"},
        {"pac create out.pac --kind 0 emoji", 1, "cannot be written in GBK"},
        {"pac create nowhere/out.pac --kind 0 src", 1, "cannot write 'nowhere/out.pac'"},
        {"pac list", 2, "list needs exactly one archive"},
        {"pac list missing.pac", 1, "cannot open 'missing.pac'"},
        {"pac list notpac.pac", 1, "is not a .pac archive"},
        {"pac extract notpac.pac out", 1, "is not a .pac archive"},
    };
    test::expectKitRuns(cases);
    EXPECT_FALSE(std::filesystem::exists("out.pac")) << "a failed create leaves nothing behind";
}

// A killed create leaves its temporary file beside the archive; the next create of the same
// archive removes it (ten killed runs of a large archive once filled a disk).
TEST_F(PacToolTest, CreateRemovesTheTemporariesOfEarlierRunsThatWereKilled) {
    // The leftovers are the archive's name plus a dot and six characters. The file for other.pac
    // has the same ending but another archive's name, so it must survive.
    for (const char* stale : {"out.pac.AbC123", "out.pac.x9y8z7"})
        writeFile(stale, std::string(10000, 'p'));
    writeFile("other.pac.AbC123", "another archive's");
    const KitRun run = kit("pac create out.pac --kind 0 loose.ogg");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> names;
    // The filter takes any name containing ".pac", so a temporary left by this very run would show
    // up too. Directory order is unspecified, hence the unordered match.
    for (const auto& item : std::filesystem::directory_iterator("."))
        if (item.path().filename().string().find(".pac") != std::string::npos)
            names.push_back(item.path().filename());
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("out.pac", "other.pac.AbC123"));
}

// An archive from outside may name its entries with terminal commands: they are shown, never
// obeyed.
TEST_F(PacToolTest, ListShowsTheControlCharactersOfNamesAsEscapes) {
    const Bytes data = bytesOf("data");
    // The first name starts with the escape sequence that sets a terminal's title, ended by the
    // bell character 0x07. The last is ordinary Chinese text in GBK, which must come out readable
    // and not escaped byte by byte.
    const PacMember members[] = {{"\x1B]0;title\x07x.bmp", data},
                                 {"line\nbreak.txt", data},
                                 {"del\x7F.txt", data},
                                 {"back\\slash.txt", data},
                                 {*platform::utf8ToGbk("背景.bmp"), data}};
    test::writePac("odd.pac", Compression::Stored, members);
    const KitRun run = kit("pac list odd.pac");
    EXPECT_EQ(run.status, 0) << run.output;
    // The backslash is itself shown as \x5C, so an escape in the list cannot be confused with a
    // name that really contains those characters. The leading spaces and the final newline pin the
    // whole name.
    for (const char* shown : {"  \\x1B]0;title\\x07x.bmp\n", "  line\\x0Abreak.txt\n",
                              "  del\\x7F.txt\n", "  back\\x5Cslash.txt\n", "  背景.bmp\n"})
        EXPECT_THAT(run.output, HasSubstr(shown));
    EXPECT_EQ(run.output.find('\x1B'), std::string::npos);
    EXPECT_EQ(run.output.find('\x7F'), std::string::npos);
    // Extract may also print names in its messages, so its output is held to the same rule; its
    // status does not matter here.
    const KitRun extract = kit("pac extract odd.pac out");
    EXPECT_EQ(extract.output.find('\x1B'), std::string::npos) << extract.output;
}

TEST_F(PacToolTest, ExtractWritesOnlyInsideItsFolder) {
    const Bytes data = bytesOf("data");
    // The first two names would lead out of the folder, and the third holds a backslash, a path
    // separator on Windows. The last two are the same name when case is ignored, so only the
    // earlier can be found by lookup.
    const PacMember members[] = {{"../escape.txt", data},
                                 {"..", data},
                                 {"sub\\x.txt", data},
                                 {"good.txt", data},
                                 {"GOOD.txt", data}};
    test::writePac("odd.pac", Compression::Stored, members);
    const KitRun run = kit("pac extract odd.pac out");
    // One refused name fails the whole run, yet the others are still handled: good.txt is written
    // all the same.
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("'../escape.txt' has no usable file name"));
    EXPECT_THAT(run.output, HasSubstr("'GOOD.txt' is hidden by the earlier 'good.txt'"));
    EXPECT_FALSE(std::filesystem::exists("escape.txt"));
    std::vector<std::string> written;
    for (const auto& item : std::filesystem::directory_iterator("out"))
        written.push_back(item.path().filename());
    // Exactly one file: sub\x.txt is not written under some altered name either.
    EXPECT_THAT(written, ::testing::ElementsAre("good.txt"));

    const Bytes text(1000, 'z');
    const PacMember one[] = {{"broken.txt", text}};
    Bytes broken = *buildPac(Compression::Zlib, one);
    // One changed byte past the header is enough to spoil the compressed data. The archive itself
    // must still open, as the message has to name the entry and not the archive.
    broken[kPacHeaderSize + 4] ^= 0xFF;
    writeFile("broken.pac", broken);
    const KitRun damaged = kit("pac extract broken.pac out");
    EXPECT_EQ(damaged.status, 1);
    EXPECT_THAT(damaged.output, HasSubstr("'broken.txt' cannot be decoded"));
}

} // namespace
} // namespace tavolle
