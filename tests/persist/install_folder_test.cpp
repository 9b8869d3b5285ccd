/*
 * Checks the setting that remembers where the game is installed: a one-line path kept in a file
 * below the desktop's configuration folder. The fixture points XDG_CONFIG_HOME into the scratch
 * folder, so recording and reading work on a file that belongs to the test. The tests cover the
 * round trip and its rewrites, the choice of the configuration folder, and stored values that must
 * count as no installation.
 */
#include "persist/install_folder.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace tavolle {
namespace {

class InstallFolderTest : public test::ScratchDir {
  protected:
    fs::path configHome() const { return dir() / "config"; }
    fs::path settingFile() const { return configHome() / "tavolle" / "directory"; }
    // Identifies the file itself and not its contents. A failed stat gives 0, so compare results
    // only for a file known to exist.
    ino_t inode(const fs::path& path) const {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    // configHome() is built on dir(), so the base fixture is set up before the variable is set;
    // TearDown goes in the reverse order.
    void SetUp() override {
        ScratchDir::SetUp();
        xdg_.emplace("XDG_CONFIG_HOME", configHome().c_str());
    }
    void TearDown() override {
        xdg_.reset();
        ScratchDir::TearDown();
    }

  private:
    // Optional because the value depends on dir(), so the variable is set in SetUp and not when
    // the fixture is constructed.
    std::optional<test::ScopedEnv> xdg_;
};

TEST_F(InstallFolderTest, RecordedFolderIsReadBackAndRewrittenOnlyWhenItChanges) {
    fs::create_directories(dir() / "game one");
    fs::create_directories(dir() / "game two");
    ASSERT_TRUE(recordInstallFolder(dir() / "game one"));
    EXPECT_EQ(test::readText(settingFile()), (dir() / "game one").string());
    EXPECT_EQ(readInstallFolder(), dir() / "game one");

    // The same folder again leaves the file as it is (an atomic rewrite would replace it).
    const ino_t first = inode(settingFile());
    ASSERT_TRUE(recordInstallFolder(dir() / "game one"));
    EXPECT_EQ(inode(settingFile()), first);

    ASSERT_TRUE(recordInstallFolder(dir() / "game two"));
    // A changed folder does replace the file, which shows as another inode.
    EXPECT_NE(inode(settingFile()), first);
    EXPECT_EQ(readInstallFolder(), dir() / "game two");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(settingFile().parent_path()))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left beside the setting";
}

// XDG_CONFIG_HOME counts only when it is an absolute path. Unset, empty or relative, it gives way
// to .config below HOME, and with neither variable the result is an empty path.
TEST_F(InstallFolderTest, ConfigurationFolderComesFromTheDesktopsVariables) {
    struct Case {
        const char* configHome; // nullptr: unset
        const char* home;
        std::string expected; // relative to the scratch folder; empty: none
    };
    // The table keeps bare pointers into these strings, so they must be named variables that
    // outlive it.
    const std::string base = dir().string();
    const std::string absolute = base + "/xdg";
    const std::string home = base + "/home";
    const Case cases[] = {
        {absolute.c_str(), home.c_str(), "xdg/tavolle/directory"},
        {nullptr, home.c_str(), "home/.config/tavolle/directory"},
        {"", home.c_str(), "home/.config/tavolle/directory"},
        {"relative/xdg", home.c_str(), "home/.config/tavolle/directory"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Overrides the fixture's own value for one round of the loop.
        test::ScopedEnv xdg("XDG_CONFIG_HOME", c.configHome);
        test::ScopedEnv homeVar("HOME", c.home);
        const fs::path expected = c.expected.empty() ? fs::path() : dir() / c.expected;
        EXPECT_EQ(installFolderFile(), expected)
            << (c.configHome ? c.configHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST_F(InstallFolderTest, UnusableValuesMeanNotInstalled) {
    fs::create_directories(dir() / "game");
    ASSERT_TRUE(writeFile(dir() / "a file", "x"));
    struct Case {
        const char* what;
        std::string value;
    };
    // Each value fails for a different reason. The part before the NUL names a folder that exists,
    // so a reader that stopped there would accept it. The long value is one byte over
    // kMaxInstallFolderBytes because of its leading slash.
    const Case cases[] = {
        {"empty", ""},
        {"not a folder", (dir() / "a file").string()},
        {"a folder that is gone", (dir() / "gone").string()},
        {"a NUL inside", (dir() / "game").string() + std::string(1, '\0')},
        {"too long", "/" + std::string(kMaxInstallFolderBytes, 'a')},
    };
    EXPECT_EQ(readInstallFolder(), std::nullopt) << "no setting at all";
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(settingFile(), c.value));
        EXPECT_EQ(readInstallFolder(), std::nullopt) << c.what;
    }
    // The same file with a good value is accepted, so the refusals above came from the values and
    // not from where they were stored.
    ASSERT_TRUE(writeFile(settingFile(), (dir() / "game").string()));
    EXPECT_EQ(readInstallFolder(), dir() / "game");
}

} // namespace
} // namespace tavolle
