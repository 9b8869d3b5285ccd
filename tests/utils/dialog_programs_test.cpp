// The real settings and font programs, each driven once through its dialog by keys on a
// virtual display of its own (tests/utils/run_dialog.sh).

#include "persist/config_file.h"
#include "persist/install_folder.h"
#include "platform/bytes.h"
#include "platform/font.h"
#include "support/run_command.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "tools/font/default_face_writer.h"
#include "tools/settings/settings_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fs = std::filesystem;

namespace tavolle {
namespace {

const fs::path kBuild = TAVOLLE_BINARY_DIR;
const std::string kRunDialog = std::string(TAVOLLE_SOURCE_DIR) + "/tests/utils/run_dialog.sh";

class DialogProgramTest : public test::ScratchDir {
  protected:
    test::CommandRun runDialog(const std::string& environment, const fs::path& program,
                               const std::string& keys) {
        return test::runCommand(environment + " '" + kRunDialog + "' '" + program.string() + "' " +
                                keys);
    }
};

TEST_F(DialogProgramTest, SettingsSwitchesTheRefreshFlagOnOk) {
    const fs::path config = dir() / "config";
    ConfigRecord record;
    SetConfigDefaults(record);
    record.textSpeed = 3;
    ASSERT_TRUE(writeFile(dir() / "game" / "Save" / "Config.dat", encodeConfigFile(record)));
    {
        test::ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
        ASSERT_TRUE(recordInstallFolder(dir() / "game"));
    }

    // The box has the focus: Space checks it, Tab moves on to OK, Space presses it.
    const auto run = runDialog("XDG_CONFIG_HOME='" + config.string() + "'", kBuild / "settings",
                               "space Tab space");
    ASSERT_EQ(run.status, 0) << run.output;

    ConfigImage written{};
    ASSERT_EQ(decodeConfigImage(readFile(dir() / "game" / "Save" / "Config.dat"), written),
              ConfigImageRead::Read);
    record.maxRefreshRate() = 1;
    ConfigImage expected;
    std::memcpy(expected.data(), &record, kConfigSize);
    EXPECT_TRUE(written == expected);
}

TEST_F(DialogProgramTest, FontWritesTheFirstListedFaceIntoTheGameBesideIt) {
    // Installed together: the font program finds the game program in its own folder.
    fs::create_directories(dir() / "installed");
    fs::copy_file(kBuild / "font", dir() / "installed" / "font");
    fs::copy_file(kBuild / "tavolle", dir() / "installed" / "tavolle");
    fs::permissions(dir() / "installed" / "font", fs::perms::owner_all);

    // Down and Up leave the first entry chosen, Tab moves on to "确定", Space presses it.
    const auto run = runDialog("", dir() / "installed" / "font", "Down Up Tab space");
    ASSERT_EQ(run.status, 0) << run.output;

    const std::vector<std::string> faces = font::offeredFaces(platform::fontService().families());
    std::string expected = faces.empty() ? std::string(font::kFallbackFace) : faces.front();
    expected.resize(font::kFieldSize + 1, '\0');
    const std::string program = test::readText(dir() / "installed" / "tavolle");
    const std::size_t at = program.find(font::kFieldMarker);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(program.substr(at + font::kFieldMarker.size(), font::kFieldSize + 1), expected);
}

} // namespace
} // namespace tavolle
