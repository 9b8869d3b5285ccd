#include "platform/font.h"

#include <algorithm>

#include "platform/font_freetype.h"
#include "platform/gbk.h"

namespace tavolle::platform {
namespace {

FontService* installed = nullptr;

// The code point of a UTF-8 text that holds exactly one character, else 0.
char32_t onlyCodePoint(std::string_view utf8) {
    if (utf8.empty()) return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (utf8.size() != length) return 0;
    if (length == 1) return lead;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        c = c << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return c;
}

} // namespace

bool FontFamily::supports(int charset) const {
    return std::find(charsets.begin(), charsets.end(), charset) != charsets.end();
}

FontService& fontService() {
    if (installed) return *installed;
    // Built on first use: opening the font library and reading the font configuration takes a
    // while, and programs that never draw text should not pay for it.
    static FreeTypeFontService freeType;
    return freeType;
}

void setFontService(FontService* service) {
    installed = service;
}

char32_t gbkCodeToUnicode(std::uint16_t code) {
    if (code == 0) return 0;
    std::string bytes;
    if (code > 0xFF) {
        if (!isGbkLeadByte(static_cast<std::uint8_t>(code >> 8))) return 0;
        bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    } else {
        if (isGbkLeadByte(static_cast<std::uint8_t>(code))) return 0;
        bytes = {static_cast<char>(code)};
    }
    const char32_t c = onlyCodePoint(gbkToUtf8(bytes));
    return c == U'\uFFFD' ? 0 : c;
}

} // namespace tavolle::platform
