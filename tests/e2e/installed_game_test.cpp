// The game as a player installs it: `cmake --install` into a prefix of the test's own, the
// desktop entry's launcher starting the game in the installed demo folder, which the player
// cannot write (installed for all users). When the tests run as root, who may write anywhere,
// the installed programs run as the user nobody.

#include "e2e/game_program_rig.h"
#include "persist/install_folder.h"
#include "support/run_command.h"
#include "support/scoped_env.h"
#include "tools/settings/settings_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tavolle::test::Child;
using tavolle::test::GameProgramTest;

constexpr uid_t kNobody = 65534;

class InstalledGameTest : public GameProgramTest {
  protected:
    void SetUp() override {
        GameProgramTest::SetUp();
        if (IsSkipped()) return;
        asRoot_ = ::geteuid() == 0;
        if (asRoot_ && !tavolle::test::OnPath("setpriv"))
            GTEST_SKIP() << "as root, needs setpriv (util-linux) to run the game as nobody";
        prefix_ = dir_ / "prefix";
        game_ = prefix_ / "share" / "tavolle" / "demo";
    }
    void TearDown() override {
        // Writable again, so that the folder can go.
        std::error_code error;
        if (!game_.empty())
            fs::permissions(game_, fs::perms::owner_write, fs::perm_options::add, error);
        if (!prefix_.empty())
            fs::permissions(prefix_ / "bin" / "tavolle", fs::perms::owner_write,
                            fs::perm_options::add, error);
        GameProgramTest::TearDown();
    }

    // The player's own folders, theirs also when the test is root.
    fs::path PlayersFolder(const std::string& name) const {
        const fs::path folder = dir_ / name;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        if (asRoot_) {
            EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        }
        return folder;
    }
    // The words that run a program as the player.
    std::vector<std::string> AsPlayer(std::vector<std::string> argv) const {
        if (asRoot_)
            argv.insert(argv.begin(), {"setpriv", "--reuid=" + std::to_string(kNobody),
                                       "--regid=" + std::to_string(kNobody), "--clear-groups"});
        return argv;
    }
    std::string AsPlayerCommand(const std::vector<std::string>& argv) const {
        std::string command;
        for (const std::string& word : AsPlayer(argv))
            command += " '" + word + "'";
        return command;
    }

    bool asRoot_ = false;
    fs::path prefix_, game_;
};

TEST_F(InstalledGameTest, PlaysFromItsReadOnlyFolderAndKeepsThePlayersFilesInTheirOwn) {
    const tavolle::test::CommandRun install = tavolle::test::runCommand(
        "'" TAVOLLE_CMAKE_COMMAND "' --install '" TAVOLLE_BINARY_DIR "' --prefix '" +
        prefix_.string() + "'");
    ASSERT_EQ(install.status, 0) << install.output;

    // What is installed: the four programs and the launcher, the demo's archives (and nothing
    // a play in the build's game folder left there), the desktop entry and its icon.
    for (const char* program : {"tavolle", "settings", "font", "tavolle-kit", "tavolle-demo"})
        EXPECT_EQ(::access((prefix_ / "bin" / program).c_str(), X_OK), 0) << program;
    std::vector<std::string> archives, installed;
    for (const auto& file : fs::directory_iterator(tavolle::test::kDemoGame))
        if (file.path().extension() == ".pac") archives.push_back(file.path().filename());
    for (const auto& file : fs::directory_iterator(game_))
        installed.push_back(file.path().filename());
    std::sort(archives.begin(), archives.end());
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, archives);
    const std::string entry =
        tavolle::test::readText(prefix_ / "share" / "applications" / "tavolle-demo.desktop");
    EXPECT_NE(entry.find("\nExec=tavolle-demo\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=tavolle-demo\n"), std::string::npos) << entry;
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "icons" / "hicolor" / "scalable" / "apps" /
                                    "tavolle-demo.svg"));

    // Installed for all users: neither the game folder nor the game program is the player's.
    fs::permissions(game_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::permissions(prefix_ / "bin" / "tavolle",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const fs::path data = PlayersFolder("data"), config = PlayersFolder("config"),
                   run = PlayersFolder("player-run");

    // The desktop entry's command, found on the PATH: the launcher, which starts the game in
    // the demo folder. Its first frames come, then SIGTERM ends it as a close does.
    const std::string path = (prefix_ / "bin").string() + ":" + std::getenv("PATH");
    auto game = std::make_unique<Child>(AsPlayer({"tavolle-demo"}),
                                        Environment({{"PATH", path},
                                                     {"XDG_DATA_HOME", data.string()},
                                                     {"XDG_CONFIG_HOME", config.string()},
                                                     {"XDG_RUNTIME_DIR", run.string()},
                                                     {"ASAN_OPTIONS", "detect_leaks=0"}}),
                                        fs::path(), dir_ / "game.log");
    const std::string window = FindWindow(game->pid());
    ASSERT_FALSE(window.empty()) << "no game window; log: " << Log("game.log");
    ASSERT_TRUE(WaitForSize(window, 800, 600));
    const fs::path perUser = data / "tavolle" / "demo";
    for (int i = 0; i < 100 && !fs::exists(perUser / "Save" / "Config.dat"); ++i)
        std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(game->running()) << Log("game.log");
    game->Signal(SIGTERM);
    const std::optional<int> status = game->Wait(20s);
    ASSERT_TRUE(status) << "SIGTERM did not end the game";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Log("game.log");

    // The game said once where the player's files go, and they are there, not in the game
    // folder; the settings program finds the configuration through the folder recorded.
    const std::string said = "tavolle: the game folder " + game_.string() +
                             " cannot be written: saves and screenshots go to " + perUser.string() +
                             "\n";
    const std::string log = Log("game.log");
    EXPECT_NE(log.find(said), std::string::npos) << log;
    EXPECT_EQ(log.find(said), log.rfind(said)) << "said more than once: " << log;
    EXPECT_TRUE(fs::is_regular_file(perUser / "Save" / "Config.dat"));
    EXPECT_TRUE(fs::is_regular_file(perUser / "Save" / "Script.dat"));
    EXPECT_FALSE(fs::exists(game_ / "Save"));
    {
        tavolle::test::ScopedEnv configHome("XDG_CONFIG_HOME", config.c_str());
        EXPECT_EQ(tavolle::readInstallFolder(), perUser);
        EXPECT_EQ(tavolle::settings::SettingsFile::openInstalled().result(),
                  tavolle::settings::OpenResult::Opened);
    }

    // The font program cannot change the installed game program, and says so at once (here
    // without a display: on standard error).
    const std::string program = (prefix_ / "bin" / "tavolle").string();
    const tavolle::test::CommandRun font =
        tavolle::test::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY" +
                                  AsPlayerCommand({(prefix_ / "bin" / "font").string()}));
    EXPECT_EQ(font.status, 1) << font.output;
    EXPECT_NE(font.output.find("无法修改游戏程序 " + program), std::string::npos) << font.output;
}

} // namespace
