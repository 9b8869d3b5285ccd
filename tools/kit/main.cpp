// tavolle-kit: the authoring tool, one subcommand per job.

#include "tools/kit/subcommand.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Turns the command line into one call of a registered subcommand. main answers an empty line, a
// help word or an unknown name itself, and otherwise passes the remaining words to the
// subcommand's run, whose result is the exit status.
void overview(std::ostream& out) {
    out << "usage: tavolle-kit SUBCOMMAND [ARGUMENTS...]\n"
           "       tavolle-kit SUBCOMMAND --help\n\nsubcommands:\n";
    // Names are padded to ten columns: "pac" gets seven spaces, and a name of ten or more gets
    // one.
    for (const tavolle::kit::Subcommand* subcommand : tavolle::kit::subcommands())
        out << "  " << subcommand->name
            << std::string(subcommand->name.size() < 10 ? 10 - subcommand->name.size() : 1, ' ')
            << subcommand->summary << '\n';
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        overview(std::cerr);
        return 2;
    }
    if (tavolle::kit::isHelp(words[0])) {
        overview(std::cout);
        return 0;
    }
    const tavolle::kit::Subcommand* subcommand = tavolle::kit::findSubcommand(words[0]);
    if (!subcommand) {
        std::cerr << "tavolle-kit: unknown subcommand '" << words[0] << "'\n\n";
        overview(std::cerr);
        return 2;
    }
    // A view into words, which must outlive the call.
    const tavolle::kit::Args args(words.data() + 1, words.size() - 1);
    if (!args.empty() && tavolle::kit::isHelp(args[0])) {
        std::cout << subcommand->usage;
        return 0;
    }
    // Exceptions a subcommand lets escape, such as those of pac's folder walk, become an ordinary
    // failure message here.
    try {
        return subcommand->run(args);
    } catch (const std::exception& error) {
        return tavolle::kit::fail(error.what());
    }
}
