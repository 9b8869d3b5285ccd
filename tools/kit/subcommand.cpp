/*
 * Keeps the list of subcommands and the helpers they share for arguments, errors and printing.
 * Registration objects fill the list before main, findSubcommand looks an entry up, and runAction
 * hands control to the action its first word names. An action can then sort its own words with
 * splitWords and return the status that fail or usageError gives.
 */
#include "tools/kit/subcommand.h"

#include <algorithm>
#include <iostream>

namespace tavolle::kit {
namespace {

// Filled during static initialisation, in no particular order; sorted when asked for.
std::vector<Subcommand>& registry() {
    // Built on the first call, so a Registration in any source file can add to it whatever the
    // order of static initialisation.
    static std::vector<Subcommand> all;
    return all;
}

} // namespace

Registration::Registration(const Subcommand& subcommand) {
    registry().push_back(subcommand);
}

std::vector<const Subcommand*> subcommands() {
    std::vector<const Subcommand*> all;
    // The pointers lead into the registry itself, and a later registration may move its elements,
    // so they are to be taken once static initialisation is over. The same holds for
    // findSubcommand.
    for (const Subcommand& subcommand : registry())
        all.push_back(&subcommand);
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return all;
}

const Subcommand* findSubcommand(std::string_view name) {
    for (const Subcommand& subcommand : registry())
        if (subcommand.name == name) return &subcommand;
    return nullptr;
}

int fail(std::string_view message) {
    std::cerr << "tavolle-kit: " << message << '\n';
    return 1;
}

int usageError(const Subcommand& subcommand, std::string_view message) {
    std::cerr << "tavolle-kit " << subcommand.name << ": " << message << '\n' << subcommand.usage;
    return 2;
}

std::optional<std::string> Words::value(std::string_view option) const {
    const auto at = values.find(option);
    if (at == values.end()) return std::nullopt;
    return at->second;
}

std::optional<Words> splitWords(Args args, std::initializer_list<std::string_view> options,
                                std::initializer_list<std::string_view> flags, std::string& error) {
    const auto among = [](std::initializer_list<std::string_view> names, std::string_view word) {
        return std::find(names.begin(), names.end(), word) != names.end();
    };
    Words words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (among(options, word)) {
            // The next word is taken as the value whatever it looks like: "-o --dot" names a file
            // "--dot" and does not set the flag.
            if (++i == args.size()) {
                error = word + " needs a value";
                return std::nullopt;
            }
            // An option given twice keeps its last value.
            words.values[word] = args[i];
        } else if (among(flags, word)) {
            words.flags.insert(word);
        } else if (word.starts_with('-')) {
            error = "unknown option " + inQuotes(word);
            return std::nullopt;
        } else {
            words.files.push_back(word);
        }
    }
    return words;
}

int runAction(const Subcommand& subcommand, Args args, std::span<const Action> actions) {
    if (args.empty()) {
        if (actions.size() == 1)
            return usageError(subcommand, "needs the action " + std::string(actions[0].name));
        std::string question = "which of ";
        for (std::size_t i = 0; i < actions.size(); ++i) {
            // The last name is joined with "or", the others with commas: three actions a, b and c
            // give "which of a, b or c?".
            if (i > 0) question += i + 1 == actions.size() ? " or " : ", ";
            question += actions[i].name;
        }
        return usageError(subcommand, question + "?");
    }
    for (const Action& action : actions)
        if (action.name == args[0]) return action.run(args.subspan(1));
    return usageError(subcommand, "unknown action " + inQuotes(args[0]));
}

bool isHelp(std::string_view word) {
    return word == "--help" || word == "-h" || word == "help";
}

std::string printable(std::string_view utf8) {
    std::string out;
    auto escape = [&](unsigned char c) {
        constexpr char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[at]);
        // The length of a well-formed sequence starting here, or 0.
        std::size_t length = c < 0x80                 ? 1
                             : c >= 0xC2 && c <= 0xDF ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 0;
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        if (length > utf8.size() - at) length = 0;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(utf8[at + i]) & 0xC0) != 0x80) length = 0;
        const bool c0 = length == 1 && (c < 0x20 || c == 0x7F || c == '\\');
        // U+0080 to U+009F are the bytes C2 80 to C2 9F. Both bytes are escaped, so C2 85 prints
        // as "\xC2\x85", while C2 A0 passes unchanged.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(utf8[at + 1]) < 0xA0;
        if (length == 0 || c0) {
            escape(c);
            // Only one byte is skipped, so good text right after a broken sequence survives: E2 82
            // followed by "A" prints as "\xE2\x82A".
            ++at;
        } else if (c1) {
            escape(c);
            escape(static_cast<unsigned char>(utf8[at + 1]));
            at += 2;
        } else {
            out.append(utf8.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::string inQuotes(const std::filesystem::path& path) {
    std::string text = "'";
    text += path.string();
    text += '\'';
    return text;
}

} // namespace tavolle::kit
