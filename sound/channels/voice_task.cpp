#include "sound/channels/voice_task.h"

#include "sound/channel_levels.h"

namespace tavolle {

void VoiceTask::apply() {
    sound_.setLevel(voiceLevel(fade_.level(), master_));
}

void VoiceTask::Update() {
    if (killed || !owner_ || !stepFade()) return;
    if (!sound_.isPlaying()) Kill(); // a looping buffer reports playing too
}

} // namespace tavolle
