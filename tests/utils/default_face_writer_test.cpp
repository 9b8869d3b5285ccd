#include "persist/config_file.h"
#include "platform/gbk.h"
#include "support/run_command.h"
#include "support/scratch_dir.h"
#include "tools/font/default_face_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavolle::font {
namespace {

using platform::FontFamily;
using platform::kCharsetAnsi;
using platform::kCharsetBig5;
using platform::kCharsetGb2312;

std::string gbk(std::string_view utf8) {
    return platform::gbk(utf8);
}

TEST(OfferedFacesTest, OnlyChineseFamiliesWhoseNamesFitTheField) {
    const std::vector<FontFamily> families = {
        {gbk("黑体"), {kCharsetAnsi, kCharsetGb2312}},
        {"Latin Only", {kCharsetAnsi}},
        {gbk("繁体明朝"), {kCharsetBig5}},
        {gbk("文泉驿微米黑正"), {kCharsetGb2312}},   // 14 bytes: fits exactly
        {gbk("文泉驿等宽微米黑"), {kCharsetGb2312}}, // 16 bytes
        {"AR PL UMing CN", {kCharsetGb2312}},        // 14 bytes
        {"AR PL UKai CN 1", {kCharsetGb2312}},       // 15 bytes
        {"", {kCharsetGb2312}},
        {gbk("黑体"), {kCharsetGb2312}}, // the same name from another font file
        {"Noto Sans SC", {kCharsetAnsi, kCharsetGb2312, kCharsetBig5}},
    };
    // Sorted by their GBK bytes: 黑 is BA DA, 文 CE C4.
    const std::vector<std::string> expected = {"AR PL UMing CN", "Noto Sans SC", gbk("黑体"),
                                               gbk("文泉驿微米黑正")};
    EXPECT_EQ(offeredFaces(families), expected);
    EXPECT_TRUE(offeredFaces({}).empty());
}

// A stand-in for the game program: bytes around the marked field, as the game's build lays
// them out (the marker, 14 bytes of zero-padded name, a zero byte).
std::string gameProgramBytes(std::string_view fieldAndAfter) {
    std::string bytes = "\x7f"
                        "ELF some code ";
    bytes += kFieldMarker;
    bytes += fieldAndAfter;
    bytes += " more code and data";
    return bytes;
}
const std::string kBuiltInField = gbk("ＭＳ ゴシック") + std::string(2, '\0');

class DefaultFaceWriterTest : public test::ScratchDir {
  protected:
    fs::path program() const { return dir() / "tavolle"; }
    std::string field() {
        const std::string bytes = test::readText(program());
        const std::size_t at = bytes.find(kFieldMarker);
        return at == std::string::npos ? ""
                                       : bytes.substr(at + kFieldMarker.size(), kFieldSize + 1);
    }
};

TEST_F(DefaultFaceWriterTest, WritesExactlyTheFieldAndLeavesTheRestAlone) {
    struct Case {
        std::string face;
        std::string field; // the 14 bytes and the zero byte after them
    };
    const Case cases[] = {
        {std::string(kFallbackFace), "simhei" + std::string(9, '\0')},
        {gbk("文泉驿微米黑正"), gbk("文泉驿微米黑正") + std::string(1, '\0')},
        {"", std::string(15, '\0')},
    };
    for (const Case& c : cases) {
        const std::string before = gameProgramBytes(kBuiltInField);
        ASSERT_TRUE(writeFile(program(), before));
        ASSERT_EQ(writeDefaultFace(program(), c.face), WriteResult::Written);
        EXPECT_EQ(field(), c.field);
        std::string expected = before;
        expected.replace(before.find(kFieldMarker) + kFieldMarker.size(), kFieldSize,
                         c.field.substr(0, kFieldSize));
        EXPECT_EQ(test::readText(program()), expected) << "no other byte changes";
        // A field the program wrote is a field it accepts again.
        ASSERT_EQ(writeDefaultFace(program(), "simsun"), WriteResult::Written);
    }
}

TEST_F(DefaultFaceWriterTest, KeepsTheFilesModeAndIdentity) {
    ASSERT_TRUE(writeFile(program(), gameProgramBytes(kBuiltInField)));
    ASSERT_EQ(::chmod(program().c_str(), 0751), 0);
    struct stat before {};
    ASSERT_EQ(::stat(program().c_str(), &before), 0);
    ASSERT_EQ(writeDefaultFace(program(), "simhei"), WriteResult::Written);
    struct stat after {};
    ASSERT_EQ(::stat(program().c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_size, before.st_size);
}

TEST_F(DefaultFaceWriterTest, RefusesAnythingButTheGameUntouched) {
    const std::string twice =
        gameProgramBytes(kBuiltInField) + std::string(kFieldMarker) + kBuiltInField;
    struct Case {
        const char* what;
        std::string file;
        std::string face = "simhei";
    };
    const Case cases[] = {
        {"no marker", "\x7f"
                      "ELF another program entirely, long enough to hold a field"},
        {"the marker twice", twice},
        {"no zero byte after the field", gameProgramBytes(std::string(15, 'x'))},
        {"bytes after the name's end",
         gameProgramBytes(gbk("宋体") + std::string(5, '\0') + "x" + std::string(7, '\0'))},
        {"the file ends inside the field", "\x7f"
                                           "ELF" +
                                               std::string(kFieldMarker) + "simhei"},
        {"a name longer than the field", gameProgramBytes(kBuiltInField), "AR PL UKai CN 1"},
        {"a name with a NUL inside", gameProgramBytes(kBuiltInField), std::string("sim\0hei", 7)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(program(), c.file));
        EXPECT_EQ(writeDefaultFace(program(), c.face), WriteResult::OpenFailed) << c.what;
        EXPECT_EQ(test::readText(program()), c.file) << c.what;
    }
    EXPECT_EQ(writeDefaultFace(dir() / "missing", "simhei"), WriteResult::OpenFailed);
    EXPECT_EQ(writeDefaultFace(dir(), "simhei"), WriteResult::OpenFailed) << "a folder";
}

// A game installed for all users: its program file is the administrator's. (The installed
// game's test runs the font program itself on one, also when the tests run as root.)
TEST_F(DefaultFaceWriterTest, AProgramThePlayerMayNotChangeIsToldApart) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may change any file";
    ASSERT_TRUE(writeFile(program(), gameProgramBytes(kBuiltInField)));
    fs::permissions(program(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(existsButNotWritable(program()));
    EXPECT_EQ(writeDefaultFace(program(), "simhei"), WriteResult::NotWritable);
    EXPECT_EQ(field(), kBuiltInField);
    EXPECT_FALSE(existsButNotWritable(dir() / "missing")) << "missing is not read-only";
    EXPECT_NE(notWritableMessage(program()).find(program().string()), std::string::npos);
}

// The real game program, copied: the field is found in it, and a fresh configuration that the
// changed program makes starts with the face written.
TEST_F(DefaultFaceWriterTest, GameStartsAFreshConfigurationWithTheFaceWritten) {
    fs::copy_file(fs::path(TAVOLLE_BINARY_DIR) / "tavolle", program());
    ASSERT_EQ(field(), kBuiltInField);
    const std::string face = gbk("文泉驿微米黑");
    ASSERT_EQ(writeDefaultFace(program(), face), WriteResult::Written);

    // The game writes its fresh configuration before it opens its window; in this empty
    // folder it then stops, finding no archives. No display: any message goes to stderr.
    fs::create_directories(dir() / "run");
    const test::CommandRun run = test::runCommand(
        "cd '" + dir().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy " +
        "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" + (dir() / "run").string() +
        "' XDG_CONFIG_HOME='" + (dir() / "config").string() + "' timeout 30 ./tavolle");
    ASSERT_NE(run.status, 124) << "the game did not stop: " << run.output;

    ConfigRecord fresh;
    ASSERT_TRUE(decodeConfigFile(readFile(dir() / "Save" / "Config.dat"), fresh)) << run.output;
    EXPECT_EQ(std::string(fresh.faceName), face);
    // On its way it recorded where it is installed, for the settings program.
    EXPECT_EQ(test::readText(dir() / "config" / "tavolle" / "directory"), dir().string());
}

} // namespace
} // namespace tavolle::font
