/*
 * Reads the game's configuration into an image in memory, changes one flag there and writes the
 * image back. The outcome of opening is kept in result_, which openMessage turns into the player's
 * text and save uses as its gate. The setter touches only the image, so nothing reaches the disk
 * before save.
 */
#include "tools/settings/settings_file.h"

#include "persist/install_folder.h"
#include "platform/bytes.h"
#include "platform/files.h"

#include <system_error>

namespace fs = std::filesystem;

namespace tavolle::settings {

// A system variable takes 4 bytes, so for variable 7 the array must start at 3824 - 28 = 3796. A
// record layout that moves it stops the build here.
static_assert(kMaxRefreshRateOffset ==
              offsetof(ConfigRecord, systemVariables) + 4 * kMaxRefreshRateVariable);

std::string_view openMessage(OpenResult result) {
    switch (result) {
    case OpenResult::NotInstalled:
        return "没有正常安装Tavolle ～Brindel Oakmoor～ Vestry";
    case OpenResult::ConfigMissing:
        return "没有找到设定文件";
    case OpenResult::Damaged:
        return "设定文件已损坏";
    case OpenResult::Opened:
    case OpenResult::Foreign:
        break;
    }
    return {};
}

SettingsFile SettingsFile::open(const std::optional<fs::path>& gameFolder) {
    SettingsFile file;
    std::error_code error;
    // The early return keeps the default NotInstalled. With the error argument a failed lookup
    // counts as no folder instead of throwing.
    if (!gameFolder || !fs::is_directory(*gameFolder, error)) return file;
    file.path_ = platform::hostPath(kConfigPath, *gameFolder);
    // A file larger than any configuration is damage, read no further than that shows.
    const platform::CappedRead read = platform::readFileCappedHost(file.path_, kMaxConfigFileSize);
    if (!read.data) {
        file.result_ = OpenResult::ConfigMissing;
        return file;
    }
    if (read.tooLarge) {
        file.result_ = OpenResult::Damaged;
        return file;
    }
    switch (decodeConfigImage(*read.data, file.image_)) {
    case ConfigImageRead::Read:
        file.result_ = OpenResult::Opened;
        break;
    case ConfigImageRead::Foreign:
        file.result_ = OpenResult::Foreign;
        break;
    case ConfigImageRead::Damaged:
        file.result_ = OpenResult::Damaged;
        break;
    }
    return file;
}

SettingsFile SettingsFile::openInstalled() {
    return open(readInstallFolder());
}

bool SettingsFile::maxRefreshRate() const {
    // Any value but 0 reads as on, while the setter stores exactly 1.
    return platform::loadU32(&image_[kMaxRefreshRateOffset]) != 0;
}

void SettingsFile::setMaxRefreshRate(bool on) {
    platform::storeU32(&image_[kMaxRefreshRateOffset], on ? 1 : 0);
}

bool SettingsFile::save() const {
    // An image that was not read whole must not replace the player's file.
    if (result_ != OpenResult::Opened) return false;
    return platform::writeFileAtomicHost(path_, encodeConfigImage(image_));
}

} // namespace tavolle::settings
