#pragma once
// A fixture for sound objects: the sound device on the offline output and a fake clock, an
// archive set over the scratch folder, and sound files whose every frame can be told apart.

#include "support/sound_files.h"

#include "platform/audio_offline.h"
#include "platform/bytes.h"
#include "platform/fakes/fake_clock.h"
#include "resources/archive_set.h"
#include "sound/sound_device.h"
#include "sound/wav_writer.h"

#include <functional>
#include <optional>
#include <string>

namespace tavolle::test {

// Frame i of a numbered track: left = i mod 2^15, right = i / 2^15, so no two frames of
// up to 2^30 are alike.
inline std::int16_t numberedLeft(std::uint32_t frame) {
    return static_cast<std::int16_t>(frame & 0x7FFF);
}
inline std::int16_t numberedRight(std::uint32_t frame) {
    return static_cast<std::int16_t>(frame >> 15);
}

class SoundObjects : public SoundFiles {
  protected:
    void SetUp() override {
        SoundFiles::SetUp();
        auto output = std::make_unique<platform::OfflineAudioOutput>();
        output_ = output.get();
        ASSERT_TRUE(device_.init(std::move(output), false, clock_));
    }
    void TearDown() override {
        device_.release();
        SoundFiles::TearDown();
    }

    // A 44,100 Hz stereo 16-bit WAV of `frames` numbered frames, added to the set.
    void writeNumberedWav(const std::string& name, std::uint32_t frames) {
        std::vector<std::uint8_t> pcm(std::size_t{frames} * 4);
        for (std::uint32_t i = 0; i < frames; ++i) {
            platform::storeU16(&pcm[4 * i], static_cast<std::uint16_t>(numberedLeft(i)));
            platform::storeU16(&pcm[4 * i + 2], static_cast<std::uint16_t>(numberedRight(i)));
        }
        writeFile(name, wavFile({2, 44100, 16}, pcm));
        ASSERT_TRUE(set_.addFile(name));
    }
    void addFile(const std::string& name) { ASSERT_TRUE(set_.addFile(name)); }

    std::vector<std::int16_t> render(std::size_t frames) { return output_->render(frames); }

    // The first output frame that differs from expected(i), where expected gives a
    // stereo pair or nullopt for silence; -1 when all match.
    static long
    firstMismatch(const std::vector<std::int16_t>& out,
                  const std::function<std::optional<std::uint32_t>(std::size_t)>& sourceFrame) {
        for (std::size_t i = 0; i < out.size() / 2; ++i) {
            const auto frame = sourceFrame(i);
            const std::int16_t left = frame ? numberedLeft(*frame) : 0;
            const std::int16_t right = frame ? numberedRight(*frame) : 0;
            if (out[2 * i] != left || out[2 * i + 1] != right) return static_cast<long>(i);
        }
        return -1;
    }

    platform::FakeClock clock_; // the device's: streamed music times its refills by it
    SoundDevice device_;
    platform::OfflineAudioOutput* output_ = nullptr;
    ArchiveSet set_;
};

} // namespace tavolle::test
