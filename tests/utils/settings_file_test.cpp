/*
 * Takes the settings file through opening, changing the refresh flag and saving, on real files in
 * a scratch folder. The fixture records that folder as the installed game, so openInstalled finds
 * its Config.dat through the recorded setting. The successful cases put an image on disk, open it
 * and compare whole images, so a change to an unrelated byte shows. The failing cases check the
 * result code and that save() refuses or fails.
 */
#include "persist/config_file.h"
#include "persist/install_folder.h"
#include "platform/bytes.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "tools/settings/settings_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace tavolle::settings {
namespace {

// An image in which every byte is set, so that a change to any byte but the flag shows.
ConfigImage noisyImage(std::uint32_t flag) {
    ConfigImage image;
    // The seed is fixed, so two images differ in their flag alone and a failure repeats exactly.
    std::mt19937 random(4892);
    for (auto& byte : image)
        byte = static_cast<std::uint8_t>(random());
    // Stored after the random fill, which would otherwise overwrite the flag.
    platform::storeU32(&image[kMaxRefreshRateOffset], flag);
    return image;
}

// The scratch folder is the installed game: its folder is recorded in a configuration folder
// of the test's own.
class SettingsFileTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        // Must come before recordInstallFolder: the folder would otherwise be recorded in the
        // configuration of whoever runs the test.
        xdg_.emplace("XDG_CONFIG_HOME", (dir() / "config").c_str());
        ASSERT_TRUE(recordInstallFolder(dir()));
    }
    void TearDown() override {
        // Ended here, in the reverse order of SetUp; left to the member's destructor, the override
        // would outlast the scratch folder's TearDown.
        xdg_.reset();
        ScratchDir::TearDown();
    }

    fs::path configFile() const { return dir() / "Save" / "Config.dat"; }
    void writeImage(const ConfigImage& image) {
        ASSERT_TRUE(writeFile(configFile(), encodeConfigImage(image)));
    }
    ConfigImage imageOnDisk() {
        ConfigImage image{};
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros can only be used in functions
        // returning void. A failed read is reported and the function still returns an image.
        EXPECT_EQ(decodeConfigImage(readFile(configFile()), image), ConfigImageRead::Read);
        return image;
    }

  private:
    std::optional<test::ScopedEnv> xdg_;
};

TEST_F(SettingsFileTest, SwitchingChangesOnlyTheRefreshFlag) {
    struct Case {
        std::uint32_t stored;
        bool shown;
        bool chosen;
        std::uint32_t written;
    };
    // The flag is the whole 32-bit word: a value set in its upper bytes only is "on" too.
    const Case cases[] = {{0, false, true, 1},
                          {1, true, false, 0},
                          {7, true, false, 0},
                          {0x01000100, true, false, 0}};
    // Each case chooses the opposite of what is shown. For 0x01000100 the lowest byte is 0, so
    // code that looked at that byte alone would show the box as off; the whole word is not zero,
    // so it is on, and switching it off must write 0.
    for (const Case& c : cases) {
        const ConfigImage before = noisyImage(c.stored);
        writeImage(before);
        SettingsFile file = SettingsFile::openInstalled();
        ASSERT_EQ(file.result(), OpenResult::Opened);
        EXPECT_EQ(file.maxRefreshRate(), c.shown) << c.stored;
        file.setMaxRefreshRate(c.chosen);
        ASSERT_TRUE(file.save());

        // Built from the image written before, with only the flag's four bytes replaced, so
        // equality also proves that the rest is unchanged.
        ConfigImage expected = before;
        platform::storeU32(&expected[kMaxRefreshRateOffset], c.written);
        EXPECT_TRUE(imageOnDisk() == expected) << "stored " << c.stored;
    }
}

TEST_F(SettingsFileTest, OkWithoutTouchingTheBoxRewritesTheSameImage) {
    const ConfigImage before = noisyImage(7); // a value the box shows as checked, kept as it is
    writeImage(before);
    const SettingsFile file = SettingsFile::openInstalled();
    ASSERT_EQ(file.result(), OpenResult::Opened);
    // No setter was called, so 7 has to come back as 7; a save that turned it into 1 would fail
    // the comparison.
    ASSERT_TRUE(file.save());
    EXPECT_TRUE(imageOnDisk() == before);
}

TEST_F(SettingsFileTest, GameReadsTheFileBackWithEveryOtherSettingUnchanged) {
    ConfigRecord played;
    SetConfigDefaults(played);
    played.musicHeard[5] = 1;
    played.textSpeed = 3;
    played.windowX = 120;
    played.eventStates[10] = 2;
    played.systemVariables[2] = 9;
    std::strcpy(played.faceName, "simhei");
    fs::create_directories(dir() / "Save");
    ASSERT_TRUE(SaveConfig(played));

    SettingsFile file = SettingsFile::openInstalled();
    ASSERT_EQ(file.result(), OpenResult::Opened);
    file.setMaxRefreshRate(true);
    ASSERT_TRUE(file.save());

    ConfigRecord loaded;
    ASSERT_TRUE(LoadConfig(loaded));
    EXPECT_EQ(loaded.maxRefreshRate(), 1);
    // The flag is the one intended difference, so it is set here too; the records must then agree
    // byte for byte.
    played.maxRefreshRate() = 1;
    EXPECT_EQ(std::memcmp(&loaded, &played, sizeof played), 0);
}

TEST_F(SettingsFileTest, FindsTheFileWhateverTheCaseOfItsName) {
    const ConfigImage before = noisyImage(0);
    ASSERT_TRUE(writeFile(dir() / "SAVE" / "CONFIG.DAT", encodeConfigImage(before)));
    const SettingsFile file = SettingsFile::openInstalled();
    ASSERT_EQ(file.result(), OpenResult::Opened);
    // The reported path has the spelling found on disk, not the Save/Config.dat that the other
    // tests use.
    EXPECT_EQ(file.path(), dir() / "SAVE" / "CONFIG.DAT");
    EXPECT_TRUE(file.image() == before);
}

TEST_F(SettingsFileTest, UnusableFilesAreToldAndNeverWritten) {
    std::vector<std::uint8_t> sound = encodeConfigImage(noisyImage(0));
    // Gives a copy of the sound file with one 32-bit word replaced at a byte offset, so a case
    // differs from a good file in that word only.
    auto withWord = [&](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> file = sound;
        platform::storeU32(&file[at], value);
        return file;
    };
    // Half the file still holds the whole header, so it is recognised as a configuration and
    // counts as Damaged. The six-byte case below ends inside the second header word and counts as
    // Foreign.
    std::vector<std::uint8_t> cut(sound.begin(), sound.begin() + sound.size() / 2);
    // Larger than any configuration: read no further than the cap, whatever follows.
    std::vector<std::uint8_t> huge = sound;
    // One byte over the cap is the smallest size that must be refused for its length.
    huge.resize(kMaxConfigFileSize + 1);
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> file; // nullopt: no file
        OpenResult result;
        std::string_view message;
    };
    const Case cases[] = {
        {"no configuration file", std::nullopt, OpenResult::ConfigMissing, "没有找到设定文件"},
        {"another format number", withWord(0, 101), OpenResult::Foreign, ""},
        {"another record size", withWord(4, 4893), OpenResult::Foreign, ""},
        {"shorter than its header", std::vector<std::uint8_t>(sound.begin(), sound.begin() + 6),
         OpenResult::Foreign, ""},
        {"a record cut short", cut, OpenResult::Damaged, "设定文件已损坏"},
        {"larger than any configuration", huge, OpenResult::Damaged, "设定文件已损坏"},
    };
    for (const Case& c : cases) {
        // Clears what the case before left behind; the case without a file depends on it.
        fs::remove_all(dir() / "Save");
        if (c.file) {
            ASSERT_TRUE(writeFile(configFile(), *c.file));
        }
        const SettingsFile file = SettingsFile::openInstalled();
        EXPECT_EQ(file.result(), c.result) << c.what;
        EXPECT_EQ(openMessage(file.result()), c.message) << c.what;
        // A file that did not open must refuse to save, and the checks below confirm that nothing
        // was changed or created.
        EXPECT_FALSE(file.save()) << c.what;
        if (c.file)
            EXPECT_EQ(readFile(configFile()), *c.file) << c.what << ": the file is left untouched";
        else
            EXPECT_FALSE(fs::exists(configFile())) << c.what;
    }
}

TEST_F(SettingsFileTest, GameNotInstalled) {
    // A usable configuration is in place, so only the install setting can make opening fail.
    writeImage(noisyImage(0));
    const fs::path setting = installFolderFile();
    struct Case {
        const char* what;
        std::optional<std::string> value; // nullopt: no setting
    };
    const Case cases[] = {
        {"no setting", std::nullopt},
        {"empty", ""},
        {"a folder that is gone", (dir() / "gone").string()},
    };
    for (const Case& c : cases) {
        // Removing a file that is already gone is no error, so this also works after the case that
        // leaves no setting.
        fs::remove(setting);
        if (c.value) {
            ASSERT_TRUE(writeFile(setting, *c.value));
        }
        const SettingsFile file = SettingsFile::openInstalled();
        EXPECT_EQ(file.result(), OpenResult::NotInstalled) << c.what;
        EXPECT_EQ(openMessage(file.result()), "没有正常安装Tavolle ～Brindel Oakmoor～ Vestry");
        EXPECT_FALSE(file.save());
    }
}

TEST_F(SettingsFileTest, FailedWriteIsReportedAndLeavesNoTemporaryFile) {
    writeImage(noisyImage(0));
    SettingsFile file = SettingsFile::openInstalled();
    ASSERT_EQ(file.result(), OpenResult::Opened);
    file.setMaxRefreshRate(true);
    // The file is taken away and a folder stands in its place: nothing can replace it.
    fs::remove(configFile());
    // The inner folder keeps Config.dat from being an empty folder, which a plain remove could
    // clear away.
    fs::create_directories(configFile() / "in the way");
    EXPECT_FALSE(file.save());
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir() / "Save"))
        ++entries;
    // The one entry is the Config.dat folder itself, as the iterator does not descend; a second
    // would be a leftover temporary file.
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(fs::is_directory(configFile()));
}

} // namespace
} // namespace tavolle::settings
