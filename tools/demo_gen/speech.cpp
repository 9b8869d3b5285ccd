#include "tools/demo_gen/speech.h"

#include "tools/demo_gen/named.h"
#include "tools/demo_gen/paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tavolle::demo {

std::optional<Mood> moodNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Mood> kNames[] = {{"calm", Mood::Calm},
                                                                   {"happy", Mood::Happy},
                                                                   {"sad", Mood::Sad},
                                                                   {"surprised", Mood::Surprised}};
    return byName(kNames, name);
}

namespace {

constexpr double kTau = 6.283185307179586;

// The first three resonances of five vowels, as a young woman speaks them.
constexpr std::array<std::array<double, 3>, 5> kVowels = {{
    {850, 1610, 2850}, // a
    {610, 2330, 2990}, // e
    {330, 2750, 3300}, // i
    {560, 950, 2680},  // o
    {380, 980, 2650},  // u
}};

// A two-pole resonator whose centre can move from sample to sample.
class Resonator {
  public:
    float operator()(float x, double frequency, double bandwidth, int rate) {
        const double r = std::exp(-3.14159265 * bandwidth / rate);
        const double a1 = 2 * r * std::cos(kTau * frequency / rate), a2 = -r * r;
        const double y = (1 - r) * x + a1 * y1_ + a2 * y2_;
        y2_ = y1_;
        y1_ = y;
        return float(y);
    }

  private:
    double y1_ = 0, y2_ = 0;
};

struct Syllable {
    double start, length; // seconds
    int vowel;
    bool fricative; // begins with a hiss ("s", "x") rather than a soft stop
    double pitch;   // share of the speaker's pitch at its middle
    float level;
};

} // namespace

std::vector<float> speak(const Speaker& speaker, int syllables, Mood mood, std::uint32_t seed,
                         int rate) {
    Random random(seed);
    std::vector<Syllable> plan;
    double t = 0.05;
    const double pace = speaker.pace * (mood == Mood::Happy ? 1.1 : mood == Mood::Sad ? 0.8 : 1.0);
    for (int i = 0; i < syllables; ++i) {
        const double progress = syllables > 1 ? double(i) / (syllables - 1) : 0;
        // Sentences fall toward their end; a surprised one rises at the end, a happy one
        // lifts here and there.
        double contour = 1 + speaker.range * (0.5 - progress * 0.8);
        if (mood == Mood::Surprised && progress > 0.7)
            contour += speaker.range * 2.2 * (progress - 0.7) / 0.3;
        if (mood == Mood::Happy) contour += speaker.range * (random.below(3) == 0 ? 0.6 : 0.15);
        if (mood == Mood::Sad) contour -= speaker.range * 0.5;
        const double length = random.uniform(0.11f, 0.17f) / pace;
        plan.push_back(
            {t, length, random.below(5), random.below(4) == 0, contour, random.uniform(0.7f, 1.f)});
        t += length + (random.below(6) == 0 ? 0.09 : 0.012);
    }
    const double total = t + 0.15;
    std::vector<float> out(std::size_t(total * rate), 0.f);

    Resonator f1, f2, f3, hiss;
    double phase = 0;
    float peak = 0;
    std::size_t current = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double time = double(i) / rate;
        while (current + 1 < plan.size() && time >= plan[current + 1].start)
            ++current;
        const Syllable& s = plan[current];
        const double into = time - s.start;
        if (into < 0 || into > s.length + 0.03) continue;

        // Pitch glides between syllables; a little wobble keeps it alive.
        const Syllable& next = current + 1 < plan.size() ? plan[current + 1] : s;
        const double glide = std::clamp(into / s.length, 0.0, 1.0);
        const double f0 = speaker.pitch * (s.pitch + (next.pitch - s.pitch) * glide * glide) *
                          (1 + 0.012 * std::sin(kTau * 5.3 * time));
        phase += f0 / rate;
        phase -= std::floor(phase);
        // The voice source: a soft pulse, rich in low harmonics.
        const float source = float(std::pow(std::sin(3.14159265 * phase), 6) * 2 - 0.55) +
                             speaker.breath * random.uniform(-1, 1);

        // Resonances move toward the syllable's vowel from a neutral start.
        const auto& v = kVowels[std::size_t(s.vowel)];
        const double w = std::clamp(into / 0.04, 0.0, 1.0);
        const double formant1 = 500 + (v[0] - 500) * w,
                     formant2 = (1500 + (v[1] - 1500) * w) * speaker.brightness,
                     formant3 = v[2] * speaker.brightness;
        float voiced = f1(source, formant1, 90, rate) * 1.0f +
                       f2(source, formant2, 120, rate) * 0.55f +
                       f3(source, formant3, 180, rate) * 0.25f;

        // The syllable's loudness: in softly, out softly; a hiss or a soft stop before it.
        const double attack = s.fricative ? 0.05 : 0.02;
        float envelope = float(std::clamp((into - (s.fricative ? 0.03 : 0.0)) / attack, 0.0, 1.0) *
                               std::clamp((s.length + 0.03 - into) / 0.05, 0.0, 1.0));
        float consonant = 0;
        if (s.fricative && into < 0.05)
            consonant = hiss(random.uniform(-1, 1), 5200, 1800, rate) *
                        float(std::sin(3.14159265 * into / 0.05)) * 0.6f;
        const float value = (voiced * envelope * s.level + consonant) * 0.9f;
        out[i] = value;
        peak = std::max(peak, std::abs(value));
    }
    if (peak > 0)
        for (float& v : out)
            v *= 0.7f / peak;
    return out;
}

} // namespace tavolle::demo
