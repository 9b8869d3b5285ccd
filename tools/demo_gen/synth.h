#pragma once
// A small synthesiser for the demo game's sounds and music: a handful of instrument voices
// played note by note into a stereo mix, and a room reverb. Everything is computed from the
// notes and seeds alone, so the same recipe gives the same samples.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavolle::demo {

enum class Voice {
    Sine,
    Bell,
    Chime,
    Pluck,
    Keys,
    Pad,
    Organ,
    Bass,
    Marimba,
    Kick,
    Hat,
    Shaker,
    Noise
};

std::optional<Voice> voiceNamed(std::string_view name);
std::string_view voiceNames();

struct Note {
    double start = 0;     // seconds
    double length = 0.25; // seconds the key is held; the voice's release follows
    double frequency = 440;
    float level = 0.5f; // 0..1
    float pan = 0;      // -1 left .. 1 right
    // Envelope overrides in seconds (negative: the voice's own).
    float attack = -1, release = -1;
};

// Interleaved stereo floats.
class Mix {
  public:
    Mix(int rate, double seconds) : rate_(rate), samples_(std::size_t(seconds * rate) * 2, 0.f) {}
    int rate() const { return rate_; }
    std::size_t frames() const { return samples_.size() / 2; }
    void add(std::size_t frame, float left, float right) {
        if (frame >= frames()) return;
        samples_[2 * frame] += left;
        samples_[2 * frame + 1] += right;
    }
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }

  private:
    int rate_;
    std::vector<float> samples_;
};

void playNote(Mix& mix, Voice voice, const Note& note, std::uint32_t seed);

// A room: `wet` of reverberation (0..1) of a room of `size` (0..1).
void reverb(Mix& mix, float wet, float size);

// "A4", "C#5", "Bb3" into Hz (A4 = 440); nullopt for anything else.
std::optional<double> pitchNamed(std::string_view name);
// The MIDI number of a note name (C4 = 60).
std::optional<int> noteNumber(std::string_view name);
double frequencyOf(int noteNumber);

// Scales the mix so that its loudest sample is `peak`, when it is louder than that.
void limit(Mix& mix, float peak);

} // namespace tavolle::demo
