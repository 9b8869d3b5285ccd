/*
 * Loads the game's archive sets from a folder of small archives and checks which archive answers
 * for a name. The archives share the entry common.dat, so the one a lookup lands in shows the
 * order of loading. The fixture writes them before each test; a test then adds, removes or renames
 * one and calls loadArchiveSets, which returns a failure, or nothing on success.
 */
#include "resources/archive_plan.h"

#include "platform/gbk.h"
#include "resources/pac_writer.h"
#include "support/pac_files.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>

namespace tavolle {
namespace {

using test::bytesOf;

class ArchivePlanTest : public test::ScratchDir {
  protected:
    // Classic.pac is not among these: loading succeeds without it, and the test that wants it
    // writes its own.
    void SetUp() override {
        ScratchDir::SetUp();
        for (const char* name : {"Voice", "Stand", "Face", "Thumbnail", "System", "Script", "Bgm",
                                 "Visual", "Bg", "Movie", "Se", "Table", "Vestry", "Vestry2"})
            pac(name, {"common.dat", std::string(name) + ".dat"});
    }
    // An archive "<name>.pac" whose entries hold their archive's name.
    void pac(const std::string& name, std::vector<std::string> entries) {
        const auto text = bytesOf(name);
        std::vector<PacMember> members;
        for (const auto& entry : entries)
            members.push_back({entry, text});
        test::writePac(name + ".pac", Compression::Lzss, members);
    }
    // Tells which file an entry comes from, without the extension: an entry of Stand.pac gives
    // "Stand", a loose op.mpg gives "op".
    static std::string from(const ArchiveSet& set, std::string_view name) {
        const ArchiveEntry* entry = set.findEntry(name);
        return entry ? entry->path.stem().string() : "none";
    }
};

TEST_F(ArchivePlanTest, AddOnArchivesComeFirstInEverySet) {
    pac("Classic", {"common.dat", "Stand.dat"});
    ArchiveSets sets;
    ASSERT_FALSE(loadArchiveSets(sets));
    EXPECT_EQ(from(sets.main, "common.dat"), "Classic");
    EXPECT_EQ(from(sets.face, "Vestry.dat"), "Vestry");
    EXPECT_EQ(from(sets.voice, "common.dat"), "Classic");
    EXPECT_EQ(from(sets.stand, "Stand.dat"), "Classic");
    EXPECT_EQ(from(sets.main, "Table.dat"), "Table");
    EXPECT_EQ(from(sets.main, "Voice.dat"), "none") << "each set has its own archives";
    EXPECT_EQ(from(sets.thumbnail, "Thumbnail.dat"), "Thumbnail");

    // The stand set takes the Vestry archives twice: ahead of Stand and again behind it.
    std::vector<std::string> order;
    for (const ArchiveEntry& e : sets.stand.entries())
        order.push_back(e.path.stem().string());
    // std::unique drops only equal neighbours. The two entries of one archive become one name,
    // while the second Vestry, with Stand in between, stays visible.
    order.erase(std::unique(order.begin(), order.end()), order.end());
    EXPECT_THAT(order, ::testing::ElementsAre("Classic", "Vestry", "Vestry2", "Stand", "Vestry",
                                              "Vestry2"));
}

TEST_F(ArchivePlanTest, MoviesMayBeAFolderOfLooseFiles) {
    std::filesystem::remove("Movie.pac");
    writeFile("movie/Op/op.mpg", "op");
    ArchiveSets sets;
    ASSERT_FALSE(loadArchiveSets(sets));
    EXPECT_EQ(from(sets.main, "OP.MPG"), "op");
}

TEST_F(ArchivePlanTest, AMissingRequiredArchiveIsNamed) {
    for (const char* missing : {"Voice", "Vestry2", "Movie", "Table"}) {
        SCOPED_TRACE(missing);
        const std::string file = std::string(missing) + ".pac";
        std::filesystem::rename(file, "away");
        ArchiveSets sets;
        const auto failure = loadArchiveSets(sets);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->name, file);
        EXPECT_EQ(platform::gbkToUtf8(failure->message), "档案(" + file + ")初始化失败");
        // Put back so that each round lacks just one archive, the one the failure has to name.
        std::filesystem::rename("away", file);
    }
}

} // namespace
} // namespace tavolle
