/*
 * Keeps one folder path as the raw bytes of a small per-user file. Recording compares with the
 * stored value before writing; reading back checks length, content and that the folder still
 * exists. Both reach the file through readValue, whose nullopt means there is no usable value.
 */
#include "persist/install_folder.h"

#include "platform/files.h"
#include "platform/user_folders.h"

#include <algorithm>
#include <span>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace tavolle {
namespace {

// The file's bytes, or nullopt when it cannot be read or is far longer than any value that
// counts (a foreign file is not read whole).
std::optional<std::string> readValue(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // One byte over the limit still passes: 4096 bytes are read and then refused by
    // readInstallFolder, while 4097 are not read at all.
    if (error || size > kMaxInstallFolderBytes + 1) return std::nullopt;
    auto bytes = platform::readWholeFileHost(file);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

} // namespace

fs::path installFolderFile() {
    const fs::path folder = platform::userConfigFolder();
    if (folder.empty()) return {};
    return folder / "tavolle" / "directory";
}

bool recordInstallFolder(const fs::path& folder) {
    const fs::path file = installFolderFile();
    const std::string value = folder.native();
    if (file.empty() || value.empty()) return false;
    // A missing or unreadable file gives nullopt, which equals no string, so the write goes ahead.
    if (readValue(file) == value) return true;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // Folders that already exist set no error, which is why the error code is tested and not the
    // returned bool.
    if (error) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(value.data());
    return platform::writeFileAtomicHost(file, std::span(bytes, value.size()));
}

std::optional<fs::path> readInstallFolder() {
    const fs::path file = installFolderFile();
    if (file.empty()) return std::nullopt;
    const std::optional<std::string> value = readValue(file);
    if (!value || value->empty() || value->size() > kMaxInstallFolderBytes ||
        std::find(value->begin(), value->end(), '\0') != value->end())
        return std::nullopt;
    fs::path folder(*value);
    std::error_code error;
    if (!fs::is_directory(folder, error)) return std::nullopt;
    return folder;
}

} // namespace tavolle
