#include "text/line_rules.h"

#include "platform/gbk.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tavolle {
namespace {

// The marks as GBK pairs, converted once; a mark GBK cannot hold is left out.
std::vector<std::string> pairsOf(std::string_view utf8Marks) {
    std::vector<std::string> pairs;
    const std::optional<std::string> gbk = platform::utf8ToGbk(utf8Marks);
    if (!gbk) return pairs;
    for (std::size_t at = 0; at + 1 < gbk->size();) {
        const std::size_t length = platform::gbkCharLength(*gbk, at);
        if (length == 2) pairs.push_back(gbk->substr(at, 2));
        at += length;
    }
    return pairs;
}

std::vector<std::string> withEach(std::string_view utf8Marks) {
    // Converted one by one so that a mark GBK lacks does not lose the others.
    std::vector<std::string> pairs;
    for (std::size_t at = 0; at < utf8Marks.size();) {
        std::size_t length = 1;
        while (at + length < utf8Marks.size() &&
               (static_cast<unsigned char>(utf8Marks[at + length]) & 0xC0) == 0x80)
            ++length;
        for (std::string& pair : pairsOf(utf8Marks.substr(at, length)))
            pairs.push_back(std::move(pair));
        at += length;
    }
    return pairs;
}

bool inSet(const std::vector<std::string>& set, std::string_view gbk) {
    if (gbk.size() < 2) return false;
    const std::string_view pair = gbk.substr(0, 2);
    return std::find(set.begin(), set.end(), pair) != set.end();
}

} // namespace

bool IsNoLineStart(std::string_view gbk) {
    static const std::vector<std::string> set = [] {
        std::vector<std::string> s = withEach("…：；！？゛゜‐’”）〕］｝〉》」』】、。，．");
        s.push_back("\x81\x45"); // the middle dot of the scripts' original code page
        return s;
    }();
    return inSet(set, gbk);
}

bool IsNoLineEnd(std::string_view gbk) {
    static const std::vector<std::string> set = withEach("‘“（〔［｛〈《「『【");
    return inSet(set, gbk);
}

} // namespace tavolle
