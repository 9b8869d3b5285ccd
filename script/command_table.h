#pragma once
// The commands that scripts call: number, readable name, and the arguments in the order
// they are pushed. The script compiler reads it to check and encode calls; the command
// executor and the tools read it to name and show them.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tavolle {

enum class ArgumentKind : std::uint8_t { Number, String };

// Byte limits (GBK, without the terminating 0) of the fields that string arguments land in.
inline constexpr int kNameBytes = 63;          // speaker names
inline constexpr int kChoiceTextBytes = 63;    // choice texts (16 × 64-byte slots)
inline constexpr int kFileNameBytes = 63;      // archive entry names
inline constexpr int kMessageTextBytes = 1023; // the executor's 1024-byte text slots

struct CommandArgument {
    std::string_view name;
    ArgumentKind kind = ArgumentKind::Number;
    int maxBytes = 0;                         // strings only
    std::optional<std::int32_t> defaultValue; // may be left out when all after it are too
    std::int32_t min = INT32_MIN;             // the values that make sense (numbers only)
    std::int32_t max = INT32_MAX;
};

struct CommandInfo {
    int number = 0;
    std::string_view name;
    std::span<const CommandArgument> arguments;
    bool returnsValue = false;   // the result means something (reads a value)
    bool waitsForPlayer = false; // message, choice and map: a saved game resumes at them

    int requiredArguments() const {
        int count = 0;
        for (std::size_t i = 0; i < arguments.size(); ++i)
            if (!arguments[i].defaultValue) count = static_cast<int>(i) + 1;
        return count;
    }
};

// Every command, by number. Numbers without a command do nothing when called.
std::span<const CommandInfo> commandTable();
const CommandInfo* findCommand(int number);
const CommandInfo* findCommand(std::string_view name);

// The position of the first number argument of a call outside the values its command
// accepts, or -1 when every one fits. Such a call does nothing and returns 0 in the game (an
// index outside its table would address memory beside it); the trace says it is ignored.
int OutOfRangeArgument(const CommandInfo& info, std::span<const std::int32_t> args);

// Numbers the script side itself relies on.
namespace command {
inline constexpr int MapSelect = 12;
inline constexpr int ChoiceText = 13;
inline constexpr int Choose = 14;
inline constexpr int Message = 77;
inline constexpr int SetVar = 81;
inline constexpr int GetVar = 82;
inline constexpr int SetSystemVar = 83;
inline constexpr int GetSystemVar = 84;
inline constexpr int LoadScript = 93;
inline constexpr int GotoEvent = 94;
inline constexpr int SeekEntry = 95;
} // namespace command

// The game variable that receives the decision of the choice menu and the map.
inline constexpr int kDecisionVariable = 22;
// The tables that command arguments index, by their sizes.
inline constexpr int kChoiceSlots = 16;
inline constexpr int kScriptPictureSlots = 128;
inline constexpr int kStandSlots = 7;
inline constexpr int kEffectChannels = 16;
inline constexpr int kVisualNumbers = 544;
inline constexpr int kEventNumbers = 223;
inline constexpr int kMusicTracks = 39; // per music variant
inline constexpr int kStandRecords = 2510;
inline constexpr int kVariableNumbers = 200; // game variables, and system variables
inline constexpr int kPersistentFlags = 34;

} // namespace tavolle
