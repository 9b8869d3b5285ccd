/*
 * Command-line front end for compiling, assembling, disassembling and tracing scripts.
 * runScriptCommand checks the subcommand, parseArguments turns the remaining words into one
 * Arguments value, and one handler per subcommand does the work. The whole command line is parsed
 * before a handler opens a file, so a bad option leaves nothing half written. Handlers share small
 * helpers that print their own message and return an empty optional or false, which the handler
 * turns into exit code 1. Code 2 is kept for command lines that could not be understood.
 */
#include "tools/scriptc/script_command.h"

#include "platform/files.h"
#include "script/command_table.h"
#include "script/script_image.h"
#include "tools/scriptc/compiler.h"
#include "tools/scriptc/listing.h"
#include "tools/scriptc/parser.h"
#include "tools/scriptc/trace.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace tavolle::scriptc {
namespace {

namespace fs = std::filesystem;

// Printed for help and after each command-line error. It views a string literal, so the view that
// scriptCommandUsage hands out stays valid for the whole run.
constexpr std::string_view kUsage =
    "usage: tavolle-kit script compile IN.tvs [-o OUT.bin] [-I DIR]...\n"
    "       tavolle-kit script asm IN.lst [-o OUT.bin]\n"
    "       tavolle-kit script disasm IN.bin [-o OUT.lst]\n"
    "       tavolle-kit script trace IN.bin|IN.tvs [--entry N] [--result "
    "COMMAND=VALUE[,VALUE...]]...\n"
    "                                [--var N=VALUE]... [--max-commands N] [-I DIR]...\n";

// Filled by parseArguments and then passed on as const. An empty output means that no -o was
// given: compile and asm then derive a name from the input, while disasm prints to the output
// stream.
struct Arguments {
    std::string input;
    std::string output;
    std::vector<fs::path> includeDirs;
    TraceOptions trace;
};

// Accepts decimal text that fits in 32 signed bits and gives nullopt for the rest, including empty
// text, a leading plus and trailing characters such as "12x".
std::optional<std::int32_t> parseNumber(std::string_view text) {
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    // The value is built in 64 bits because the sign is taken off first, and the magnitude of the
    // lowest 32-bit number, 2147483648, does not fit in 32.
    std::int64_t value = 0;
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || problem != std::errc() || end != text.data() + text.size() ||
        value > 0x80000000ll)
        return std::nullopt;
    if (negative) value = -value;
    // The earlier limit lets 2147483648 through for the sake of -2147483648. Without a minus sign
    // it is one too large and is turned away here.
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// "NAME=V1,V2" into the command's number and values.
bool parseResult(std::string_view text, TraceOptions& trace) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view name = text.substr(0, equals);
    // A known command name wins. Other text must be a number from 0 to 65535, so commands can also
    // be given by number.
    const CommandInfo* command = findCommand(name);
    int number = command ? command->number : -1;
    if (!command) {
        auto parsed = parseNumber(name);
        if (!parsed || *parsed < 0 || *parsed > 0xFFFF) return false;
        number = *parsed;
    }
    std::vector<std::int32_t>& values = trace.results[number];
    // A repeated --result for the same command replaces the earlier list instead of adding to it,
    // even if one used the name and the other the number.
    values.clear();
    std::string_view rest = text.substr(equals + 1);
    // For "5=1,2" the rounds read "1" and then "2", and the second finds no comma and ends the
    // loop. An empty piece fails in parseNumber, so "5=" and "5=1," are both rejected.
    for (;;) {
        const std::size_t comma = rest.find(',');
        auto value = parseNumber(rest.substr(0, comma));
        if (!value) return false;
        values.push_back(*value);
        if (comma == std::string_view::npos) return true;
        rest.remove_prefix(comma + 1);
    }
}

bool parseVariable(std::string_view text, TraceOptions& trace) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    auto index = parseNumber(text.substr(0, equals));
    auto value = parseNumber(text.substr(equals + 1));
    if (!index || !value) return false;
    // Giving the same index again overwrites the earlier value.
    trace.gameVariables[*index] = *value;
    return true;
}

// Reads the options after the subcommand; false with a message on a bad one.
bool parseArguments(std::string_view mode, std::span<const std::string_view> args,
                    Arguments& parsed, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Always returns false, so a branch can report the problem and leave the function in one
        // statement.
        auto bad = [&](std::string_view what) {
            err << "tavolle-kit script " << mode << ": " << what << "\n" << kUsage;
            return false;
        };
        const bool forTrace = mode == "trace";
        // Options that do not belong to the current subcommand fail these tests and fall through
        // to the unknown option message, as -o does with trace.
        if (arg == "-o" && mode != "trace") {
            if (!hasValue) return bad("-o needs a file name");
            parsed.output = args[++i];
        } else if (arg == "-I" && (mode == "compile" || forTrace)) {
            if (!hasValue) return bad("-I needs a folder");
            // Each -I adds a folder, kept in command-line order, whereas a second -o replaces the
            // first.
            parsed.includeDirs.emplace_back(std::string(args[++i]));
        } else if (arg == "--entry" && forTrace) {
            // The value is looked at before the index moves, so a missing and a malformed number
            // share one message. The index then steps over the value so that it isn't taken for
            // the input file.
            auto entry = hasValue ? parseNumber(args[i + 1]) : std::nullopt;
            if (!entry) return bad("--entry needs a number");
            parsed.trace.entry = *entry;
            ++i;
        } else if (arg == "--result" && forTrace) {
            if (!hasValue || !parseResult(args[i + 1], parsed.trace))
                return bad("--result needs COMMAND=VALUE, with a command name or number");
            ++i;
        } else if (arg == "--var" && forTrace) {
            if (!hasValue || !parseVariable(args[i + 1], parsed.trace))
                return bad("--var needs N=VALUE");
            ++i;
        } else if (arg == "--max-commands" && forTrace) {
            auto count = hasValue ? parseNumber(args[i + 1]) : std::nullopt;
            if (!count || *count <= 0) return bad("--max-commands needs a positive number");
            parsed.trace.maxCommands = *count;
            ++i;
        } else if (!arg.empty() && arg[0] == '-') {
            return bad("unknown option " + std::string(arg));
        } else if (parsed.input.empty()) {
            parsed.input = arg;
        } else {
            return bad("one input file only");
        }
    }
    if (parsed.input.empty()) {
        err << "tavolle-kit script " << mode << ": no input file\n" << kUsage;
        return false;
    }
    return true;
}

bool writeBytes(const fs::path& path, std::span<const std::uint8_t> bytes, std::ostream& err) {
    if (platform::writeFileAtomicHost(path, bytes)) return true;
    err << path.string() << ": error: cannot write the file\n";
    return false;
}

bool writeImage(const fs::path& path, const ScriptImage& image, std::ostream& err) {
    return writeBytes(path, serializeScriptImage(image), err);
}

void report(const std::vector<Diagnostic>& errors, std::ostream& err) {
    for (const Diagnostic& diagnostic : errors)
        err << diagnostic.format() << "\n";
}

// The compiled image of a story source, or nullopt after its errors have been reported.
std::optional<ScriptImage> compileInput(const Arguments& args, std::ostream& err) {
    CompileOptions options;
    options.includeDirs = args.includeDirs;
    CompileResult result = compileFile(args.input, options);
    // Reported before the result is tested, so the diagnostics are printed whichever way the test
    // goes.
    report(result.errors, err);
    if (!result.ok()) return std::nullopt;
    return std::move(result.image);
}

int compile(const Arguments& args, std::ostream& err) {
    const auto image = compileInput(args, err);
    if (!image) return 1;
    // Without -o the image lands beside its source: scenes/intro.tvs gives scenes/intro.bin.
    const fs::path output = args.output.empty() ? fs::path(args.input).replace_extension(".bin")
                                                : fs::path(args.output);
    return writeImage(output, *image, err) ? 0 : 1;
}

int assembleListing(const Arguments& args, std::ostream& err) {
    const auto source = readSourceFile(args.input);
    if (!source) {
        err << args.input << ": error: cannot read the file\n";
        return 1;
    }
    // The input path is passed along with the text, since assemble receives the contents and not
    // the file.
    AssembleResult result = assemble(*source, args.input);
    report(result.errors, err);
    if (!result.ok()) return 1;
    const fs::path output = args.output.empty() ? fs::path(args.input).replace_extension(".bin")
                                                : fs::path(args.output);
    return writeImage(output, result.image, err) ? 0 : 1;
}

std::optional<ScriptImage> readImage(const std::string& path, std::ostream& err) {
    const auto bytes = platform::readWholeFileHost(path);
    if (!bytes) {
        err << path << ": error: cannot read the file\n";
        return std::nullopt;
    }
    auto image = parseScriptImage(*bytes);
    // Reading and parsing fail with different messages, so the user can tell an unreadable path
    // from a file with the wrong contents.
    if (!image) err << path << ": error: not a script file (it is short or damaged)\n";
    return image;
}

int disassembleFile(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto image = readImage(args.input, err);
    if (!image) return 1;
    const std::string listing = disassemble(*image);
    if (args.output.empty()) {
        out << listing;
        return 0;
    }
    // The span only borrows the text, so listing has to stay alive until writeBytes returns.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(listing.data());
    return writeBytes(args.output, {bytes, listing.size()}, err) ? 0 : 1;
}

int traceFile(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    // Story sources are compiled in memory and serialized, so traceScript gets bytes in both cases
    // and no .bin is written. The comparison is case-sensitive: any other extension, .TVS
    // included, is read as a finished image.
    if (fs::path(args.input).extension() == ".tvs") {
        const auto image = compileInput(args, err);
        if (!image) return 1;
        bytes = serializeScriptImage(*image);
    } else {
        auto read = platform::readWholeFileHost(args.input);
        if (!read) {
            err << args.input << ": error: cannot read the file\n";
            return 1;
        }
        bytes = std::move(*read);
    }
    return traceScript(bytes, args.trace, out) ? 0 : 1;
}

} // namespace

int runScriptCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // The empty test must come first, as it guards args[0]. Requested help goes to out with code
    // 0; a bare command gets the same text on err with code 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? 2 : 0;
    }
    const std::string_view mode = args[0];
    if (mode != "compile" && mode != "asm" && mode != "disasm" && mode != "trace") {
        err << "tavolle-kit script: unknown subcommand " << mode << "\n" << kUsage;
        return 2;
    }
    Arguments parsed;
    if (!parseArguments(mode, args.subspan(1), parsed, err)) return 2;
    if (mode == "compile") return compile(parsed, err);
    if (mode == "asm") return assembleListing(parsed, err);
    if (mode == "disasm") return disassembleFile(parsed, out, err);
    // Only trace is left here, because other names were rejected above. A new subcommand needs
    // both that check and a branch here.
    return traceFile(parsed, out, err);
}

std::string_view scriptCommandUsage() {
    return kUsage;
}

// Binds the standard streams; the overload above takes any streams, so its output can be captured.
int runScriptCommand(std::span<const std::string_view> args) {
    return runScriptCommand(args, std::cout, std::cerr);
}

} // namespace tavolle::scriptc
