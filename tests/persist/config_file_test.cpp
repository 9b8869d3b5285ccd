#include "persist/config_file.h"

#include "platform/bytes.h"
#include "platform/files.h"
#include "resources/huffman_codec.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolle {
namespace {

bool sameBytes(const ConfigRecord& a, const ConfigRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

ConfigRecord defaults() {
    ConfigRecord record;
    SetConfigDefaults(record);
    return record;
}

// A record with every byte set, kept within the ranges a load keeps values in.
ConfigRecord busyRecord() {
    ConfigRecord record;
    std::mt19937 random(7);
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    for (std::size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<std::uint8_t>(random());
    ClampConfig(record);
    return record;
}

class ConfigFileTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ASSERT_TRUE(platform::makeDirectory("Save"));
    }
    static std::vector<std::uint8_t> fileBytes() { return *platform::readWholeFile(kConfigPath); }
};

TEST_F(ConfigFileTest, RoundTripKeepsEveryByte) {
    const ConfigRecord saved = busyRecord();
    ASSERT_TRUE(SaveConfig(saved));
    const std::vector<std::uint8_t> file = fileBytes();
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(platform::loadU32(&file[0]), 100u);
    EXPECT_EQ(platform::loadU32(&file[4]), 4892u);
    // The rest is exactly the record's Huffman stream.
    std::vector<std::uint8_t> raw(kConfigSize);
    HuffmanCodec::decode(raw, std::span(file).subspan(8));
    EXPECT_EQ(std::memcmp(raw.data(), &saved, kConfigSize), 0);

    ConfigRecord loaded;
    ASSERT_TRUE(LoadConfig(loaded));
    EXPECT_TRUE(sameBytes(loaded, saved));

    // The defaults too, the record a first run writes.
    ASSERT_TRUE(SaveConfig(defaults()));
    ASSERT_TRUE(LoadConfig(loaded));
    EXPECT_TRUE(sameBytes(loaded, defaults()));
}

TEST_F(ConfigFileTest, ForeignFileGivesDefaultsWhichAreWrittenBack) {
    std::vector<std::uint8_t> file = encodeConfigFile(busyRecord());
    platform::storeU32(file.data(), 101);
    ASSERT_TRUE(platform::writeFileAtomic(kConfigPath, file));
    ConfigRecord loaded = busyRecord();
    EXPECT_FALSE(LoadConfig(loaded));
    EXPECT_TRUE(sameBytes(loaded, defaults()));
    // What start-up then does: write the defaults, which the next run reads back.
    ASSERT_TRUE(SaveConfig(loaded));
    ConfigRecord next;
    EXPECT_TRUE(LoadConfig(next));
    EXPECT_TRUE(sameBytes(next, defaults()));
}

TEST_F(ConfigFileTest, DamagedFilesKeepTheDefaults) {
    const std::vector<std::uint8_t> good = encodeConfigFile(busyRecord());
    auto withHeader = [](std::uint32_t format, std::uint32_t size, std::vector<std::uint8_t> rest) {
        std::vector<std::uint8_t> file(8 + rest.size());
        platform::storeU32(file.data(), format);
        platform::storeU32(file.data() + 4, size);
        if (!rest.empty()) std::memcpy(file.data() + 8, rest.data(), rest.size());
        return file;
    };
    const std::vector<std::uint8_t> stream(good.begin() + 8, good.end());
    std::vector<std::uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x01;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        bool loads;
    } cases[] = {
        {"empty", {}, false},
        {"half a header", {100, 0, 0, 0}, false},
        {"header only", withHeader(100, 4892, {}), false},
        {"wrong size", withHeader(100, 4891, stream), false},
        {"cut by one byte", std::vector<std::uint8_t>(good.begin(), good.end() - 1), false},
        {"cut in the tree", std::vector<std::uint8_t>(good.begin(), good.begin() + 40), false},
        {"a tree of too many nodes", withHeader(100, 4892, std::vector<std::uint8_t>(600, 0xFF)),
         false},
        // A changed bit still decodes to a whole record: the values are clamped, not refused.
        {"one bit changed", flipped, true},
        {"trailing bytes",
         [&] {
             auto f = good;
             f.push_back(0);
             return f;
         }(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(platform::writeFileAtomic(kConfigPath, c.file));
        ConfigRecord loaded = busyRecord();
        EXPECT_EQ(LoadConfig(loaded), c.loads);
        if (!c.loads) {
            EXPECT_TRUE(sameBytes(loaded, defaults()));
        }
    }
    std::filesystem::remove("Save/Config.dat");
    ConfigRecord loaded;
    EXPECT_FALSE(LoadConfig(loaded));
    EXPECT_TRUE(sameBytes(loaded, defaults()));
}

// What cannot be loaded is kept beside the defaults that replace it, replacing an older copy,
// and the player is told; a missing file is simply a first run.
TEST_F(ConfigFileTest, AnUnusableFileIsKeptAsConfigDatBadAndStandardErrorSaysSo) {
    std::vector<std::uint8_t> foreign = encodeConfigFile(busyRecord());
    std::vector<std::uint8_t> cut(foreign.begin(), foreign.begin() + 40); // in the code tree
    platform::storeU32(foreign.data(), 101);
    std::vector<std::uint8_t> padded = encodeConfigFile(busyRecord());
    padded.resize(kMaxConfigFileSize + 1, 0); // a whole record, but more than any file holds
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"damaged", cut},
        {"foreign", foreign},
        {"larger than a configuration can be", padded},
    };
    writeFile("Save/Config.dat.bad", "an older copy");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("Save/Config.dat", c.file);
        ConfigRecord loaded = busyRecord();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadConfig(loaded));
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Config.dat.bad"));
        EXPECT_TRUE(sameBytes(loaded, defaults()));
        EXPECT_EQ(readFile("Save/Config.dat.bad"), c.file);
        EXPECT_FALSE(std::filesystem::exists("Save/Config.dat"));
    }
    // A FIFO is refused at once, without waiting for a writer, and set aside the same way.
    ASSERT_EQ(::mkfifo("Save/Config.dat", 0600), 0);
    ConfigRecord loaded;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadConfig(loaded));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Config.dat.bad"));
    EXPECT_TRUE(std::filesystem::is_fifo("Save/Config.dat.bad"));
    // No file: defaults, nothing said, nothing set aside.
    std::filesystem::remove("Save/Config.dat.bad");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadConfig(loaded));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists("Save/Config.dat.bad"));
}

TEST_F(ConfigFileTest, AHugeFileIsDamageAndIsNeverReadWhole) {
    // 40 GB, sparse: reading it whole would end in an allocation failure before any window.
    writeFile("Save/Config.dat", encodeConfigFile(busyRecord()));
    ASSERT_EQ(::truncate("Save/Config.dat", std::int64_t{40} << 30), 0);
    ConfigRecord loaded = busyRecord();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadConfig(loaded));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sameBytes(loaded, defaults()));
    std::filesystem::remove("Save/Config.dat.bad");
}

TEST_F(ConfigFileTest, ARecordOfOneByteValueLoads) {
    // A single-leaf tree takes no bits per byte: a two-byte stream is a whole record.
    ConfigRecord uniform;
    std::memset(&uniform, 0x00, sizeof uniform);
    const std::vector<std::uint8_t> file = encodeConfigFile(uniform);
    EXPECT_EQ(file.size(), 10u);
    ConfigRecord loaded;
    EXPECT_TRUE(decodeConfigFile(file, loaded));
}

TEST_F(ConfigFileTest, FailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(SaveConfig(defaults()));
    const std::vector<std::uint8_t> before = fileBytes();
    // Files may not grow past 16 bytes: the write of the new file fails part way.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool saved = SaveConfig(busyRecord());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(fileBytes(), before);
    ConfigRecord loaded;
    EXPECT_TRUE(LoadConfig(loaded));
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("Save"))
        ++files;
    EXPECT_EQ(files, 1);
    // Without the Save folder nothing can be written.
    std::filesystem::remove_all("Save");
    EXPECT_FALSE(SaveConfig(defaults()));
}

} // namespace
} // namespace tavolle
