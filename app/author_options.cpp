/*
 * Parses the author's command line as pairs of an option and its value. The loop checks each pair
 * alone, and the rules between options are checked after it, so the order of the options is free.
 * The first error ends the parse with a reason in `error`; a repeated option keeps its last value.
 */
#include "app/author_options.h"

#include "platform/gbk.h"

#include <charconv>

namespace tavolle {

std::optional<AuthorOptions> ParseAuthorOptions(std::span<const std::string> words,
                                                std::string& error) {
    AuthorOptions options;
    bool entryGiven = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word != "--script" && word != "--entry" && word != "--overlay" && word != "--record" &&
            word != "--replay") {
            error = "unknown option '" + word + "'";
            return std::nullopt;
        }
        if (i + 1 >= words.size()) {
            error = word + " needs a value";
            return std::nullopt;
        }
        // Takes the next word whatever it looks like and moves past it: "--script --entry" names a
        // script called "--entry".
        const std::string& value = words[++i];
        if (word == "--script") {
            // Script names are GBK inside the game; the command line is UTF-8.
            options.script = platform::utf8ToGbk(value);
            // The limit counts GBK bytes, not characters: 31 two-byte characters take 62 bytes and
            // pass, 32 take 64 and fail.
            if (!options.script || options.script->empty() || options.script->size() > 63) {
                error = "the script name '" + value + "' is no GBK name of at most 63 bytes";
                return std::nullopt;
            }
        } else if (word == "--entry") {
            // The whole word must be the number: "12x" stops at the x and fails, as does a value
            // beyond 32 bits. "-1" parses.
            const auto [end, failure] =
                std::from_chars(value.data(), value.data() + value.size(), options.entry);
            if (failure != std::errc() || end != value.data() + value.size()) {
                error = "the entry '" + value + "' is not a number";
                return std::nullopt;
            }
            entryGiven = true;
        } else if (word == "--overlay") {
            options.overlay = value;
        } else if (word == "--record") {
            options.record = value;
        } else {
            options.replay = value;
        }
    }
    // entryGiven is needed because an explicit "--entry 0" leaves the same value as the default.
    if (entryGiven && !options.script) {
        error = "--entry needs --script";
        return std::nullopt;
    }
    if (options.record && options.replay) {
        error = "--record and --replay do not go together";
        return std::nullopt;
    }
    return options;
}

} // namespace tavolle
