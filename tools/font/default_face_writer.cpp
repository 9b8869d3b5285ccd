/*
 * Replaces the font name stored inside the game's program file. The name's fitness, write
 * permission and the marked field are all checked before the single write, so a refusal at any of
 * those steps leaves the file untouched.
 */
#include "tools/font/default_face_writer.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavolle::font {

std::optional<std::size_t> findFaceField(std::string_view program) {
    const std::size_t at = program.find(kFieldMarker);
    if (at == std::string_view::npos) return std::nullopt;
    // With two markers there is no telling which field the game reads, so neither is used.
    if (program.find(kFieldMarker, at + 1) != std::string_view::npos) return std::nullopt;
    const std::size_t field = at + kFieldMarker.size();
    // The extra byte is the terminator that a full 14-byte name relies on.
    if (program.size() < field + kFieldSize + 1) return std::nullopt;
    const std::string_view bytes = program.substr(field, kFieldSize + 1);
    const std::size_t nameEnd = bytes.find('\0');
    // After the name's first NUL only zeros may follow: "simhei" needs nine of them.
    if (nameEnd == std::string_view::npos ||
        bytes.find_first_not_of('\0', nameEnd) != std::string_view::npos)
        return std::nullopt;
    return field;
}

std::vector<std::string> offeredFaces(std::span<const platform::FontFamily> families) {
    std::vector<std::string> faces;
    for (const platform::FontFamily& family : families)
        if (family.supports(platform::kCharsetGb2312) && !family.name.empty() &&
            family.name.size() <= kFieldSize && family.name.find('\0') == std::string::npos)
            faces.push_back(family.name);
    std::sort(faces.begin(), faces.end());
    // Unique drops only neighbouring duplicates, so the sort must come first.
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

WriteResult writeDefaultFace(const fs::path& program, std::string_view face) {
    if (face.size() > kFieldSize || face.find('\0') != std::string_view::npos)
        return WriteResult::OpenFailed;
    // Asked before opening so that a lack of permission gets its own answer instead of a general
    // open failure.
    if (existsButNotWritable(program)) return WriteResult::NotWritable;
    std::optional<platform::File> file = platform::File::openUpdateHost(program);
    if (!file) return WriteResult::OpenFailed;
    std::string bytes(file->size(), '\0');
    auto whole = std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    if (file->readAt(0, whole) != bytes.size()) return WriteResult::OpenFailed;
    const std::optional<std::size_t> field = findFaceField(bytes);
    if (!field) return WriteResult::OpenFailed;

    std::string padded(face);
    // The zeros also wipe the rest of a longer earlier name.
    padded.resize(kFieldSize, '\0');
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(padded.data()), kFieldSize);
    const bool written = file->writeAt(*field, data) == kFieldSize;
    // Closed even after a short write, and its result counts because a write error may surface
    // only here.
    const bool closed = file->close();
    return written && closed ? WriteResult::Written : WriteResult::WriteFailed;
}

fs::path gameProgramBeside() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the bare name remains, relative to the current folder.
    return (error ? fs::path() : self.parent_path()) / kGameProgramName;
}

bool existsButNotWritable(const fs::path& program) {
    if (::faccessat(AT_FDCWD, program.c_str(), W_OK, AT_EACCESS) == 0) return false;
    // Other errors, such as a missing file, give false and are left for the open to report.
    return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY;
}

std::string notWritableMessage(const fs::path& program) {
    return "无法修改游戏程序 " + program.string() +
           "：该文件不可写。为所有用户安装的游戏只能由管理员修改其默认字体，"
           "请以管理员身份运行本程序，或在游戏的设定画面中更换字体。";
}

} // namespace tavolle::font
