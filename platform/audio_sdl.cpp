// The host's audio output on SDL2: one device opened at 44,100 Hz, stereo, signed 16-bit
// (SDL converts if the hardware wants something else), whose callback runs the mixer.
// Only SDL's audio subsystem is started here, and quit again when the output goes, so it
// composes with whatever else of SDL the program uses.

#include "platform/audio_output.h"

#include <SDL.h>

namespace tavolle::platform {
namespace {

class SdlAudioOutput final : public AudioOutput {
  public:
    SdlAudioOutput(std::shared_ptr<Mixer> mixer, SDL_AudioDeviceID device)
        : mixer_(std::move(mixer)), device_(device) {}
    ~SdlAudioOutput() override {
        SDL_CloseAudioDevice(device_); // waits for a running callback to finish
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    const std::shared_ptr<Mixer>& mixer() const override { return mixer_; }

    static void SDLCALL fill(void* mixer, Uint8* stream, int length) {
        static_cast<Mixer*>(mixer)->mix(
            {reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2});
    }

  private:
    std::shared_ptr<Mixer> mixer_;
    SDL_AudioDeviceID device_;
};

} // namespace

std::unique_ptr<AudioOutput> openHostAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto mixer = Mixer::create();
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(Mixer::kOutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(Mixer::kOutputChannels);
    wanted.samples = 1024; // about 23 ms a callback
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = mixer.get();
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto output = std::make_unique<SdlAudioOutput>(std::move(mixer), device);
    SDL_PauseAudioDevice(device, 0);
    return output;
}

} // namespace tavolle::platform
