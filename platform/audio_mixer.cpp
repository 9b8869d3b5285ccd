/*
 * Mixes the playing voices into 16-bit stereo, resampling each to the output rate, and signals
 * events as play cursors reach their notification offsets. An AudioBuffer owns its Voice and
 * shares the Mixer, whose list holds plain pointers; a buffer therefore takes its voice off the
 * list before freeing it. The controls and mix() use the same mutex, so a change takes effect
 * between two mix() calls. Sample data is refilled through lock(), which copies a region out, and
 * unlock(), which copies it back.
 */
#include "platform/audio_mixer.h"

#include "platform/bytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavolle::platform {

// A buffer's samples and playing state. Everything but `data`'s length, `format`,
// `frames` and `globalFocus` changes only under the mixer's lock.
struct Voice {
    PcmFormat format;
    std::uint32_t frames = 0;
    std::vector<std::uint8_t> data;
    bool globalFocus = false;

    bool playing = false;
    bool looping = false;
    // Stays below frames << 32: mixVoice wraps or resets it and setPlayCursor refuses offsets past
    // the end, so cursorFrame() is always a valid frame index.
    std::uint64_t position = 0; // frames, 32.32 fixed point
    // A voice at half the output rate has the step 0x80000000, so each of its frames spans two
    // output frames.
    std::uint64_t step = 0;     // frames per output frame, 32.32 fixed point

    std::int32_t volume = kVolumeFull;
    std::int32_t pan = 0;
    // 0 stands for the format's own rate.
    std::uint32_t frequency = 0;
    std::int32_t gainLeft = 0; // 16.16 fixed point
    std::int32_t gainRight = 0;

    std::array<AudioNotification, AudioBuffer::kMaxNotifications> notifications{};
    std::size_t notificationCount = 0;
    // Never null while notificationCount is above zero, so the notify functions use it without a
    // test.
    std::shared_ptr<AudioEvents> events;

    std::uint32_t cursorFrame() const { return static_cast<std::uint32_t>(position >> 32); }
};

namespace {

constexpr std::int32_t kUnityGain = 1 << 16;
constexpr std::uint32_t kChunkFrames = 256;

// Linear gain of an attenuation in hundredths of a decibel: 10^(attenuation / 2000).
std::int32_t gainOf(std::int32_t attenuation) {
    // Also catches a volume that the pan has pushed below the silent limit.
    if (attenuation <= kVolumeSilent) return 0;
    if (attenuation >= 0) return kUnityGain;
    // An attenuation of -2000 (20 dB) gives 0.1 * 65536, rounded to 6554.
    return static_cast<std::int32_t>(
        std::lround(kUnityGain * std::pow(10.0, attenuation / 2000.0)));
}

// Has to follow every change of volume or pan, because mixing reads only the two gains. With
// volume -500 and pan 300 the left channel gets -800 and the right keeps -500.
void updateGains(Voice& voice) {
    // A pan to one side attenuates the other channel by the pan's amount.
    voice.gainLeft = gainOf(voice.volume - std::max(voice.pan, 0));
    voice.gainRight = gainOf(voice.volume - std::max(-voice.pan, 0));
}

// Has to follow every change of frequency; mixing reads only the step.
void updateStep(Voice& voice) {
    const std::uint64_t rate = voice.frequency ? voice.frequency : voice.format.sampleRate;
    voice.step = (rate << 32) / Mixer::kOutputRate;
}

// 8-bit samples are unsigned with their middle at 128, which sampleAt turns into 0.
std::uint8_t silenceByte(const PcmFormat& format) {
    return format.bitsPerSample == 8 ? 0x80 : 0;
}

// Copies between a region of the voice's ring of bytes and a flat span.
void copyFromRing(const Voice& voice, std::uint32_t offset, std::span<std::uint8_t> out) {
    // The first part runs to the end of the ring, the rest continues at its start: in a ring of
    // 1000 bytes, 300 bytes from offset 900 are 100 and then 200. The offset must lie inside the
    // ring and the span must not be longer than it; lock() checks both.
    const std::size_t first = std::min<std::size_t>(out.size(), voice.data.size() - offset);
    std::memcpy(out.data(), voice.data.data() + offset, first);
    std::memcpy(out.data() + first, voice.data.data(), out.size() - first);
}
void copyToRing(Voice& voice, std::uint32_t offset, std::span<const std::uint8_t> in) {
    const std::size_t first = std::min<std::size_t>(in.size(), voice.data.size() - offset);
    std::memcpy(voice.data.data() + offset, in.data(), first);
    std::memcpy(voice.data.data(), in.data() + first, in.size() - first);
}

// The format is a template argument, so the inner loop does not test it for every sample.
template <unsigned Bits, unsigned Channels>
std::int32_t sampleAt(const std::uint8_t* data, std::uint32_t frame, unsigned channel) {
    const std::size_t index = static_cast<std::size_t>(frame) * Channels + channel;
    if constexpr (Bits == 16) {
        return loadI16(data + index * 2);
    } else {
        // Brings 8-bit samples to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        return (static_cast<std::int32_t>(data[index]) - 128) * 256;
    }
}

// a + (b - a) * fraction, the fraction in 1.15 fixed point.
inline std::int32_t interpolate(std::int32_t a, std::int32_t b, std::int32_t fraction) {
    // The fraction has 15 bits so that the product fits 32 bits: the largest is 65535 * 32767 =
    // 2147385345, just below 2^31.
    return a + (((b - a) * fraction) >> 15);
}

// notify() needs the distance and not just the new cursor, which looks the same after a whole lap
// as after no movement.
struct Travel {
    std::uint64_t frames = 0; // whole frames the cursor moved, laps included
    bool ended = false;       // a buffer playing once reached its end
};

// Adds `count` output frames of the voice into the accumulator, resampling linearly.
template <unsigned Bits, unsigned Channels>
Travel mixVoice(Voice& voice, std::int32_t* accumulator, std::uint32_t count, std::int32_t gainLeft,
                std::int32_t gainRight) {
    const std::uint8_t* data = voice.data.data();
    // createBuffer refuses a buffer without a whole frame, so this cannot wrap below zero.
    const std::uint32_t last = voice.frames - 1;
    const std::uint64_t end = static_cast<std::uint64_t>(voice.frames) << 32;
    const std::uint32_t start = voice.cursorFrame();
    std::uint64_t position = voice.position;
    std::uint64_t laps = 0;
    Travel travel;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto frame = static_cast<std::uint32_t>(position >> 32);
        // The top 15 of the 32 fraction bits; halfway between two frames gives 0x4000.
        const auto fraction = static_cast<std::int32_t>((position >> 17) & 0x7FFF);
        // The last frame blends into frame 0 when looping, which keeps the seam smooth; a buffer
        // playing once holds its last frame instead.
        const std::uint32_t next = frame < last ? frame + 1 : (voice.looping ? 0 : frame);
        const std::int32_t left = interpolate(sampleAt<Bits, Channels>(data, frame, 0),
                                              sampleAt<Bits, Channels>(data, next, 0), fraction);
        std::int32_t right = left;
        if constexpr (Channels == 2) {
            right = interpolate(sampleAt<Bits, Channels>(data, frame, 1),
                                sampleAt<Bits, Channels>(data, next, 1), fraction);
        }
        // A gain is at most kUnityGain, so even -32768 * 65536 = -2^31 still fits 32 bits. A
        // larger gain would overflow here.
        accumulator[2 * i] += (left * gainLeft) >> 16;
        accumulator[2 * i + 1] += (right * gainRight) >> 16;
        position += voice.step;
        if (position >= end) {
            if (!voice.looping) {
                travel.ended = true;
                break;
            }
            // A step longer than a short buffer can pass its end more than once: in 4 frames,
            // position 9.5 counts 2 laps and leaves 1.5.
            laps += position / end;
            position %= end;
        }
    }
    // For a buffer of 100 frames started at 90, an end counts 9 frames: enough for a notification
    // at frame 99, but not for one at frame 0, which the cursor did not reach by playing.
    if (travel.ended) {
        // The last frame was reached; the cursor goes back to the start.
        travel.frames = last - start;
        voice.position = 0;
    } else {
        // With 100 frames, a start at 90 and one lap ending at frame 20, this gives 100 + 20 - 90
        // = 30.
        travel.frames = laps * voice.frames + (position >> 32) - start;
        voice.position = position;
    }
    return travel;
}

using VoiceMixer = Travel (*)(Voice&, std::int32_t*, std::uint32_t, std::int32_t, std::int32_t);

// Whatever is not 16 bits is read as 8 and whatever is not stereo as mono, which is right only
// because createBuffer accepts valid formats alone.
VoiceMixer voiceMixerFor(const PcmFormat& format) {
    if (format.bitsPerSample == 16) {
        return format.channels == 2 ? mixVoice<16, 2> : mixVoice<16, 1>;
    }
    return format.channels == 2 ? mixVoice<8, 2> : mixVoice<8, 1>;
}

void notify(const Voice& voice, std::uint32_t fromFrame, const Travel& travel) {
    for (std::size_t i = 0; i < voice.notificationCount; ++i) {
        const AudioNotification& n = voice.notifications[i];
        bool reached;
        if (n.offset == kNotifyOnStop) {
            reached = travel.ended;
        } else {
            // Frames from where the cursor started to the notification; a notification at
            // the starting frame itself is reached again only after a whole lap.
            const std::uint32_t target = n.offset / voice.format.blockSize();
            // Adding the length first keeps the difference from going below zero: with 100 frames,
            // from 90 to 10 is (10 + 100 - 90) % 100 = 20.
            std::uint64_t distance =
                (static_cast<std::uint64_t>(target) + voice.frames - fromFrame) % voice.frames;
            if (distance == 0) distance = voice.frames;
            reached = travel.frames >= distance;
        }
        if (reached) voice.events->signal(n.event);
    }
}

// Serves an explicit stop(); a buffer that runs out while mixing is reported by notify().
void notifyStop(const Voice& voice) {
    for (std::size_t i = 0; i < voice.notificationCount; ++i) {
        if (voice.notifications[i].offset == kNotifyOnStop)
            voice.events->signal(voice.notifications[i].event);
    }
}

// Covers the frame that playback starts on, which notify() would count as reached only after a
// whole lap.
void notifyAtCursor(const Voice& voice) {
    for (std::size_t i = 0; i < voice.notificationCount; ++i) {
        const AudioNotification& n = voice.notifications[i];
        if (n.offset != kNotifyOnStop &&
            n.offset / voice.format.blockSize() == voice.cursorFrame()) {
            voice.events->signal(n.event);
        }
    }
}

} // namespace

bool PcmFormat::valid() const {
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
           sampleRate >= kMinRate && sampleRate <= kMaxRate;
}

// --- AudioBuffer ---------------------------------------------------------------------------

AudioBuffer::AudioBuffer(std::shared_ptr<Mixer> mixer, std::unique_ptr<Voice> voice)
    : mixer_(std::move(mixer)), voice_(std::move(voice)) {}

// Once remove() returns, the mixer no longer reaches the voice, so the members can be destroyed.
AudioBuffer::~AudioBuffer() {
    mixer_->remove(voice_.get());
}

const PcmFormat& AudioBuffer::format() const {
    return voice_->format;
}

std::uint32_t AudioBuffer::size() const {
    return static_cast<std::uint32_t>(voice_->data.size());
}

std::span<std::uint8_t> AudioBuffer::lock(std::uint32_t offset, std::uint32_t bytes) {
    // Only one region can be locked at a time. Offset plus length may pass the end, since the
    // region wraps; only a region longer than the buffer is refused.
    if (locked_ || bytes == 0 || offset >= size() || bytes > size()) return {};
    // The caller writes to this copy without holding the mutex, so mixing goes on meanwhile with
    // the old bytes until unlock().
    staging_.resize(bytes);
    {
        std::lock_guard guard(mixer_->mutex_);
        copyFromRing(*voice_, offset, staging_);
    }
    lockedOffset_ = offset;
    locked_ = true;
    return staging_;
}

void AudioBuffer::unlock() {
    if (!locked_) return;
    std::lock_guard guard(mixer_->mutex_);
    // The whole region goes back, including bytes the caller left alone.
    copyToRing(*voice_, lockedOffset_, staging_);
    locked_ = false;
}

void AudioBuffer::play(bool looping) {
    std::lock_guard guard(mixer_->mutex_);
    // Set before the test below, so that play() on a playing buffer can still switch looping
    // without a restart or a notification.
    voice_->looping = looping;
    if (voice_->playing) return;
    voice_->playing = true;
    notifyAtCursor(*voice_);
}

void AudioBuffer::stop() {
    std::lock_guard guard(mixer_->mutex_);
    if (!voice_->playing) return;
    // The position is kept, so a later play() resumes from here.
    voice_->playing = false;
    notifyStop(*voice_);
}

BufferStatus AudioBuffer::status() const {
    std::lock_guard guard(mixer_->mutex_);
    return {voice_->playing, voice_->playing && voice_->looping};
}

std::uint32_t AudioBuffer::playCursor() const {
    std::lock_guard guard(mixer_->mutex_);
    return voice_->cursorFrame() * voice_->format.blockSize();
}

bool AudioBuffer::setPlayCursor(std::uint32_t offset) {
    if (offset >= size()) return false;
    std::lock_guard guard(mixer_->mutex_);
    // Rounds down to a whole frame and drops the fraction: with 4-byte frames, offset 10 becomes
    // frame 2.
    voice_->position = static_cast<std::uint64_t>(offset / voice_->format.blockSize()) << 32;
    return true;
}

void AudioBuffer::setVolume(std::int32_t hundredthsOfDb) {
    std::lock_guard guard(mixer_->mutex_);
    voice_->volume = std::clamp(hundredthsOfDb, kVolumeSilent, kVolumeFull);
    updateGains(*voice_);
}

std::int32_t AudioBuffer::volume() const {
    std::lock_guard guard(mixer_->mutex_);
    return voice_->volume;
}

void AudioBuffer::setPan(std::int32_t pan) {
    std::lock_guard guard(mixer_->mutex_);
    voice_->pan = std::clamp(pan, kPanLeft, kPanRight);
    updateGains(*voice_);
}

std::int32_t AudioBuffer::pan() const {
    std::lock_guard guard(mixer_->mutex_);
    return voice_->pan;
}

void AudioBuffer::setFrequency(std::uint32_t framesPerSecond) {
    std::lock_guard guard(mixer_->mutex_);
    // 0 is kept out of the clamp because it selects the format's own rate.
    voice_->frequency =
        framesPerSecond ? std::clamp(framesPerSecond, PcmFormat::kMinRate, PcmFormat::kMaxRate) : 0;
    updateStep(*voice_);
}

std::uint32_t AudioBuffer::frequency() const {
    std::lock_guard guard(mixer_->mutex_);
    return voice_->frequency ? voice_->frequency : voice_->format.sampleRate;
}

bool AudioBuffer::setNotifications(std::span<const AudioNotification> notifications,
                                   std::shared_ptr<AudioEvents> events) {
    if (notifications.size() > kMaxNotifications || !events) return false;
    // Everything is checked before the voice changes, so a refused set leaves the earlier one in
    // force. The index limit also keeps events clear of the busy bit in AudioEvents.
    for (const AudioNotification& n : notifications) {
        if ((n.offset != kNotifyOnStop && n.offset >= size()) ||
            n.event >= AudioEvents::kMaxEvents) {
            return false;
        }
    }
    std::lock_guard guard(mixer_->mutex_);
    std::copy(notifications.begin(), notifications.end(), voice_->notifications.begin());
    voice_->notificationCount = notifications.size();
    voice_->events = std::move(events);
    return true;
}

void AudioBuffer::clearNotifications() {
    // Declared before the guard and so destroyed after it: if this is the last reference, the
    // events are freed with the mutex already released.
    std::shared_ptr<AudioEvents> released;
    std::lock_guard guard(mixer_->mutex_);
    voice_->notificationCount = 0;
    released = std::move(voice_->events);
}

// --- Mixer ---------------------------------------------------------------------------------

Mixer::Mixer(Key) {
    voices_.reserve(64);
}

Mixer::~Mixer() = default;

std::unique_ptr<AudioBuffer> Mixer::createBuffer(const PcmFormat& format, std::uint32_t bytes,
                                                 bool globalFocus) {
    if (!format.valid() || bytes < format.blockSize() || bytes > kMaxBufferBytes) return nullptr;
    return createBuffer(format, std::vector<std::uint8_t>(bytes, silenceByte(format)), globalFocus);
}

std::unique_ptr<AudioBuffer>
Mixer::createBuffer(const PcmFormat& format, std::vector<std::uint8_t> samples, bool globalFocus) {
    if (!format.valid() || samples.size() > kMaxBufferBytes) return nullptr;
    // A partial frame at the end is dropped, 10 bytes of 4-byte frames becoming 8, so that the
    // ring wraps on a frame boundary.
    const std::size_t frames = samples.size() / format.blockSize();
    if (frames == 0) return nullptr;
    samples.resize(frames * format.blockSize());

    auto voice = std::make_unique<Voice>();
    voice->format = format;
    voice->frames = static_cast<std::uint32_t>(frames);
    voice->data = std::move(samples);
    voice->globalFocus = globalFocus;
    // A new voice has zero gains and a zero step; without these two calls it would be silent and
    // its cursor would never move.
    updateGains(*voice);
    updateStep(*voice);
    return adopt(std::move(voice));
}

std::unique_ptr<AudioBuffer> Mixer::adopt(std::unique_ptr<Voice> voice) {
    Voice* raw = voice.get();
    // shared_from_this() needs the mixer to be held by a shared_ptr already; the buffer's share
    // keeps it alive for the destructor's remove().
    std::unique_ptr<AudioBuffer> buffer(new AudioBuffer(shared_from_this(), std::move(voice)));
    std::lock_guard guard(mutex_);
    voices_.push_back(raw);
    return buffer;
}

// Waits for a running mix() to finish, because that holds the same mutex throughout.
void Mixer::remove(const Voice* voice) {
    std::lock_guard guard(mutex_);
    std::erase(voices_, voice);
}

void Mixer::mixChunk(std::int32_t* accumulator, std::uint32_t frames) noexcept {
    std::fill_n(accumulator, 2 * frames, 0);
    for (Voice* voice : voices_) {
        if (!voice->playing) continue;
        // A voice that may not be heard is still mixed, with zero gains, so its cursor advances
        // and its notifications keep coming.
        const bool audible = active_ || voice->globalFocus;
        // Taken before mixing moves the cursor; notify() measures distances from here.
        const std::uint32_t from = voice->cursorFrame();
        const Travel travel =
            voiceMixerFor(voice->format)(*voice, accumulator, frames, audible ? voice->gainLeft : 0,
                                         audible ? voice->gainRight : 0);
        if (travel.ended) voice->playing = false;
        if (voice->notificationCount) notify(*voice, from, travel);
    }
}

void Mixer::mix(std::span<std::int16_t> out) noexcept {
    // A fixed array on the stack, so mixing allocates nothing however long the output is.
    std::array<std::int32_t, 2 * kChunkFrames> accumulator;
    std::lock_guard guard(mutex_);
    std::size_t done = 0;
    const std::size_t total = out.size() / 2;
    while (done < total) {
        const auto frames =
            static_cast<std::uint32_t>(std::min<std::size_t>(kChunkFrames, total - done));
        mixChunk(accumulator.data(), frames);
        std::int16_t* target = out.data() + 2 * done;
        for (std::uint32_t i = 0; i < 2 * frames; ++i) {
            // Voices are summed in 32 bits and limited only here, so a sum of 40000 becomes 32767
            // instead of wrapping to a negative sample.
            target[i] = static_cast<std::int16_t>(std::clamp(accumulator[i], -32768, 32767));
        }
        done += frames;
    }
    // An odd last sample belongs to no stereo pair and is silenced.
    if (out.size() % 2) out.back() = 0;
}

void Mixer::setApplicationActive(bool active) {
    std::lock_guard guard(mutex_);
    active_ = active;
}

bool Mixer::waitForListeners(std::chrono::milliseconds limit) {
    // Shared pointers keep the events alive after the mutex is released. The waiting happens
    // outside it, since a listener needs the same mutex to refill its buffer.
    std::vector<std::shared_ptr<AudioEvents>> busy;
    {
        std::lock_guard guard(mutex_);
        for (const Voice* voice : voices_) {
            if (voice->events && !voice->events->quiescent()) busy.push_back(voice->events);
        }
    }
    bool all = true;
    // The wait stands before `&& all`, so one timeout does not skip the remaining listeners. The
    // limit applies to each in turn, not to the total.
    for (const auto& events : busy)
        all = events->waitUntilQuiescent(limit) && all;
    return all;
}

std::size_t Mixer::bufferCount() const {
    std::lock_guard guard(mutex_);
    return voices_.size();
}

} // namespace tavolle::platform
