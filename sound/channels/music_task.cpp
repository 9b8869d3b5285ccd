/*
 * Works out a track's level from its fade, master, lowering and row volume, and applies it again
 * when the per-frame lowering step reports so.
 */
#include "sound/channels/music_task.h"

#include "persist/config.h"
#include "sound/channel_levels.h"
#include "sound/channels/sound_channels.h"

namespace tavolle {

void MusicTask::apply() {
    stream_.setLevel(musicLevel(fade_.level(), config.musicVolume, lowering_.factor(), rowVolume_));
}

void MusicTask::Update() {
    if (killed || !owner_ || !stepFade()) return;
    if (lowering_.advance(owner_->voicePlaying() && config.lowerMusicForVoice)) apply();
}

} // namespace tavolle
