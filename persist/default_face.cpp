#include "persist/default_face.h"

namespace tavolle {
namespace {

struct DefaultFaceField {
    char marker[17];
    char face[kDefaultFaceFieldSize];
    char terminator;
};
static_assert(sizeof(DefaultFaceField) == 17 + kDefaultFaceFieldSize + 1);

// volatile: every read goes to the bytes in the program file, which the font utility may have
// rewritten, never to a copy of them that the compiler could fold into the code. used: kept in
// the file even where nothing would otherwise reach it.
[[gnu::used]] const volatile DefaultFaceField kDefaultFace = {
    "TavolleFaceName:",
    // "ＭＳ ゴシック" in GBK.
    {'\xA3', '\xCD', '\xA3', '\xD3', ' ', '\xA5', '\xB4', '\xA5', '\xB7', '\xA5', '\xC3', '\xA5',
     '\xAF', '\0'},
    '\0',
};

std::string readField(const volatile char* field, int size) {
    std::string text;
    for (int i = 0; i < size && field[i] != '\0'; ++i)
        text.push_back(field[i]);
    return text;
}

} // namespace

std::string defaultFaceName() {
    return readField(kDefaultFace.face, kDefaultFaceFieldSize);
}

std::string defaultFaceMarker() {
    std::string marker = readField(kDefaultFace.marker, sizeof kDefaultFace.marker);
    marker.push_back('\0');
    return marker;
}

} // namespace tavolle
