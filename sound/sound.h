#pragma once
// A sound decoded whole into one buffer of the mixer: sound effects, voices, system sounds.
// Every operation does nothing while no buffer exists (not loaded, or the game runs
// silent).

#include "platform/audio_mixer.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace tavolle {

class ArchiveSet;

class Sound {
  public:
    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    virtual ~Sound();

    // Decodes the entry (WAV, then Ogg Vorbis, then MS-ADPCM). True when loaded, and also
    // when the game runs silent (then nothing is loaded); false when the entry is missing,
    // no decoder accepts it or the mixer refuses its format.
    [[nodiscard]] bool load(const ArchiveSet& set, std::string_view name);

    virtual void unload();
    virtual void playOnce();
    virtual void playLooped();
    // Both stop the buffer, keeping the play cursor.
    virtual void stop();
    virtual void pause();
    // Plays on from the play cursor, looped if the last play was looped.
    virtual void resume();

    // A level of 0..256 through the volume law.
    void setLevel(int level);
    int level() const { return level_; }

    // The play cursor in milliseconds.
    std::uint32_t positionMs() const;
    void seekMs(std::uint32_t milliseconds);

    bool loaded() const { return buffer_ != nullptr; }
    // What the buffer reports: playing, and playing looped.
    bool isPlaying() const;
    bool isLooping() const;

  protected:
    // Takes a buffer for the decoded format; false when the mixer refuses it.
    bool adoptBuffer(std::unique_ptr<platform::AudioBuffer> buffer);

    std::unique_ptr<platform::AudioBuffer> buffer_;
    bool looping_ = false;
    int level_ = 256;
    std::uint32_t bytesPerSecond_ = 0;
    std::uint32_t blockSize_ = 0;
};

} // namespace tavolle
