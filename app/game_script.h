#pragma once
// The game's script machine: every command a script calls goes to the command executor, which
// carries it out through the controller and the subsystems.
//
// Commands not listed in the executor's table do nothing and return 0, as numbers without a
// command always do; the executor grows with the screens and subsystems the commands drive.

#include "script/script_vm.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavolle {

class GameController;

class CommandExecutor {
  public:
    static constexpr int kTextSlots = 8;
    static constexpr int kTextSlotSize = 1024;

    explicit CommandExecutor(GameController& controller) : controller_(controller) {}

    // Runs one command of the machine's current Call: nothing while a saved game finishes
    // loading; else the text slots take the call's string arguments, then the command runs.
    std::int32_t Execute(ScriptVM& vm, int command, ScriptVM::Arguments args);

    // Whether the executor carries the command out (false: it is ignored for now).
    static bool Handles(int command);
    // The string argument of position 0..7 as the last command that had one there left it.
    std::string_view Text(int position) const;

    using Handler = std::int32_t (CommandExecutor::*)(ScriptVM::Arguments args);

  private:
    std::int32_t Pause(ScriptVM::Arguments args);
    std::int32_t EnableBars(ScriptVM::Arguments args);
    std::int32_t DisableBars(ScriptVM::Arguments args);
    std::int32_t WaitTransition(ScriptVM::Arguments args);
    std::int32_t ShakeSceneAndText(ScriptVM::Arguments args);
    std::int32_t ShakeSceneOnly(ScriptVM::Arguments args);
    std::int32_t ShakeTextOnly(ScriptVM::Arguments args);
    std::int32_t WaveCommand(ScriptVM::Arguments args);
    std::int32_t ZoomCommand(ScriptVM::Arguments args);
    std::int32_t SetVar(ScriptVM::Arguments args);
    std::int32_t GetVar(ScriptVM::Arguments args);
    std::int32_t SetSystemVar(ScriptVM::Arguments args);
    std::int32_t GetSystemVar(ScriptVM::Arguments args);
    std::int32_t LoadScript(ScriptVM::Arguments args);
    std::int32_t SeekEntry(ScriptVM::Arguments args);

    std::int32_t StartShake(ScriptVM::Arguments args, int moves);

    struct Entry {
        int command;
        Handler run;
    };
    static const std::array<Entry, 15> kHandlers;

    GameController& controller_;
    std::array<std::array<char, kTextSlotSize>, kTextSlots> texts_{};
};

class GameScript final : public ScriptVM {
  public:
    explicit GameScript(GameController& controller) : executor_(controller) {}

    std::int32_t ExecuteCommand(int command, Arguments args) override {
        return executor_.Execute(*this, command, args);
    }
    const CommandExecutor& executor() const { return executor_; }

  private:
    CommandExecutor executor_;
};

} // namespace tavolle
