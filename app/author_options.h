#pragma once
// The command line of the game, for authors only: a player starts the game without options
// and it behaves as it always has.
//
//   tavolle [--script NAME [--entry N]] [--overlay DIR] [--record FILE | --replay FILE]

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavolle {

struct AuthorOptions {
    // Start straight at this script (GBK), at this entry, in place of the start-up script.
    std::optional<std::string> script;
    std::int32_t entry = 0;
    // Files of this folder are found before the archives' (F5 reloads the script).
    std::optional<std::filesystem::path> overlay;
    // Write the play's input and random seed to this file, or play one back from it.
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;

    bool any() const { return script || overlay || record || replay; }
};

inline constexpr std::string_view kAuthorUsage =
    "usage: tavolle [--script NAME [--entry N]] [--overlay DIR] [--record FILE | --replay FILE]\n"
    "  --script NAME   start at the script NAME (skipping the title), at entry N (default 0)\n"
    "  --overlay DIR   read files from DIR before the archives; F5 reloads the current script\n"
    "                  at the current scene\n"
    "  --record FILE   write the input of the play, frame by frame, and its random seed\n"
    "  --replay FILE   play a recorded play back, frame by frame\n";

// The options of the words after the program's name; nullopt and the reason when a word is
// unknown, lacks its value or clashes with another.
[[nodiscard]] std::optional<AuthorOptions> ParseAuthorOptions(std::span<const std::string> words,
                                                              std::string& error);

} // namespace tavolle
