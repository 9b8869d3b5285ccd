#pragma once
// The seven system sound effects of the interface (cursor, select, cancel, fail, menu, save,
// start), kept loaded for the whole run in the sound cache, and the one system voice: the
// cue that the chosen system-voice character speaks for an interface event.

#include "resources/load_failure.h"
#include "sound/sound.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavolle {

class ArchiveSet;
class SoundCache;

inline constexpr int kSystemEffectCount = 7;
inline constexpr std::array<std::string_view, kSystemEffectCount> kSystemEffectFiles = {
    "SystemSE_Cursor.wav", "SystemSE_Select.wav", "SystemSE_Cancel.wav", "SystemSE_Fail.wav",
    "SystemSE_Menu.wav",   "SystemSE_Save.wav",   "SystemSE_Start.wav"};

// System-voice file names carry the character and the cue in two digits each.
inline constexpr int kSystemVoiceCharacters = 6;
inline constexpr int kSystemVoiceCues = 99;

class SystemSounds {
  public:
    explicit SystemSounds(const ArchiveSet& main) : main_(main) {}

    // Fetches the seven effects from the cache, which keeps them, then sets the cache's level
    // from the effect master and the seven's from the system-effect master. The failure
    // names the first effect that does not load.
    [[nodiscard]] std::optional<LoadFailure> load(SoundCache& cache);
    // Sets the seven to the system-effect master (after the configuration changed it).
    void applyMaster();
    // Plays effect 0..6 once; other numbers, or effects not loaded, play nothing.
    void playEffect(int index);
    const Sound* effect(int index) const;

    // Plays cue n + 1 of the configured system-voice character, if there is one; a cue that
    // does not load plays nothing.
    void playVoice(int n);
    bool voicePlaying() const { return voice_.isPlaying(); }
    const Sound& voice() const { return voice_; }

    // "SystemVoice%02d%02d.ogg" of a character 1..6 and cue 1..99; empty outside them.
    static std::string voiceFileName(int character, int cue);

  private:
    const ArchiveSet& main_;
    std::array<Sound*, kSystemEffectCount> effects_{}; // owned by the cache
    Sound voice_;
};

} // namespace tavolle
