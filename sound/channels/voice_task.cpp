#include "sound/channels/voice_task.h"

#include "sound/channel_levels.h"

namespace tavolle {

void VoiceTask::apply() {
    sound_.setLevel(voiceLevel(fade_.level(), master_));
}

void VoiceTask::Update() {
    if (killed || !owner_ || !stepFade()) return;
    if (!(sound_.isPlaying() || sound_.isLooping())) Kill();
}

} // namespace tavolle
