/*
 * Holds a sound as one decoded mixer buffer and steers it. load picks a decoder, decodes
 * everything and passes the PCM to the mixer; adoptBuffer then records the rates that the
 * millisecond conversions use, so those return early while there is no buffer.
 */
#include "sound/sound.h"

#include "resources/file_stream.h"
#include "sound/decoder_probe.h"
#include "sound/sound_device.h"
#include "sound/volume_law.h"

namespace tavolle {

Sound::~Sound() {
    // Named with its class because virtual dispatch no longer reaches a derived class from this
    // destructor.
    Sound::unload();
}

bool Sound::load(const ArchiveSet& set, std::string_view name) {
    unload();
    if (!gSoundMixer) return true;
    FileStream stream;
    if (!stream.openEntry(set, name)) return false;
    auto decoder = openDecoder(stream, SoundUse::Static);
    if (!decoder) return false;
    // Copied out here because the decoder is gone by the time the buffer is created.
    const platform::PcmFormat format = decoder->format().pcm();
    auto pcm = decodeAll(*decoder);
    decoder.reset();
    return adoptBuffer(gSoundMixer->createBuffer(format, std::move(pcm), gSoundGlobalFocus));
}

bool Sound::adoptBuffer(std::unique_ptr<platform::AudioBuffer> buffer) {
    if (!buffer) return false;
    buffer_ = std::move(buffer);
    level_ = kFullLevel; // the buffer itself starts at full volume
    bytesPerSecond_ = buffer_->format().bytesPerSecond();
    blockSize_ = buffer_->format().blockSize();
    return true;
}

void Sound::unload() {
    if (!buffer_) return;
    buffer_->stop();
    buffer_.reset();
}

void Sound::playOnce() {
    if (!buffer_) return;
    looping_ = false;
    buffer_->setPlayCursor(0);
    buffer_->play(false);
}

void Sound::playLooped() {
    if (!buffer_) return;
    looping_ = true;
    buffer_->setPlayCursor(0);
    buffer_->play(true);
}

void Sound::stop() {
    if (buffer_) buffer_->stop();
}

void Sound::pause() {
    if (buffer_) buffer_->stop();
}

void Sound::resume() {
    if (buffer_) buffer_->play(looping_);
}

void Sound::setLevel(int level) {
    level_ = level;
    if (buffer_) buffer_->setVolume(volumeForLevel(level));
}

std::uint32_t Sound::positionMs() const {
    if (!buffer_) return 0;
    // Rounds down to a whole block first: with 4-byte blocks at 176400 bytes per second, cursor
    // 176403 becomes 176400, which is 1000 ms.
    const std::uint64_t cursor = buffer_->playCursor() / blockSize_ * blockSize_;
    return static_cast<std::uint32_t>(cursor * 1000 / bytesPerSecond_);
}

void Sound::seekMs(std::uint32_t milliseconds) {
    if (!buffer_) return;
    // Needs 64 bits: 30000 ms at 176400 bytes per second passes the 32-bit range before the
    // division.
    const std::uint64_t offset = std::uint64_t{milliseconds} * bytesPerSecond_ / 1000;
    if (offset < buffer_->size()) buffer_->setPlayCursor(static_cast<std::uint32_t>(offset));
}

bool Sound::isPlaying() const {
    return buffer_ && buffer_->status().playing;
}

bool Sound::isLooping() const {
    return buffer_ && buffer_->status().looping;
}

} // namespace tavolle
