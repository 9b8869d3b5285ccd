#include "game/command_table.h"

#include "game/game.h"
#include "game/modes.h"
#include "script/command_table.h"

#include <cstdio>
#include <cstring>

namespace tavolle {
namespace {

std::string_view SlotText(const CommandCall::TextSlots& texts, int position) {
    if (position < 0 || position >= CommandCall::kTextSlots) return {};
    const auto& slot = texts[static_cast<std::size_t>(position)];
    return {slot.data(), ::strnlen(slot.data(), slot.size())};
}

} // namespace

std::string_view CommandCall::Text(int position) const {
    return SlotText(texts, position);
}

void CommandTable::Register(int command, Handler handler) {
    if (!handlers_.emplace(command, std::move(handler)).second)
        std::fprintf(stderr, "tavolle: script command %d is registered twice\n", command);
}

std::int32_t CommandTable::Execute(Game& game, const CommandCall& call) const {
    if (const auto found = handlers_.find(call.number); found != handlers_.end())
        return found->second(game, call);
    // Numbers without a command do nothing, as they always have; a command of the set that
    // has no handler yet is named once, so that a script's silent gap does not look done.
    if (const CommandInfo* info = findCommand(call.number);
        info && reported_.insert(call.number).second)
        std::fprintf(stderr, "tavolle: script command %d (%.*s) is not carried out yet\n",
                     call.number, static_cast<int>(info->name.size()), info->name.data());
    return 0;
}

std::int32_t CommandExecutor::Execute(ScriptVM& vm, int command, ScriptVM::Arguments args) {
    if (game_.mode == mode::LoadDone) return 0;
    for (int position = 0; position < CommandCall::kTextSlots; ++position)
        if (vm.IsStringArgument(position))
            vm.GetString(args[static_cast<std::size_t>(position)],
                         texts_[static_cast<std::size_t>(position)]);
    // An index outside its table (a slot, a channel, an event, a track ...) makes the call
    // do nothing, by the same table the script compiler checks constant arguments against.
    if (const CommandInfo* info = findCommand(command);
        info && OutOfRangeArgument(*info, args) >= 0)
        return 0;
    return game_.commands.Execute(game_, CommandCall{command, args, texts_});
}

std::string_view CommandExecutor::Text(int position) const {
    return SlotText(texts_, position);
}

} // namespace tavolle
