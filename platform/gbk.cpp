/*
 * Converts text between GBK and UTF-8 through iconv and steps through GBK text by whole
 * characters. The converter stops at the first input it cannot convert and reports how far it
 * came; the callers then put in a substitute and go on behind it, or fail.
 */
#include "platform/gbk.h"

#include <cerrno>
#include <iconv.h>

namespace tavolle::platform {
namespace {

// One converter per direction and thread: iconv descriptors carry state and are not
// safe to share between threads.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible. Returns the number of input bytes consumed; stops at
    // the first byte sequence that is invalid or has no equivalent.
    std::size_t convert(std::string_view in, std::string& out) {
        // Puts the descriptor back into its initial state, so a conversion that stopped early does
        // not affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[256];
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            // E2BIG only means that the buffer is full, so the loop goes on with the rest. Other
            // errors leave srcLeft counting from the offending sequence.
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) break;
        }
        return in.size() - srcLeft;
    }

  private:
    iconv_t cd_;
};

Converter& toUtf8() {
    thread_local Converter converter("UTF-8", "GBK");
    return converter;
}
Converter& toGbk() {
    thread_local Converter converter("GBK", "UTF-8");
    return converter;
}

// A byte that cannot start a sequence counts as 1, so gbk() still moves forward.
std::size_t utf8SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

} // namespace

// A lead byte at the very end has no partner and counts as 1, which keeps callers inside the text.
std::size_t gbkCharLength(std::string_view text, std::size_t at) {
    if (at + 1 < text.size() && isGbkLeadByte(static_cast<std::uint8_t>(text[at]))) return 2;
    return 1;
}

// Never splits a pair: two double-byte characters with maxBytes 3 give 2.
std::size_t gbkPrefixLength(std::string_view text, std::size_t maxBytes) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = at + gbkCharLength(text, at);
        if (next > maxBytes) break;
        at = next;
    }
    return at;
}

std::string gbkToUtf8(std::string_view gbk) {
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    std::size_t at = 0;
    while (at < gbk.size()) {
        at += toUtf8().convert(gbk.substr(at), out);
        if (at < gbk.size()) {
            // U+FFFD in UTF-8, one per unconvertible character; gbkCodeToUnicode() reads it as no
            // character.
            out += "\xEF\xBF\xBD";
            at += gbkCharLength(gbk, at);
        }
    }
    return out;
}

std::optional<std::string> utf8ToGbk(std::string_view utf8, std::size_t* failedAt) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t used = toGbk().convert(utf8, out);
    if (used == utf8.size()) return out;
    // Written only on failure, as the byte offset of the first character that did not convert.
    if (failedAt) *failedAt = used;
    return std::nullopt;
}

std::string gbk(std::string_view utf8) {
    std::string out;
    std::size_t at = 0;
    while (at < utf8.size()) {
        at += toGbk().convert(utf8.substr(at), out);
        if (at < utf8.size()) {
            out += '?';
            // A truncated last character can move the position past the end, which simply ends the
            // loop.
            at += utf8SequenceLength(static_cast<std::uint8_t>(utf8[at]));
        }
    }
    return out;
}

} // namespace tavolle::platform
