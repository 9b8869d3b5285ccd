// Loading: the slot read and checked before anything of the play changes, then, once the
// scene has faded out, the block taken in and the scene rebuilt from it.

#include "screens/saves/saves_screen.h"

#include "game/game.h"
#include "game/modes.h"
#include "persist/config.h"
#include "persist/save_file.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "script/script_vm.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"
#include "transitions/transitions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tavolle {
namespace {

// The fade of the music and the effect channels coming back, and of the scene's fade-in.
constexpr int kRestoreFade = 50;
// Speaker slots of a message (11: none).
constexpr int kLastSpeakerSlot = 11;
// A scene opened from the title's save menu goes on two scene numbers further.
constexpr int kTitleMenuSceneStep = 2;
// The script commands that open the map and the choice menu.
constexpr int kOpenMapCommand = 12, kOpenChoiceCommand = 14;

void ClampIndex(std::int32_t& value, std::size_t count, std::int32_t none = -1) {
    if (value < -1 || value >= static_cast<std::int64_t>(count)) value = none;
}

void RestoreScreenMotion(Game& game, const GameState& state) {
    ScreenMotion& motion = game.motion;
    motion.shake = Shake{.amplitude = std::max(0, state.shakeAmplitude),
                         .duration = 0,
                         .framesLeft = 0,
                         .flags = state.shakeFlags};
    Wave& wave = motion.wave;
    wave = Wave{};
    wave.amplitude = wave.start = wave.target = state.waveAmplitude;
    wave.speed = state.waveSpeed;
    Zoom& zoom = motion.zoom;
    zoom = Zoom{};
    zoom.factor = zoom.start = zoom.target = state.zoomFactor;
    zoom.x = zoom.startX = zoom.targetX = state.zoomX;
    zoom.y = zoom.startY = zoom.targetY = state.zoomY;
    motion.previousZoom = zoom.factor;
}

void RestoreSound(Game& game, const GameState& state) {
    if (!game.channels) return;
    SoundChannels& channels = *game.channels;
    const std::int32_t tracks[2] = {state.musicTrackA, state.musicTrackB};
    const std::int32_t levels[2] = {state.musicLevelA, state.musicLevelB};
    for (int n = 0; n < 2; ++n) {
        const MusicSlot slot = n == 0 ? MusicSlot::A : MusicSlot::B;
        if (tracks[n] >= 0)
            channels.playMusicFaded(slot, tracks[n], kRestoreFade, levels[n], 0, false);
        else
            channels.stopMusic(slot);
    }
    for (int channel = 0; channel < kSavedEffectChannels; ++channel) {
        const char* name = state.effectNames[channel];
        if (name[0] != '\0')
            channels.startEffectChannelFaded(channel, name, kRestoreFade,
                                             state.effectLevels[channel], 0);
    }
}

// Kind 0 brings the scene up from black; over a plain background colour the fade runs to
// that colour's side (kind 3, or 2 for black).
void FadeIn(const GameState& state) {
    int kind = 0;
    if (state.visual >= 0 && state.backgroundOverride != 0)
        kind = state.backgroundColour != 0 ? 3 : 2;
    FadeRecord fade{.x = 400,
                    .y = 300,
                    .kind = kind,
                    .duration = kRestoreFade,
                    .zoom = 100,
                    .skippable = false};
    AddTask(new FadeTransition, paramOf(&fade));
}

void Refuse(Game& game, int slot) {
    char text[64];
    if (slot >= kFirstAutoSlot)
        std::snprintf(text, sizeof text, "AUTO %d", slot - (kFirstAutoSlot - 1));
    else
        std::snprintf(text, sizeof text, "%d", slot + 1);
    game.ShowInfo(text + platform::gbk("号存档无法读取"), true);
    if (game.channels) game.channels->playSystemEffect(3);
}

} // namespace

void ClampLoadedState(GameState& state, const Game& game) {
    ClampIndex(state.visual, game.tables.visuals.size());
    ClampIndex(state.musicTrackA, kMusicTrackCount);
    ClampIndex(state.musicTrackB, kMusicTrackCount);
    for (std::int32_t& id : state.standingPictures)
        ClampIndex(id, game.tables.stands.size());
    ClampIndex(state.timeIndex, game.tables.events.size());
    if (state.lastSpeaker < 0 || state.lastSpeaker > kLastSpeakerSlot) state.lastSpeaker = 0;
    if (state.lastFace < -1) state.lastFace = -1;
    if (state.messageWindowVariant < -1 || state.messageWindowVariant > 1)
        state.messageWindowVariant = -1;
    for (std::int32_t& visited : state.eventVisited)
        visited = visited != 0;
}

ResumePoint ResumePointOf(const GameState& state) {
    const auto saved = static_cast<std::uint32_t>(state.waitState);
    if (saved == wait::TitleSaveMenu)
        return {wait::Run, static_cast<std::int32_t>(
                               static_cast<std::uint32_t>(state.scene) +
                               kTitleMenuSceneStep)}; // wraps, as the script machine does
    return {saved, state.scene};
}

bool ReadSlotForLoad(Game& game, int slot) {
    SavesScreen* saves = FindSavesScreen(game);
    if (!saves) return false;
    auto block = std::make_unique<GameState>();
    if (ReadSaveFile(slot, *block) != SaveRead::Read) {
        saves->loaded.reset();
        Refuse(game, slot);
        return false;
    }
    ClampLoadedState(*block, game);
    saves->loaded = std::move(block);
    saves->pendingSlot = slot;
    return true;
}

bool ApplyLoadedGame(Game& game) {
    SavesScreen* saves = FindSavesScreen(game);
    if (!saves || !saves->loaded) return false;
    const std::unique_ptr<GameState> block = std::move(saves->loaded);
    game.ResetGameState();
    std::memcpy(&game.state, block.get(), sizeof(GameState));
    GameState& state = game.state;
    RestoreScreenMotion(game, state);
    RestoreBacklog(game, state);
    RestoreSound(game, state);
    game.wait = static_cast<std::uint32_t>(state.waitState);
    if (game.tasks) FadeIn(state);
    game.hooks.Run(HookPoint::GameLoaded, game);
    const ResumePoint resume = ResumePointOf(state);
    game.wait = resume.wait;
    // LoadScript rewrites the name and the entry it is given.
    const std::string name(state.scriptName, ::strnlen(state.scriptName, sizeof state.scriptName));
    game.LoadScript(name, state.entry);
    if (game.script && game.script->SeekScene(resume.scene)) {
        // The scene's marker comes before the command that opened the menu or the map the game
        // was saved at, which the load has opened again: the script goes on after that command,
        // as the saved one does once the player decides. (Run again, it would open them a
        // second time, the choice from the texts the decision has cleared: the play would stop.)
        if (resume.wait == wait::Choice) (void)game.script->SkipPastCall(kOpenChoiceCommand);
        if (resume.wait == wait::Map) (void)game.script->SkipPastCall(kOpenMapCommand);
    }
    return true;
}

} // namespace tavolle
