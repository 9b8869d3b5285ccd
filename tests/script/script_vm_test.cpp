/*
 * Runs small hand-written programs on the script machine, each serialized to a binary image and
 * loaded back, so the loader takes part throughout. A recording subclass stands in for the game: a
 * Call reaches it with its arguments and gets a preset result back. Run returns true when it stops
 * after a Call with more code behind it, and false at a Halt or at the end of the code, so the
 * tests move from command to command by repeating it. Registers, variables, position and read
 * flags are then compared with values worked out by hand.
 */
#include "script/script_vm.h"

#include "platform/bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace tavolle;

namespace {

struct CallRecord {
    int command;
    std::vector<std::int32_t> args;
    std::vector<bool> isString;
    friend bool operator==(const CallRecord&, const CallRecord&) = default;
};

// Records every command and answers with a fixed result.
class RecordingVM : public ScriptVM {
  public:
    // Copies the arguments while the call lasts, up to argumentCount(), which stays at 32 even
    // when the script's Call counts 40. The value returned here ends up in A, where the scripts
    // ending on a Call find it.
    std::int32_t ExecuteCommand(int command, Arguments args) override {
        CallRecord record{command, {}, {}};
        for (int i = 0; i < argumentCount(); ++i) {
            record.args.push_back(args[static_cast<std::size_t>(i)]);
            record.isString.push_back(IsStringArgument(i));
        }
        calls.push_back(record);
        return result;
    }
    bool load(std::vector<Instruction> code, std::vector<std::string> strings = {}) {
        return LoadFromMemory(serializeScriptImage({std::move(code), std::move(strings)}));
    }
    std::vector<CallRecord> calls;
    std::int32_t result = 0;
};

// B := left, A := right, then the operation: the order the compiler emits.
std::vector<Instruction> binary(std::int32_t left, std::int32_t right, Opcode op) {
    // Both immediates load into A, so the left one has to wait on the stack while the right one is
    // loaded. For binary(10, 3, Subtract), 10 is pushed, A becomes 3, Pop 1 puts 10 into B, and B
    // - A leaves 7 in A.
    return {{LoadImmediate, left},
            {PushValue, 0},
            {LoadImmediate, right},
            {Pop, 1},
            {op, 0},
            {Halt, 0}};
}

} // namespace

TEST(ScriptVM, EdgeCases) {
    // A label holds its group in the high 16 bits and its key in the low ones; key 65535 closes
    // the group. A Jump to group + 1 = 131073 stops at label 131073 or at 196607, whichever comes
    // first after it, but passes 262143, which closes group 3.
    const std::int32_t group = 2 * 65536;
    struct Case {
        const char* what;
        std::vector<Instruction> code;
        std::vector<bool> runs; // what successive Runs return
        std::int32_t a;         // A afterwards
        std::vector<CallRecord> calls = {};
        int flagCount = 1;
    };
    // Jumps search forward only. When {Label, 5} is found, the load of 1 before it is skipped and
    // A keeps its starting 0. When no label lies ahead, the jump does nothing and the next
    // instruction runs, as with label 7, which is behind it and leaves A at 4.
    const Case cases[] = {
        {"Subtract: B - A", binary(10, 3, Subtract), {false}, 7},
        {"Divide: B / A", binary(7, 2, Divide), {false}, 3},
        {"Divide truncates toward zero", binary(-7, 2, Divide), {false}, -3},
        {"Greater: B > A", binary(5, 3, Greater), {false}, 1},
        {"Less: B < A", binary(5, 3, Less), {false}, 0},
        {"LogicalOr gives 1, not the operand", binary(5, 0, LogicalOr), {false}, 1},
        {"Call: count in the high 16 bits, command in the low",
         {{LoadImmediate, 7},
          {PushArgument, 0},
          {LoadImmediate, 1},
          {PushArgument, kStringTag},
          {LoadImmediate, -5},
          {PushArgument, 0},
          {Call, 3 * 65536 + 16},
          {Halt, 0}},
         {true, false},
         42,
         {{16, {7, 1, -5}, {false, true, false}}}},
        {"a missing key stops right after the group's closing label",
         {{Jump, group + 1},
          {LoadImmediate, 1},
          {Label, group + 65535},
          {LoadImmediate, 2},
          {Halt, 0}},
         {false},
         2},
        {"an exact label runs the label itself next",
         {{Jump, 5}, {LoadImmediate, 1}, {Label, 5}, {Halt, 0}},
         {false},
         0},
        {"the first of a group label and the exact one wins",
         {{Jump, group + 1},
          {Label, group + 65535},
          {LoadImmediate, 2},
          {Label, group + 1},
          {Halt, 0}},
         {false},
         2},
        {"another group's closing label does not catch the jump",
         {{Jump, group + 1}, {Label, 3 * 65536 + 65535}, {LoadImmediate, 3}, {Halt, 0}},
         {false},
         3},
        {"a label behind pc: the jump falls through",
         {{Label, 7}, {LoadImmediate, 4}, {Jump, 7}, {PushValue, 0}, {Halt, 0}},
         {false},
         4},
        {"JumpIfZero jumps when A = 0",
         {{LoadImmediate, 0}, {JumpIfZero, 1}, {LoadImmediate, 9}, {Label, 1}, {Halt, 0}},
         {false},
         0},
        {"JumpIfZero runs on when A != 0",
         {{LoadImmediate, 1}, {JumpIfZero, 1}, {LoadImmediate, 9}, {Label, 1}, {Halt, 0}},
         {false},
         9},
        {"a last marker of 41 gives 42 flags",
         {{Scene, 0}, {Scene, 41}, {Halt, 0}},
         {false},
         0,
         {},
         42},
        {"Halt, then the next Run goes on after it",
         {{LoadImmediate, 1}, {Halt, 0}, {LoadImmediate, 2}, {Halt, 0}},
         {false, false, false},
         2},
        {"a Call as the last instruction runs, then Run reports false",
         {{LoadImmediate, 1}, {Call, callOperand(30, 0)}},
         {false, false},
         42,
         {{30, {}, {}}}},
    };
    for (const Case& c : cases) {
        RecordingVM vm;
        vm.result = 42;
        ASSERT_TRUE(vm.load(c.code)) << c.what;
        for (std::size_t i = 0; i < c.runs.size(); ++i)
            EXPECT_EQ(vm.Run(), c.runs[i]) << c.what << ", run " << i;
        EXPECT_EQ(vm.A(), c.a) << c.what;
        EXPECT_EQ(vm.calls, c.calls) << c.what;
        EXPECT_EQ(vm.ReadFlagCount(), c.flagCount) << c.what;
    }
}

// Results keep their low 32 bits: 65536 * 65536 is 2^32 and leaves 0. The two divisions that C++
// leaves undefined have fixed answers: a divisor of 0 gives 0, and INT32_MIN / -1, whose true
// quotient 2147483648 does not fit, gives INT32_MIN.
TEST(ScriptVM, ArithmeticWrapsAndNeverTraps) {
    struct Case {
        std::int32_t b, a;
        Opcode op;
        std::int32_t expected;
    };
    const Case cases[] = {
        {7, -2, Divide, -3},
        {INT32_MIN, -1, Divide, INT32_MIN},
        {5, 0, Divide, 0},
        {INT32_MAX, 1, Add, INT32_MIN},
        {INT32_MIN, 1, Subtract, INT32_MAX},
        {65536, 65536, Multiply, 0},
        {-3, 4, Multiply, -12},
        {3, 3, GreaterOrEqual, 1},
        {-1, 0, LessOrEqual, 1},
        {-1, 0, Greater, 0}, // signed
        {0, 0, LogicalOr, 0},
        {5, 7, LogicalAnd, 1},
        {5, 0, LogicalAnd, 0},
        {12, 10, BitOr, 14},
        {12, 10, BitAnd, 8},
        {4, 4, Equal, 1},
        {4, 4, NotEqual, 0},
    };
    for (const Case& c : cases) {
        RecordingVM vm;
        ASSERT_TRUE(vm.load(binary(c.b, c.a, c.op)));
        EXPECT_FALSE(vm.Run());
        EXPECT_EQ(vm.A(), c.expected) << opcodeName(c.op) << " B=" << c.b << " A=" << c.a;
    }
}

// One script serves three Runs. The first two stop after the Calls; the third goes through the odd
// instructions down to Halt, and the registers and variables are checked after it.
TEST(ScriptVM, GuardsArgumentCountsStackAndVariables) {
    // 40 arguments 0..39 for a Call that counts 40: the first 32 arrive, none stay behind.
    std::vector<Instruction> code;
    for (int i = 0; i < 40; ++i)
        code.insert(code.end(), {{LoadImmediate, i}, {PushArgument, 0}});
    // If the eight surplus arguments stayed queued, the next Call would find them beside its 9. It
    // gets {0, 0, 9} instead: missing arguments become zeros at the front and the pushed one keeps
    // the last place.
    code.push_back({Call, callOperand(1, 40)});
    // A Call counting 3 with one argument pushed: it fills the last position.
    code.insert(code.end(), {{LoadImmediate, 9}, {PushArgument, 0}, {Call, callOperand(2, 3)}});
    // Pop from an empty stack, variables out of range, an unknown register and opcode.
    code.insert(code.end(), {{LoadImmediate, 5},
                             {Pop, 0},
                             {StoreVariable, 100},
                             {StoreVariable, -1},
                             {LoadImmediate, 100},
                             {LoadVariable, 0},
                             {PushValue, 0},
                             {Pop, 1},
                             {LoadImmediate, -1},
                             {LoadVariable, 0},
                             {LoadImmediate, 3},
                             {PushValue, 0},
                             {Pop, 7},
                             {99, 0},
                             {StoreVariable, 99},
                             {LoadImmediate, 99},
                             {LoadVariable, 0},
                             {Halt, 0}});
    RecordingVM vm;
    ASSERT_TRUE(vm.load(code));
    EXPECT_TRUE(vm.Run());
    ASSERT_EQ(vm.calls[0].args.size(), 32u);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(vm.calls[0].args[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(vm.Run());
    EXPECT_EQ(vm.calls[1].args, (std::vector<std::int32_t>{0, 0, 9}));
    EXPECT_FALSE(vm.Run());
    // A held 100 as the index before that load, so the 0 must come from the read itself. Index 99
    // is the last one in range.
    EXPECT_EQ(vm.B(), 0);             // variables[100] read as 0
    EXPECT_EQ(vm.variables()[99], 3); // Pop 7 discarded the value; A kept 3
    EXPECT_EQ(vm.A(), 3);
}

// Both seeks put pc on the marker itself. Entry 4 stands at instructions 2 and 4, and the first
// wins. A number that is not found returns false and leaves pc where the last successful seek put
// it.
TEST(ScriptVM, SeeksEntriesAndScenesByTheirFirstMarker) {
    RecordingVM vm;
    ASSERT_TRUE(vm.load({{Entry, 0}, {Scene, 0}, {Entry, 4}, {Scene, 1}, {Entry, 4}, {Halt, 0}}));
    EXPECT_TRUE(vm.SeekEntry(4));
    EXPECT_EQ(vm.pc(), 2);
    EXPECT_TRUE(vm.SeekScene(1));
    EXPECT_EQ(vm.pc(), 3);
    EXPECT_FALSE(vm.SeekEntry(9));
    EXPECT_FALSE(vm.SeekScene(2));
    EXPECT_EQ(vm.pc(), 3);
}

// A game loaded at a menu the scene opened goes on after the command that opened it.
TEST(ScriptVM, SkipsPastTheScenesCallOfACommandRunningNothingOnTheWay) {
    RecordingVM vm;
    // The positions matter below: scene 0 covers instructions 0 to 5 with the Call of 14 at 4, and
    // scene 1 starts at 6. Skipping past 14 thus puts pc at 5, on the Call of 82.
    const std::vector<Instruction> code = {{Scene, 0},
                                           {LoadImmediate, 5},
                                           {PushArgument, 0},
                                           {Call, callOperand(77, 1)},
                                           {Call, callOperand(14, 0)},
                                           {Call, callOperand(82, 1)},
                                           {Scene, 1},
                                           {Call, callOperand(12, 0)},
                                           {Halt, 0}};
    ASSERT_TRUE(vm.load(code));
    ASSERT_TRUE(vm.SeekScene(0));
    // The search ends at the next Scene marker, so the Call of 12 at instruction 7 is not reached,
    // and the failure must not move pc.
    EXPECT_FALSE(vm.SkipPastCall(12)) << "a call of a later scene";
    EXPECT_EQ(vm.pc(), 0);
    EXPECT_TRUE(vm.SkipPastCall(14));
    EXPECT_EQ(vm.pc(), 5);
    EXPECT_EQ(vm.currentScene(), 0);
    EXPECT_TRUE(vm.calls.empty());
    EXPECT_TRUE(vm.Run());
    ASSERT_EQ(vm.calls.size(), 1u);
    EXPECT_EQ(vm.calls[0].command, 82);
    EXPECT_EQ(vm.calls[0].args, std::vector<std::int32_t>{0})
        << "the passed call's argument is gone";
}

// A scene's flag is set when the scene is left, not when it is entered, so scene 0 is still unread
// after the first Run. Flag 1 exists because the array reaches up to 41, but no scene sets it.
TEST(ScriptVM, KeepsOneReadFlagPerSceneAndMarksTheSceneItLeaves) {
    RecordingVM vm;
    ASSERT_TRUE(
        vm.load({{Scene, 0}, {Call, callOperand(77, 0)}, {Scene, 41}, {Call, callOperand(77, 0)}}));
    EXPECT_EQ(vm.ReadFlagCount(), 42);
    EXPECT_FALSE(vm.IsCurrentSceneRead()); // no scene yet
    EXPECT_TRUE(vm.Run());
    EXPECT_EQ(vm.currentScene(), 0);
    EXPECT_FALSE(vm.IsCurrentSceneRead());
    EXPECT_FALSE(vm.Run()); // entering scene 41 marks 0; leaving the end marks 41
    EXPECT_EQ(vm.readFlags()[0], 1);
    EXPECT_EQ(vm.readFlags()[41], 1);
    EXPECT_EQ(vm.readFlags()[1], 0);

    // Flags travel as 32-bit integers, so the export reports 42 * 4 = 168 bytes. An import with
    // fewer than 42 flags is refused whole, without copying a part; 50 are accepted.
    std::vector<std::int32_t> flags(42);
    EXPECT_EQ(vm.ExportReadFlags(flags), 42u * 4);
    EXPECT_EQ(flags[41], 1);
    EXPECT_FALSE(vm.ImportReadFlags(std::vector<std::int32_t>(41, 1)));
    EXPECT_EQ(vm.readFlags()[1], 0);
    EXPECT_TRUE(vm.ImportReadFlags(std::vector<std::int32_t>(50, 1)));
    EXPECT_EQ(vm.readFlags()[1], 1);
}

TEST(ScriptVM, IgnoresSceneNumbersOutsideTheFlagArray) {
    // Out of order and negative markers: the array is sized by the last one (3), and the
    // others are neither written nor read.
    RecordingVM vm;
    ASSERT_TRUE(vm.load({{Scene, 900}, {Scene, -5}, {Scene, 2}, {Scene, 3}, {Halt, 0}}));
    EXPECT_EQ(vm.ReadFlagCount(), 4);
    EXPECT_TRUE(vm.Step() == ScriptVM::kContinue);
    EXPECT_FALSE(vm.IsCurrentSceneRead());
    EXPECT_FALSE(vm.Run());
    EXPECT_EQ(std::vector<std::int32_t>(vm.readFlags().begin(), vm.readFlags().end()),
              (std::vector<std::int32_t>{0, 0, 1, 1})); // 3 is marked on leaving the end

    struct Sizing {
        std::vector<Instruction> code;
        int expected;
    };
    // The last marker in the code decides, not the highest: 7 followed by 2 gives 2 + 1 = 3 flags.
    // With no marker, or a negative last one, there is still one flag.
    for (const Sizing& c :
         {Sizing{{{Halt, 0}}, 1}, Sizing{{{Scene, -3}}, 1}, Sizing{{{Scene, 7}, {Scene, 2}}, 3}}) {
        ASSERT_TRUE(vm.load(c.code));
        EXPECT_EQ(vm.ReadFlagCount(), c.expected);
    }
}

TEST(ScriptVM, LoadRefusesShortOrDamagedFilesAndLeavesTheMachineEmpty) {
    const std::vector<std::uint8_t> good =
        serializeScriptImage({{{Scene, 0}, {Halt, 0}}, {"ab", "c"}});
    auto withCount = [&](std::size_t at, std::int32_t value) {
        std::vector<std::uint8_t> bytes = good;
        platform::storeI32(&bytes[at], value);
        return bytes;
    };
    // The instruction count takes 4 bytes and each of the two instructions 8, so the string count
    // lies at offset 20.
    const std::size_t stringCountAt = 4 + 8 * 2;
    // INT32_MAX instructions of 8 bytes exceed 32-bit arithmetic, and a wrapped product must not
    // pass for a small size. The last image is well formed, but its scene number would need one
    // flag more than kMaxReadFlags.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {1, 0},
        withCount(0, 3), // promises more instructions than there are
        withCount(0, -1),
        withCount(0, INT32_MAX),
        withCount(stringCountAt, 3), // a third string is missing
        withCount(stringCountAt, -2),
        std::vector<std::uint8_t>(good.begin(), good.end() - 1), // last string unterminated
        std::vector<std::uint8_t>(good.begin(), good.begin() + stringCountAt + 2),
        serializeScriptImage({{{Scene, ScriptVM::kMaxReadFlags}}, {}}),
    };
    for (const auto& bytes : bad) {
        RecordingVM vm;
        // A good script is loaded and run first, which sets code, strings, a flag and a current
        // scene. The zeros and the -1 below can then only come from the failed load clearing them.
        ASSERT_TRUE(vm.LoadFromMemory(good));
        vm.Run();
        EXPECT_FALSE(vm.LoadFromMemory(bytes)) << "size " << bytes.size();
        EXPECT_EQ(vm.codeCount(), 0);
        EXPECT_EQ(vm.stringCount(), 0);
        EXPECT_EQ(vm.ReadFlagCount(), 0);
        EXPECT_EQ(vm.currentScene(), -1);
        EXPECT_FALSE(vm.IsCurrentSceneRead());
        EXPECT_FALSE(vm.Run());
    }
    // Bytes after the last string are ignored.
    std::vector<std::uint8_t> trailing = good;
    trailing.insert(trailing.end(), {'x', 'y'});
    RecordingVM vm;
    EXPECT_TRUE(vm.LoadFromMemory(trailing));
    EXPECT_EQ(vm.stringCount(), 2);
}

// The capacity includes the terminating zero. The string has 5 bytes, so 6 hold it whole. A
// capacity of 5 leaves 4 for text, which would be "a", one character and half of the next, so the
// half is dropped.
TEST(ScriptVM, GetStringCutsAtCharacterBoundaries) {
    RecordingVM vm;
    // "a" + two double-byte characters.
    ASSERT_TRUE(vm.load({{Halt, 0}}, {"a\xD6\xD0\xCE\xC4"}));
    struct Case {
        std::size_t capacity;
        std::string expected;
    };
    const Case cases[] = {{6, "a\xD6\xD0\xCE\xC4"},
                          {9, "a\xD6\xD0\xCE\xC4"},
                          {5, "a\xD6\xD0"},
                          {4, "a\xD6\xD0"},
                          {3, "a"},
                          {2, "a"},
                          {1, ""}};
    for (const Case& c : cases) {
        // The buffer starts without a zero byte, so the terminator that the comparison relies on
        // was written by GetString.
        std::vector<char> buffer(c.capacity, '#');
        ASSERT_TRUE(vm.GetString(0, buffer));
        EXPECT_EQ(std::string(buffer.data()), c.expected) << "capacity " << c.capacity;
    }
    char untouched[4] = "xyz";
    EXPECT_FALSE(vm.GetString(1, untouched));
    EXPECT_FALSE(vm.GetString(-1, untouched));
    EXPECT_STREQ(untouched, "xyz");
}
