/*
 * Loads a fixed set of interface effects and plays them by index, and speaks one voice at a time
 * from a file chosen by number. load fills the effect pointers that playEffect and applyMaster
 * use, and both pass over empty ones. playVoice instead loads its file at each call, into the
 * single voice it holds.
 */
#include "sound/channels/system_sounds.h"

#include "persist/config.h"
#include "platform/gbk.h"
#include "sound/channel_levels.h"
#include "sound/sound_cache.h"

#include <cstdio>

namespace tavolle {

std::optional<LoadFailure> SystemSounds::load(SoundCache& cache) {
    for (int i = 0; i < kSystemEffectCount; ++i) {
        const std::string_view file = kSystemEffectFiles[i];
        effects_[i] = cache.get(main_, file);
        if (!effects_[i]) {
            return LoadFailure{platform::gbk("WAVE(") + std::string(file) +
                                   platform::gbk(")初始化失败"),
                               std::string(file)};
        }
    }
    cache.setLevel(systemLevel(config.effectVolume));
    applyMaster();
    return std::nullopt;
}

void SystemSounds::applyMaster() {
    for (Sound* sound : effects_)
        if (sound) sound->setLevel(systemLevel(config.systemEffectVolume));
}

const Sound* SystemSounds::effect(int index) const {
    return index >= 0 && index < kSystemEffectCount ? effects_[index] : nullptr;
}

void SystemSounds::playEffect(int index) {
    if (index >= 0 && index < kSystemEffectCount && effects_[index]) effects_[index]->playOnce();
}

std::string SystemSounds::voiceFileName(int character, int cue) {
    if (character < 1 || character > kSystemVoiceCharacters || cue < 1 || cue > kSystemVoiceCues)
        return {};
    char name[32];
    std::snprintf(name, sizeof name, "SystemVoice%02d%02d.ogg", character, cue);
    return name;
}

void SystemSounds::playVoice(int n) {
    // n + 1 is taken only once n is known to be a cue, so it cannot overflow.
    if (n < 0 || n >= kSystemVoiceCues) return;
    const std::string name = voiceFileName(config.systemVoiceCharacter, n + 1);
    if (name.empty()) return;
    // Loading drops the previous voice first, so a new cue cuts off the old one even when its file
    // fails.
    if (!voice_.load(main_, name)) return;
    // A newly loaded buffer starts at full level, so the configured level must follow the load.
    voice_.setLevel(systemLevel(config.systemVoiceVolume));
    voice_.playOnce();
}

} // namespace tavolle
