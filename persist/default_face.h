#pragma once
// The built-in text face name, the face a fresh configuration starts with.
//
// It lives in a 14-byte field of the program file that the font utility rewrites in place:
// the field follows the 17 marker bytes "TavolleFaceName:" plus a NUL, which occur once in the
// program file, and is itself followed by a zero byte. The utility finds the marker, writes a
// GBK face name of at most 14 bytes, zero-padded, into the 14 bytes after it, and leaves the
// rest of the file alone. The game reads the field as it is in the file at run time.

#include <string>

namespace tavolle {

inline constexpr int kDefaultFaceFieldSize = 14;

// The face name in the field (GBK; at most 14 bytes, ends at the first NUL).
std::string defaultFaceName();
// The marker that precedes the field, terminator included (17 bytes).
std::string defaultFaceMarker();

} // namespace tavolle
