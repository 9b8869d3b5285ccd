/*
 * Checks where saves and screenshots go when the game folder may be read-only. choosePlayerFolder
 * picks a folder from the writability it is told and from the environment; usePlayerFolder then
 * puts the choice into effect and returns the text to show the player. From then on
 * platform::hostPath and platform::playerPath resolve names by a setting that the whole process
 * shares, so the fixture resets it after each test.
 */
#include "persist/player_folder.h"
#include "platform/files.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tavolle {
namespace {

using Kind = PlayerFolder::Kind;

// Writability is an argument, so the table can name folders that need not exist on the test
// machine. A writable game folder wins over any data folder. Otherwise an absolute XDG_DATA_HOME
// comes first, then .local/share below HOME, and with neither the kind is Nowhere and the game
// folder itself is returned.
TEST(PlayerFolderChoice, FollowsTheGameFoldersWritabilityAndTheDataFolder) {
    struct Case {
        const char* what;
        const char* gameFolder;
        bool writable;
        const char* dataHome; // nullptr: unset
        const char* home;
        Kind kind;
        const char* folder;
    };
    // Two names need care: a path that ends in a separator has an empty last component, yet must
    // still give "Other Game", and the root folder, which has no name at all, gets "game".
    const Case cases[] = {
        {"a game folder the player can write is used as it is", "/home/p/games/demo", true, "/data",
         "/home/p", Kind::GameFolder, "/home/p/games/demo"},
        {"installed: below $XDG_DATA_HOME, named after the game folder", "/usr/share/tavolle/demo",
         false, "/data", "/home/p", Kind::PerUser, "/data/tavolle/demo"},
        {"without $XDG_DATA_HOME: ~/.local/share", "/usr/share/tavolle/demo", false, nullptr,
         "/home/p", Kind::PerUser, "/home/p/.local/share/tavolle/demo"},
        {"a relative $XDG_DATA_HOME is ignored", "/usr/share/tavolle/demo", false, "data",
         "/home/p", Kind::PerUser, "/home/p/.local/share/tavolle/demo"},
        {"a trailing separator names the same game", "/opt/Other Game/", false, "/data", "/home/p",
         Kind::PerUser, "/data/tavolle/Other Game"},
        {"the root folder has no name of its own", "/", false, "/data", "/home/p", Kind::PerUser,
         "/data/tavolle/game"},
        {"no data folder at all: nothing to save into", "/usr/share/tavolle/demo", false, nullptr,
         nullptr, Kind::Nowhere, "/usr/share/tavolle/demo"},
    };
    for (const Case& c : cases) {
        test::ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        test::ScopedEnv home("HOME", c.home);
        const PlayerFolder choice = choosePlayerFolder(c.gameFolder, c.writable);
        EXPECT_EQ(choice.kind, c.kind) << c.what;
        EXPECT_EQ(choice.folder, fs::path(c.folder)) << c.what;
    }
}

class PlayerFolderTest : public test::ScratchDir {
  protected:
    void TearDown() override {
        // An empty path ends the redirection; without this a later test would resolve Save into a
        // scratch folder that is gone.
        platform::setPlayerFolder({});
        ScratchDir::TearDown();
    }
};

TEST_F(PlayerFolderTest, AScratchFolderIsWritableAMissingOneIsNot) {
    EXPECT_TRUE(folderWritable(dir()));
    EXPECT_FALSE(folderWritable(dir() / "missing"));
}

// Once a per-user folder is in use, the game's Save files and its screenshots resolve there,
// and every other file still in the game folder; the game says so once.
TEST_F(PlayerFolderTest, APerUserFolderTakesTheSaveFolderAndTheScreenshotsOnly) {
    const fs::path game = dir() / "game";
    fs::create_directories(game);
    test::ScopedEnv data("XDG_DATA_HOME", (dir() / "data").c_str());
    // The scratch folder could be written; passing false forces the per-user choice without
    // changing permissions.
    const PlayerFolder choice = choosePlayerFolder(game, false);
    const std::string said = usePlayerFolder(choice, game);
    const fs::path perUser = dir() / "data" / "tavolle" / "game";
    EXPECT_EQ(said, "tavolle: the game folder " + game.string() +
                        " cannot be written: saves and screenshots go to " + perUser.string() +
                        "\n");
    // Nothing above made the data folder, so usePlayerFolder has to create the whole chain of
    // folders.
    EXPECT_TRUE(fs::is_directory(perUser));

    // Both separators are understood, and the first component is compared without regard to case
    // but keeps the spelling it was given, as "save" shows. It must match as a whole: "Saved.bmp"
    // merely begins with the same letters and stays relative. Screenshots have no folder to be
    // recognised by, so they go through playerPath.
    EXPECT_EQ(platform::hostPath("Save\\Config.dat"), perUser / "Save" / "Config.dat");
    EXPECT_EQ(platform::hostPath("save/Save001.dat"), perUser / "save" / "Save001.dat");
    EXPECT_EQ(platform::hostPath("Save"), perUser / "Save");
    EXPECT_EQ(platform::hostPath("System.pac"), fs::path("System.pac"));
    EXPECT_EQ(platform::hostPath("Saved.bmp"), fs::path("Saved.bmp"));
    EXPECT_EQ(platform::playerPath("Screen001.bmp"), perUser / "Screen001.bmp");

    // The files themselves land there, made through the game's own calls.
    ASSERT_TRUE(platform::makeDirectory("Save\\"));
    const std::uint8_t bytes[] = {1, 2, 3};
    ASSERT_TRUE(platform::writeFileAtomic("Save\\Config.dat", bytes));
    EXPECT_TRUE(fs::is_regular_file(perUser / "Save" / "Config.dat"));
    // The folder must exist in one place, not in both.
    EXPECT_FALSE(fs::exists(dir() / "Save"));

    // Back in a writable game folder, nothing is redirected and nothing is said.
    EXPECT_EQ(usePlayerFolder(choosePlayerFolder(game, true), game), "");
    // Choosing the game folder has undone the earlier redirection, so names are relative again.
    EXPECT_EQ(platform::hostPath("Save\\Config.dat"), fs::path("Save") / "Config.dat");
    EXPECT_EQ(platform::playerPath("Screen001.bmp"), fs::path("Screen001.bmp"));
}

// Saving can fail in two ways, each with its own wording: the environment names no data folder, or
// it names one in which no folder can be made.
TEST_F(PlayerFolderTest, ACopyThatCannotSaveAnywhereSaysSo) {
    const fs::path game = dir() / "game";
    {
        // Both variables must be unset, as HOME alone would supply a data folder. The block ends
        // their scope before the second case sets its own.
        test::ScopedEnv data("XDG_DATA_HOME", nullptr);
        test::ScopedEnv home("HOME", nullptr);
        EXPECT_NE(usePlayerFolder(choosePlayerFolder(game, false), game)
                      .find("there is no per-user folder"),
                  std::string::npos);
    }
    // A data folder that is a file: the per-user folder cannot be made.
    ASSERT_TRUE(writeFile(dir() / "data", std::string_view("x")));
    test::ScopedEnv data("XDG_DATA_HOME", (dir() / "data").c_str());
    EXPECT_NE(usePlayerFolder(choosePlayerFolder(game, false), game).find("nothing will be saved"),
              std::string::npos);
}

} // namespace
} // namespace tavolle
