/*
 * Turns a script's numbered commands into calls on the controller and changes to the motion,
 * variables and configuration. Execute first copies string arguments into the text slots, then
 * finds the number in the handler table and runs that member with the numeric arguments. Commands
 * that make the script wait set the shared wait state and return at once. Shake, wave and zoom
 * commands also record their settings in the game state, beside the running motion.
 */
#include "app/game_script.h"

#include "app/game_controller.h"
#include "app/modes.h"
#include "persist/config.h"
#include "persist/config_file.h"
#include "persist/game_state.h"

#include <algorithm>
#include <cstring>

namespace tavolle {
namespace {

// Frames of the frame loop for a time in hundredths of a second, in 64 bits so that no value
// a script gives can overflow.
int Frames(std::int32_t hundredths) {
    // At 60 frames a second, 100 hundredths give 60 frames and 50 give 30; the division cuts 1
    // down to 0.
    return static_cast<int>(static_cast<long long>(hundredths) * 3 / 5);
}

bool SystemVariableIndex(std::int32_t n) {
    return n >= 0 && n < kSystemVariableCount;
}

} // namespace

// The array size must match the rows: a spare element would hold command 0 with a null handler,
// which Execute would then call for command 0.
const std::array<CommandExecutor::Entry, 15> CommandExecutor::kHandlers = {{
    {6, &CommandExecutor::Pause},
    {10, &CommandExecutor::EnableBars},
    {11, &CommandExecutor::DisableBars},
    {63, &CommandExecutor::WaitTransition},
    {64, &CommandExecutor::ShakeSceneAndText},
    {65, &CommandExecutor::ShakeSceneOnly},
    {66, &CommandExecutor::ShakeTextOnly},
    {67, &CommandExecutor::WaveCommand},
    {68, &CommandExecutor::ZoomCommand},
    {81, &CommandExecutor::SetVar},
    {82, &CommandExecutor::GetVar},
    {83, &CommandExecutor::SetSystemVar},
    {84, &CommandExecutor::GetSystemVar},
    {93, &CommandExecutor::LoadScript},
    {95, &CommandExecutor::SeekEntry},
}};

bool CommandExecutor::Handles(int command) {
    return std::any_of(kHandlers.begin(), kHandlers.end(),
                       [command](const Entry& e) { return e.command == command; });
}

std::string_view CommandExecutor::Text(int position) const {
    if (position < 0 || position >= kTextSlots) return {};
    const auto& slot = texts_[static_cast<std::size_t>(position)];
    // The length is bounded by the slot, so text that fills it without a terminator is still read
    // within it. The view points into the slot and changes when a later command writes there.
    return {slot.data(), ::strnlen(slot.data(), slot.size())};
}

std::int32_t CommandExecutor::Execute(ScriptVM& vm, int command, ScriptVM::Arguments args) {
    if (gameMode == mode::LoadDone) return 0;
    // Strings are copied before dispatch because handlers receive only the numbers and read text
    // through Text(). A position without a string keeps its earlier text.
    for (int position = 0; position < kTextSlots; ++position)
        if (vm.IsStringArgument(position))
            vm.GetString(args[static_cast<std::size_t>(position)],
                         texts_[static_cast<std::size_t>(position)]);
    for (const Entry& e : kHandlers)
        if (e.command == command) return (this->*e.run)(args);
    return 0;
}

std::int32_t CommandExecutor::Pause(ScriptVM::Arguments args) {
    controller_.StartPause(Frames(args[0]), args[1]);
    return 0;
}

std::int32_t CommandExecutor::EnableBars(ScriptVM::Arguments) {
    controller_.SetBarsEnabled(true);
    return 0;
}

std::int32_t CommandExecutor::DisableBars(ScriptVM::Arguments) {
    controller_.SetBarsEnabled(false);
    return 0;
}

std::int32_t CommandExecutor::WaitTransition(ScriptVM::Arguments) {
    waitState = wait::Transition;
    return 0;
}

std::int32_t CommandExecutor::ShakeSceneAndText(ScriptVM::Arguments args) {
    return StartShake(args, ShakeScene | ShakeText);
}
std::int32_t CommandExecutor::ShakeSceneOnly(ScriptVM::Arguments args) {
    return StartShake(args, ShakeScene);
}
std::int32_t CommandExecutor::ShakeTextOnly(ScriptVM::Arguments args) {
    return StartShake(args, ShakeText);
}

// Arguments: amplitude, duration, wait flag, direction bit (0 random, 1 vertical, else
// horizontal).
std::int32_t CommandExecutor::StartShake(ScriptVM::Arguments args, int moves) {
    Shake& shake = controller_.motion().shake;
    // The direction selects one bit, set beside the move bits: 0 gives 1, 1 gives 2, 2 gives 4.
    // The mask keeps the shift below 32, beyond which it would be undefined.
    shake.flags = static_cast<int>((1u << (static_cast<std::uint32_t>(args[3]) & 31)) |
                                   static_cast<std::uint32_t>(moves));
    if (controller_.skipFlag()) {
        // Skipping: a timed shake is over at once, an endless one goes on.
        shake.amplitude = args[1] != 0 ? 0 : args[0];
        shake.duration = shake.framesLeft = 0;
    } else {
        shake.amplitude = args[0];
        shake.duration = shake.framesLeft = Frames(args[1]);
        // Set only in this branch, so a shake command met while skipping never makes the script
        // wait.
        if (args[2] != 0) waitState = wait::Shake;
    }
    gameState.shakeFlags = shake.flags;
    // Only an endless shake is recorded with its amplitude; a timed one is recorded as 0.
    gameState.shakeAmplitude = shake.duration > 0 ? 0 : shake.amplitude;
    return 0;
}

// Arguments: amplitude, speed, duration, wait flag.
std::int32_t CommandExecutor::WaveCommand(ScriptVM::Arguments args) {
    Wave& wave = controller_.motion().wave;
    StartWave(wave, args[0], args[1], Frames(args[2]), controller_.skipFlag());
    // Recorded after StartWave, so the game state takes the target and speed as that call left
    // them.
    gameState.waveAmplitude = wave.target;
    gameState.waveSpeed = wave.speed;
    if (args[3] != 0) waitState = wait::Wave;
    return 0;
}

// Arguments: percent, centre x and y, blur, duration, wait flag.
std::int32_t CommandExecutor::ZoomCommand(ScriptVM::Arguments args) {
    Zoom& zoom = controller_.motion().zoom;
    // The factor is in 256ths: 100 percent gives 256 and 150 gives 384. The product is formed in
    // 64 bits because a large percentage times 256 would overflow 32.
    const int target = static_cast<int>(static_cast<long long>(args[0]) * 256 / 100);
    StartZoom(zoom, target, args[1], args[2], args[3] != 0, Frames(args[4]),
              controller_.skipFlag());
    // The end point of the zoom is recorded, not the factor it has reached so far.
    gameState.zoomFactor = zoom.target;
    gameState.zoomX = zoom.targetX;
    gameState.zoomY = zoom.targetY;
    if (args[5] != 0) waitState = wait::Zoom;
    controller_.MarkWholeScreenChanged();
    return 0;
}

std::int32_t CommandExecutor::SetVar(ScriptVM::Arguments args) {
    SetGameVariable(args[0], args[1]);
    return 0;
}

std::int32_t CommandExecutor::GetVar(ScriptVM::Arguments args) {
    return GameVariable(args[0]);
}

std::int32_t CommandExecutor::SetSystemVar(ScriptVM::Arguments args) {
    // An index out of range is ignored here and reads as 0 in GetSystemVar, so a script cannot
    // reach past the array. A valid write saves the configuration at once.
    if (!SystemVariableIndex(args[0])) return 0;
    config.systemVariables[args[0]] = args[1];
    SaveConfigOrReport();
    return 0;
}

std::int32_t CommandExecutor::GetSystemVar(ScriptVM::Arguments args) {
    return SystemVariableIndex(args[0]) ? config.systemVariables[args[0]] : 0;
}

// Arguments: script name (text slot 0), entry.
std::int32_t CommandExecutor::LoadScript(ScriptVM::Arguments args) {
    // Read flags are stored before the controller is told to load the next script.
    controller_.StoreReadFlags();
    controller_.LoadScript(Text(0), args[1]);
    return 0;
}

std::int32_t CommandExecutor::SeekEntry(ScriptVM::Arguments args) {
    controller_.SeekEntry(args[0]);
    return 0;
}

} // namespace tavolle
