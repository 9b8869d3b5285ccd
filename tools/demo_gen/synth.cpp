/*
 * Renders notes sample by sample into a shared stereo mix, and then treats the mix as a whole. A
 * note name becomes a frequency, playNote picks an envelope and an oscillator recipe for the
 * voice, and its samples are added to whatever the mix already holds. Reverb and limiting rewrite
 * that same buffer in place, so they belong after the notes, with limiting last because
 * reverberation changes the peak. Noise comes from the seed passed with each note.
 */
#include "tools/demo_gen/synth.h"

#include "tools/demo_gen/named.h"
#include "tools/demo_gen/paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tavolle::demo {
namespace {

constexpr double kTau = 6.283185307179586;

// One period of a waveform, read with linear interpolation by phase (0..1).
class Wavetable {
  public:
    static constexpr int kSize = 4096;
    template <class F> explicit Wavetable(F shape) {
        // The extra last entry repeats the first (i % kSize is 0 there), so interpolation from
        // entry 4095 runs smoothly into the next period.
        for (int i = 0; i <= kSize; ++i)
            table_[i] = float(shape(double(i % kSize) / kSize));
    }
    float at(double phase) const {
        // The fraction of the phase, without a call to floor: this runs for every sample.
        const auto whole = static_cast<long long>(phase);
        double fraction = phase - double(whole);
        // The cast truncates toward zero, so a negative phase, which modulation can produce, needs
        // wrapping: -0.25 becomes 0.75.
        if (fraction < 0) fraction += 1;
        const double p = fraction * kSize;
        // Adding 1 to a tiny negative fraction can round to exactly 1; the clamp then keeps i + 1
        // inside the table.
        const int i = std::min(int(p), kSize - 1);
        const float t = float(p - i);
        return table_[i] + (table_[i + 1] - table_[i]) * t;
    }

  private:
    std::array<float, kSize + 1> table_{};
};

// Built on the first call and shared by later notes.
const Wavetable& sineTable() {
    static const Wavetable table([](double p) { return std::sin(kTau * p); });
    return table;
}
// A saw with its first twelve harmonics: bright but without the aliasing of a naive saw.
const Wavetable& sawTable() {
    static const Wavetable table([](double p) {
        double v = 0;
        for (int k = 1; k <= 12; ++k)
            v += std::sin(kTau * k * p) / k;
        // Brings the peak of the summed harmonics close to 1.
        return v * 0.55;
    });
    return table;
}

// A gentle saturation, close to tanh where the bass plays.
float softClip(float x) {
    // The curve reaches exactly 1 at x = 3 (3 * 36 / 108); past that it would keep rising, so the
    // input is clamped there.
    x = std::clamp(x, -3.f, 3.f);
    return x * (27 + x * x) / (27 + 9 * x * x);
}

// Attack, decay toward the sustain level while the key is held, then release; stepped one
// sample at a time with running multipliers, so a note costs no exponentials per sample.
class EnvelopeState {
  public:
    EnvelopeState(float attack, float decay, float sustain, float release, double held, int rate)
        : attackStep_(1.f / std::max(attack * rate, 1.f)), sustain_(sustain),
          decayFactor_(float(std::exp(-1.0 / (std::max(decay, 1e-3f) * rate)))),
          releaseFactor_(float(std::exp(-4.0 / (std::max(release, 1e-3f) * rate)))),
          heldSamples_(std::size_t(held * rate)) {}
    // Call exactly once per sample, since each call advances the clock. The attack is a straight
    // ramp and the decay is exponential.
    float next() {
        float level;
        if (rising_ < 1) {
            rising_ = std::min(1.f, rising_ + attackStep_);
            level = rising_;
        } else {
            excess_ *= decayFactor_;
            level = sustain_ + (1 - sustain_) * excess_;
        }
        // Release is a separate multiplier, so a key let go during the attack or decay fades from
        // the current level without a jump.
        if (count_++ >= heldSamples_) released_ *= releaseFactor_;
        return level * released_;
    }

  private:
    float rising_ = 0, attackStep_, sustain_, excess_ = 1, decayFactor_, released_ = 1,
          releaseFactor_;
    std::size_t heldSamples_, count_ = 0;
};

// exp(-t / tau) stepped one sample at a time.
class Decay {
  public:
    Decay(double tau, int rate) : factor_(float(std::exp(-1.0 / (std::max(tau, 1e-4) * rate)))) {}
    // Multiplies before returning, so the first value is already one step below 1.
    float next() { return value_ *= factor_; }

  private:
    float value_ = 1, factor_;
};

// Attack, decay and release are in seconds; sustain is a level from 0 to 1. A sustain of 0 marks a
// struck or plucked voice, which playNote lets ring past the key.
struct Envelope {
    float attack, decay, sustain, release;
};
Envelope shapeOf(Voice v) {
    switch (v) {
    case Voice::Sine:
        return {0.005f, 0.3f, 0.7f, 0.15f};
    case Voice::Bell:
        return {0.002f, 1.1f, 0.f, 1.2f};
    case Voice::Chime:
        return {0.001f, 0.7f, 0.f, 0.9f};
    case Voice::Pluck:
        return {0.001f, 0.8f, 0.f, 0.3f};
    case Voice::Keys:
        return {0.003f, 0.9f, 0.25f, 0.45f};
    case Voice::Pad:
        return {0.45f, 1.5f, 0.8f, 1.1f};
    case Voice::Organ:
        return {0.03f, 0.5f, 0.85f, 0.25f};
    case Voice::Bass:
        return {0.006f, 0.5f, 0.45f, 0.18f};
    case Voice::Marimba:
        return {0.001f, 0.28f, 0.f, 0.3f};
    case Voice::Kick:
        return {0.001f, 0.22f, 0.f, 0.1f};
    case Voice::Hat:
        return {0.001f, 0.035f, 0.f, 0.04f};
    case Voice::Shaker:
        return {0.01f, 0.06f, 0.f, 0.06f};
    case Voice::Noise:
        return {0.05f, 0.5f, 0.6f, 0.4f};
    }
    // Reached only by a value that is none of the enumerators.
    return {0.01f, 0.3f, 0.5f, 0.2f};
}

// A one-pole low-pass filter.
struct LowPass {
    // k is the share of the gap to the input closed per sample: a 5000 Hz cutoff at 44100 Hz gives
    // about 0.51. y carries over between calls, so each signal needs its own filter.
    float k, y = 0;
    LowPass(double cutoff, int rate) : k(float(1 - std::exp(-kTau * cutoff / rate))) {}
    float operator()(float x) { return y += k * (x - y); }
};

} // namespace

std::optional<Voice> voiceNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Voice> kNames[] = {
        {"sine", Voice::Sine},   {"bell", Voice::Bell}, {"chime", Voice::Chime},
        {"pluck", Voice::Pluck}, {"keys", Voice::Keys}, {"pad", Voice::Pad},
        {"organ", Voice::Organ}, {"bass", Voice::Bass}, {"marimba", Voice::Marimba},
        {"kick", Voice::Kick},   {"hat", Voice::Hat},   {"shaker", Voice::Shaker},
        {"noise", Voice::Noise}};
    return byName(kNames, name);
}

// Kept by hand beside kNames above; a new voice has to be added to both, and to shapeOf and
// playNote.
std::string_view voiceNames() {
    return "sine, bell, chime, pluck, keys, pad, organ, bass, marimba, kick, hat, shaker, noise";
}

// Adds one note to the mix. The envelope sets how long the loop may run, the switch makes the raw
// wave, and the product goes to both sides weighted by pan.
void playNote(Mix& mix, Voice voice, const Note& note, std::uint32_t seed) {
    Envelope s = shapeOf(voice);
    const Wavetable &wave = sineTable(), &saw = sawTable(); // looked up once, not per sample
    if (note.attack >= 0) s.attack = std::max(note.attack, 1e-4f);
    if (note.release >= 0) s.release = std::max(note.release, 1e-3f);
    const int rate = mix.rate();
    const double f = note.frequency;
    // An upper bound in seconds, as the loop stops early once the envelope has faded. A bell held
    // for 0.25 s gets 0.25 + 1.2 * 1.5 + 1.1 * 3 = 5.35 s.
    const double total = note.length + s.release * 1.5 + (s.sustain == 0 ? s.decay * 3 : 0);
    const std::size_t first = std::size_t(std::max(0.0, note.start) * rate);
    const std::size_t count = std::size_t(total * rate);
    // Equal-power panning: the squares of both gains add up to level squared, so a centred note
    // gets about 0.707 of its level on each side. Pan must stay within -1..1 or a square root
    // turns negative.
    const float left = note.level * std::sqrt(0.5f * (1 - note.pan)),
                right = note.level * std::sqrt(0.5f * (1 + note.pan));
    Random random(seed);
    LowPass tone(voice == Voice::Pad ? 1400 : (voice == Voice::Noise ? 900 : 5000), rate);

    // Karplus-Strong string: a delay line of one period, filled with soft noise.
    std::vector<float> string;
    std::size_t cursor = 0;
    if (voice == Voice::Pluck) {
        // One period in whole samples: 440 Hz at 44100 Hz gives 100. At least two are kept so that
        // the averaging below has a neighbour to read.
        string.resize(std::max<std::size_t>(2, std::size_t(rate / f)));
        LowPass soft(f * 6, rate);
        for (float& v : string)
            v = soft(random.uniform(-1, 1));
    }
    float previousNoise = 0;

    EnvelopeState env(s.attack, s.decay, s.sustain, s.release, note.length, rate);
    // Time constants in seconds. A decay moves only when its voice calls next, so each case must
    // call the ones it uses once per sample.
    Decay slow(0.5, rate), fast(0.25, rate), tine(0.1, rate), drop(0.04, rate), body(0.2, rate),
        knock(0.05, rate);
    // Partial n has a time constant of 1 / (0.9 n) s, so the upper ones die away first and the
    // tone darkens as it rings.
    std::array<Decay, 5> partials = {Decay(1 / 0.9, rate), Decay(1 / 1.8, rate),
                                     Decay(1 / 2.7, rate), Decay(1 / 3.6, rate),
                                     Decay(1 / 4.5, rate)};
    static const std::array<float, 5> kPartialLevels = {1.f, 0.379f, 0.215f, 0.144f,
                                                        0.105f}; // k^-1.4

    const double step = 1.0 / rate;
    for (std::size_t i = 0; i < count; ++i) {
        // Computed from the index rather than accumulated, so rounding does not build up over a
        // long note.
        const double t = double(i) * step;
        const float e = env.next();
        // The attack also starts near zero: a pad's first value at 44100 Hz is about 0.00005, and
        // without the index test the note would end at once.
        if (e < 1e-4f && i > std::size_t(s.attack * rate) + 16) break; // gone below hearing
        float v = 0;
        switch (voice) {
        case Voice::Sine:
            v = wave.at(f * t);
            break;
        case Voice::Bell: {
            const float k = slow.next();
            // Frequency modulation whose depth fades with k. The depth is in radians, hence the
            // division by kTau, as at() counts in periods. The ratio 3.5 and the slightly sharp
            // 2.01 give the uneven overtones of a bell.
            v = wave.at(f * t + 2.6 * k * wave.at(3.5 * f * t) / kTau) +
                0.25f * wave.at(2.01 * f * t) * k;
            break;
        }
        case Voice::Chime:
            v = wave.at(f * t + 3.2 * fast.next() * wave.at(5.4 * f * t) / kTau);
            break;
        case Voice::Pluck: {
            const std::size_t n = string.size();
            const float out = string[cursor];
            // Averaging neighbours wears off the high frequencies first; twice 0.4985 also loses
            // 0.3% on each pass, so the string falls silent.
            string[cursor] = 0.4985f * (out + string[(cursor + 1) % n]);
            cursor = (cursor + 1) % n;
            v = out * 1.4f;
            break;
        }
        case Voice::Keys:
            // Each partial is slightly sharp, as on a stiff string: the fifth by 0.0004 * 25, or
            // 1%.
            for (int k = 0; k < 5; ++k)
                v += wave.at((k + 1) * f * t * (1 + 0.0004 * (k + 1) * (k + 1))) *
                     kPartialLevels[k] * partials[k].next();
            // A short metallic strike at seven times the pitch, gone within a few tenths of a
            // second.
            v += 0.15f * wave.at(f * t + 0.8 * tine.next() * wave.at(7 * f * t) / kTau);
            break;
        case Voice::Pad:
            // Three saws, two of them detuned by 0.35% either way, beat slowly against each other;
            // the phase offsets keep them from starting in step.
            v = tone(
                (saw.at(f * t) + saw.at(f * 1.0035 * t + 0.33) + saw.at(f * 0.9965 * t + 0.66)) *
                0.4f);
            break;
        case Voice::Organ:
            v = 0.6f * wave.at(f * t) + 0.3f * wave.at(2 * f * t) + 0.15f * wave.at(3 * f * t) +
                0.08f * wave.at(4 * f * t);
            // A tremolo of 4% at 5.5 Hz, whatever the note's pitch.
            v *= 1 + 0.04f * wave.at(5.5 * t);
            break;
        case Voice::Bass:
            v = softClip(1.3f * (wave.at(f * t) + 0.35f * wave.at(2 * f * t) * body.next()));
            break;
        case Voice::Marimba:
            v = wave.at(f * t) + 0.4f * wave.at(4 * f * t) * knock.next();
            break;
        case Voice::Kick: {
            const float d = drop.next();
            // The phase is the integral of a falling frequency, 45 + 90 * d Hz, so the drum glides
            // from about 135 Hz down to 45 Hz. The note's own frequency plays no part.
            v = wave.at(45 * t + 90 * 0.04 * (1 - d));
            break;
        }
        case Voice::Hat: {
            const float n = random.uniform(-1, 1);
            v = (n - previousNoise) * 0.5f; // a simple high-pass: hiss without rumble
            previousNoise = n;
            break;
        }
        case Voice::Shaker: {
            const float n = random.uniform(-1, 1);
            v = tone(n - previousNoise);
            previousNoise = n;
            break;
        }
        case Voice::Noise:
            v = tone(random.uniform(-1, 1)) * 2.5f;
            break;
        }
        // Frames past the end of the mix are ignored by add, so a tail that does not fit is cut
        // off.
        mix.add(first + i, v * e * left, v * e * right);
    }
}

// Works in place and keeps the mix's length, so the recipe must leave room at the end for the
// tail.
void reverb(Mix& mix, float wet, float size) {
    // Four damped combs and two all-passes per side, the right side's delays a little longer.
    static constexpr std::array<int, 4> kCombs = {1116, 1188, 1277, 1356};
    static constexpr std::array<int, 2> kAllPasses = {556, 441};
    // The delays are counted in samples at 44100 Hz and scaled to the mix's rate. Size 0..1 gives
    // a feedback of 0.7 to 0.98; it must stay below 1 or the echoes would grow.
    const float scale = mix.rate() / 44100.f, feedback = 0.7f + 0.28f * size, damp = 0.25f;
    std::vector<float>& s = mix.samples();
    const std::size_t frames = mix.frames();
    for (int side = 0; side < 2; ++side) {
        std::vector<float> wetSignal(frames, 0.f);
        // The combs run side by side: each reads the dry signal and adds to wetSignal, so their
        // order does not matter.
        for (int delay : kCombs) {
            std::vector<float> line(std::size_t((delay + 23 * side) * scale), 0.f);
            float filtered = 0;
            std::size_t at = 0;
            for (std::size_t i = 0; i < frames; ++i) {
                const float out = line[at];
                // Smoothing inside the loop dulls each echo a little more than the one before.
                filtered = out * (1 - damp) + filtered * damp;
                line[at] = s[2 * i + side] * 0.12f + filtered * feedback;
                at = (at + 1) % line.size();
                wetSignal[i] += out;
            }
        }
        // These run in series, each replacing wetSignal with its output. The line must take the
        // input before that input is overwritten.
        for (int delay : kAllPasses) {
            std::vector<float> line(std::size_t((delay + 23 * side) * scale), 0.f);
            std::size_t at = 0;
            for (std::size_t i = 0; i < frames; ++i) {
                const float buffered = line[at];
                line[at] = wetSignal[i] + buffered * 0.5f;
                wetSignal[i] = buffered - wetSignal[i];
                at = (at + 1) % line.size();
            }
        }
        for (std::size_t i = 0; i < frames; ++i)
            s[2 * i + side] = s[2 * i + side] * (1 - wet * 0.5f) + wetSignal[i] * wet;
    }
}

std::optional<int> noteNumber(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    // Semitones above C, since octave numbers change at C and not at A.
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int n = kSteps[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#')
        ++n, ++at;
    else if (name[at] == 'b')
        --n, ++at;
    // Refuses a name that ends after its accidental, such as "C#".
    if (at >= name.size()) return std::nullopt;
    int octave = 0;
    bool negative = false;
    if (name[at] == '-') negative = true, ++at;
    // Exactly one digit must be left, so octaves run from -9 to 9.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
    octave = (name[at] - '0') * (negative ? -1 : 1);
    // Bb3 gives 12 * 4 + 10 = 58. An accidental may cross the octave: Cb4 is 59, the same as B3.
    return 12 * (octave + 1) + n;
}

double frequencyOf(int number) {
    // Note 69 is A4, and twelve semitones double the frequency: 60 gives about 261.6 Hz.
    return 440.0 * std::pow(2.0, (number - 69) / 12.0);
}

std::optional<double> pitchNamed(std::string_view name) {
    const auto n = noteNumber(name);
    return n ? std::optional<double>(frequencyOf(*n)) : std::nullopt;
}

void limit(Mix& mix, float peak) {
    float loudest = 0;
    for (float v : mix.samples())
        loudest = std::max(loudest, std::abs(v));
    // Quieter mixes are left alone, never raised.
    if (loudest <= peak || loudest == 0) return;
    for (float& v : mix.samples())
        v *= peak / loudest;
}

} // namespace tavolle::demo
