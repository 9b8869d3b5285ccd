/*
 * Walks the source once from front to back and turns it into tokens. next() looks at the first
 * byte of what is left and hands over to the method for that kind of text, which moves at_ past
 * what it read, so every round makes progress even on bad input. advance() and newLine() keep
 * line_ and column_ in step with at_, and depth_ decides whether a line end becomes a token.
 * Errors are recorded and reading goes on, until the source ends or Diagnostics is full.
 */
#include "tools/scriptc/lexer.h"

#include "tools/scriptc/string_literal.h"

#include <array>
#include <cstdint>

namespace tavolle::scriptc {
namespace {

// Full-width punctuation that a Chinese keyboard gives instead of what the language wants.
struct WideSymbol {
    std::string_view wide;
    std::string_view ascii;
};
constexpr std::array<WideSymbol, 14> kWideSymbols = {{
    {"（", "("},
    {"）", ")"},
    {"，", ","},
    {"“", "\""},
    {"”", "\""},
    {"：", ":"},
    {"；", ";"},
    {"｛", "{"},
    {"｝", "}"},
    {"［", "["},
    {"］", "]"},
    {"＝", "="},
    {"＋", "+"},
    {"－", "-"},
}};

// Two-character symbols first, so that "<=" is not read as "<" "=".
constexpr std::array<std::string_view, 10> kLongSymbols = {"==", "!=", "<=", ">=", "&&",
                                                           "||", "+=", "-=", "*=", "/="};
constexpr std::string_view kShortSymbols = "(){}[],:;=+-*/<>!&|";

bool isAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The code point at `at` and its length in bytes; length 0 for invalid UTF-8.
std::pair<std::uint32_t, std::size_t> decodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, gives length 0,
    // which callers must test before they advance by it.
    if (length == 0 || at + length > text.size()) return {0, 0};
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For E4 B8 AD that is 4, then 0x138, then 0x4E2D.
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

// Letters outside ASCII may form names; punctuation blocks may not.
bool isNameCodePoint(std::uint32_t code) {
    if (code < 0x80) return false;
    if (code >= 0x2000 && code <= 0x206F) return false; // general punctuation: “ ” … —
    if (code >= 0x3000 && code <= 0x303F) return false; // CJK symbols: 　 、 。 「 」
    if (code >= 0xFF00 && code <= 0xFFEF) return false; // full-width forms
    return true;
}

class Lexer {
  public:
    // The source is only viewed and has to last until run() returns. Tokens copy their text but
    // share the file name's pointer, so the name has to outlive them.
    Lexer(std::string_view source, const std::string* fileName, Diagnostics& diagnostics)
        : source_(source), fileName_(fileName), diagnostics_(diagnostics) {}

    // Good for one call, since the tokens are moved out at the end.
    std::vector<Token> run() {
        if (source_.substr(0, 3) == "\xEF\xBB\xBF") advance(3); // a byte-order mark
        while (at_ < source_.size() && !diagnostics_.full())
            next();
        // Pushed directly and not through lineEnd(), so the last statement is ended even when a
        // bracket is still open or the file lacks a final newline. After a source that ends in a
        // newline there are therefore two LineEnd tokens.
        push(TokenKind::LineEnd, "");
        push(TokenKind::End, "");
        return std::move(tokens_);
    }

  private:
    SourceLocation here() const { return {fileName_, line_, column_}; }

    // Continuation bytes do not count as columns, so a three-byte Chinese character moves at_ by 3
    // and column_ by 1. The bytes must lie inside the source and hold no newline, because line_ is
    // not touched here.
    void advance(std::size_t bytes) {
        for (std::size_t end = at_ + bytes; at_ < end; ++at_)
            if ((static_cast<unsigned char>(source_[at_]) & 0xC0) != 0x80) ++column_;
    }
    void newLine() {
        ++at_;
        ++line_;
        column_ = 1;
    }

    void push(TokenKind kind, std::string text, SourceLocation where = {},
              std::int32_t number = 0) {
        // A location without a file means that none was given. Methods that have already advanced
        // pass the place where their token began.
        if (!where.file) where = here();
        tokens_.push_back({kind, std::move(text), number, where});
    }
    // next() calls this before newLine(), so that the token lies on the line it ends. Empty lines
    // at the top of the file give no token.
    void lineEnd() {
        // Inside parentheses a line end is only white space; repeated line ends are one.
        if (depth_ > 0 || tokens_.empty() || tokens_.back().kind == TokenKind::LineEnd) return;
        push(TokenKind::LineEnd, "");
    }

    // Comments are tested before symbols, or their first slash would be read as a division. A
    // carriage return is white space, which makes both styles of line end work.
    void next() {
        const auto c = static_cast<unsigned char>(source_[at_]);
        if (c == '\n') {
            lineEnd();
            newLine();
        } else if (c == ' ' || c == '\t' || c == '\r') {
            advance(1);
        } else if (source_.substr(at_, 2) == "//") {
            // The newline is left for next(), so a statement followed by a comment still ends.
            while (at_ < source_.size() && source_[at_] != '\n')
                advance(1);
        } else if (source_.substr(at_, 2) == "/*") {
            blockComment();
        } else if (c == '"') {
            string();
        } else if (isDigit(c)) {
            number();
        } else if (isAsciiLetter(c) || c >= 0x80) {
            nameOrWide();
        } else {
            symbol();
        }
    }

    void blockComment() {
        const SourceLocation start = here();
        advance(2);
        bool spansLines = false;
        while (at_ < source_.size() && source_.substr(at_, 2) != "*/") {
            if (source_[at_] == '\n') {
                spansLines = true;
                newLine();
            } else {
                advance(1);
            }
        }
        if (at_ >= source_.size()) {
            // Reported where the comment opens, since by now the rest of the file has been read.
            diagnostics_.error(start, "comment is not closed with */");
            return;
        }
        advance(2);
        // A comment over several lines ends the statement before it, as the line end it hides
        // would have done.
        if (spansLines) lineEnd();
    }

    void string() {
        const SourceLocation start = here();
        advance(1);
        const std::size_t bodyStart = at_;
        while (at_ < source_.size() && source_[at_] != '"') {
            const auto c = static_cast<unsigned char>(source_[at_]);
            // The newline stays unread, so that after the error the line still ends as usual.
            if (c == '\n') break;
            if (c < 0x20) {
                diagnostics_.error(
                    here(), "a text cannot hold control characters (use @n for a line break)");
                skipToLineEnd();
                return;
            }
            // A backslash takes the next byte with it, so that \" does not close the text. A
            // newline is never taken along, which keeps an unclosed text from running into the
            // next line.
            advance(c == '\\' && at_ + 1 < source_.size() && source_[at_ + 1] != '\n' ? 2 : 1);
        }
        if (at_ >= source_.size() || source_[at_] != '"') {
            diagnostics_.error(start, "text is not closed with \" on its line");
            return;
        }
        const std::string_view body = source_.substr(bodyStart, at_ - bodyStart);
        advance(1);
        DecodedLiteral decoded = decodeStringLiteral(body);
        if (decoded.error) {
            // The offset counts from the start of the body, so the opening quote adds one column:
            // with the quote in column 5 and two characters before the fault, the error is at 5 +
            // 1 + 2 = 8.
            SourceLocation where = start;
            where.column += 1 + characterCount(body, decoded.error->offset);
            diagnostics_.error(where, decoded.error->message);
            decoded.gbk.clear();
        }
        // A text that failed to decode still gives a token, with empty text, so the parser does
        // not also miss an argument there.
        push(TokenKind::String, std::move(decoded.gbk), start);
    }

    void number() {
        const SourceLocation start = here();
        const std::size_t begin = at_;
        std::uint64_t value = 0;
        bool tooLarge = false;
        const bool hex = source_.substr(at_, 2) == "0x" || source_.substr(at_, 2) == "0X";
        if (hex) advance(2);
        // Remembered to tell a bare 0x, which has no digits, from 0x0.
        const std::size_t digitsStart = at_;
        while (at_ < source_.size()) {
            const auto c = static_cast<unsigned char>(source_[at_]);
            int digit = -1;
            if (isDigit(c))
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0) break;
            value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
            // Starting again from 0 keeps the 64-bit value from wrapping however many digits
            // follow; tooLarge remembers what happened. 4294967295 still passes, 4294967296 does
            // not.
            if (value > 0xFFFFFFFFull) {
                tooLarge = true;
                value = 0;
            }
            advance(1);
        }
        // Letters or digits that touch the number belong to the mistake: 12ab is one error and not
        // the number 12 followed by a name.
        if (at_ < source_.size() && (isAsciiLetter(static_cast<unsigned char>(source_[at_])) ||
                                     isDigit(static_cast<unsigned char>(source_[at_])))) {
            while (at_ < source_.size() &&
                   (isAsciiLetter(static_cast<unsigned char>(source_[at_])) ||
                    isDigit(static_cast<unsigned char>(source_[at_]))))
                advance(1);
            diagnostics_.error(start,
                               quote(source_.substr(begin, at_ - begin)) + " is not a number");
            return;
        }
        if (hex && at_ == digitsStart) {
            diagnostics_.error(start, "0x needs hexadecimal digits");
            return;
        }
        // Tested only after the whole number has been read, so its remaining digits do not come
        // back as a second token.
        if (tooLarge) {
            diagnostics_.error(start, "number does not fit in 32 bits");
            return;
        }
        // Numbers are 32-bit: 0xFFFFFFFF is -1, as the machine sees it.
        push(TokenKind::Number, std::string(source_.substr(begin, at_ - begin)), start,
             static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    }

    void nameOrWide() {
        const SourceLocation start = here();
        const std::size_t begin = at_;
        while (at_ < source_.size()) {
            const auto c = static_cast<unsigned char>(source_[at_]);
            if (isAsciiLetter(c) || isDigit(c)) {
                advance(1);
                continue;
            }
            if (c < 0x80) break;
            auto [code, length] = decodeUtf8(source_, at_);
            // Steps over one byte and lets next() try again from the following one. Name
            // characters read before it in this call give no token.
            if (length == 0) {
                diagnostics_.error(here(), "the file is not valid UTF-8 here");
                advance(1);
                return;
            }
            // Punctuation ends a name without being consumed; the next call starts on it and
            // reports it.
            if (!isNameCodePoint(code)) break;
            advance(length);
        }
        if (at_ > begin) {
            push(TokenKind::Identifier, std::string(source_.substr(begin, at_ - begin)), start);
            return;
        }
        // A punctuation character outside ASCII.
        auto [code, length] = decodeUtf8(source_, at_);
        // The length cannot be 0 here: the loop has already decoded this character and stopped at
        // it as punctuation.
        const std::string_view character = source_.substr(at_, length);
        advance(length);
        // Has its own message because a quoted space would hardly be visible in one.
        if (code == 0x3000) {
            diagnostics_.error(start, "full-width space; use an ASCII space");
            return;
        }
        for (const WideSymbol& wide : kWideSymbols) {
            if (wide.wide == character) {
                diagnostics_.error(start,
                                   "full-width " + quote(wide.wide) + "; use " + quote(wide.ascii));
                return;
            }
        }
        diagnostics_.error(start,
                           quote(character) + " does not belong here (texts go in double quotes)");
    }

    void symbol() {
        const SourceLocation start = here();
        // At the last byte of the source the two-byte view is only one long and matches none of
        // these.
        for (std::string_view symbol : kLongSymbols) {
            if (source_.substr(at_, 2) == symbol) {
                advance(2);
                push(TokenKind::Symbol, std::string(symbol), start);
                return;
            }
        }
        const char c = source_[at_];
        if (kShortSymbols.find(c) == std::string_view::npos) {
            advance(1);
            diagnostics_.error(start, quote(std::string_view(&c, 1)) + " does not belong here");
            return;
        }
        advance(1);
        if (c == '(' || c == '[') ++depth_;
        // A stray closing bracket must not take the depth below 0: the next opening one would only
        // bring it back to 0, and line ends inside it would count.
        if ((c == ')' || c == ']') && depth_ > 0) --depth_;
        // A brace always ends a bracket that was left open, so one mistake does not swallow
        // the rest of the file into one line.
        if (c == '{' || c == '}') depth_ = 0;
        push(TokenKind::Symbol, std::string(1, c), start);
    }

    // Stops in front of the newline, so that next() still makes a LineEnd of it.
    void skipToLineEnd() {
        while (at_ < source_.size() && source_[at_] != '\n')
            advance(1);
    }

    std::string_view source_;
    const std::string* fileName_;
    Diagnostics& diagnostics_;
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
    // Number of ( and [ still open; while it is above 0, lineEnd() adds nothing.
    int depth_ = 0;
};

} // namespace

std::vector<Token> tokenize(std::string_view source, const std::string* fileName,
                            Diagnostics& diagnostics) {
    return Lexer(source, fileName, diagnostics).run();
}

} // namespace tavolle::scriptc
