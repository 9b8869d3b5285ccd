#include "tools/kit/subcommand.h"

#include <algorithm>
#include <iostream>

namespace tavolle::kit {
namespace {

// Filled during static initialisation, in no particular order; sorted when asked for.
std::vector<Subcommand>& registry() {
    static std::vector<Subcommand> all;
    return all;
}

} // namespace

Registration::Registration(const Subcommand& subcommand) {
    registry().push_back(subcommand);
}

std::vector<const Subcommand*> subcommands() {
    std::vector<const Subcommand*> all;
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
            if (++i == args.size()) {
                error = word + " needs a value";
                return std::nullopt;
            }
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

std::string inQuotes(const std::filesystem::path& path) {
    std::string text = "'";
    text += path.string();
    text += '\'';
    return text;
}

} // namespace tavolle::kit
