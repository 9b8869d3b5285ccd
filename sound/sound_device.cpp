/*
 * Publishes the opened output's mixer, the focus flag and the clock through process-wide
 * variables, and withdraws the mixer when the device closes.
 */
#include "sound/sound_device.h"

namespace tavolle {

std::shared_ptr<platform::Mixer> gSoundMixer;
bool gSoundGlobalFocus = false;
platform::Clock* gSoundClock = nullptr;

SoundDevice::~SoundDevice() {
    release();
}

bool SoundDevice::init(bool globalFocus, platform::Clock& clock) {
    return init(platform::openHostAudioOutput(), globalFocus, clock);
}

bool SoundDevice::init(std::unique_ptr<platform::AudioOutput> output, bool globalFocus,
                       platform::Clock& clock) {
    // Must come before the move: release() recognises the published mixer by comparing it with the
    // old output's.
    release();
    output_ = std::move(output);
    gSoundMixer = output_ ? output_->mixer() : nullptr;
    gSoundGlobalFocus = globalFocus;
    gSoundClock = &clock;
    return true;
}

void SoundDevice::release() {
    // Withdraws only this device's own mixer; one published since by another device stays.
    if (output_ && gSoundMixer == output_->mixer()) gSoundMixer.reset();
    // Buffers still alive keep the mixer; the output stops pulling from it.
    output_.reset();
}

void SoundDevice::setGlobalFocus(bool globalFocus) {
    gSoundGlobalFocus = globalFocus;
}

void SoundDevice::setWindowActive(bool active) {
    if (output_) output_->mixer()->setApplicationActive(active);
}

} // namespace tavolle
