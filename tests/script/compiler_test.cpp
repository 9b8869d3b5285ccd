// The script compiler, checked by running what it produces on the real machine.

#include "script/command_table.h"
#include "script/opcodes.h"
#include "script/script_vm.h"
#include "tools/scriptc/compiler.h"
#include "tools/scriptc/trace.h"

#include <gmock/gmock.h>

#include <map>
#include <sstream>

namespace tavolle::scriptc {
namespace {

using ::testing::HasSubstr;

// Source files the includes of a test may read.
CompileOptions withFiles(std::map<std::string, std::string> files) {
    // The reader owns the map and answers from it, so the tests touch no disk. Paths are looked up
    // with forward slashes, the form the map's keys use on any platform, and an unknown path gives
    // no value, which the compiler reports as a missing file.
    CompileOptions options;
    options.readFile = [files = std::move(files)](
                           const std::filesystem::path& path) -> std::optional<std::string> {
        auto it = files.find(path.generic_string());
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    return options;
}

CompileResult compileText(std::string_view source, const CompileOptions& options = withFiles({})) {
    // The name given here is the one that appears at the front of each error message.
    return compileSource("story.tvs", source, options);
}

std::string inQuotes(std::string text) {
    text.insert(text.begin(), '"');
    text.push_back('"');
    return text;
}

std::string errorsOf(const CompileResult& result) {
    std::string text;
    // Joins the formatted errors one per line, both for failure messages and for tests that search
    // the text.
    for (const Diagnostic& diagnostic : result.errors)
        text += diagnostic.format() + "\n";
    return text;
}

// The trace of a source, without its first line ("entry 0" or "start").
std::string traceText(std::string_view source, const TraceOptions& options = {},
                      const CompileOptions& compile = withFiles({})) {
    // Compiles, serializes and then traces the bytes, so the image format is exercised along with
    // the generated code. A source that does not compile fails the test here with its errors
    // listed.
    const CompileResult result = compileText(source, compile);
    EXPECT_TRUE(result.ok()) << errorsOf(result);
    std::ostringstream out;
    traceScript(serializeScriptImage(result.image), options, out);
    const std::string text = out.str();
    // Drops everything up to the first line break. Without one, the search result plus 1 wraps to
    // 0 and the whole text is kept.
    return text.substr(text.find('\n') + 1);
}

TEST(Compiler, StoryLinesBecomeMessagesEachAfterItsSceneMarker) {
    const std::string source = R"(
speaker yuki = 1, "小雪"
const SMILE = 3
"天亮了。"
yuki "早上好。"
yuki[SMILE + 1] "一起走吧。" voice "yk0012"
appendMessage("……")
waitClick()
)";
    // A bare string is spoken by slot 11 with face -1 and an empty name. The bracket after a
    // speaker sets the face, 3 + 1 = 4 here, and a voice is written into the text itself as a
    // prefix beginning with @v.
    EXPECT_EQ(traceText(source), "scene 0\n"
                                 "77 message(11, -1, \"\", \"天亮了。\")\n"
                                 "scene 1\n"
                                 "77 message(1, -1, \"小雪\", \"早上好。\")\n"
                                 "scene 2\n"
                                 "77 message(1, 4, \"小雪\", \"@vyk0012一起走吧。\")\n"
                                 "scene 3\n"
                                 "78 appendMessage(\"……\")\n"
                                 "scene 4\n"
                                 "80 waitClick()\n"
                                 "stop: halt\n");
}

TEST(Compiler, ASavedGameResumesAtTheCommandThatWaits) {
    // Every scene marker is followed by its waiting command, with nothing before it that
    // calls a command: a loaded game skips the first command it meets.
    const std::string source = R"(
speaker yuki = 1, "小雪"
alias face = game[40]
showVisual(1, 0, 0, 0, 0)
yuki[face] "甲"
choice {
    "乙" { yuki "丙" }
    "丁" if game[3] { }
}
mapSelect()
"戊"
)";
    const CompileResult result = compileText(source);
    ASSERT_TRUE(result.ok()) << errorsOf(result);
    // The five are the first line, the choice, the line inside its first block, the map and the
    // last line. The visual at the top gets no marker, since it does not wait.
    EXPECT_EQ(result.sceneCount, 5);
    // Records command numbers instead of carrying them out, which shows exactly what a resumed
    // script would call.
    struct Recorder : ScriptVM {
        std::vector<int> commands;
        std::int32_t ExecuteCommand(int command, Arguments) override {
            commands.push_back(command);
            return 0;
        }
    } vm;
    ASSERT_TRUE(vm.LoadFromMemory(serializeScriptImage(result.image)));
    // The image asks for one read flag per scene.
    EXPECT_EQ(vm.ReadFlagCount(), 5);
    // 77 is a message, 14 opens the choice and 12 the map, in the order of the scene markers.
    const std::vector<int> expected = {77, 14, 77, 12, 77};
    for (int scene = 0; scene < result.sceneCount; ++scene) {
        ASSERT_TRUE(vm.SeekScene(scene));
        // Emptied for each scene, so the list holds only what ran after the seek. Reading the face
        // variable for the first line must therefore have happened before its marker, or an extra
        // command would show up.
        vm.commands.clear();
        ASSERT_TRUE(vm.Run());
        EXPECT_EQ(vm.commands, std::vector<int>{expected[static_cast<std::size_t>(scene)]})
            << "scene " << scene;
    }
}

TEST(Compiler, BranchesFollowTheValuesTheTraceIsGiven) {
    const std::string source = R"(
alias route = game[19]
if route == 1 {
    "一"
} elif route == 2 || route == 3 {
    "二三"
}
else {
    "其他"
}
switch route {
    case 1 { "case 1" }
    case 2, 3 { "case 2, 3" }
    else { "else" }
}
)";
    struct Case {
        std::int32_t route;
        std::string first, second;
    };
    // 3 is reached only by the second half of the || and the second value of the case list, and 7
    // matches nothing, so both else branches run.
    for (const Case& c :
         {Case{1, "一", "case 1"}, Case{3, "二三", "case 2, 3"}, Case{7, "其他", "else"}}) {
        TraceOptions options;
        // Index 19 is the variable the source calls route.
        options.gameVariables[19] = c.route;
        const std::string trace = traceText(source, options);
        // The closing quote and bracket tie the match to the end of a message's text.
        EXPECT_THAT(trace, HasSubstr("\"" + c.first + "\")")) << c.route;
        EXPECT_THAT(trace, HasSubstr("\"" + c.second + "\")")) << c.route;
    }
}

TEST(Compiler, ChoiceSetsItsTextsOpensTheMenuAndRunsTheChosenBlock) {
    const std::string source = R"(
alias metYuki = game[31]
choice {
    "去图书馆" {
        "图书馆"
    }
    "回家" if metYuki
    "去天台" {
        "天台"
    }
}
"之后"
)";
    TraceOptions options;
    options.gameVariables[31] = 1;
    // The trace has no player, so it is handed the answer: the third item, counted from 0.
    options.results[command::Choose] = {2};
    // The condition of an item is read just before its text is set. Scenes are numbered by their
    // place in the source, not by the path taken, so skipping the first block makes the trace jump
    // from scene 0 to scene 2.
    EXPECT_EQ(traceText(source, options), "13 choiceText(0, \"去图书馆\")\n"
                                          "82 getVar(31) = 1\n"
                                          "13 choiceText(1, \"回家\")\n"
                                          "13 choiceText(2, \"去天台\")\n"
                                          "scene 0\n"
                                          "14 choose() -> game[22] = 2\n"
                                          "82 getVar(22) = 2\n"
                                          "scene 2\n"
                                          "77 message(11, -1, \"\", \"天台\")\n"
                                          "scene 3\n"
                                          "77 message(11, -1, \"\", \"之后\")\n"
                                          "stop: halt\n");
    // With the condition false the second text is never set, but the items after it keep their own
    // numbers. Answering 1 anyway runs that item's empty block and falls through to the line after
    // the choice.
    options.gameVariables[31] = 0;
    options.results[command::Choose] = {1};
    const std::string trace = traceText(source, options);
    EXPECT_THAT(trace, Not(HasSubstr("choiceText(1")));
    EXPECT_THAT(trace, HasSubstr("\"之后\""));
    EXPECT_THAT(trace, Not(HasSubstr("\"天台\"")));
}

TEST(Compiler, LoopsRepeatThroughEntryMarkers) {
    const std::string source = R"(
entry 10000
var i = 0
alias count = game[5]
while i < 5 {
    i += 1
    if i == 2 { continue }
    if i == 4 { break }
    count = count + i
}
loop {
    count -= 1
    if count < 2 { break }
}
game[6] = count
)";
    TraceOptions options;
    // The source places its code under entry 10000, so the trace has to start there.
    options.entry = 10000;
    const std::string trace = traceText(source, options);
    // The author's entry 10000 keeps its key; the loops take others.
    EXPECT_THAT(trace, Not(HasSubstr("seekEntry(10000)")));
    // 1 + 3 (2 is skipped, 4 breaks), then counted down to 1.
    std::string sets;
    // Collects the arguments of each setVar in order. "81 setVar(" is 10 characters long, so the
    // arguments begin at + 10 and run to the closing bracket; moving one further makes the next
    // search find the next call.
    for (std::size_t at = 0; (at = trace.find("81 setVar(", at)) != std::string::npos; ++at)
        sets += trace.substr(at + 10, trace.find(')', at) - at - 10) + "; ";
    // Adding 1 gives 1 and adding 3 gives 4; the second loop then stores 3, 2 and 1 and leaves
    // because 1 is below 2. The loop variable i never appears, being a variable of the machine and
    // not of the game.
    EXPECT_EQ(sets, "5, 1; 5, 4; 5, 3; 5, 2; 5, 1; 6, 1; ");
}

TEST(Compiler, ExpressionsFollowTheUsualPrecedenceAndTheMachinesArithmetic) {
    // Division rounds towards zero: -3 * 7 / 2 is -21 / 2 = -10. Dividing by zero gives 0, as 7 /
    // (-3 + 3) shows. Addition wraps in 32 bits: 2147483647 + 7 becomes -2147483642, and taking 6
    // away gives the smallest number, -2147483648. Comparisons give 1 or 0, so 7 > -3 == 1 is 1,
    // and 0xFFFFFFFF counts as -1, which makes the last sum 6.
    struct Case {
        std::string expression;
        std::int32_t expected;
    };
    // a = 7 and b = -3 are machine variables, so nothing is folded away.
    const Case cases[] = {
        {"a - b * 2", 13},
        {"(a - b) * 2", 20},
        {"a / 2", 3},
        {"b * 7 / 2", -10},
        {"-a / 2", -3},
        {"a - 3 - 2", 2},
        {"a > b == 1", 1},
        {"a < b || b", 1},
        {"a && 0 || 0", 0},
        {"a & 3 | 8", 11},
        {"!a + !0", 1},
        {"a / (b + 3)", 0},
        {"2147483647 + a - 6", -2147483647 - 1 + 0},
        {"a >= 7 && b <= -3", 1},
        {"a != 7", 0},
        {"0xFFFFFFFF + a", 6},
    };
    for (const Case& c : cases) {
        const std::string source = "var a = 7\nvar b = -3\ngame[1] = " + c.expression + "\n";
        // Only the final store is a command, so the trace is one line and holds the computed
        // value.
        EXPECT_EQ(traceText(source),
                  "81 setVar(1, " + std::to_string(c.expected) + ")\nstop: halt\n")
            << c.expression;
        // The same with everything known when compiling.
        const std::string folded = "const a = 7\nconst b = -3\ngame[1] = " + c.expression + "\n";
        // The compiler's own arithmetic has to agree with the machine's, wrapping and division by
        // zero included; otherwise turning a variable into a constant would change a story.
        EXPECT_EQ(traceText(folded),
                  "81 setVar(1, " + std::to_string(c.expected) + ")\nstop: halt\n")
            << c.expression;
    }
}

TEST(Compiler, ConstantsIncludesEntriesAndGotos) {
    // The inner include says only "music.tvs", which exists under common, so it must be looked up
    // beside the file that names it.
    const CompileOptions files = withFiles({
        {"story.tvs", ""},
        {"common/names.tvs",
         "include \"music.tvs\"\nconst YUKI = \"小雪\"\nspeaker yuki = 1, YUKI\n"},
        {"common/music.tvs", "const BGM_MORNING = 4\n"},
        {"lib/extra.tvs", "const EXTRA = 9\n"},
    });
    CompileOptions options = files;
    // Needed for "extra.tvs", which lies neither beside the story nor at the path written.
    options.includeDirs = {"lib"};
    // The music constants arrive twice, once through the names and once directly. Reading them a
    // second time would declare the same constant again, so a repeated include has to be skipped.
    const std::string source = R"(
include "common/names.tvs"
include "common/music.tvs"   // read once only
include "extra.tvs"
entry 0
playMusic(BGM_MORNING, 100, 0)
goto later
yuki "跳过"
label later
halt
entry 1
yuki "从入口1开始" /* a comment */
game[2] = EXTRA
loadScript("ch2.bin", 1)
"不会到这里"
)";
    // From entry 0 the goto jumps over the spoken line, so no scene marker is passed, and the halt
    // keeps the run from falling into entry 1.
    EXPECT_EQ(traceText(source, {}, options), "102 playMusic(4, 100, 0)\nstop: halt\n");
    TraceOptions fromEntry1;
    fromEntry1.entry = 1;
    // The line the goto skipped still took number 0, which is why this one is scene 1. Loading
    // another script ends the run, so the last text is not reached.
    EXPECT_EQ(traceText(source, fromEntry1, options),
              "scene 1\n"
              "77 message(1, -1, \"小雪\", \"从入口1开始\")\n"
              "81 setVar(2, 9)\n"
              "93 loadScript(\"ch2.bin\", 1)\n"
              "stop: loads \"ch2.bin\" at entry 1\n");
}

TEST(Compiler, ArgumentsThatCallCommandsAreComputedBeforeTheSceneMarker) {
    // The face comes from a game variable, and reading that is itself a command call.
    const CompileResult result = compileText("speaker s = 2, \"甲\"\ns[game[7]] \"乙\"\n");
    ASSERT_TRUE(result.ok()) << errorsOf(result);
    const auto& code = result.image.code;
    const auto scene = std::find_if(code.begin(), code.end(),
                                    [](const Instruction& i) { return i.opcode == Scene; });
    const auto firstCall = std::find_if(code.begin(), code.end(),
                                        [](const Instruction& i) { return i.opcode == Call; });
    ASSERT_NE(scene, code.end());
    // Both point into the same code, so the smaller one comes first. With the call after the
    // marker, a resumed game would meet the variable read before the message it should wait at.
    EXPECT_LT(firstCall, scene);
    // Makes sure the early call is the variable read and not the message itself.
    EXPECT_EQ(callCommand(firstCall->operand), command::GetVar);
    TraceOptions options;
    options.gameVariables[7] = 5;
    EXPECT_THAT(traceText("speaker s = 2, \"甲\"\ns[game[7]] \"乙\"\n", options),
                HasSubstr("77 message(2, 5, \"甲\", \"乙\")"));
}

TEST(Compiler, ReportsEveryErrorWithItsPlace) {
    struct Case {
        std::string source;
        std::string expected; // "line:column: error: " and the start of the message
    };
    // Columns count characters from 1, not bytes: in "好😀" the quote is 1, 好 is 2 and the symbol is
    // 3. An error about one argument points at that argument, so the 7 in showStand(1, 7, 0, 0) is
    // at column 14, while a wrong number of arguments points at the command. Text lengths are
    // counted in GBK bytes: 62 letters plus one two-byte character make 64, one more than a name
    // may hold.
    const Case cases[] = {
        {"mesage(1, 2, \"a\", \"b\")",
         "1:1: error: unknown command 'mesage'; did you mean 'message'?"},
        {"fadeInBlack()",
         "1:1: error: 'fadeInBlack' takes 1 to 2 arguments (duration, noWait = 0), not 0"},
        {"message(1, 2, \"a\")",
         "1:1: error: 'message' takes 4 arguments (speaker, face, name, text), not 3"},
        {"showStand(\"yuki\", 0, 0, 0)", "1:11: error: a string where a number belongs: argument "
                                         "'record' of 'showStand' is a number"},
        {"game[1] = \"a\" + 1", "1:11: error: a string where a number belongs"},
        {"playEffect(3, 100, 0)",
         "1:12: error: argument 'file' of 'playEffect' is a text in double quotes"},
        {"choiceText(0, " + inQuotes(std::string(64, 'x')) + ")",
         "1:15: error: text too long: 64 bytes in GBK, and argument 'text' of 'choiceText' holds "
         "63"},
        {"speaker a = 1, " + inQuotes(std::string(62, 'x') + "一"),
         "1:16: error: name too long: 64 bytes in GBK, and a speaker's name holds 63"},
        {inQuotes(std::string(1024, 'x')), "1:1: error: text too long: 1024 bytes in GBK, and "
                                           "argument 'text' of 'message' holds 1023"},
        {"\"好😀\"", "1:3: error: '😀' cannot be written in GBK"},
        {"label top\ngoto top", "2:6: error: label 'top' is above this goto"},
        {"goto nowhere", "1:6: error: label 'nowhere' is never placed after this goto"},
        {"showStand(1, 7, 0, 0)", "1:14: error: argument 'slot' of 'showStand' is 0 to 6, not 7"},
        {"\"unclosed", "1:1: error: text is not closed with \" on its line"},
        {"waitClick（）", "1:10: error: full-width '（'; use '('"},
        {"break", "1:1: error: 'break' outside a loop"},
        {"if 1 {\nentry 3\n}", "2:1: error: entry points only at the top of a file"},
        {"entry 3\nentry 3", "2:1: error: entry 3 is already placed"},
        {"switch 1 {\ncase 1 { }\ncase 1 { }\n}", "3:6: error: case 1 appears twice"},
        {"include \"missing.tvs\"", "1:9: error: cannot find the file 'missing.tvs' to include"},
        {"yuki \"hi\"",
         "1:1: error: unknown speaker 'yuki'; declare it with: speaker yuki = slot, \"name\""},
        {"count = 1", "1:1: error: unknown variable 'count'; declare it with: var count"},
        {"\"hi\" voice \"Yk01\"", "1:12: error: a voice name holds only digits and small letters"},
        {"\"abc\" voice \"yk01\"",
         "1:1: error: the text starts with 'a', which would be read as part of the voice name"},
        {"var x\nconst Y = x + 1", "2:11: error: a constant must be known when compiling"},
        {"var[100] = 1", "1:5: error: the machine's variables are var[0] to var[99]"},
        {"const message = 1", "1:7: error: 'message' is the name of a command"},
        {"const if = 1", "1:7: error: 'if' is a word of the language and cannot be a name"},
        {"waitClick() 5", "1:13: error: unexpected '5' after the end of the statement"},
        {"if 1 {\nwaitClick()\n", "1:6: error: this '{' is never closed"},
        {"game[1] = eventVisited",
         "1:11: error: 'eventVisited' is a command; call it as eventVisited(...)"},
        {"game[1] = waitClick()",
         "1:11: error: 'waitClick' gives no value, so it cannot be part of an expression"},
        {"choice {\n}", "1:1: error: a choice needs at least one item"},
        {"x = 99999999999", "1:5: error: number does not fit in 32 bits"},
    };
    for (const Case& c : cases) {
        const CompileResult result = compileText(c.source);
        // Stops the test here if nothing was reported, because the next line reads the first
        // error.
        ASSERT_FALSE(result.ok()) << c.source;
        // Only the first error is matched, and only its beginning, so a case may cause further
        // errors and a message may go on after the part given.
        EXPECT_THAT(result.errors[0].format(), HasSubstr("story.tvs:" + c.expected))
            << errorsOf(result);
    }
}

TEST(Compiler, KeepsGoingAfterAnErrorAndReportsTheNextOnes) {
    // Two calls with too many arguments surround an unknown command inside a block. Finding all
    // three shows that the compiler picks up again after an error both inside a block and after
    // it.
    const CompileResult result =
        compileText("waitClick(1)\nif 1 {\n  nosuch()\n}\nfadeInBlack(1, 2, 3)\n");
    ASSERT_EQ(result.errors.size(), 3u) << errorsOf(result);
    EXPECT_EQ(result.errors[0].line, 1);
    EXPECT_EQ(result.errors[1].line, 3);
    EXPECT_EQ(result.errors[2].line, 5);
    std::string many;
    for (int i = 0; i < 50; ++i)
        many += "nosuch()\n";
    // Fifty errors are cut off at the limit, so a badly broken source does not flood the author.
    EXPECT_EQ(compileText(many).errors.size(), Diagnostics::kLimit);
}

TEST(Compiler, RefusesNestingThatWouldExhaustTheStack) {
    std::string ifs;
    // Three hundred open blocks followed by as many closing braces: well formed, so the depth is
    // the only thing to refuse.
    for (int i = 0; i < 300; ++i)
        ifs += "if 1 {\n";
    for (int i = 0; i < 300; ++i)
        ifs += "}\n";
    struct Case {
        std::string source;
        std::string expected;
    };
    // Brackets, repeated minus signs, long sums and blocks each nest in their own way, so each
    // needs its own check. The limit must act while the source is being read, since 100000 minus
    // signs would otherwise go as many levels deep.
    const Case cases[] = {
        {"game[1] = " + std::string(300, '(') + "1" + std::string(300, ')'),
         "the expression is nested too deeply"},
        {"game[1] = " + std::string(100000, '-') + "1", "the expression is nested too deeply"},
        {[] {
             // No brackets at all, only 1200 additions in a row: here the length alone is refused,
             // with a message that tells the author what to do.
             std::string sum = "game[1] = 1";
             for (int i = 0; i < 1200; ++i)
                 sum += " + 1";
             return sum;
         }(),
         "the expression is too long; split it"},
        {ifs, "blocks are nested too deeply"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(errorsOf(compileText(c.source)), HasSubstr(c.expected));
}

TEST(Compiler, ChoiceItemsAreLimitedToTheMenusSlots) {
    std::string source = "choice {\n";
    // 17 items are one more than the menu holds. The error is placed at the word choice, not at
    // the item that is too many.
    for (int i = 0; i < 17; ++i)
        source += "  \"item\"\n";
    source += "}\n";
    EXPECT_THAT(errorsOf(compileText(source)),
                HasSubstr("1:1: error: a choice holds at most 16 items"));
}

TEST(Compiler, IndicesOutOfRangeAreRefusedWhenConstantAndIgnoredWhenComputed) {
    // Negative slots are allowed because they mean every slot, so only the upper end, 127, refuses
    // a constant.
    EXPECT_THAT(errorsOf(compileText("removePicture(128)")),
                HasSubstr("argument 'slot' of 'removePicture' is -2147483648 to 127, not 128"));
    // There are 223 events, numbered 0 to 222, so 223 is the first number refused.
    EXPECT_THAT(errorsOf(compileText("gotoEvent(223)")),
                HasSubstr("argument 'event' of 'gotoEvent' is 0 to 222, not 223"));
    // The game does nothing for a computed value outside the table, and the trace says so.
    EXPECT_EQ(traceText("setVar(getVar(1) + 200, 5)\nsetVar(getVar(200 - getVar(2) - 1), 1)\n"
                        "removePicture(getVar(1) - 1)"),
              "82 getVar(1) = 0\n"
              "81 setVar(200, 5) (n out of range: ignored)\n"
              "82 getVar(2) = 0\n"
              "82 getVar(199) = 0\n"
              "81 setVar(0, 1)\n"
              "82 getVar(1) = 0\n"
              "29 removePicture(-1)\n" // negative: every slot
              "stop: halt\n");
}

} // namespace
} // namespace tavolle::scriptc
