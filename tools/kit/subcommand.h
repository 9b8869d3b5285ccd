#pragma once
// The subcommands of tavolle-kit. Each lives in its own file and registers itself with a
// static Registration, so adding one needs no edit anywhere else:
//
//   namespace { int run(tavolle::kit::Args args) { ... } }
//   static const tavolle::kit::Registration registration{{"pac", "build, list and unpack archives",
//                                                         kUsage, run}};
//
// A subcommand returns the program's exit status: 0 done, 1 failed, 2 called wrongly.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle::kit {

using Args = std::span<const std::string>; // the words after the subcommand's name

struct Subcommand {
    std::string_view name;
    std::string_view summary; // one line for the overview
    std::string_view usage;   // shown by "tavolle-kit NAME --help" and on a usage error
    int (*run)(Args args);
};

// One action of a subcommand, such as "create" of "pac".
struct Action {
    std::string_view name;
    int (*run)(Args args); // given the words after the action's name
};
// Runs the action the first word names; no word, or one that names no action, is a usage error.
int runAction(const Subcommand& subcommand, Args args, std::span<const Action> actions);

// The words after an action's name: the ones that are not options (file names, in order),
// the value of each option that takes one ("-o OUT") and the flags given.
struct Words {
    std::vector<std::string> files;
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> flags;

    std::optional<std::string> value(std::string_view option) const;
    bool flag(std::string_view name) const { return flags.contains(name); }
};
// Sorts the words into the options that take a value, the flags and the rest; nullopt, with
// the message, for any other word starting with '-' or an option given without its value.
std::optional<Words> splitWords(Args args, std::initializer_list<std::string_view> options,
                                std::initializer_list<std::string_view> flags, std::string& error);

// Keeps a copy of the subcommand (its texts must be literals).
class Registration {
  public:
    explicit Registration(const Subcommand& subcommand);
};

// Every registered subcommand, by name.
std::vector<const Subcommand*> subcommands();
const Subcommand* findSubcommand(std::string_view name);

// Prints "tavolle-kit: <message>" to standard error and returns 1.
int fail(std::string_view message);
// Prints the message and the subcommand's usage to standard error and returns 2.
int usageError(const Subcommand& subcommand, std::string_view message);
bool isHelp(std::string_view word);
// Text from a file (an entry name, say) made safe to print on a terminal: control characters,
// C0 and C1 (which a terminal may take as commands), and bytes that are not UTF-8 become
// "\xNN" escapes, as does the backslash itself so that the escapes stay unambiguous.
std::string printable(std::string_view utf8);
// "'path'": a file, or a word the author typed, as messages show it.
std::string inQuotes(const std::filesystem::path& path);

} // namespace tavolle::kit
