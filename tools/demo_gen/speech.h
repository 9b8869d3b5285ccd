#pragma once
// Voices for the demo game's characters: not words, but the sound of someone speaking — a
// voice source shaped by the resonances of vowels, syllable by syllable, with the rise and
// fall of a sentence. Each character has her own pitch and colour.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavolle::demo {

struct Speaker {
    double pitch = 260;    // Hz, the middle of the voice
    double range = 0.18;   // how far the pitch moves, as a share of it
    double brightness = 1; // scales the upper resonances
    double pace = 1;       // syllables faster (> 1) or slower
    float breath = 0.08f;  // air in the voice
};

enum class Mood { Calm, Happy, Sad, Surprised };
std::optional<Mood> moodNamed(std::string_view name);

// A mono utterance of that many syllables at the rate, about -3 dB at its loudest.
std::vector<float> speak(const Speaker& speaker, int syllables, Mood mood, std::uint32_t seed,
                         int rate);

} // namespace tavolle::demo
