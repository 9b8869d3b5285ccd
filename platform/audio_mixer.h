#pragma once
// The game's software mixer: any number of sound buffers ("voices"), each with its own PCM
// storage in its own format (8-bit unsigned or 16-bit signed, mono or stereo, any rate),
// mixed on the fly into 44,100 Hz stereo 16-bit output with saturation. Buffers offer what
// sound objects need of them: lock/unlock of a region, play once or looped, stop keeping
// the position, the play cursor, status, volume in hundredths of a decibel, pan, frequency
// and position notifications.
//
// mix() is what the audio callback runs: it allocates nothing and holds the mixer's lock
// only while it mixes one callback's worth. Every buffer operation takes the same lock
// briefly, so buffers may be used from any thread (one thread per buffer at a time).

#include "platform/audio_events.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace tavolle::platform {

// The layout of a buffer's samples, interleaved frame by frame.
struct PcmFormat {
    std::uint16_t channels = 2;
    std::uint32_t sampleRate = 44100;
    std::uint16_t bitsPerSample = 16;

    std::uint32_t blockSize() const { return channels * bitsPerSample / 8u; }
    std::uint32_t bytesPerSecond() const { return sampleRate * blockSize(); }
    // 1 or 2 channels, 8 or 16 bits, a rate of kMinRate..kMaxRate.
    bool valid() const;

    static constexpr std::uint32_t kMinRate = 1;
    static constexpr std::uint32_t kMaxRate = 200000;
};

// Volume and pan are in hundredths of a decibel of attenuation.
inline constexpr std::int32_t kVolumeSilent = -10000;
inline constexpr std::int32_t kVolumeFull = 0;
inline constexpr std::int32_t kPanLeft = -10000; // the right channel silent
inline constexpr std::int32_t kPanRight = 10000; // the left channel silent
// The largest buffer the mixer creates, in bytes.
inline constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// A notification: when the play cursor reaches `offset` (a byte offset in the buffer), or
// when the buffer stops if offset is kNotifyOnStop, event `event` of the buffer's
// AudioEvents is signalled.
inline constexpr std::uint32_t kNotifyOnStop = 0xFFFFFFFF;
struct AudioNotification {
    std::uint32_t offset = 0;
    unsigned event = 0;
};

struct BufferStatus {
    bool playing = false;
    bool looping = false;
};

class Mixer;
struct Voice;

class AudioBuffer {
  public:
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;
    ~AudioBuffer();

    const PcmFormat& format() const;
    // The buffer's length in bytes (a whole number of frames).
    std::uint32_t size() const;

    // Lends `bytes` bytes from `offset` on, wrapping at the end of the buffer, holding the
    // buffer's current contents; what is written there reaches the buffer at unlock(). The
    // region is a copy, so the mixer may go on playing any part of the buffer meanwhile.
    // Empty when the region does not fit the buffer or another lock is open.
    std::span<std::uint8_t> lock(std::uint32_t offset, std::uint32_t bytes);
    void unlock();

    // Plays from the play cursor; a looped buffer wraps at its end, another stops there
    // (its cursor back at 0). Notifications at the cursor's offset are signalled at once.
    void play(bool looping);
    // Stops keeping the play cursor where it is; signals the stop notification if it played.
    void stop();
    BufferStatus status() const;

    // Byte offset of the next frame to play.
    std::uint32_t playCursor() const;
    // Moves the play cursor (rounded down to a whole frame); false, and no change, when the
    // offset lies beyond the buffer.
    bool setPlayCursor(std::uint32_t offset);

    // Clamped to kVolumeSilent..kVolumeFull; kVolumeSilent is complete silence.
    void setVolume(std::int32_t hundredthsOfDb);
    std::int32_t volume() const;
    // Clamped to kPanLeft..kPanRight; 0 plays both channels at full level.
    void setPan(std::int32_t pan);
    std::int32_t pan() const;
    // Playback rate in frames per second (resampled to the output); 0 restores the
    // format's own rate. Clamped to PcmFormat::kMinRate..kMaxRate.
    void setFrequency(std::uint32_t framesPerSecond);
    std::uint32_t frequency() const;

    // Replaces the notifications (at most kMaxNotifications); the events are shared with
    // the listening thread. Offsets beyond the buffer are refused (false, nothing set).
    static constexpr std::size_t kMaxNotifications = 4;
    bool setNotifications(std::span<const AudioNotification> notifications,
                          std::shared_ptr<AudioEvents> events);
    void clearNotifications();

  private:
    friend class Mixer;
    AudioBuffer(std::shared_ptr<Mixer> mixer, std::unique_ptr<Voice> voice);

    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<Voice> voice_;
    // The region lent by lock(); only the locking thread touches it.
    std::vector<std::uint8_t> staging_;
    std::uint32_t lockedOffset_ = 0;
    bool locked_ = false;
};

class Mixer : public std::enable_shared_from_this<Mixer> {
    struct Key {
        explicit Key() = default;
    };

  public:
    static constexpr std::uint32_t kOutputRate = 44100;
    static constexpr std::uint32_t kOutputChannels = 2;

    // Mixers are shared: every buffer keeps its mixer alive.
    static std::shared_ptr<Mixer> create() { return std::make_shared<Mixer>(Key{}); }
    explicit Mixer(Key);
    ~Mixer();

    // A buffer of `bytes` bytes of silence (cut to whole frames); nullptr when the format
    // is not valid or the length is below one frame or above kMaxBufferBytes.
    // `globalFocus` buffers stay audible while the application is inactive.
    std::unique_ptr<AudioBuffer> createBuffer(const PcmFormat& format, std::uint32_t bytes,
                                              bool globalFocus);
    // A buffer holding these samples (cut to whole frames); no copy is made.
    std::unique_ptr<AudioBuffer> createBuffer(const PcmFormat& format,
                                              std::vector<std::uint8_t> samples, bool globalFocus);

    // Mixes interleaved stereo output frames (out.size() / 2 of them) from every playing
    // buffer. The audio callback's work: no allocation.
    void mix(std::span<std::int16_t> out) noexcept;

    // While the application is inactive, buffers without global focus play muted.
    void setApplicationActive(bool active);

    // Waits until every listener of every buffer's notifications has handled what it was
    // signalled; false if one did not within the limit.
    bool waitForListeners(std::chrono::milliseconds limit);

    std::size_t bufferCount() const;

  private:
    friend class AudioBuffer;
    std::unique_ptr<AudioBuffer> adopt(std::unique_ptr<Voice> voice);
    void remove(const Voice* voice);
    void mixChunk(std::int32_t* accumulator, std::uint32_t frames) noexcept;

    mutable std::mutex mutex_;
    std::vector<Voice*> voices_;
    bool active_ = true;
};

} // namespace tavolle::platform
