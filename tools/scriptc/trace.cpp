/*
 * Runs a compiled script on ScriptVM without the game and prints what it does. traceScript loads
 * the file, seeks the entry and calls Step in a loop; TraceMachine overrides ExecuteCommand,
 * prints a line for each command and answers it from the configured results or from its own
 * variables. A command that would leave the script only records a reason in stop_, which the loop
 * reads after the step to end the run.
 */
#include "tools/scriptc/trace.h"

#include "script/command_table.h"
#include "script/script_vm.h"
#include "tools/scriptc/string_literal.h"

#include <array>
#include <string>

namespace tavolle::scriptc {
namespace {

class TraceMachine : public ScriptVM {
  public:
    TraceMachine(const TraceOptions& options, std::ostream& out)
        : options_(options), out_(out), gameVariables_(options.gameVariables) {}

    std::int32_t ExecuteCommand(int command, Arguments args) override {
        // Counted before the range check, so ignored commands use up maxCommands too.
        ++commandsRun_;
        const CommandInfo* info = findCommand(command);
        std::string line =
            std::to_string(command) + " " + (info ? std::string(info->name) : "?") + "(";
        for (int i = 0; i < argumentCount(); ++i) {
            if (i > 0) line += ", ";
            line += describeArgument(i, args[static_cast<std::size_t>(i)]);
        }
        line += ")";
        // The game does nothing for an argument outside its command's values, and so does
        // the stand-in.
        if (const int at = info ? OutOfRangeArgument(*info, args) : -1; at >= 0) {
            out_ << line << " (" << info->arguments[static_cast<std::size_t>(at)].name
                 << " out of range: ignored)\n";
            return 0;
        }

        // Taken only after the range check, so an ignored command leaves the configured results
        // for the next call.
        std::optional<std::int32_t> result = nextResult(command);
        std::string after;
        // The stand-in keeps the game's and the configuration's variables.
        const bool system = command == command::SetSystemVar || command == command::GetSystemVar;
        auto& variables = system ? systemVariables_ : gameVariables_;
        switch (command) {
        case command::SetVar:
        case command::SetSystemVar:
            variables[args[0]] = args[1];
            break;
        case command::GetVar:
        case command::GetSystemVar:
            // A configured result wins over the stored value. A variable that was never set reads
            // as 0.
            if (!result) result = variables[args[0]];
            break;
        case command::Choose:
        case command::MapSelect:
            // The game writes the decision where the script reads it.
            gameVariables_[kDecisionVariable] = result.value_or(0);
            after = " -> game[" + std::to_string(kDecisionVariable) +
                    "] = " + std::to_string(result.value_or(0));
            // The decision travels through the variable, so the command itself returns 0 and its
            // line shows no second value.
            result.reset();
            break;
        case command::SeekEntry:
            if (!SeekEntry(args[0])) after = " (no such entry: runs on)";
            break;
        case command::LoadScript:
            // Nothing is loaded here: the run ends after this step, and the stop line shows where
            // the script wanted to go.
            stop_ =
                "loads " + describeArgument(0, args[0]) + " at entry " + std::to_string(args[1]);
            break;
        case command::GotoEvent:
            stop_ = "goes to event " + std::to_string(args[0]);
            break;
        default:
            break;
        }
        // A result of 0 is shown only for a command known to return a value; other results are
        // shown for every command.
        if (result && (*result != 0 || (info && info->returnsValue)))
            line += " = " + std::to_string(*result);
        out_ << line << after << "\n";
        return result.value_or(0);
    }

    const std::string& stopReason() const { return stop_; }
    int commandsRun() const { return commandsRun_; }

  private:
    std::string describeArgument(int position, std::int32_t value) const {
        if (!IsStringArgument(position)) return std::to_string(value);
        std::array<char, 1024> text{};
        if (!GetString(value, text)) return "<no string " + std::to_string(value) + ">";
        return quoteGbk(text.data());
    }

    // With results 5 and 7 for a command, its calls get 5, 7, 7 and so on: the count keeps rising
    // while the index stays at 1. An empty list counts as no result, because size() - 1 would wrap
    // around.
    std::optional<std::int32_t> nextResult(int command) {
        auto it = options_.results.find(command);
        if (it == options_.results.end() || it->second.empty()) return std::nullopt;
        std::size_t& used = resultsUsed_[command];
        const std::int32_t value = it->second[std::min(used, it->second.size() - 1)];
        ++used;
        return value;
    }

    // Held by reference, so the caller's options and stream must outlive the machine.
    const TraceOptions& options_;
    std::ostream& out_;
    // Starts as a copy, so what the script writes does not reach the caller's options.
    std::map<std::int32_t, std::int32_t> gameVariables_;
    std::map<std::int32_t, std::int32_t> systemVariables_;
    std::map<int, std::size_t> resultsUsed_;
    std::string stop_;
    int commandsRun_ = 0;
};

} // namespace

bool traceScript(std::span<const std::uint8_t> file, const TraceOptions& options,
                 std::ostream& out) {
    TraceMachine machine(options, out);
    if (!machine.LoadFromMemory(file)) {
        out << "not a script file (it is short or damaged)\n";
        return false;
    }
    const std::int32_t entry = options.entry.value_or(0);
    if (machine.SeekEntry(entry)) {
        out << "entry " << entry << "\n";
    } else if (options.entry) {
        out << "the script has no entry " << entry << "\n";
        return false;
    } else {
        out << "start\n";
    }

    // Read after the seek, so only changes of scene during the run are printed.
    int scene = machine.currentScene();
    for (;;) {
        // Kept from before the step, because the halt check below needs the instruction that was
        // just run.
        const int at = machine.pc();
        const int result = machine.Step();
        if (machine.currentScene() != scene) {
            scene = machine.currentScene();
            out << "scene " << scene << "\n";
        }
        // Asked before the machine's own result, so a script that leaves by a command shows where
        // it went.
        if (!machine.stopReason().empty()) {
            out << "stop: " << machine.stopReason() << "\n";
            break;
        }
        if (result == ScriptVM::kStopped) {
            // Past the last instruction there is no opcode to look at; the bounds test has to come
            // first.
            const bool halted = at < machine.codeCount() &&
                                machine.image().code[static_cast<std::size_t>(at)].opcode == Halt;
            out << (halted ? "stop: halt\n" : "stop: end of the script\n");
            break;
        }
        // Checked after the step: with a limit of 3 the third command still prints its line.
        // Reaching the limit is not a failure, and the function still returns true.
        if (machine.commandsRun() >= options.maxCommands) {
            out << "stop: " << options.maxCommands << " commands ran; does a loop never end?\n";
            break;
        }
    }
    return true;
}

} // namespace tavolle::scriptc
