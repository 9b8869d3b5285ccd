/*
 * Defines the mode and wait words once for the process and binds the game context's references to
 * them and to the other global records. A change made through a Game is therefore seen at once by
 * code that reads the globals directly.
 */
#include "game/game.h"

#include "game/info_line.h"
#include "game/modes.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/config_file.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "tasks/screen_effects.h"

namespace tavolle {

std::uint32_t gameMode = mode::Normal;
std::uint32_t previousMode = mode::Normal;
std::uint32_t waitState = wait::Stopped;

// Unqualified, previousMode and config would name the members themselves and bind each reference
// to itself.
Game::Game(GameOperations& operations)
    : mode(gameMode), previousMode(tavolle::previousMode), wait(waitState), config(tavolle::config),
      state(gameState), input(inputState), tables(dataTables), operations_(operations) {}

void Game::StartPause(int frames, int kind) {
    pause.Start(frames, kind);
    wait = wait::Pause;
}

void Game::ShowInfo(std::string_view gbkText, bool isError) {
    tavolle::ShowInfo(gbkText, isError);
}

void Game::MarkWholeScreenChanged() {
    frame.changeFlags |= kWholeScreenChanged;
}

void Game::ReleaseScreens() {
    // The handlers may hold references to the kept states: they go first.
    modes = {};
    commands = {};
    waits = {};
    hooks = {};
    scene = {};
    kept_.clear();
}

// The line shows nothing when config.informationLine is off, so only the return value reports
// every failure.
bool Game::SaveConfiguration() {
    if (tavolle::SaveConfig(config)) return true;
    ShowInfo(platform::gbk("设定保存失败"), true);
    return false;
}

} // namespace tavolle
