#pragma once
// The script machine: runs a compiled script (script_image.h) one instruction at a time on an
// accumulator A, a second operand register B, a value stack, 100 variables and an argument list.
// It knows no game commands: a Call hands the command number and its arguments to
// ExecuteCommand, which the game implements, and the machine then yields. It also keeps one
// read flag per scene of the loaded script.

#include "script/opcodes.h"
#include "script/script_image.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tavolle {

class ArchiveSet;

class ScriptVM {
  public:
    static constexpr int kVariableCount = 100;
    static constexpr int kMaxArguments = 32;
    // More flags than any story has scenes; a last scene marker beyond this is damage, and
    // sizing the flag array by it would let one bad number exhaust memory.
    static constexpr std::int32_t kMaxReadFlags = 1 << 20;

    // Step results.
    static constexpr int kStopped = 0;
    static constexpr int kContinue = 1;
    static constexpr int kCommandRan = 2;

    using Arguments = std::span<const std::int32_t, kMaxArguments>;

    ScriptVM() = default;
    virtual ~ScriptVM() = default;
    ScriptVM(const ScriptVM&) = delete;
    ScriptVM& operator=(const ScriptVM&) = delete;

    // Replaces the program with the script file `name`, from the archive set or, without
    // one, from disk. On failure (missing, short or damaged file) the machine is left empty.
    [[nodiscard]] bool Load(std::string_view name, const ArchiveSet* archives);
    // The same from the bytes of a script file.
    [[nodiscard]] bool LoadFromMemory(std::span<const std::uint8_t> file);

    // Executes one instruction: kStopped, kContinue or kCommandRan.
    int Step();
    // Steps until a command ran (true: the machine yields) or it stopped (false).
    bool Run();

    bool SeekEntry(std::int32_t key);
    bool SeekScene(std::int32_t scene);
    // From a scene's marker (SeekScene): enters the scene and moves on past the scene's first
    // call of `command`, running nothing else. A loaded game that waits on what the command
    // opened (the saved state holds all the scene did before it) goes on after it. False,
    // and nothing changed, when the scene has no such call.
    bool SkipPastCall(int command);

    // Whether argument `position` of the command being executed is a string-table index.
    bool IsStringArgument(int position) const;
    // Copies string `index` with its terminating 0 into `destination`, cut to fit at a
    // character boundary. False, and the destination untouched, when there is no such string.
    bool GetString(std::int32_t index, std::span<char> destination) const;

    int ReadFlagCount() const { return static_cast<int>(readFlags_.size()); }
    // Copies the flags out; returns ReadFlagCount() × 4 (the bytes a full copy takes).
    std::size_t ExportReadFlags(std::span<std::int32_t> destination) const;
    // Takes the first ReadFlagCount() flags; false and nothing changed when fewer are given.
    [[nodiscard]] bool ImportReadFlags(std::span<const std::int32_t> source);
    bool IsCurrentSceneRead() const;

    // Runs command `command` with the arguments of the current Call (unused positions are
    // 0); the result becomes A.
    virtual std::int32_t ExecuteCommand(int command, Arguments args) = 0;

    // State, for the controller's saves, tools and tests.
    int pc() const { return pc_; }
    int codeCount() const { return static_cast<int>(image_.code.size()); }
    int stringCount() const { return static_cast<int>(image_.strings.size()); }
    int currentScene() const { return currentScene_; }
    std::int32_t A() const { return A_; }
    std::int32_t B() const { return B_; }
    const ScriptImage& image() const { return image_; }
    std::span<const std::int32_t> readFlags() const { return readFlags_; }
    std::span<const std::int32_t, kVariableCount> variables() const { return variables_; }
    // The number of arguments the current Call passed (at most kMaxArguments).
    int argumentCount() const { return argumentCount_; }

  private:
    void clear();
    void call(std::int32_t operand);
    // pc := the first instruction `opcode` with operand `key`.
    bool seekMarker(std::int32_t opcode, std::int32_t key);
    std::int32_t pop();
    void markCurrentSceneRead();

    ScriptImage image_;
    std::array<std::int32_t, kVariableCount> variables_{};
    std::vector<std::int32_t> readFlags_;
    int pc_ = 0;
    int currentScene_ = -1;
    std::int32_t A_ = 0; // accumulator: immediates, arithmetic, comparisons, command results
    std::int32_t B_ = 0; // left operand, loaded by Pop
    std::vector<std::int32_t> valueStack_;
    std::vector<std::pair<std::int32_t, std::int32_t>> argumentList_; // (tag, value), push order
    std::array<std::int32_t, kMaxArguments> argValues_{};
    std::array<std::int32_t, kMaxArguments> argTags_{};
    int argumentCount_ = 0;
};

// Where a forward jump from instruction `from` to label `key` continues: the index of the
// next instruction to run, or nullopt when no such label follows (the jump falls through).
std::optional<int> findJumpTarget(std::span<const Instruction> code, int from, std::int32_t key);

// The flag array size for a program: the operand of its last scene marker + 1, or 1 when
// it has none (or the last one is negative); 0 when it exceeds ScriptVM::kMaxReadFlags.
std::int32_t readFlagCountFor(std::span<const Instruction> code);

} // namespace tavolle
