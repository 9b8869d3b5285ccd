#pragma once
// What the game is heard through: two music slots (A and B), sixteen looped effect channels
// and any number of one-shot effects, one voice at a time, the seven system effects and the
// system voice. The game controller owns one SoundChannels for the run; the script commands,
// the message window, the screens and the controller's own pause and resume call it.
//
// Music, effects and voices are tasks (handed to the task manager with AddTask) that own
// their sound and, once a frame, step their fades, lower music and effects while a voice
// speaks, and end when done. The slots, the channels and the current voice only point at
// them; a slot lets go of its task when the task is stopped or starts fading out. The tasks
// sit in layers that are never drawn: the voice in VoiceTask::kLayer (9), effects in
// EffectTask::kLayer (8) tagged with their channel (-1 for one-shot effects), music in
// MusicTask::kLayer (10); the voice's layer is updated first, so the others recover in the
// frame it ends.
//
// Levels are percent (100 = as recorded), fade times hundredths of a second. Numbers outside
// their tables (tracks, channels, system effects and cues) do nothing.

#include "sound/channels/effect_task.h"
#include "sound/channels/music_task.h"
#include "sound/channels/system_sounds.h"
#include "sound/channels/voice_task.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle {

class ArchiveSet;
class SoundCache;

// What the channels read and change of the game controller.
class SoundChannelsHost {
  public:
    virtual ~SoundChannelsHost() = default;
    // The skip flag of this frame: fades jump to their end, one-shot effects end and none
    // start, levels change at once.
    virtual bool skipping() const = 0;
    // The script waits for an effect (the effect wait state).
    virtual bool waitingForEffect() const = 0;
    // The effect the script waited for has ended: the script runs on.
    virtual void endEffectWait() = 0;
    // Music has started on a slot: a music title showing closes and, when the configuration
    // asks for music titles and the title screen is absent, a new one shows.
    virtual void musicStarted() = 0;
};

// The same as plain values, for tests and tools that run the channels without a controller.
class PlainSoundChannelsHost final : public SoundChannelsHost {
  public:
    bool skipping() const override { return skip; }
    bool waitingForEffect() const override { return effectWait; }
    void endEffectWait() override {
        effectWait = false;
        ++effectWaitsEnded;
    }
    void musicStarted() override { ++musicStarts; }

    bool skip = false;
    bool effectWait = false;
    int effectWaitsEnded = 0;
    int musicStarts = 0;
};

enum class MusicSlot : int { A = 0, B = 1 };

inline constexpr int kMusicSlotCount = 2;
inline constexpr int kEffectChannelCount = 16;
// Music-table rows of the arranged tracks follow the 39 original ones.
inline constexpr int kArrangedMusicRow = 39;
// The music room steps through tracks 0..34.
inline constexpr int kMusicRoomTracks = 35;
// A channel's file name as a saved game records it, in bytes (its field holds a NUL too).
inline constexpr std::size_t kEffectNameLimit = 63;

// What a saved game records of an effect channel: empty name when the channel is idle.
struct EffectChannelRecord {
    std::string name;
    int level = 0;
};

class SoundChannels {
  public:
    // Music, effects and system sounds come from the main archive set, voices from the voice
    // set; both outlive the channels.
    SoundChannels(const ArchiveSet& main, const ArchiveSet& voice, SoundChannelsHost& host);
    // Ends every sound task still running; tasks already handed to a task manager that
    // outlives the channels are left killed for it to delete.
    ~SoundChannels();
    SoundChannels(const SoundChannels&) = delete;
    SoundChannels& operator=(const SoundChannels&) = delete;

    // Music. The first play of a track sets its heard flag and writes the configuration at
    // once. The slot's music ends (music fading out on it finishes its fade alone); the
    // track's row of the music table (the configured variant's half) names its file, loop
    // point and volume; `fromLoop` starts a looping track at its loop point.
    void playMusic(MusicSlot slot, int track, int level, bool fromLoop);
    // The same, the level fading from `startLevel` to `level` (no fade while skipping).
    void playMusicFaded(MusicSlot slot, int track, int fadeTime, int level, int startLevel,
                        bool fromLoop);
    // The slot is free at once; its music fades out and ends.
    void fadeOutMusic(MusicSlot slot, int fadeTime);
    void setMusicLevel(MusicSlot slot, int fadeTime, int level);
    void stopMusic(MusicSlot slot);
    // The slot's track from its start.
    void restartMusic(MusicSlot slot);
    // Both slots (and music still fading out), keeping the frame each stopped at; resume
    // plays on from there.
    void pauseMusic();
    void resumeMusic();
    // Slot A's audible position; and whether it plays (paused counts, a once-through track
    // that has been heard to its end does not).
    std::uint32_t musicPositionMs() const;
    bool musicPlaying() const;
    // The music room: from slot A's track to the previous or next heard track of 0..34,
    // wrapping, played on slot A at 100 %. The track, or -1 when none is heard.
    int previousTrack();
    int nextTrack();

    // A one-shot effect: "<name>.ogg", else "<name>.wav", from the main set; ignored while
    // skipping. True when the caller is to wait for it (`wait` and it was started); the
    // player's click, FunctionA or wheel toward them cuts a waited-for effect short.
    bool playEffect(std::string_view name, int level, bool wait);
    // A looped channel; nothing when the channel is busy.
    void startEffectChannel(int channel, std::string_view name, int level);
    void startEffectChannelFaded(int channel, std::string_view name, int fadeTime, int level,
                                 int startLevel);
    // The channel is free at once (and its record cleared); its effect fades out and ends.
    // True when the caller is to wait for the fade (`wait` and it is still running).
    bool fadeOutEffectChannel(int channel, int fadeTime, bool wait);
    void setEffectChannelLevel(int channel, int fadeTime, int level);
    // Whether an effect the script was to wait for still sounds (a one-shot effect, or a
    // channel fading out).
    bool waitedEffectSounding() const;
    // A channel 0..15 ends that channel; a negative one ends every one-shot effect.
    void stopEffect(int channel);
    EffectChannelRecord effectChannelRecord(int channel) const;

    // The voice: the current one ends; "<name>.ogg", else "<name>.wav", from the voice set,
    // played once at the level; music and effects lower under it when configured to.
    void playVoice(std::string_view name, int level);
    // The voice stops being current at once and fades out.
    void fadeOutVoice(int fadeTime);
    void stopVoice();
    bool voicePlaying() const { return voice_ != nullptr; }
    std::uint32_t voicePositionMs() const;
    void seekVoiceMs(std::uint32_t milliseconds);

    // The system sounds (start-up loads the effects; the failure is shown by the caller).
    [[nodiscard]] std::optional<LoadFailure> loadSystemEffects(SoundCache& cache) {
        return system_.load(cache);
    }
    void playSystemEffect(int index) { system_.playEffect(index); }
    void playSystemVoice(int n) { system_.playVoice(n); }
    bool systemVoicePlaying() const { return system_.voicePlaying(); }
    const SystemSounds& systemSounds() const { return system_; }

    // Sets both slots' music (every channel's effect, the seven system effects) to the level
    // their formula gives now: after the configuration screen changed a master level. A new
    // voice master applies from the next voice on.
    void applyMusicLevels();
    void applyEffectLevels();
    void applySystemEffectLevels() { system_.applyMaster(); }

    // While the game hides behind its cover screen: music pauses, looped effects stop and the
    // voice ends; on return the music plays on and the looped effects start again.
    void pauseAll();
    void resumeAll();

    // What plays where, for the controller, the save code and tests.
    const MusicTask* music(MusicSlot slot) const { return slots_[index(slot)]; }
    const EffectTask* effectChannel(int channel) const;
    const VoiceTask* voice() const { return voice_; }

    SoundChannelsHost& host() const { return host_; }

  private:
    friend class SoundTask;
    static constexpr int index(MusicSlot slot) { return static_cast<int>(slot); }
    static bool validChannel(int channel) { return channel >= 0 && channel < kEffectChannelCount; }

    void startMusic(MusicSlot slot, int track, int frames, int level, int startLevel,
                    bool fromLoop);
    int stepTrack(int direction);
    EffectTask* startEffect(int channel, std::string_view name, int frames, int level,
                            int startLevel);
    // A sound task's Kill: every pointer to it goes.
    void forget(SoundTask* task);
    // A voice became current or stopped being it: the music slots and the effect channels
    // apply their levels again.
    void voiceChanged();
    template <class T, class... Args> T* addSoundTask(Args&&... args);

    const ArchiveSet& main_;
    const ArchiveSet& voiceSet_;
    SoundChannelsHost& host_;
    std::array<MusicTask*, kMusicSlotCount> slots_{};
    std::array<EffectTask*, kEffectChannelCount> channels_{};
    VoiceTask* voice_ = nullptr;
    std::vector<SoundTask*> tasks_; // every sound task not yet ended, slots or not
    SystemSounds system_;
};

} // namespace tavolle
