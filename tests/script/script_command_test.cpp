// `tavolle-kit script` as authors use it, and the language guide's examples.

#include "script/command_table.h"
#include "support/kit_run.h"
#include "support/scratch_dir.h"
#include "tools/scriptc/compiler.h"
#include "tools/scriptc/script_command.h"
#include "tools/scriptc/trace.h"

#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace tavolle::scriptc {
namespace {

using ::testing::HasSubstr;

struct ScriptRun {
    int status;
    std::string out, err;
};

// Runs the subcommand inside the test process, with string streams in place of the console. The
// tests below expect status 0 for success, 1 when a script or file is at fault and 2 for a wrong
// command line.
ScriptRun script(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int status = runScriptCommand(args, out, err);
    return {status, out.str(), err.str()};
}

class ScriptCommand : public test::ScratchDir {};

TEST_F(ScriptCommand, CompilesListsAssemblesAndTraces) {
    // The include names its file without the folder, so it has to be resolved from story/, where
    // main.tvs lies, and not from the directory the command runs in.
    writeFile("story/main.tvs",
              "include \"names.tvs\"\nentry 0\nyuki \"早\"\nchoice {\n \"甲\" { yuki \"一\" }\n"
              " \"乙\" { game[3] = 1 }\n}\nentry 2\n\"二\"\n");
    writeFile("story/names.tvs", "speaker yuki = 1, \"小雪\"\n");
    // Without -o the output goes beside the source, with the extension changed to .bin.
    ASSERT_EQ(script({"compile", "story/main.tvs"}).status, 0);
    const std::vector<std::uint8_t> compiled = readFile("story/main.bin");
    ASSERT_FALSE(compiled.empty());

    // Source to binary to listing to binary must end in the same bytes. The same listing also has
    // to come out on the console when -o is left out.
    ASSERT_EQ(script({"disasm", "story/main.bin", "-o", "main.lst"}).status, 0);
    ASSERT_EQ(script({"asm", "main.lst", "-o", "again.bin"}).status, 0);
    EXPECT_EQ(readFile("again.bin"), compiled);
    const std::vector<std::uint8_t> listing = readFile("main.lst");
    EXPECT_EQ(script({"disasm", "story/main.bin"}).out,
              std::string(listing.begin(), listing.end()));

    // The compiled file and its source trace alike; results pick the branch.
    const ScriptRun first = script({"trace", "story/main.bin", "--result", "choose=1"});
    EXPECT_EQ(first.status, 0);
    // A result may be given by command name or number: choose is command 14. Results count from 0,
    // so 1 takes the second option, which sets game[3] and shows up as setVar(3, 1).
    EXPECT_EQ(first.out, script({"trace", "story/main.tvs", "--result", "14=1"}).out);
    EXPECT_THAT(first.out, HasSubstr("81 setVar(3, 1)\n"));
    // With no result given, the trace goes through the first option.
    EXPECT_THAT(script({"trace", "story/main.bin"}).out, HasSubstr("\"一\""));
    // Scene numbers run on through the whole script: entry 2 opens at scene 3, not at 0.
    EXPECT_EQ(script({"trace", "story/main.bin", "--entry", "2"}).out,
              "entry 2\nscene 3\n77 message(11, -1, \"\", \"二\")\nstop: halt\n");
    // The complaint about a missing entry is part of the trace output, so it is looked for in out
    // and not in err, although the status is 1.
    const ScriptRun missing = script({"trace", "story/main.bin", "--entry", "7"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "the script has no entry 7\n");
}

TEST_F(ScriptCommand, ReportsErrorsAndWrongUse) {
    // The first line is valid, so the error position 2:1 shows that the compiler got past it
    // before it stopped at the unknown name.
    writeFile("bad.tvs", "waitClick()\nnosuch(1)\n");
    const ScriptRun bad = script({"compile", "bad.tvs"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "bad.tvs:2:1: error: unknown command 'nosuch'\n");
    // A failed compile must not leave an output file that a later step could take for a good one.
    EXPECT_FALSE(std::filesystem::exists("bad.bin"));

    writeFile("junk.bin", "not a script");
    EXPECT_THAT(script({"disasm", "junk.bin"}).err, HasSubstr("not a script file"));
    EXPECT_EQ(script({"trace", "junk.bin"}).status, 1);
    EXPECT_THAT(script({"compile", "absent.tvs"}).err,
                HasSubstr("absent.tvs: error: cannot read the file"));

    struct Case {
        std::vector<std::string_view> args;
        std::string expected;
    };
    // None of the files named here exist, yet the expected status is 2 and not 1: the arguments
    // have to be checked before a file is opened. The -o case shows that options belong to a
    // subcommand, since compile, disasm and asm take it and trace does not.
    const Case cases[] = {
        {{}, "usage:"},
        {{"build"}, "unknown subcommand build"},
        {{"compile"}, "no input file"},
        {{"compile", "a.tvs", "b.tvs"}, "one input file only"},
        {{"trace", "a.bin", "--result", "nosuch=1"}, "--result needs COMMAND=VALUE"},
        {{"trace", "a.bin", "--result", "choose"}, "--result needs COMMAND=VALUE"},
        {{"trace", "a.bin", "--entry"}, "--entry needs a number"},
        {{"trace", "a.bin", "--var", "3"}, "--var needs N=VALUE"},
        {{"trace", "a.bin", "-o", "x"}, "unknown option -o"},
    };
    for (const Case& c : cases) {
        const ScriptRun run = script(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.expected));
    }
}

// The loop body runs one command each time round, so the limit of 5 is reached after five rounds.
// Hitting the limit counts as a normal end of the trace, hence status 0.
TEST_F(ScriptCommand, TraceStopsALoopThatNeverEnds) {
    writeFile("spin.tvs", "loop {\n  waitClick()\n}\n");
    const ScriptRun run = script({"trace", "spin.tvs", "--max-commands", "5"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("stop: 5 commands ran; does a loop never end?\n"));
}

TEST_F(ScriptCommand, IsASubcommandOfTheKit) {
    // The build makes the kit before this program.
    ASSERT_TRUE(std::filesystem::exists(TAVOLLE_BINARY_DIR "/tavolle-kit"));
    writeFile("a.tvs", "\"你好\"\n");
    // Unlike the tests above, this one starts the built program, which also covers the way the kit
    // passes its arguments on to the script subcommand.
    ASSERT_EQ(test::kit("script compile a.tvs -o a.bin").status, 0);
    const test::KitRun trace = test::kit("script trace a.bin");
    EXPECT_EQ(trace.status, 0);
    EXPECT_EQ(trace.output, "start\nscene 0\n77 message(11, -1, \"\", \"你好\")\nstop: halt\n");
}

// The language guide: its examples compile, its trace is what the tracer prints, and it
// lists every command.
TEST(ScriptLanguageGuide, MatchesTheCompiler) {
    std::ifstream in(TAVOLLE_SOURCE_DIR "/docs/script-language.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string guide = text.str();

    std::vector<std::string> examples, traces;
    // Group 1 is the tag of the fence and group 2 its body. The body may not contain a backtick: a
    // block with one does not match and would go unchecked.
    const std::regex block("```(tvs|trace)\n([^`]*)```");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), block);
         it != std::sregex_iterator(); ++it)
        ((*it)[1] == "tvs" ? examples : traces).push_back((*it)[2]);
    ASSERT_FALSE(examples.empty());
    // The guide's one trace is compared with the output for examples[0] below, so a second trace
    // block would need an example of its own to be checked against.
    ASSERT_EQ(traces.size(), 1u);
    for (const std::string& example : examples) {
        const CompileResult result = compileSource("guide.tvs", example);
        EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.errors[0].format());
    }
    // The trace in the guide belongs to its first example, with the second option chosen. Putting
    // another example in front of it breaks this comparison.
    const CompileResult scene = compileSource("guide.tvs", examples[0]);
    TraceOptions options;
    options.results[command::Choose] = {1};
    std::ostringstream trace;
    traceScript(serializeScriptImage(scene.image), options, trace);
    EXPECT_EQ(trace.str(), traces[0]);

    // Every command has its row, which gives each bounded argument's range.
    for (const CommandInfo& command : commandTable()) {
        const std::string start =
            "| " + std::to_string(command.number) + " | `" + std::string(command.name) + "` |";
        const std::size_t at = guide.find(start);
        ASSERT_NE(at, std::string::npos) << start;
        // The search for a range stays within the command's own line, so a range in another row
        // cannot satisfy it. If the row ends the file without a newline, substr stops at the end
        // of the text.
        const std::string row = guide.substr(at, guide.find('\n', at) - at);
        for (const CommandArgument& argument : command.arguments) {
            // An upper limit of INT32_MAX counts as unbounded, and the guide need not mention it.
            if (argument.kind != ArgumentKind::Number || argument.max == INT32_MAX) continue;
            // With no lower limit, a maximum of 9 is written "name (≤ 9)"; with a minimum of 0 it
            // is "name (0–9)". The guide must use the same en dash and spacing, as the text is
            // matched exactly.
            const std::string range =
                argument.min == INT32_MIN
                    ? std::string(argument.name) + " (≤ " + std::to_string(argument.max) + ")"
                    : std::string(argument.name) + " (" + std::to_string(argument.min) + "–" +
                          std::to_string(argument.max) + ")";
            EXPECT_THAT(row, HasSubstr(range)) << command.name;
        }
    }
}

} // namespace
} // namespace tavolle::scriptc
