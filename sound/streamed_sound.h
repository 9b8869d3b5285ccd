#pragma once
// Music: a two-second buffer refilled half by half from the decoder by a thread of its own,
// so that no more than two seconds of a track are ever decoded ahead. The buffer always
// loops; the data written into it decides what is heard: a looped track goes on from its
// loop point, another drains into silence until it is stopped.
//
// The refill thread waits on three notifications of the buffer: the cursor at offset 0
// (refill the second half), at the half (refill the first) and the buffer stopped (end).
// It shares only the state, the decode position and the refill time with the main thread,
// all atomic; everything else it reads is set before it starts.

#include "platform/clock.h"
#include "resources/file_stream.h"
#include "sound/audio_decoder.h"
#include "sound/sound.h"

#include <atomic>
#include <memory>
#include <thread>

namespace tavolle {

enum class StreamState : int { Playing = 0, Paused = 1, Stopped = 2, Draining = 3 };

class StreamedSound final : public Sound {
  public:
    StreamedSound() = default;
    ~StreamedSound() override;

    // Opens the entry and its decoder (WAV or Ogg Vorbis; MS-ADPCM is not streamed). With
    // the game running silent, true once the entry is open.
    [[nodiscard]] bool open(const ArchiveSet& set, std::string_view name);

    // Streams once from a sample frame; nothing happens when it lies beyond the end.
    void play(std::uint32_t startFrame);
    // Streams looped: after the end the track goes on at loopStart. A start beyond the end
    // starts at the loop point; a loop point beyond the end plays once.
    void playFromLoop(std::uint32_t loopStart, std::uint32_t startFrame);

    void unload() override;
    void stop() override;
    // Remembers the audible frame and stops; nothing when stopped or paused already.
    void pause() override;
    // Restarts from the beginning (from frame 0, looped if the last play was).
    void resume() override;

    // An estimate of the audible position in milliseconds (0 while not streaming): the decode
    // position less the two seconds it runs ahead, plus the time since the last refill (at
    // most a second).
    std::uint32_t playPositionMs() const;
    // The audible sample frame.
    std::uint32_t currentFrame() const;

    StreamState state() const { return state_.load(); }
    // A once-through track whose last frame has been heard: it now plays silence.
    bool finished() const;
    bool loops() const { return loop_; }
    std::uint32_t loopStart() const { return loopStart_; }
    std::uint32_t pausedAt() const { return pausedAt_; }
    // Bytes of PCM of the whole track (corrected when the data ends early).
    std::uint32_t totalBytes() const { return total_.load(); }

  private:
    static constexpr unsigned kStartEvent = 0;
    static constexpr unsigned kHalfEvent = 1;
    static constexpr unsigned kStopEvent = 2;

    void beginStream(std::uint64_t start, bool loop, std::uint32_t loopStart);
    void refill(std::uint32_t offset);
    void startThread();
    void stopThread();

    std::unique_ptr<FileStream> stream_;
    std::unique_ptr<AudioDecoder> decoder_; // reads stream_
    std::shared_ptr<platform::AudioEvents> events_;
    std::thread thread_;
    platform::Clock* clock_ = nullptr; // the device's, for the refill times

    std::atomic<StreamState> state_{StreamState::Stopped};
    bool loop_ = false;
    std::uint32_t loopStart_ = 0;           // frames
    std::uint32_t pausedAt_ = 0;            // frames
    std::atomic<std::uint32_t> written_{0}; // decode position: bytes of the track
    // Where the play started, and the bytes (data or silence) put into the buffer since:
    // together the position on the play's timeline, which never goes back at a loop.
    std::uint64_t startByte_ = 0;
    std::atomic<std::uint64_t> streamed_{0};
    std::atomic<std::uint32_t> total_{0};
    std::atomic<std::uint32_t> lastRefill_{0}; // milliseconds
};

} // namespace tavolle
