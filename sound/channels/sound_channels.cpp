/*
 * Starts, fades, pauses and ends the game's music, effects and voices, each held by a task that
 * owns its sound. A start call makes the task, loads its file, sets its fade and level, begins
 * playback and, except for one-shot effects, points a slot, a channel or the current voice at it.
 * The task list also holds those without such a pointer, which is how effects and music fading out
 * are still found. An ending task comes back through forget, so callers need not clear pointers
 * after a Kill.
 */
#include "sound/channels/sound_channels.h"

#include "persist/config.h"
#include "persist/config_file.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "sound/channel_levels.h"
#include "tasks/task_manager.h"

#include <algorithm>

namespace tavolle {
namespace {

// Effects and voices are named without their extension: Ogg Vorbis first, then WAVE.
void loadOggOrWav(Sound& sound, const ArchiveSet& set, std::string_view name) {
    std::string file(name);
    if (sound.load(set, file + ".ogg")) return;
    (void)sound.load(set, file + ".wav"); // a sound that loads neither way stays silent
}

// Calls f on every task of a kind; f may end tasks, so it runs over a copy.
template <class T, class F>
void forEach(const std::vector<SoundTask*>& tasks, SoundKind kind, F f) {
    const std::vector<SoundTask*> copy = tasks;
    for (SoundTask* task : copy)
        if (task->kind() == kind && !task->killed) f(*static_cast<T*>(task));
}

} // namespace

SoundChannels::SoundChannels(const ArchiveSet& main, const ArchiveSet& voice,
                             SoundChannelsHost& host)
    : main_(main), voiceSet_(voice), host_(host), system_(main) {}

SoundChannels::~SoundChannels() {
    // The list is emptied and each owner cleared before any Kill, so an ending effect finds no
    // owner and leaves the host's wait state alone.
    const std::vector<SoundTask*> tasks = std::move(tasks_);
    tasks_.clear();
    slots_ = {};
    channels_ = {};
    voice_ = nullptr;
    for (SoundTask* task : tasks) {
        task->owner_ = nullptr;
        task->Kill();
    }
}

template <class T, class... Args> T* SoundChannels::addSoundTask(Args&&... args) {
    // Sound tasks have to be made through here, because pausing, the search for waited effects and
    // the destructor find them through tasks_.
    T* task = AddNewTask<T>(0, *this, std::forward<Args>(args)...);
    if (task) tasks_.push_back(task); // null without a task manager: nothing plays
    return task;
}

void SoundChannels::forget(SoundTask* task) {
    std::erase(tasks_, task);
    for (MusicTask*& slot : slots_)
        if (slot == task) slot = nullptr;
    for (EffectTask*& channel : channels_)
        if (channel == task) channel = nullptr;
    if (voice_ == task) {
        voice_ = nullptr;
        voiceChanged();
    }
}

// Music.

void SoundChannels::playMusic(MusicSlot slot, int track, int level, bool fromLoop) {
    startMusic(slot, track, 0, level, level, fromLoop);
}

void SoundChannels::playMusicFaded(MusicSlot slot, int track, int fadeTime, int level,
                                   int startLevel, bool fromLoop) {
    // The conversion truncates: 50 hundredths give 50 × 3 / 5 = 30 frames, while 1 hundredth gives
    // 0, the same as no fade.
    startMusic(slot, track, fadeFrames(fadeTime), level, startLevel, fromLoop);
}

void SoundChannels::startMusic(MusicSlot slot, int track, int frames, int level, int startLevel,
                               bool fromLoop) {
    if (track < 0 || track >= kMusicTrackCount) return;
    if (!config.musicHeard[track]) {
        config.musicHeard[track] = 1;
        SaveConfigOrReport();
    }
    // Kill empties the slot through forget, so if no new task can be made the slot is null and
    // does not point at ended music.
    if (MusicTask* playing = slots_[index(slot)]) playing->Kill();

    // With originalMusic at 0, track 5 reads row 5 + 39 = 44, otherwise row 5. The task keeps the
    // number 5 either way, so stepTrack works on tracks, not rows.
    const MusicRecord& row =
        dataTables.music[config.originalMusic == 0 ? track + kArrangedMusicRow : track];
    MusicTask* task = addSoundTask<MusicTask>(track, row.volume);
    if (!task) return;
    (void)task->stream_.open(main_, row.fileName); // a track that does not open plays nothing
    task->stream_.setLevel(0);
    task->fade_.start(FadeMode::ToTarget, startLevel, level, host_.skipping() ? 0 : frames);
    task->apply();
    if (row.loopPoint >= 0) {
        // The loop start is passed in both cases and only the starting position differs: with a
        // loop point of 1000, fromLoop begins at 1000, otherwise playback begins at 0.
        const auto loop = static_cast<std::uint32_t>(row.loopPoint);
        task->stream_.playFromLoop(loop, fromLoop ? loop : 0);
    } else {
        task->stream_.play(0); // a track without a loop point has nothing to start from
    }
    task->apply();
    slots_[index(slot)] = task;
    host_.musicStarted();
}

void SoundChannels::fadeOutMusic(MusicSlot slot, int fadeTime) {
    MusicTask* task = slots_[index(slot)];
    if (!task) return;
    // Letting go first leaves the slot open for new music during the fade; the task stays in
    // tasks_, where pauseMusic and resumeMusic still reach it.
    slots_[index(slot)] = nullptr;
    task->fadeOut(fadeTime);
}

void SoundChannels::setMusicLevel(MusicSlot slot, int fadeTime, int level) {
    if (MusicTask* task = slots_[index(slot)]) task->changeLevel(fadeTime, level);
}

void SoundChannels::stopMusic(MusicSlot slot) {
    if (MusicTask* task = slots_[index(slot)]) task->Kill();
}

void SoundChannels::restartMusic(MusicSlot slot) {
    if (MusicTask* task = slots_[index(slot)]) task->stream_.resume();
}

// Music fading out pauses too: a paused game is silent.
void SoundChannels::pauseMusic() {
    forEach<MusicTask>(tasks_, SoundKind::Music, [](MusicTask& task) { task.stream_.pause(); });
}

void SoundChannels::resumeMusic() {
    forEach<MusicTask>(tasks_, SoundKind::Music, [](MusicTask& task) {
        StreamedSound& stream = task.stream_;
        if (stream.state() != StreamState::Paused) return;
        if (stream.loops()) {
            stream.playFromLoop(stream.loopStart(), stream.pausedAt());
        } else {
            stream.play(stream.pausedAt());
        }
        // Paused after its last frame: nothing is left to play.
        if (stream.state() == StreamState::Paused) stream.stop();
    });
}

std::uint32_t SoundChannels::musicPositionMs() const {
    const MusicTask* task = slots_[index(MusicSlot::A)];
    return task ? task->stream_.playPositionMs() : 0;
}

bool SoundChannels::musicPlaying() const {
    const MusicTask* task = slots_[index(MusicSlot::A)];
    return task && task->stream_.state() != StreamState::Stopped && !task->stream_.finished();
}

int SoundChannels::previousTrack() {
    return stepTrack(-1);
}
int SoundChannels::nextTrack() {
    return stepTrack(1);
}

int SoundChannels::stepTrack(int direction) {
    // Without a track of the room on slot A, the search starts just outside the end it moves
    // from, so that it begins at track 0 going forwards and at the last going backwards.
    const MusicTask* playing = slots_[index(MusicSlot::A)];
    int track = direction > 0 ? kMusicRoomTracks - 1 : 0;
    // A track of 35 or more lies outside the music room and counts as none.
    if (playing && playing->track() < kMusicRoomTracks) track = playing->track();
    // The last of the 35 steps lands on the starting track again, so when it is the only heard one
    // it is restarted and returned.
    for (int i = 0; i < kMusicRoomTracks; ++i) {
        // Adding 35 keeps the dividend from going negative, as % would keep the sign: backwards
        // from track 0, (0 - 1 + 35) % 35 = 34.
        track = (track + direction + kMusicRoomTracks) % kMusicRoomTracks;
        if (config.musicHeard[track]) {
            stopMusic(MusicSlot::A);
            playMusic(MusicSlot::A, track, 100, false);
            return track;
        }
    }
    return -1;
}

// Effects.

EffectTask* SoundChannels::startEffect(int channel, std::string_view name, int frames, int level,
                                       int startLevel) {
    EffectTask* task = addSoundTask<EffectTask>(channel);
    if (!task) return nullptr;
    loadOggOrWav(task->sound_, main_, name);
    task->fade_.start(FadeMode::ToTarget, startLevel, level, frames);
    task->apply();
    return task;
}

bool SoundChannels::playEffect(std::string_view name, int level, bool wait) {
    // Returning false keeps the script from waiting for an effect that never starts and so could
    // never end the wait.
    if (host_.skipping()) return false;
    EffectTask* task = startEffect(kOneShotEffect, name, 0, level, level);
    if (!task) return false;
    task->waited_ = wait;
    task->sound_.playOnce();
    return wait;
}

void SoundChannels::startEffectChannel(int channel, std::string_view name, int level) {
    startEffectChannelFaded(channel, name, 0, level, level);
}

void SoundChannels::startEffectChannelFaded(int channel, std::string_view name, int fadeTime,
                                            int level, int startLevel) {
    if (!validChannel(channel) || channels_[channel]) return;
    EffectTask* task = startEffect(channel, name, fadeFrames(fadeTime), level, startLevel);
    if (!task) return;
    task->recordedName_ = name.substr(0, platform::gbkPrefixLength(name, kEffectNameLimit));
    task->sound_.playLooped();
    channels_[channel] = task;
}

bool SoundChannels::fadeOutEffectChannel(int channel, int fadeTime, bool wait) {
    if (!validChannel(channel) || !channels_[channel]) return false;
    EffectTask* task = channels_[channel];
    channels_[channel] = nullptr;
    task->waited_ = wait;
    task->fadeOut(fadeTime);
    // Ended at once, it cannot end a wait that starts after it.
    return wait && !task->killed;
}

void SoundChannels::setEffectChannelLevel(int channel, int fadeTime, int level) {
    if (!validChannel(channel) || !channels_[channel]) return;
    channels_[channel]->changeLevel(fadeTime, level);
}

bool SoundChannels::waitedEffectSounding() const {
    // The whole task list is searched because channels_ holds neither one-shot effects nor those
    // fading out.
    return std::any_of(tasks_.begin(), tasks_.end(), [](const SoundTask* task) {
        return task->kind() == SoundKind::Effect && !task->killed &&
               static_cast<const EffectTask*>(task)->waited_;
    });
}

void SoundChannels::stopEffect(int channel) {
    // Channels 16 and up do nothing. An effect fading out keeps its number but has left channels_,
    // so neither its channel number nor a negative one ends it here.
    if (channel >= 0) {
        if (validChannel(channel) && channels_[channel]) channels_[channel]->Kill();
        return;
    }
    forEach<EffectTask>(tasks_, SoundKind::Effect, [](EffectTask& task) {
        if (task.channel() == kOneShotEffect) task.Kill();
    });
}

const EffectTask* SoundChannels::effectChannel(int channel) const {
    return validChannel(channel) ? channels_[channel] : nullptr;
}

EffectChannelRecord SoundChannels::effectChannelRecord(int channel) const {
    const EffectTask* task = effectChannel(channel);
    // A record taken during a fade holds the goal, not the passing level: halfway from 0 to 80 it
    // reads 80.
    return task ? EffectChannelRecord{task->recordedName_, task->fade_.goal()}
                : EffectChannelRecord{};
}

// Voices.

void SoundChannels::playVoice(std::string_view name, int level) {
    // The old voice has to end before voice_ is replaced; stopVoice acts on voice_, so called
    // later it would end the new voice and leave the old one playing.
    stopVoice();
    VoiceTask* task = addSoundTask<VoiceTask>(config.voiceVolume);
    if (!task) return;
    voice_ = task;
    loadOggOrWav(task->sound_, voiceSet_, name);
    task->fade_.set(level);
    task->apply();
    task->sound_.playOnce();
    voiceChanged();
}

void SoundChannels::fadeOutVoice(int fadeTime) {
    VoiceTask* task = voice_;
    if (!task) return;
    // From here voicePlaying() is false, so music and effects begin to recover while the voice
    // still fades, and forget does not report a voice change again when it ends.
    voice_ = nullptr;
    voiceChanged();
    task->fadeOut(fadeTime);
}

void SoundChannels::stopVoice() {
    if (voice_) voice_->Kill();
}

std::uint32_t SoundChannels::voicePositionMs() const {
    return voice_ ? voice_->sound_.positionMs() : 0;
}

void SoundChannels::seekVoiceMs(std::uint32_t milliseconds) {
    if (voice_) voice_->sound_.seekMs(milliseconds);
}

// Masters and the cover screen.

void SoundChannels::applyMusicLevels() {
    for (MusicTask* task : slots_)
        if (task) task->apply();
}

void SoundChannels::applyEffectLevels() {
    for (EffectTask* task : channels_)
        if (task) task->apply();
}

void SoundChannels::voiceChanged() {
    // This applies the lowering each task has reached so far; the factor itself moves in the
    // tasks' own updates, once a frame.
    applyMusicLevels();
    applyEffectLevels();
}

// Looped effects fading out stop and start again too: nothing may loop on under the cover.
void SoundChannels::pauseAll() {
    pauseMusic();
    forEach<EffectTask>(tasks_, SoundKind::Effect, [](EffectTask& task) {
        // Only the sound stops. The task and its channel stay, since EffectTask::Update ends just
        // one-shot effects when they no longer play, and resumeAll needs the task to start the
        // loop again.
        if (task.channel() != kOneShotEffect) task.sound_.stop();
    });
    stopVoice();
}

void SoundChannels::resumeAll() {
    resumeMusic();
    forEach<EffectTask>(tasks_, SoundKind::Effect, [](EffectTask& task) {
        if (task.channel() == kOneShotEffect) return;
        // The level is set first, so the loop starts again with the current master and lowering.
        task.apply();
        task.sound_.playLooped();
    });
}

} // namespace tavolle
