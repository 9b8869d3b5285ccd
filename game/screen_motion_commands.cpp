// The screen motion's commands (shakes, the wave, the zoom) and the waits for their end.

#include "game/game.h"
#include "game/modes.h"
#include "game/play.h"
#include "persist/game_state.h"

namespace tavolle {
namespace {

enum Command : int {
    kShakeSceneAndText = 64,
    kShakeScene = 65,
    kShakeText = 66,
    kWave = 67,
    kZoom = 68,
};

// Arguments: amplitude, duration, wait flag, direction bit (0 random, 1 vertical, else
// horizontal).
std::int32_t StartShake(Game& game, const CommandCall& call, int moves) {
    Shake& shake = game.motion.shake;
    shake.flags = static_cast<int>((1u << (static_cast<std::uint32_t>(call[3]) & 31)) |
                                   static_cast<std::uint32_t>(moves));
    if (game.frame.skip) {
        // Skipping: a timed shake is over at once, an endless one goes on.
        shake.amplitude = call[1] != 0 ? 0 : call[0];
        shake.duration = shake.framesLeft = 0;
    } else {
        shake.amplitude = call[0];
        shake.duration = shake.framesLeft = FramesOf(call[1]);
        if (call[2] != 0) game.wait = wait::Shake;
    }
    game.state.shakeFlags = shake.flags;
    game.state.shakeAmplitude = shake.duration > 0 ? 0 : shake.amplitude;
    return 0;
}

// Arguments: amplitude, speed, duration, wait flag.
std::int32_t WaveCommand(Game& game, const CommandCall& call) {
    Wave& wave = game.motion.wave;
    StartWave(wave, call[0], call[1], FramesOf(call[2]), game.frame.skip);
    game.state.waveAmplitude = wave.target;
    game.state.waveSpeed = wave.speed;
    if (call[3] != 0) game.wait = wait::Wave;
    return 0;
}

// Arguments: percent, centre x and y, blur, duration, wait flag.
std::int32_t ZoomCommand(Game& game, const CommandCall& call) {
    Zoom& zoom = game.motion.zoom;
    const int target = static_cast<int>(static_cast<long long>(call[0]) * 256 / 100);
    StartZoom(zoom, target, call[1], call[2], call[3] != 0, FramesOf(call[4]), game.frame.skip);
    game.state.zoomFactor = zoom.target;
    game.state.zoomX = zoom.targetX;
    game.state.zoomY = zoom.targetY;
    if (call[5] != 0) game.wait = wait::Zoom;
    game.MarkWholeScreenChanged();
    return 0;
}

} // namespace

void RegisterScreenMotion(Game& game) {
    CommandTable& commands = game.commands;
    commands.Register(kShakeSceneAndText, [](Game& g, const CommandCall& call) {
        return StartShake(g, call, ShakeScene | ShakeText);
    });
    commands.Register(kShakeScene, [](Game& g, const CommandCall& call) {
        return StartShake(g, call, ShakeScene);
    });
    commands.Register(kShakeText, [](Game& g, const CommandCall& call) {
        return StartShake(g, call, ShakeText);
    });
    commands.Register(kWave, WaveCommand);
    commands.Register(kZoom, ZoomCommand);

    WaitTable& waits = game.waits;
    waits.Register(wait::Shake, [](Game& g) { return g.motion.shake.amplitude == 0; });
    waits.Register(wait::Wave,
                   [](Game& g) { return g.motion.wave.counter >= g.motion.wave.duration; });
    waits.Register(wait::Zoom,
                   [](Game& g) { return g.motion.zoom.counter >= g.motion.zoom.duration; });
}

} // namespace tavolle
