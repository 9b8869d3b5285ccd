#pragma once
// The script commands as a table: each subsystem registers the command numbers it carries out
// next to its own code, with a handler that gets the game and the call's arguments and returns
// the command's result. A command the script calls that nobody registered does nothing and
// returns 0; the first call of each such command says so on standard error.

#include "script/script_vm.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string_view>

namespace tavolle {

class Game;

// The call of one command: its number, its arguments, and its string arguments already
// copied out of the script (position 0..7, as the last call that had one there left it).
struct CommandCall {
    static constexpr int kTextSlots = 8;
    static constexpr int kTextSlotSize = 1024;
    using TextSlots = std::array<std::array<char, kTextSlotSize>, kTextSlots>;

    int number = 0;
    ScriptVM::Arguments args;
    const TextSlots& texts;

    std::int32_t operator[](std::size_t position) const { return args[position]; }
    std::string_view Text(int position) const;
};

class CommandTable {
  public:
    using Handler = std::function<std::int32_t(Game&, const CommandCall&)>;

    // One handler per command number; a second registration is reported and ignored.
    void Register(int command, Handler handler);
    bool Handles(int command) const { return handlers_.contains(command); }
    // Runs the call's handler, or reports the command as not carried out yet and returns 0.
    std::int32_t Execute(Game& game, const CommandCall& call) const;

  private:
    std::map<int, Handler> handlers_;
    mutable std::set<int> reported_;
};

// The game's side of the script machine's Call: the text slots and the table's dispatch.
class CommandExecutor {
  public:
    explicit CommandExecutor(Game& game) : game_(game) {}

    // Runs one command of the machine's current Call: nothing while a saved game finishes
    // loading; else the text slots take the call's string arguments, then the command runs
    // unless a number argument is outside the values its command accepts (it returns 0).
    std::int32_t Execute(ScriptVM& vm, int command, ScriptVM::Arguments args);
    std::string_view Text(int position) const;

  private:
    Game& game_;
    CommandCall::TextSlots texts_{};
};

// The script machine the game runs: every Call goes to the command table.
class GameScript final : public ScriptVM {
  public:
    explicit GameScript(Game& game) : executor_(game) {}

    std::int32_t ExecuteCommand(int command, Arguments args) override {
        return executor_.Execute(*this, command, args);
    }
    const CommandExecutor& executor() const { return executor_; }

  private:
    CommandExecutor executor_;
};

} // namespace tavolle
