#pragma once
// What the settings program does, apart from its dialog: it finds the installed game through
// the recorded game folder, reads the game's configuration file whole, switches the one value
// the game itself offers no control for (whether full screen uses the highest refresh rate)
// and writes the file back with every other byte of the record as it was.

#include "persist/config_file.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tavolle::settings {

// Where the maximum-refresh-rate flag sits in the record (system variable 7): 0 off, 1 on.
inline constexpr std::size_t kMaxRefreshRateOffset = 3824;

enum class OpenResult {
    Opened,
    NotInstalled,  // no game folder recorded, or the value does not name a folder
    ConfigMissing, // the game folder holds no readable configuration file
    Foreign,       // another format number or record size: left alone, without a word
    Damaged,       // the header is right but the record cannot be read whole
};

// The player's messages (UTF-8) for the outcomes that have one; empty for the others.
std::string_view openMessage(OpenResult result);
// Shown when OK could not write the file.
inline constexpr std::string_view kSaveFailedMessage = "保存设定文件出错";

class SettingsFile {
  public:
    // Reads "Save\Config.dat" of the game in `gameFolder` (nullopt: the game is not installed).
    static SettingsFile open(const std::optional<std::filesystem::path>& gameFolder);
    // The same for the game folder the game recorded.
    static SettingsFile openInstalled();

    OpenResult result() const { return result_; }
    // The file that was read and that save() replaces.
    const std::filesystem::path& path() const { return path_; }
    const ConfigImage& image() const { return image_; }

    bool maxRefreshRate() const;
    void setMaxRefreshRate(bool on);

    // Replaces the file that was read (only after Opened) through a temporary file and a
    // rename; false, with the old file untouched, when any step fails.
    [[nodiscard]] bool save() const;

  private:
    OpenResult result_ = OpenResult::NotInstalled;
    std::filesystem::path path_;
    ConfigImage image_{};
};

} // namespace tavolle::settings
