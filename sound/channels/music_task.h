#pragma once
// A piece of music on a slot: its streamed track, its level with fade, and the lowering
// while a voice speaks. Music starts, fades and stops through SoundChannels; the task itself
// only steps its fade and its lowering once a frame.

#include "sound/channels/sound_task.h"
#include "sound/streamed_sound.h"

namespace tavolle {

class MusicTask final : public SoundTask {
  public:
    // A layer that is updated after the voice's and never drawn.
    static constexpr int kLayer = 10;

    MusicTask(SoundChannels& owner, int track, int rowVolume)
        : SoundTask(owner, SoundKind::Music, kLayer), track_(track), rowVolume_(rowVolume) {}

    int track() const { return track_; }
    int lowering() const { return lowering_.factor(); }
    const StreamedSound& stream() const { return stream_; }

    void Update() override;

  private:
    friend class SoundChannels;
    void apply() override;
    void release() override { stream_.unload(); }

    int track_;
    int rowVolume_; // percent, from the track's row of the music table
    Lowering lowering_{Lowering::kMusicRate};
    StreamedSound stream_;
};

} // namespace tavolle
