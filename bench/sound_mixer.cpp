// The mixer's cost per second of output with a game's heavy load: 16 static voices in the
// formats sound files come in (some resampled) and 2 music streams; and Ogg Vorbis decode
// speed as a multiple of real time.

#include "platform/audio_mixer.h"
#include "resources/file_stream.h"
#include "sound/ogg_decoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tavolle {
namespace {

// The sine advances by sample, not by frame, so in stereo the right channel runs 0.031 radians
// ahead of the left. Two seconds of 16-bit stereo at 44100 give 88200 frames, 352800 bytes.
std::vector<std::uint8_t> tone(const platform::PcmFormat& format, double seconds) {
    const std::size_t frames = static_cast<std::size_t>(format.sampleRate * seconds);
    std::vector<std::uint8_t> pcm(frames * format.blockSize());
    for (std::size_t i = 0; i < frames * format.channels; ++i) {
        const double v = std::sin(static_cast<double>(i) * 0.031) * 0.4;
        // 8-bit samples are unsigned around 128, here from 77 to 178; 16-bit ones are signed and
        // stored low byte first, so -2 becomes FE FF.
        if (format.bitsPerSample == 8) {
            pcm[i] = static_cast<std::uint8_t>(128 + v * 127);
        } else {
            const auto s = static_cast<std::int16_t>(v * 32767);
            pcm[2 * i] = static_cast<std::uint8_t>(s);
            pcm[2 * i + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8);
        }
    }
    return pcm;
}

void MixerSixteenVoicesTwoStreams(benchmark::State& state) {
    auto mixer = platform::Mixer::create();
    std::vector<std::unique_ptr<platform::AudioBuffer>> buffers;
    const platform::PcmFormat formats[] = {
        {2, 44100, 16}, {1, 22050, 16}, {1, 44100, 16}, {1, 11025, 8}};
    // Four voices of each format, from 1.3 to 2.8 seconds long, so no two buffers have the same
    // duration. Volumes step from 0 down to -1200, and the pan alternates between the sides.
    for (int i = 0; i < 16; ++i) {
        const auto& format = formats[i % 4];
        buffers.push_back(mixer->createBuffer(format, tone(format, 1.3 + i * 0.1), false));
        buffers.back()->setVolume(-300 * (i % 5));
        buffers.back()->setPan(i % 2 ? -1000 : 1000);
        buffers.back()->play(true);
    }
    auto events = std::make_shared<platform::AudioEvents>();
    for (int i = 0; i < 2; ++i) {
        const platform::PcmFormat music{2, 44100, 16};
        buffers.push_back(mixer->createBuffer(music, tone(music, 2.0), false));
        // 176400 is 44100 frames of 4 bytes, the middle of the two-second buffer, so the
        // notifications lie at its start, its middle and its stop.
        const platform::AudioNotification positions[] = {
            {0, 0}, {176400, 1}, {platform::kNotifyOnStop, 2}};
        buffers.back()->setNotifications(positions, events);
        buffers.back()->play(true);
    }
    // Room for 1024 stereo frames. The loop below makes 43 + 1 = 44 callbacks, 45056 frames,
    // rounding up so that a full second is covered.
    std::vector<std::int16_t> callback(2 * 1024);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // One second of output in callbacks of 1024 frames.
        for (int i = 0; i < 44100 / 1024 + 1; ++i)
            mixer->mix(callback);
        events->reset();
        benchmark::DoNotOptimize(callback.data());
    }
    // Time per second of output as a share of one core (goal: below 1).
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // An iteration stands for a second of output, so 0.005 seconds spent on each reads as 0.5
    // percent.
    state.counters["percent_of_a_core"] =
        100.0 * spent.count() / static_cast<double>(state.iterations());
}
BENCHMARK(MixerSixteenVoicesTwoStreams)->Unit(benchmark::kMillisecond);

// Ten seconds of stereo music, encoded once by sox and oggenc.
const std::vector<std::uint8_t>& music() {
    // The lambda runs on the first call only; later calls share its bytes. When either tool fails
    // the bytes stay empty, which the caller must check.
    static const std::vector<std::uint8_t> bytes = [] {
        const auto dir = std::filesystem::temp_directory_path() / "tavolle-bench-ogg";
        std::filesystem::create_directories(dir);
        const std::string command =
            "cd '" + dir.string() +
            "' && sox -n -r 44100 -c 2 -b 16 src.wav synth 10 pluck 220 pluck 330 "
            "tremolo 3 && oggenc -Q -o music.ogg src.wav";
        std::vector<std::uint8_t> data;
        if (std::system(command.c_str()) == 0) {
            std::ifstream in(dir / "music.ogg", std::ios::binary);
            data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::filesystem::remove_all(dir);
        return data;
    }();
    return bytes;
}

void OggDecodeWhole(benchmark::State& state) {
    // Fetched before the clock starts, so the encoding is not measured.
    const auto& file = music();
    if (file.empty()) {
        state.SkipWithError("sox or oggenc is missing");
        return;
    }
    std::vector<std::uint8_t> pcm(1 << 16);
    double seconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Both are made anew each time, so opening is part of the cost. The decoder is declared
        // after the stream it reads and is therefore destroyed first.
        FileStream stream;
        OggDecoder decoder;
        if (!stream.openBytes(file) || !decoder.open(stream)) {
            state.SkipWithError("the music does not open");
            return;
        }
        std::size_t bytes = 0;
        while (const std::size_t got = decoder.read(pcm))
            bytes += got;
        // Decoded bytes become playing time: 1764000 bytes at 176400 per second are 10 seconds,
        // and decoding them in 0.05 seconds would give 200 times real time.
        seconds += static_cast<double>(bytes) / decoder.format().bytesPerSecond;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["times_real_time"] = seconds / spent.count();
}
BENCHMARK(OggDecodeWhole)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavolle
