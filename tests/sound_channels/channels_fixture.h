#pragma once
// A fixture for the sound channels: the sound device on the offline output, a task manager,
// a plain host for the controller's side, the configuration at its defaults and a small
// music table, with sound files written into the scratch folder.

#include "support/sound_objects.h"

#include "input/input_state.h"
#include "persist/config.h"
#include "resources/data_tables.h"
#include "sound/channels/sound_channels.h"
#include "sound/wav_writer.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <filesystem>
#include <memory>

namespace tavolle::test {

// Output frames per frame of the frame loop.
inline constexpr std::size_t kFrameAudio = 44100 / 60;

class ChannelsTest : public SoundObjects {
  protected:
    // Rows of the music table: a looping track, a once-through jingle, a track at 50 %.
    static constexpr int kTheme = 3, kJingle = 4, kQuiet = 5;
    static constexpr int kThemeLoop = 1000;

    void SetUp() override {
        SoundObjects::SetUp();
        SetConfigDefaults(config);
        std::filesystem::create_directories("Save");
        dataTables.music = {};
        writeNumberedWav("Theme.wav", 3 * 44100);
        writeNumberedWav("Jingle.wav", 3 * 44100 / 2);
        dataTables.music[kTheme] = {"Theme.wav", "Theme", kThemeLoop, 100};
        dataTables.music[kJingle] = {"Jingle.wav", "Jingle", -1, 100};
        dataTables.music[kQuiet] = {"Theme.wav", "Quiet", 0, 50};
        // The arranged half of the table: the same track at its own volume.
        dataTables.music[kTheme + kArrangedMusicRow] = {"Theme.wav", "Theme (arranged)", 0, 25};
        manager_ = std::make_unique<TaskManager>(effects_);
        channels_ = std::make_unique<SoundChannels>(set_, voices_, host_);
    }
    void TearDown() override {
        channels_.reset();
        manager_.reset();
        inputState = {};
        SoundObjects::TearDown();
    }

    // A WAV of silence of that many milliseconds, added to a set under its name.
    void writeSound(ArchiveSet& set, const std::string& name, int milliseconds) {
        const std::vector<std::uint8_t> pcm(std::size_t(milliseconds) * 441 / 10 * 4);
        writeFile(name, wavFile({2, 44100, 16}, pcm));
        ASSERT_TRUE(set.addFile(name));
    }

    // Frames of the game as the controller runs them: the task passes, then a frame's sound.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            manager_->UpdateAll();
            manager_->FlushPending();
            manager_->ReapKilled();
            render(kFrameAudio);
        }
    }

    // Lets the streaming threads finish the refills that starting a stream asked for.
    void settle() { render(0); }

    std::size_t tasksIn(int layer) const {
        return static_cast<std::size_t>(manager_->Layer(layer).Count()) + pendingIn(layer);
    }
    std::size_t pendingIn(int layer) const {
        std::size_t n = 0;
        for (const Task* task : manager_->Pending())
            n += task->layer == layer;
        return n;
    }

    int musicSoundLevel(MusicSlot slot) const { return channels_->music(slot)->stream().level(); }
    int effectSoundLevel(int channel) const {
        return channels_->effectChannel(channel)->sound().level();
    }

    ArchiveSet voices_;
    PlainScreenEffects effects_;
    PlainSoundChannelsHost host_;
    std::unique_ptr<TaskManager> manager_;
    std::unique_ptr<SoundChannels> channels_;
};

} // namespace tavolle::test
