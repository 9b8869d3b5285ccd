#pragma once
// What the font program does, apart from its dialog: it offers the installed families that can
// show the game's Chinese text, and writes the chosen family as the game's built-in text face
// into the game program's file, in the 14-byte field that the game marks (persist/default_face.h).

#include "platform/font.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle::font {

// The bytes that precede the field in the game program: the marker text and its NUL.
inline constexpr std::string_view kFieldMarker{"TavolleFaceName:\0", 17};
inline constexpr std::size_t kFieldSize = 14;
// The face written when the player chose none.
inline constexpr std::string_view kFallbackFace = "simhei";

// The families the list offers (GBK names): those that cover the GB2312 repertoire and whose
// names are shorter than 15 bytes (they must fit the field), each once, sorted by their bytes.
std::vector<std::string> offeredFaces(std::span<const platform::FontFamily> families);

// Where the field starts in the bytes of a program file: after the one and only marker, when
// the field holds a zero-padded name and a zero byte follows it. nullopt for anything else:
// the file is not the game program, or not one built to be changed this way.
std::optional<std::size_t> findFaceField(std::string_view program);

enum class WriteResult {
    Written,
    // Nothing was written: the file is there but the player may not change it (a game
    // installed for all users, or a read-only file system).
    NotWritable,
    // Nothing was written: the file is missing, cannot be opened for writing (read-only, in
    // use), is not the game program (the marker is not there exactly once, or the field after
    // it is not a zero-padded name followed by a zero byte), or the name does not fit.
    OpenFailed,
    // The write or the close of the file failed.
    WriteFailed,
};

// Writes `face` (GBK, at most 14 bytes, no NUL), zero-padded to exactly 14 bytes, into the
// field of the game program at `program`. The file is changed in place: it keeps its length,
// mode and owner, and no other byte of it changes.
[[nodiscard]] WriteResult writeDefaultFace(const std::filesystem::path& program,
                                           std::string_view face);

// The game program beside the running program (both are installed in one folder).
std::filesystem::path gameProgramBeside();

// Whether the file at `program` is there and the player may not change it (as the effective
// user; a read-only file system counts).
bool existsButNotWritable(const std::filesystem::path& program);

// The dialog's messages (UTF-8), shown with the program file's name as caption.
inline constexpr std::string_view kGameProgramName = "tavolle";
inline constexpr std::string_view kOpenFailedMessage = "打开文件出错";
inline constexpr std::string_view kWriteFailedMessage = "写文件出错";
// Said when the game program cannot be changed, with its path: at the start, before the player
// chooses, and on standard error too.
std::string notWritableMessage(const std::filesystem::path& program);

} // namespace tavolle::font
