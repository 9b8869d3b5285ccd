#include "script/script_text.h"

#include "platform/gbk.h"

#include <algorithm>

namespace tavolle {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

// An escape's length by its letter: the fixed ones count their digits or bytes; a face
// ("@h") and a voice ("@v") run on over the characters their names are made of.
std::size_t EscapeLength(std::string_view text, std::size_t at) {
    const char letter = text[at + 1];
    auto nameRun = [&](bool (*inName)(char)) {
        std::size_t end = at + 2;
        while (end < text.size() && inName(text[end]))
            ++end;
        return end - at;
    };
    switch (letter) {
    case 'f':
    case 'g':
    case 'i':
    case 'm':
        return 4;
    case 'o':
        return 5;
    case 's':
    case 't':
    case 'w':
        return 6;
    case 'h':
        return nameRun([](char c) { return IsDigit(c) || IsUpper(c) || c == '_'; });
    case 'v':
        return nameRun([](char c) { return IsDigit(c) || IsLower(c); });
    default:
        return 2; // the escapes of two bytes, and letters that are no escape
    }
}

} // namespace

std::size_t ScriptTextUnitLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const bool escape =
        text[at] == '@' && at + 1 < text.size() && (IsLower(text[at + 1]) || IsUpper(text[at + 1]));
    const std::size_t length = escape ? EscapeLength(text, at) : platform::gbkCharLength(text, at);
    return std::min(length, text.size() - at);
}

std::size_t ScriptTextPrefixLength(std::string_view text, std::size_t maxBytes) {
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t unit = ScriptTextUnitLength(text, length);
        if (length + unit > maxBytes) break;
        length += unit;
    }
    return length;
}

} // namespace tavolle
