/*
 * Turns the text between double quotes in a script into GBK bytes, and prints GBK bytes back as
 * such text. Both directions lean on the platform's GBK conversion, and a raw byte is \x with
 * exactly two hexadecimal digits in both. Decoding stops at the first mistake and gives its byte
 * offset in the body, which characterCount can turn into a count of characters.
 */
#include "tools/scriptc/string_literal.h"

#include "platform/gbk.h"
#include "tools/scriptc/diagnostics.h"

namespace tavolle::scriptc {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendHex(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

} // namespace

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). In "a中" a limit of 4 gives 2,
// and so does a limit of 2, since a character counts from its first byte.
int characterCount(std::string_view utf8, std::size_t bytes) {
    int count = 0;
    for (std::size_t i = 0; i < bytes && i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++count;
    return count;
}

DecodedLiteral decodeStringLiteral(std::string_view body) {
    DecodedLiteral result;
    // Start of the plain text that still has to be converted; what lies before it has been dealt
    // with.
    std::size_t runStart = 0;
    // Converts the UTF-8 text since the last escape.
    auto flush = [&](std::size_t end) {
        std::size_t failedAt = 0;
        auto converted = platform::utf8ToGbk(body.substr(runStart, end - runStart), &failedAt);
        if (!converted) {
            // failedAt counts from the start of the run, the reported offset from the start of the
            // body. The loop below takes in the continuation bytes, so the message quotes a whole
            // character.
            const std::size_t at = runStart + failedAt;
            std::size_t length = 1;
            while (at + length < body.size() &&
                   (static_cast<unsigned char>(body[at + length]) & 0xC0) == 0x80)
                ++length;
            result.error =
                LiteralError{at, quote(body.substr(at, length)) + " cannot be written in GBK"};
            return false;
        }
        result.gbk += *converted;
        return true;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\') continue;
        if (!flush(i)) return result;
        // A backslash at the very end gives kind 0 and ends in the unknown escape error.
        const char kind = i + 1 < body.size() ? body[i + 1] : '\0';
        if (kind == '"' || kind == '\\') {
            result.gbk += kind;
            i += 1;
        } else if (kind == 'x') {
            // A digit past the end of the body counts as -1, just like a wrong one.
            const int high = i + 2 < body.size() ? hexDigit(body[i + 2]) : -1;
            const int low = i + 3 < body.size() ? hexDigit(body[i + 3]) : -1;
            if (high < 0 || low < 0) {
                result.error = LiteralError{i, "\\x needs two hexadecimal digits"};
                return result;
            }
            if (high == 0 && low == 0) {
                result.error = LiteralError{i, "a text cannot hold a 0 byte"};
                return result;
            }
            // For \x41 this adds 4 * 16 + 1 = 65. Skipping 3 leaves i on the last digit, so the
            // next run starts right behind it.
            result.gbk += static_cast<char>(high * 16 + low);
            i += 3;
        } else {
            result.error = LiteralError{i, "unknown escape; write \\\\ for a backslash, \\\" for a "
                                           "quote and \\xNN for a byte"};
            return result;
        }
        runStart = i + 1;
    }
    // The return value is not needed here: a failure has already set the error.
    flush(body.size());
    return result;
}

std::string quoteGbk(std::string_view gbk) {
    std::string out = "\"";
    for (std::size_t at = 0; at < gbk.size();) {
        const std::size_t length = platform::gbkCharLength(gbk, at);
        const std::string_view character = gbk.substr(at, length);
        at += length;
        const auto byte = static_cast<unsigned char>(character[0]);
        if (length == 1) {
            if (byte == '"' || byte == '\\') {
                out += '\\';
                out += static_cast<char>(byte);
            } else if (byte >= 0x20 && byte < 0x7F) {
                out += static_cast<char>(byte);
            } else {
                appendHex(out, byte);
            }
            continue;
        }
        // A double-byte character shows as itself when it converts and converts back.
        const std::string utf8 = platform::gbkToUtf8(character);
        const auto back = platform::utf8ToGbk(utf8);
        if (back && *back == character) {
            out += utf8;
        } else {
            for (char c : character)
                appendHex(out, static_cast<unsigned char>(c));
        }
    }
    out += '"';
    return out;
}

} // namespace tavolle::scriptc
