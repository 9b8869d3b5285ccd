#include "sound/channels/effect_task.h"

#include "input/input_state.h"
#include "persist/config.h"
#include "sound/channel_levels.h"
#include "sound/channels/sound_channels.h"

namespace tavolle {

void EffectTask::Create(TaskParam param) {
    SoundTask::Create(param);
    tag = channel_;
}

void EffectTask::apply() {
    sound_.setLevel(effectLevel(fade_.level(), config.effectVolume, lowering_.factor()));
}

bool EffectTask::cutShort() const {
    return waited_ && owner_->host().waitingForEffect() &&
           (inputState.clicked() || inputState.wheel < 0);
}

void EffectTask::Update() {
    if (killed || !owner_ || !stepFade()) return;
    if (lowering_.advance(owner_->voicePlaying() && config.lowerAmbientForVoice)) apply();
    // Channels loop until they are faded out or stopped.
    if (channel_ != kOneShotEffect) return;
    // A looping buffer is always a playing one: one status query tells that it finished.
    if (cutShort() || skipping() || !sound_.isPlaying()) Kill();
}

void EffectTask::Kill() {
    if (killed) return;
    SoundChannels* owner = owner_;
    SoundTask::Kill();
    if (waited_ && owner && owner->host().waitingForEffect()) owner->host().endEffectWait();
}

} // namespace tavolle
