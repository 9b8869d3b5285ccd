/*
 * Turns the text of a sprite layout into a sheet name, a list of cels and a list of motions.
 * parseLayout cuts the text into lines and feeds them in order to one Parser, which strips the
 * comment, splits the rest at white space and picks a handler by the first word. The handlers add
 * to one shared layout, so a motion can name only cels given above it. The first bad line ends the
 * parse with its number in the error, and what was gathered so far is dropped.
 */
#include "tools/kit/sprite_layout.h"

#include <charconv>
#include <sstream>

namespace tavolle::kit {
namespace {

// Plenty for any sheet, and small enough that no sum of them overflows.
constexpr int kLargest = 1 << 20;

bool number(std::string_view word, int& value) {
    // from_chars takes a leading minus but no plus or blanks, and stops at the first character
    // that does not fit. Comparing end with the end of the word therefore refuses "12px", and an
    // empty word fails as well.
    const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
    return problem == std::errc() && end == word.data() + word.size() && value >= -kLargest &&
           value <= kLargest;
}

// Reads all words as numbers; false on the first that is not one.
bool numbers(const std::vector<std::string>& words, std::size_t from, std::vector<int>& out) {
    // emplace_back adds the element before its word is checked, so after a failure out holds one
    // value too many; callers look at the result before they use the list.
    for (std::size_t i = from; i < words.size(); ++i)
        if (!number(words[i], out.emplace_back())) return false;
    return true;
}

// A key-frame word: CEL:TICKS or FIRST-LAST:TICKS.
bool keyFrames(std::string_view word, int& first, int& last, int& ticks) {
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos || !number(word.substr(colon + 1), ticks)) return false;
    const std::string_view cels = word.substr(0, colon);
    // The search starts at 1 so that a leading minus is not taken for the dash of a range. "3-5:2"
    // gives first 3, last 5, ticks 2, while "-1:5" is the single number -1, which motion then
    // refuses as no cel.
    const std::size_t dash = cels.find('-', 1);
    if (dash == std::string_view::npos) return number(cels, first) && number(cels, last);
    return number(cels.substr(0, dash), first) && number(cels.substr(dash + 1), last);
}

// Holds a reference to the caller's error string, which must outlive it, and the layout being
// built. After line returns false the layout may be incomplete.
class Parser {
  public:
    explicit Parser(std::string& error) : error_(error) {}

    bool line(int lineNumber, std::string_view text) {
        lineNumber_ = lineNumber;
        // A '#' ends the statement even in the middle of a word. Without one, find gives npos and
        // substr keeps the whole line.
        std::istringstream in{std::string(text.substr(0, text.find('#')))};
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (words.empty()) return true;
        const std::string& keyword = words[0];
        if (keyword == "sheet") return sheet(words);
        if (keyword == "cel") return cel(words);
        if (keyword == "grid") return grid(words);
        if (keyword == "motion") return motion(words);
        return fail("unknown statement '" + keyword + "' (sheet, cel, grid or motion)");
    }

    SpriteLayout layout;

  private:
    bool fail(const std::string& message) {
        error_ = "line " + std::to_string(lineNumber_) + ": " + message;
        return false;
    }

    bool sheet(const std::vector<std::string>& words) {
        if (words.size() != 2) return fail("sheet takes one file name");
        // A second sheet statement replaces the name given by the first.
        layout.sheet = words[1];
        return true;
    }

    bool cel(const std::vector<std::string>& words) {
        std::vector<int> v;
        if (!numbers(words, 1, v) || (v.size() != 4 && v.size() != 6))
            return fail("cel takes X Y W H and optionally HOTX HOTY");
        if (v[2] <= 0 || v[3] <= 0) return fail("a cel needs a width and height above 0");
        // The four-number form gets hot spot 0 0 here, so that v[4] and v[5] exist below.
        v.resize(6, 0);
        layout.cels.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
        return true;
    }

    bool grid(const std::vector<std::string>& words) {
        std::vector<int> v;
        if (!numbers(words, 1, v) || (v.size() != 6 && v.size() != 8))
            return fail("grid takes X Y W H COLUMNS ROWS and optionally HOTX HOTY");
        if (v[2] <= 0 || v[3] <= 0 || v[4] <= 0 || v[5] <= 0)
            return fail("a grid needs cells above 0 in size and at least one column and row");
        // Columns and rows may each be as large as kLargest, 2^20, so their product can reach 2^40
        // and has to be taken in 64 bits.
        if (std::int64_t(v[4]) * v[5] > 4096) return fail("a grid of more than 4096 cels");
        // Bounds the far edge of the grid: X 10 with 4 columns of width 32 reaches 138. With this
        // checked, the int arithmetic in the loops below cannot overflow.
        if (v[0] + std::int64_t(v[4]) * v[2] > kLargest ||
            v[1] + std::int64_t(v[5]) * v[3] > kLargest)
            return fail("the grid reaches too far");
        v.resize(8, 0);
        // Rows form the outer loop, which fixes the numbering: in a grid of 4 columns that starts
        // at cel 0, cel 5 is row 1, column 1.
        for (int r = 0; r < v[5]; ++r)
            for (int c = 0; c < v[4]; ++c)
                layout.cels.push_back({v[0] + c * v[2], v[1] + r * v[3], v[2], v[3], v[6], v[7]});
        return true;
    }

    bool motion(const std::vector<std::string>& words) {
        MotionKeys keys;
        for (std::size_t i = 1; i < words.size(); ++i) {
            int first = 0, last = 0, ticks = 0;
            if (!keyFrames(words[i], first, last, ticks))
                return fail("a key frame is CEL:TICKS or FIRST-LAST:TICKS, not '" + words[i] + "'");
            if (ticks < 0) return fail("a key frame cannot last fewer than 0 ticks");
            if (first > last) return fail("the range in '" + words[i] + "' runs backwards");
            for (int cel = first; cel <= last; ++cel) {
                // Checked for each cel inside the loop, so a huge range stops at the first cel
                // that does not exist instead of filling keys first.
                if (cel < 0 || cel >= static_cast<int>(layout.cels.size()))
                    return fail("there is no cel " + std::to_string(cel) +
                                " (cels so far: " + std::to_string(layout.cels.size()) + ")");
                keys.push_back({cel, ticks});
            }
        }
        layout.motions.push_back(std::move(keys));
        return true;
    }

    std::string& error_;
    int lineNumber_ = 0;
};

} // namespace

std::optional<SpriteLayout> parseLayout(std::string_view text, std::string& error) {
    Parser parser(error);
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!parser.line(++lineNumber, line)) return std::nullopt;
        // Text after the last newline counts as a line, but a final newline leaves nothing and
        // adds no line. Blank lines are counted too, which keeps the numbers in messages right.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    // A member of a local object is not moved implicitly on return, so without std::move the
    // vectors would be copied.
    return std::move(parser.layout);
}

} // namespace tavolle::kit
