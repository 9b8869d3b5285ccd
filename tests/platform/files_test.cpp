/*
 * Exercises the file layer on a real file system: paths in the game's form, with backslashes, any
 * ASCII case and GBK bytes, are resolved to host files that are then read, written, listed or
 * replaced. The paths are relative, so the tests depend on the scratch folder being the working
 * directory. Direct POSIX and std::filesystem calls prepare states such as a FIFO, a link or a
 * locked folder, and check the outcome independently of the layer under test.
 */
#include "platform/files.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tavolle::platform;

namespace {

// A scratch folder holding "Data/Sub/Loading.bmp".
class FilesTest : public tavolle::test::ScratchDir {
  protected:
    void SetUp() override {
        // The base sets up the scratch folder, so it must run before the picture is written.
        ScratchDir::SetUp();
        writeFile("Data/Sub/Loading.bmp", "picture");
    }
};

using tavolle::test::bytesOf;

} // namespace

TEST_F(FilesTest, GamePathsIgnoreAsciiCaseAndUseBackslashes) {
    // Components that exist are matched without regard to case and returned as they are spelled on
    // disk, which a case-sensitive host needs in order to open them.
    EXPECT_EQ(hostPath("DATA\\sub\\LOADING.BMP"), fs::path("Data/Sub/Loading.bmp"));
    EXPECT_TRUE(fileExists("data\\SUB\\loading.bmp"));
    // Missing components keep their spelling, so new files land where they were named.
    EXPECT_EQ(hostPath("data\\New\\File.dat"), fs::path("Data/New/File.dat"));
    // The path does resolve, but to a folder, and only files count.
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
    // The cursor is at 6 + 5 = 11, the end of the file; reading there returns zero bytes.
    EXPECT_EQ(in->read(buf), 0u);
    // readAt() takes an absolute offset and leaves the cursor alone, so tell() still gives 11
    // afterwards.
    EXPECT_EQ(in->readAt(0, buf), 5u);
    EXPECT_EQ(std::string(buf, buf + 5), "hello");
    EXPECT_EQ(in->tell(), 11u);
    EXPECT_FALSE(File::openRead("Save\\missing.dat"));
    EXPECT_FALSE(File::openRead("Save")); // a folder is not a file
}

TEST_F(FilesTest, AtomicWriteReplacesOrKeepsTheOldFile) {
    ASSERT_TRUE(writeFileAtomic("Config.dat", bytesOf("old")));
    // The other spelling must find the existing file and replace it. Otherwise a case-sensitive
    // host would end up with two files.
    ASSERT_TRUE(writeFileAtomic("config.DAT", bytesOf("new!")));
    EXPECT_EQ(readWholeFile("Config.dat"), bytesOf("new!"));
    // A write that cannot even start (missing folder) fails and leaves nothing behind.
    EXPECT_FALSE(writeFileAtomic("Nowhere\\Config.dat", bytesOf("x")));
    // Root may write whatever the permission bits say, so the refusal can only be observed as
    // another user.
    if (::geteuid() != 0) {
        // A folder without write permission keeps the old file untouched.
        fs::create_directory("locked");
        ASSERT_TRUE(writeFileAtomic("locked\\c.dat", bytesOf("kept")));
        ::chmod("locked", 0555);
        // The file itself is writable, but the new content first goes into a temporary beside it,
        // and the folder does not allow one to be created.
        EXPECT_FALSE(writeFileAtomic("locked\\c.dat", bytesOf("lost")));
        ::chmod("locked", 0755);
        EXPECT_EQ(readWholeFile("locked\\c.dat"), bytesOf("kept"));
    }
    // Temporaries are named after their target with a further suffix, so ".dat." inside a path
    // marks one that was left behind.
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
    // The order is by byte value, so capitals precede small letters: "Link", "Sub", "b.txt".
    EXPECT_EQ(entries[0].name, "Link");
    EXPECT_TRUE(entries[0].isSymlink);
    EXPECT_EQ(entries[1].name, "Sub");
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_FALSE(entries[1].isSymlink);
    EXPECT_EQ(entries[2].name, "b.txt");
    EXPECT_FALSE(entries[2].isDirectory);
}

// Opens that would wait for a writer (a FIFO) are refused at once. Should one wait after all,
// the test itself opens the other end so that it ends, and fails.
TEST_F(FilesTest, FilesThatAreNotRegularAreRefusedWithoutWaiting) {
    ASSERT_TRUE(makeDirectory("Save\\"));
    ASSERT_EQ(::mkfifo("Save/Config.dat", 0600), 0);
    const std::vector<std::pair<const char*, std::function<bool()>>> opens = {
        {"openRead", [] { return File::openRead("Save\\Config.dat").has_value(); }},
        {"openWrite", [] { return File::openWrite("Save\\Config.dat").has_value(); }},
        {"readWholeFile", [] { return readWholeFile("Save\\Config.dat").has_value(); }},
        {"readFileCapped", [] { return readFileCapped("Save\\Config.dat", 64).data.has_value(); }},
    };
    for (const auto& [what, open] : opens) {
        // Each open gets its own thread so that the wait for it can be limited. The future's
        // destructor joins that thread, so a stuck open has to be released before the loop can go
        // on.
        auto opened = std::async(std::launch::async, open);
        if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // The reader comes first: a non-blocking open for writing fails on a FIFO that has no
            // reader. With both ends open, a stuck open of either direction can finish, and they
            // stay open until it has.
            const int reader = ::open("Save/Config.dat", O_RDONLY | O_NONBLOCK);
            const int writer = ::open("Save/Config.dat", O_WRONLY | O_NONBLOCK);
            opened.wait();
            ::close(reader);
            ::close(writer);
            ADD_FAILURE() << what << " waited on a FIFO";
            continue;
        }
        EXPECT_FALSE(opened.get()) << what;
    }
}

TEST_F(FilesTest, ACappedReadTakesAtMostItsLimitAndSaysWhenThereWasMore) {
    // A sparse file far larger than memory: only the limit is ever allocated.
    {
        auto out = File::openWrite("big.dat");
        ASSERT_TRUE(out);
        // Extends the empty file to 40 GiB without writing any data. The shift is done in 64 bits
        // because the result does not fit an int.
        ASSERT_EQ(::truncate("big.dat", std::int64_t{40} << 30), 0);
    }
    // A limit equal to the size, 7, is not too large. With a limit of 3 the first three bytes are
    // still returned and the flag reports the rest, so tooLarge is no failure: data is absent only
    // when the file cannot be read.
    const struct {
        const char* file;
        std::uint64_t limit;
        std::size_t bytes;
        bool tooLarge;
    } cases[] = {
        {"Data/Sub/Loading.bmp", 64, 7, false}, // "picture"
        {"Data/Sub/Loading.bmp", 7, 7, false},
        {"Data/Sub/Loading.bmp", 3, 3, true},
        {"big.dat", 4096, 4096, true},
    };
    for (const auto& c : cases) {
        const CappedRead read = readFileCapped(c.file, c.limit);
        ASSERT_TRUE(read.data) << c.file;
        EXPECT_EQ(read.data->size(), c.bytes) << c.file << " " << c.limit;
        EXPECT_EQ(read.tooLarge, c.tooLarge) << c.file << " " << c.limit;
    }
    EXPECT_FALSE(readFileCapped("missing.dat", 64).data);
}

TEST_F(FilesTest, AnAtomicWriteRemovesTheTemporariesOfEarlierWritesThatWereCutShort) {
    fs::create_directory("Save");
    for (const char* stale : {"Save/Config.dat.a1B2c3", "Save/Config.dat.zzzzzz"})
        writeFile(stale, "left by a killed run");
    // Not of this file's pattern, or not a file of ours to remove: they stay.
    const std::vector<fs::path> kept = {"Save/Config.dat.bad", "Save/Config.dat.1234567",
                                        "Save/Script.dat.a1B2c3", "Save/Config.dat.link12"};
    // Each of these misses the pattern of the target's name plus six letters or digits: one suffix
    // has three characters, one has seven, and one belongs to another target.
    for (const fs::path& path : std::span(kept).first(3))
        writeFile(path, "keep");
    // This suffix does have six characters, so being a link is what spares it. Its target is
    // relative to Save, where the link lies.
    fs::create_symlink("../Data/Sub/Loading.bmp", kept[3]);

    ASSERT_TRUE(writeFileAtomic("Save\\Config.dat", bytesOf("new")));
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator("Save"))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Config.dat", "Config.dat.1234567", "Config.dat.bad",
                                               "Config.dat.link12", "Script.dat.a1B2c3"}));
    EXPECT_EQ(readWholeFile("Data\\Sub\\Loading.bmp"), bytesOf("picture"));
}
