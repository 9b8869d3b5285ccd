/*
 * Turns a script image into a readable listing and reads such a listing back. disassemble() writes
 * a code section and a strings section, one item to a line, with hints after a semicolon.
 * Assembler takes the text line by line: parseLine() follows the section headings and passes other
 * lines to parseInstruction() or parseString(), which read through text_ and at_ and append to the
 * image. Indexes and hints are skipped on the way back, so the order of the lines alone decides
 * where an item lands.
 */
#include "tools/scriptc/listing.h"

#include "script/command_table.h"
#include "script/opcodes.h"
#include "script/script_vm.h"
#include "tools/scriptc/string_literal.h"

#include <charconv>
#include <cstdio>

namespace tavolle::scriptc {
namespace {

// Instructions whose operand means something; the others show it only when it is not 0.
bool usesOperand(std::int32_t opcode) {
    // Used in both directions: disassemble() prints the operand of these even when it is 0, and
    // the assembler refuses them without one.
    switch (opcode) {
    case LoadImmediate:
    case Jump:
    case JumpIfZero:
    case Label:
    case PushArgument:
    case Pop:
    case Call:
    case StoreVariable:
    case Entry:
    case Scene:
        return true;
    default:
        return false;
    }
}

std::string padded(std::string text, std::size_t width) {
    // A longer text is never cut, so a column may be pushed right but nothing is lost.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string indexColumn(std::size_t index) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%6zu  ", index);
    return buffer;
}

std::string plural(std::size_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

} // namespace

std::string disassemble(const ScriptImage& image) {
    std::string out = "; tavolle script listing: " + plural(image.code.size(), "instruction") +
                      ", " + plural(image.strings.size(), "string") + "\ncode\n";
    for (std::size_t i = 0; i < image.code.size(); ++i) {
        const Instruction& instruction = image.code[i];
        const std::string_view name = opcodeName(instruction.opcode);
        std::string line = indexColumn(i);
        std::string comment;
        // An opcode without a name is written as its number, in a form that parseInstruction()
        // reads back unchanged.
        if (name.empty()) {
            line += padded("opcode", 15) + std::to_string(instruction.opcode) + ", " +
                    std::to_string(instruction.operand);
        } else if (instruction.opcode == Call) {
            // The operand packs two numbers; they are shown apart and joined again by
            // callOperand() when assembling.
            const int command = callCommand(instruction.operand);
            line += padded("Call", 15) + std::to_string(command) + ", " +
                    std::to_string(callArgumentCount(instruction.operand));
            if (const CommandInfo* info = findCommand(command)) comment = std::string(info->name);
        } else {
            line += name;
            // The index column takes 8 characters (six digits and two spaces), so padding to 8 +
            // 15 lines the operand up with those of Call and opcode lines.
            if (usesOperand(instruction.opcode) || instruction.operand != 0)
                line = padded(std::move(line), 8 + 15) + std::to_string(instruction.operand);
            if (instruction.opcode == Jump || instruction.opcode == JumpIfZero) {
                const auto next =
                    findJumpTarget(image.code, static_cast<int>(i), instruction.operand);
                comment = next ? "to " + std::to_string(*next) : "no label ahead: falls through";
            }
            // An immediate that is pushed as a string argument is a string-table index.
            const bool stringIndex =
                instruction.opcode == LoadImmediate && i + 1 < image.code.size() &&
                image.code[i + 1].opcode == PushArgument &&
                image.code[i + 1].operand == kStringTag && instruction.operand >= 0 &&
                static_cast<std::size_t>(instruction.operand) < image.strings.size();
            if (stringIndex)
                comment = quoteGbk(image.strings[static_cast<std::size_t>(instruction.operand)]);
        }
        if (!comment.empty()) line = padded(std::move(line), 38) + "; " + comment;
        out += line + "\n";
    }
    out += "strings\n";
    for (std::size_t i = 0; i < image.strings.size(); ++i)
        out += indexColumn(i) + quoteGbk(image.strings[i]) + "\n";
    return out;
}

namespace {

class Assembler {
  public:
    Assembler(std::string_view listing, const std::string& fileName)
        : listing_(listing), fileName_(fileName) {}

    AssembleResult run() {
        // The test is <= so that a last line without a newline, or an empty listing, still gets
        // its round. A listing that ends in a newline gives one more empty line, which parseLine()
        // ignores.
        for (std::size_t start = 0; start <= listing_.size() && !diagnostics_.full();) {
            std::size_t end = listing_.find('\n', start);
            if (end == std::string_view::npos) end = listing_.size();
            ++line_;
            text_ = listing_.substr(start, end - start);
            if (!text_.empty() && text_.back() == '\r') text_.remove_suffix(1);
            at_ = 0;
            parseLine();
            start = end + 1;
        }
        // The image is returned along with any errors and then lacks the bad lines, so later items
        // sit at lower indexes than in the listing. Callers have to look at the errors first.
        return {std::move(image_), diagnostics_.list()};
    }

  private:
    enum class Section { None, Code, Strings };

    void error(std::string message) {
        // The column comes from at_, turned from bytes to characters, so a method that has read
        // past a bad word sets at_ back before it reports.
        diagnostics_.error({&fileName_, line_, characterCount(text_, at_) + 1}, std::move(message));
    }
    void skipSpaces() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    }
    // A semicolon counts as the end of the line, which is how hints and comments are dropped.
    bool atEnd() {
        skipSpaces();
        return at_ >= text_.size() || text_[at_] == ';';
    }
    // Returns an empty word when a comma, a semicolon or the end of the line comes next.
    std::string_view word() {
        skipSpaces();
        const std::size_t begin = at_;
        while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\t' && text_[at_] != ',' &&
               text_[at_] != ';')
            ++at_;
        return text_.substr(begin, at_ - begin);
    }
    // Takes -2147483648 to 4294967295, in decimal or after 0x, with the minus sign in front of the
    // 0x.
    std::optional<std::int32_t> number() {
        skipSpaces();
        const std::size_t begin = at_;
        std::string_view digits = word();
        bool negative = !digits.empty() && digits[0] == '-';
        if (negative) digits.remove_prefix(1);
        int base = 10;
        // A bare 0x is too short for this test; it stays decimal and fails at the x.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            digits.remove_prefix(2);
            base = 16;
        }
        // Parsed as unsigned, so from_chars accepts no sign of its own and a second minus is an
        // error.
        std::uint64_t value = 0;
        auto [end, problem] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
        if (digits.empty() || problem != std::errc() || end != digits.data() + digits.size() ||
            value > (negative ? 0x80000000ull : 0xFFFFFFFFull)) {
            at_ = begin;
            error("expected a 32-bit number");
            return std::nullopt;
        }
        // Unsigned arithmetic gives the two's complement bits: -5 becomes 0xFFFFFFFB, which the
        // cast turns back into -5. 4294967295 and -1 give the same operand.
        const auto bits = static_cast<std::uint32_t>(negative ? 0 - value : value);
        return static_cast<std::int32_t>(bits);
    }
    bool comma() {
        skipSpaces();
        if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            return true;
        }
        error("expected ','");
        return false;
    }
    // A leading number is the reader's index; it is skipped.
    void skipIndex() {
        skipSpaces();
        const std::size_t begin = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            ++at_;
        if (at_ == begin) return;
        // Digits that run straight into other characters are no index; at_ goes back so that the
        // error names the whole word.
        if (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\t') at_ = begin;
    }

    void parseLine() {
        if (atEnd()) return;
        const std::size_t begin = at_;
        const std::string_view first = word();
        // A heading has to stand alone on its line, comment aside. Sections may come in either
        // order and may be repeated, each one adding to what is there.
        if (atEnd() && (first == "code" || first == "strings")) {
            section_ = first == "code" ? Section::Code : Section::Strings;
            return;
        }
        // The word was only looked at; the section's own method reads the line from its start.
        at_ = begin;
        if (section_ == Section::Code)
            parseInstruction();
        else if (section_ == Section::Strings)
            parseString();
        else
            error("expected 'code' or 'strings' before the first line of a section");
    }

    void parseInstruction() {
        skipIndex();
        const std::size_t begin = at_;
        const std::string_view name = word();
        Instruction instruction;
        if (name == "opcode") {
            auto opcode = number();
            if (!opcode || !comma()) return;
            auto operand = number();
            if (!operand) return;
            instruction = {*opcode, *operand};
        } else if (auto opcode = opcodeByName(name)) {
            instruction.opcode = *opcode;
            if (*opcode == Call) {
                auto command = number();
                if (!command || !comma()) return;
                auto count = number();
                if (!count) return;
                // Each half of a call's operand has 16 bits, so a larger number has to be refused
                // before callOperand() joins them.
                if (*command < 0 || *command > 0xFFFF || *count < 0 || *count > 0xFFFF) {
                    error("a call's command and argument count are 0 to 65535");
                    return;
                }
                instruction.operand = callOperand(*command, *count);
            } else if (!atEnd()) {
                // An operand is accepted after any instruction, since disassemble() also prints
                // those that are not 0 where none is needed.
                auto operand = number();
                if (!operand) return;
                instruction.operand = *operand;
            } else if (usesOperand(*opcode)) {
                error(std::string(name) + " needs an operand");
                return;
            }
        } else {
            at_ = begin;
            error("unknown instruction " + quote(name));
            return;
        }
        // The instruction is added only once the whole line has been read, so a faulty line leaves
        // nothing half done in the image.
        if (!atEnd()) {
            error("unexpected text after the instruction");
            return;
        }
        image_.code.push_back(instruction);
    }

    void parseString() {
        skipIndex();
        skipSpaces();
        // The string is scanned by hand and not with word(), because spaces, commas and semicolons
        // inside the quotes are part of it.
        if (at_ >= text_.size() || text_[at_] != '"') {
            error("expected a string in double quotes");
            return;
        }
        std::size_t end = at_ + 1;
        // A backslash skips the character after it, so \" does not close the string. At the end of
        // the line this can take end past the text, hence the >= in the test below.
        while (end < text_.size() && text_[end] != '"')
            end += text_[end] == '\\' ? 2 : 1;
        if (end >= text_.size()) {
            error("the string is not closed with \"");
            return;
        }
        const std::string_view body = text_.substr(at_ + 1, end - at_ - 1);
        DecodedLiteral decoded = decodeStringLiteral(body);
        if (decoded.error) {
            // at_ is still on the opening quote, so the fault lies one byte further than its
            // offset in the body.
            at_ += 1 + decoded.error->offset;
            error(decoded.error->message);
            return;
        }
        at_ = end + 1;
        if (!atEnd()) {
            error("unexpected text after the string");
            return;
        }
        image_.strings.push_back(std::move(decoded.gbk));
    }

    std::string_view listing_;
    std::string fileName_;
    Diagnostics diagnostics_;
    ScriptImage image_;
    Section section_ = Section::None;
    std::string_view text_;
    std::size_t at_ = 0;
    // Raised before a line is parsed, so the first line is 1.
    int line_ = 0;
};

} // namespace

AssembleResult assemble(std::string_view listing, const std::string& fileName) {
    return Assembler(listing, fileName).run();
}

} // namespace tavolle::scriptc
