/*
 * Supplies the texts for assignable keys and for controller buttons. The key names are written as
 * UTF-8 literals and converted to GBK together, at the first keyName call, into a table indexed by
 * scan code. buttonLabel formats its text anew on each call and does not use the table.
 */
#include "input/key_names.h"

#include "platform/gbk.h"

#include <array>
#include <cstdio>

namespace tavolle {
namespace {

struct Named {
    std::uint8_t scanCode;
    const char* name; // UTF-8 here, GBK once built
};

// Digits and letters are full-width characters.
constexpr Named kNames[] = {
    {0x02, "１"},           {0x03, "２"},           {0x04, "３"},           {0x05, "４"},
    {0x06, "５"},           {0x07, "６"},           {0x08, "７"},           {0x09, "８"},
    {0x0A, "９"},           {0x0B, "０"},           {0x0C, "－"},           {0x0D, "＝"},
    {0x0E, "Backspace"},    {0x0F, "ＴＡＢ"},       {0x10, "Ｑ"},           {0x11, "Ｗ"},
    {0x12, "Ｅ"},           {0x13, "Ｒ"},           {0x14, "Ｔ"},           {0x15, "Ｙ"},
    {0x16, "Ｕ"},           {0x17, "Ｉ"},           {0x18, "Ｏ"},           {0x19, "Ｐ"},
    {0x1A, "［"},           {0x1B, "］"},           {0x1E, "Ａ"},           {0x1F, "Ｓ"},
    {0x20, "Ｄ"},           {0x21, "Ｆ"},           {0x22, "Ｇ"},           {0x23, "Ｈ"},
    {0x24, "Ｊ"},           {0x25, "Ｋ"},           {0x26, "Ｌ"},           {0x27, "；"},
    {0x28, "："},           {0x2B, "Backslash"},    {0x2C, "Ｚ"},           {0x2D, "Ｘ"},
    {0x2E, "Ｃ"},           {0x2F, "Ｖ"},           {0x30, "Ｂ"},           {0x31, "Ｎ"},
    {0x32, "Ｍ"},           {0x33, "，"},           {0x34, "．"},           {0x35, "／"},
    {0x37, "＊（数字键）"}, {0x47, "７（数字键）"}, {0x48, "８（数字键）"}, {0x49, "９（数字键）"},
    {0x4A, "－（数字键）"}, {0x4B, "４（数字键）"}, {0x4C, "５（数字键）"}, {0x4D, "６（数字键）"},
    {0x4E, "＋（数字键）"}, {0x4F, "１（数字键）"}, {0x50, "２（数字键）"}, {0x51, "３（数字键）"},
    {0x52, "０（数字键）"}, {0x53, "．（数字键）"}, {0x7D, "￥"},           {0x8D, "＝（数字键）"},
    {0x91, "＠"},           {0xB3, "，（数字键）"}, {0xB5, "／（数字键）"}, {0xC7, "ＨＯＭＥ"},
    {0xCF, "ＥＮＤ"},       {0xD2, "ＩＮＳＥＲＴ"}, {0xD3, "ＤＥＬＥＴＥ"},
};

// Being a local static, the table is built at first use, and once even if threads race for it. Its
// strings live until the program ends, so the views keyName returns stay valid.
const std::array<std::string, 256>& table() {
    static const std::array<std::string, 256> names = [] {
        std::array<std::string, 256> built;
        // Codes without an entry keep an empty string, which is what hasKeyName tests.
        for (const Named& entry : kNames)
            built[entry.scanCode] = platform::gbk(entry.name);
        return built;
    }();
    return names;
}

} // namespace

std::string_view keyName(std::uint8_t scanCode) {
    return table()[scanCode];
}

std::string buttonLabel(int button) {
    // The longest 32-bit number needs 6 + 11 characters and the terminator, 18 in all.
    char text[24];
    std::snprintf(text, sizeof text, "BUTTON%d", button);
    return text;
}

} // namespace tavolle
