#include "platform/files.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tavolle::platform;

namespace {

// A scratch folder holding "Data/Sub/Loading.bmp".
class FilesTest : public tavolle::test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        writeFile("Data/Sub/Loading.bmp", "picture");
    }
};

using tavolle::test::bytesOf;

} // namespace

TEST_F(FilesTest, GamePathsIgnoreAsciiCaseAndUseBackslashes) {
    EXPECT_EQ(hostPath("DATA\\sub\\LOADING.BMP"), fs::path("Data/Sub/Loading.bmp"));
    EXPECT_TRUE(fileExists("data\\SUB\\loading.bmp"));
    // Missing components keep their spelling, so new files land where they were named.
    EXPECT_EQ(hostPath("data\\New\\File.dat"), fs::path("Data/New/File.dat"));
    EXPECT_FALSE(fileExists("data\\sub"));
    // GBK names map to UTF-8 on the host.
    EXPECT_EQ(hostPath("\xD6\xD0.txt"), fs::path("中.txt"));
}

TEST_F(FilesTest, ReadsWritesAndSeeks) {
    ASSERT_TRUE(makeDirectory("Save\\"));
    EXPECT_TRUE(makeDirectory("save")); // existing folder is fine
    {
        auto out = File::openWrite("Save\\a.dat");
        ASSERT_TRUE(out);
        EXPECT_EQ(out->write(bytesOf("hello world")), 11u);
        EXPECT_TRUE(out->close());
    }
    auto in = File::openRead("SAVE\\A.DAT");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->size(), 11u);
    std::uint8_t buf[5];
    EXPECT_TRUE(in->seek(6, File::Origin::Begin));
    EXPECT_EQ(in->read(buf), 5u);
    EXPECT_EQ(std::string(buf, buf + 5), "world");
    EXPECT_EQ(in->read(buf), 0u);
    EXPECT_EQ(in->readAt(0, buf), 5u);
    EXPECT_EQ(std::string(buf, buf + 5), "hello");
    EXPECT_EQ(in->tell(), 11u);
    EXPECT_FALSE(File::openRead("Save\\missing.dat"));
    EXPECT_FALSE(File::openRead("Save")); // a folder is not a file
}

TEST_F(FilesTest, AtomicWriteReplacesOrKeepsTheOldFile) {
    ASSERT_TRUE(writeFileAtomic("Config.dat", bytesOf("old")));
    ASSERT_TRUE(writeFileAtomic("config.DAT", bytesOf("new!")));
    EXPECT_EQ(readWholeFile("Config.dat"), bytesOf("new!"));
    // A write that cannot even start (missing folder) fails and leaves nothing behind.
    EXPECT_FALSE(writeFileAtomic("Nowhere\\Config.dat", bytesOf("x")));
    if (::geteuid() != 0) {
        // A folder without write permission keeps the old file untouched.
        fs::create_directory("locked");
        ASSERT_TRUE(writeFileAtomic("locked\\c.dat", bytesOf("kept")));
        ::chmod("locked", 0555);
        EXPECT_FALSE(writeFileAtomic("locked\\c.dat", bytesOf("lost")));
        ::chmod("locked", 0755);
        EXPECT_EQ(readWholeFile("locked\\c.dat"), bytesOf("kept"));
    }
    int leftovers = 0;
    for (auto& entry : fs::directory_iterator("."))
        leftovers += entry.path().string().find(".dat.") != std::string::npos;
    EXPECT_EQ(leftovers, 0);
}

TEST_F(FilesTest, ListsFoldersSortedWithKinds) {
    fs::create_directory_symlink(dir() / "Data" / "Sub", dir() / "Data" / "Link");
    writeFile("Data/b.txt", "");
    auto entries = listDirectory("data");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Link");
    EXPECT_TRUE(entries[0].isSymlink);
    EXPECT_EQ(entries[1].name, "Sub");
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_FALSE(entries[1].isSymlink);
    EXPECT_EQ(entries[2].name, "b.txt");
    EXPECT_FALSE(entries[2].isDirectory);
}
