// The script's sound commands: the system voice, one-shot effects and the sixteen looped
// effect channels, the two music slots and the wait for music or for an effect. What plays
// is recorded in the game-state block, so that a saved game starts the same sounds again.

#include "game/game.h"
#include "game/modes.h"
#include "game/play.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "resources/data_tables.h"
#include "sound/channels/sound_channels.h"

#include <algorithm>

namespace tavolle {
namespace {

enum Command : int {
    kSystemVoice = 27,
    kPlayEffect = 96,
    kStartEffectChannel = 97,
    kStartEffectChannelFaded = 98,
    kFadeOutEffectChannel = 99,
    kSetEffectChannelLevel = 100,
    kStopEffect = 101,
    kPlayMusic = 102,
    kPlayMusicB = 103,
    kPlayMusicFaded = 104,
    kPlayMusicFadedB = 105,
    kFadeOutMusic = 106,
    kFadeOutMusicB = 107,
    kSetMusicLevel = 108,
    kSetMusicLevelB = 109,
    kStopMusic = 110,
    kStopMusicB = 111,
    kRestartMusic = 112,
    kRestartMusicB = 113,
    kWaitMusic = 114,
};

bool ValidChannel(std::int32_t channel) {
    return channel >= 0 && channel < kEffectChannelCount;
}
bool ValidTrack(std::int32_t track) {
    return track >= 0 && track < kMusicTrackCount;
}

// What a saved game keeps of an effect channel: its file name and level, or nothing.
void RecordChannel(Game& game, int channel) {
    const EffectChannelRecord record = game.channels->effectChannelRecord(channel);
    char(&name)[64] = game.state.effectNames[channel];
    std::fill(std::begin(name), std::end(name), '\0');
    std::copy_n(record.name.data(), std::min(record.name.size(), sizeof name - 1), name);
    game.state.effectLevels[channel] = record.level;
}

std::int32_t& RecordedTrack(Game& game, MusicSlot slot) {
    return slot == MusicSlot::A ? game.state.musicTrackA : game.state.musicTrackB;
}
std::int32_t& RecordedLevel(Game& game, MusicSlot slot) {
    return slot == MusicSlot::A ? game.state.musicLevelA : game.state.musicLevelB;
}

// A saved game starts a looping track again; a track that plays once is over by then, and
// is recorded as no music.
void RecordMusic(Game& game, MusicSlot slot, int track, int level) {
    const MusicRecord& row = game.tables.music[static_cast<std::size_t>(
        game.config.originalMusic == 0 ? track + kArrangedMusicRow : track)];
    const bool loops = row.loopPoint >= 0;
    RecordedTrack(game, slot) = loops ? track : -1;
    RecordedLevel(game, slot) = loops ? level : 0;
}

// The track that plays on the slot (a track fading out has left it), -1 for none.
int PlayingTrack(const Game& game, MusicSlot slot) {
    const MusicTask* playing = game.channels->music(slot);
    return playing && !playing->killed ? playing->track() : -1;
}

// Arguments: track, level, from-loop. The track that already plays goes on undisturbed.
std::int32_t PlayMusic(Game& game, const CommandCall& call, MusicSlot slot) {
    if (!game.channels || !ValidTrack(call[0]) || PlayingTrack(game, slot) == call[0]) return 0;
    game.frame.musicWaitPosition = 0;
    game.channels->playMusic(slot, call[0], call[1], call[2] != 0);
    RecordMusic(game, slot, call[0], call[1]);
    return 0;
}

// Arguments: track, fade, level, start level, from-loop.
std::int32_t PlayMusicFaded(Game& game, const CommandCall& call, MusicSlot slot) {
    if (!game.channels || !ValidTrack(call[0]) || PlayingTrack(game, slot) == call[0]) return 0;
    game.frame.musicWaitPosition = 0;
    game.channels->playMusicFaded(slot, call[0], call[1], call[2], call[3], call[4] != 0);
    RecordMusic(game, slot, call[0], call[2]);
    return 0;
}

// Arguments: fade, level.
std::int32_t SetMusicLevel(Game& game, const CommandCall& call, MusicSlot slot) {
    if (!game.channels) return 0;
    game.channels->setMusicLevel(slot, call[0], call[1]);
    RecordedLevel(game, slot) = call[1];
    return 0;
}

std::int32_t StopMusic(Game& game, MusicSlot slot) {
    if (!game.channels) return 0;
    game.channels->stopMusic(slot);
    RecordedTrack(game, slot) = -1;
    RecordedLevel(game, slot) = 0;
    return 0;
}

std::int32_t RestartMusic(Game& game, MusicSlot slot) {
    if (game.channels) game.channels->restartMusic(slot);
    return 0;
}

void RegisterEffectCommands(CommandTable& commands) {
    commands.Register(kSystemVoice, [](Game& g, const CommandCall& call) {
        if (g.channels) g.channels->playSystemVoice(call[0]);
        return 0;
    });
    // Arguments: file (text slot 0), level, wait. Nothing starts while skipping.
    commands.Register(kPlayEffect, [](Game& g, const CommandCall& call) {
        if (g.channels && g.channels->playEffect(call.Text(0), call[1], call[2] != 0))
            g.wait = wait::Effect;
        return 0;
    });
    // Arguments: channel, file (text slot 1), level. A busy channel goes on as it is.
    commands.Register(kStartEffectChannel, [](Game& g, const CommandCall& call) {
        if (!g.channels || !ValidChannel(call[0])) return 0;
        g.channels->startEffectChannel(call[0], call.Text(1), call[2]);
        RecordChannel(g, call[0]);
        return 0;
    });
    // Arguments: channel, file (text slot 1), fade, level, start level.
    commands.Register(kStartEffectChannelFaded, [](Game& g, const CommandCall& call) {
        if (!g.channels || !ValidChannel(call[0])) return 0;
        g.channels->startEffectChannelFaded(call[0], call.Text(1), call[2], call[3], call[4]);
        RecordChannel(g, call[0]);
        return 0;
    });
    // Arguments: channel, fade, wait.
    commands.Register(kFadeOutEffectChannel, [](Game& g, const CommandCall& call) {
        if (!g.channels || !ValidChannel(call[0])) return 0;
        if (g.channels->fadeOutEffectChannel(call[0], call[1], call[2] != 0)) g.wait = wait::Effect;
        RecordChannel(g, call[0]);
        return 0;
    });
    // Arguments: channel, fade, level.
    commands.Register(kSetEffectChannelLevel, [](Game& g, const CommandCall& call) {
        if (!g.channels || !ValidChannel(call[0])) return 0;
        g.channels->setEffectChannelLevel(call[0], call[1], call[2]);
        RecordChannel(g, call[0]);
        return 0;
    });
    // Argument: channel; negative: every one-shot effect.
    commands.Register(kStopEffect, [](Game& g, const CommandCall& call) {
        if (!g.channels || call[0] >= kEffectChannelCount) return 0;
        g.channels->stopEffect(call[0]);
        if (call[0] >= 0) RecordChannel(g, call[0]);
        return 0;
    });
}

void RegisterMusicCommands(CommandTable& commands) {
    using enum MusicSlot;
    commands.Register(kPlayMusic, [](Game& g, const CommandCall& c) { return PlayMusic(g, c, A); });
    commands.Register(kPlayMusicB,
                      [](Game& g, const CommandCall& c) { return PlayMusic(g, c, B); });
    commands.Register(kPlayMusicFaded,
                      [](Game& g, const CommandCall& c) { return PlayMusicFaded(g, c, A); });
    commands.Register(kPlayMusicFadedB,
                      [](Game& g, const CommandCall& c) { return PlayMusicFaded(g, c, B); });
    // Arguments: fade, wait. Waiting, the script goes on once no waited-for sound is left.
    commands.Register(kFadeOutMusic, [](Game& g, const CommandCall& call) {
        if (!g.channels) return 0;
        g.channels->fadeOutMusic(A, call[0]);
        g.state.musicTrackA = -1;
        g.state.musicLevelA = 0;
        if (call[1] != 0) {
            g.frame.musicWaitPosition = -1;
            g.wait = wait::Music;
        }
        return 0;
    });
    commands.Register(kFadeOutMusicB, [](Game& g, const CommandCall& call) {
        if (!g.channels) return 0;
        g.channels->fadeOutMusic(B, call[0]);
        g.state.musicTrackB = -1;
        return 0;
    });
    commands.Register(kSetMusicLevel,
                      [](Game& g, const CommandCall& c) { return SetMusicLevel(g, c, A); });
    commands.Register(kSetMusicLevelB,
                      [](Game& g, const CommandCall& c) { return SetMusicLevel(g, c, B); });
    commands.Register(kStopMusic, [](Game& g, const CommandCall&) { return StopMusic(g, A); });
    commands.Register(kStopMusicB, [](Game& g, const CommandCall&) { return StopMusic(g, B); });
    commands.Register(kRestartMusic,
                      [](Game& g, const CommandCall&) { return RestartMusic(g, A); });
    commands.Register(kRestartMusicB,
                      [](Game& g, const CommandCall&) { return RestartMusic(g, B); });
    // Argument: milliseconds of slot A's music from the last target (from its start, after
    // a new track); 0 or less: until the voice has ended.
    commands.Register(kWaitMusic, [](Game& g, const CommandCall& call) {
        int& target = g.frame.musicWaitPosition;
        target = call[0] > 0 ? static_cast<int>(std::min<long long>(
                                   static_cast<long long>(target) + call[0], INT32_MAX))
                             : -1;
        g.wait = wait::Music;
        return 0;
    });
}

} // namespace

void RegisterSoundCommands(Game& game) {
    RegisterEffectCommands(game.commands);
    RegisterMusicCommands(game.commands);
    // The effect ends the wait itself when it ends; this also ends a wait whose effect is no
    // longer there (ended before the wait began, or a saved game's wait), which would hold the
    // script for ever.
    game.waits.Register(wait::Effect,
                        [](Game& g) { return !g.channels || !g.channels->waitedEffectSounding(); });
}

} // namespace tavolle
