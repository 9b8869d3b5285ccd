/*
 * Carries out fades and endings for sound tasks: a derived Update calls stepFade once a frame, and
 * an ending here goes through Kill, which releases the sound before the owner forgets the task.
 */
#include "sound/channels/sound_task.h"

#include "sound/channel_levels.h"
#include "sound/channels/sound_channels.h"

namespace tavolle {

void SoundTask::Create(TaskParam) {
    layer = layer_;
}

void SoundTask::Kill() {
    if (killed) return;
    release();
    if (owner_) owner_->forget(this);
    Task::Kill();
}

bool SoundTask::skipping() const {
    return owner_ && owner_->host().skipping();
}

bool SoundTask::stepFade() {
    if (!fade_.advance(skipping())) return true;
    if (fade_.over()) {
        Kill();
        return false;
    }
    apply();
    return true;
}

void SoundTask::fadeOut(int hundredths) {
    if (hundredths < 1 || skipping()) {
        Kill();
        return;
    }
    fade_.start(FadeMode::OutAndEnd, fade_.level(), 0, fadeFrames(hundredths));
    if (fade_.over()) Kill();
}

void SoundTask::changeLevel(int hundredths, int level) {
    fade_.change(level, skipping() ? 0 : fadeFrames(hundredths));
    // A fade still running gets its level applied by the next stepFade.
    if (!fade_.fading()) apply();
}

} // namespace tavolle
