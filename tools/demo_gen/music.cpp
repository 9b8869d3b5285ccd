/*
 * Renders a piece into a looping track with two samples per frame. Chord symbols become note
 * numbers, and every part plays into one shared mix, either as a pattern bar by bar or as a
 * written melody. The mix is longer than the piece, so that what still rings at the end can be
 * folded onto the loop start. Reverb must come before that fold and the limiter after it, since
 * folding adds samples together. Bad chords and notes are collected as problems while rendering
 * goes on.
 */
#include "tools/demo_gen/music.h"

#include "tools/demo_gen/named.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace tavolle::demo {

std::optional<Pattern> patternNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Pattern> kNames[] = {
        {"held", Pattern::Held},   {"arpeggio", Pattern::Arpeggio}, {"strum", Pattern::Strum},
        {"waltz", Pattern::Waltz}, {"bass", Pattern::Bass},         {"beat", Pattern::Beat},
        {"ticks", Pattern::Ticks}, {"melody", Pattern::Melody}};
    return byName(kNames, name);
}

// Splits a symbol into root, quality and bass. "Am7/G" at octave 4 gives G3 first, then A4, C5, E5
// and G5. The bass comes first because the waltz and bass patterns take chord[0] as their low
// note.
std::optional<std::vector<int>> chordNotes(std::string_view symbol, int octave) {
    if (symbol.empty()) return std::nullopt;
    std::string_view bass;
    if (const std::size_t slash = symbol.find('/'); slash != std::string_view::npos) {
        bass = symbol.substr(slash + 1);
        symbol = symbol.substr(0, slash);
    }
    // The root: a letter with an optional sharp or flat.
    std::size_t at = 1;
    if (symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b')) at = 2;
    const auto root = noteNumber(std::string(symbol.substr(0, at)) + std::to_string(octave));
    if (!root) return std::nullopt;
    static const std::pair<std::string_view, std::vector<int>> kQualities[] = {
        {"", {0, 4, 7}},       {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}}, {"sus4", {0, 5, 7}}, {"sus2", {0, 2, 7}},  {"add9", {0, 4, 7, 14}},
        {"dim", {0, 3, 6}},    {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}},
    };
    const std::string_view quality = symbol.substr(at);
    // The whole quality must match, so "m" does not catch "m7", and the empty name stands for a
    // plain major chord.
    for (const auto& [name, steps] : kQualities) {
        if (name != quality) continue;
        std::vector<int> notes;
        if (!bass.empty()) {
            const auto b = noteNumber(std::string(bass) + std::to_string(octave - 1));
            if (!b) return std::nullopt;
            notes.push_back(*b);
        }
        for (int step : steps)
            notes.push_back(*root + step);
        return notes;
    }
    return std::nullopt;
}

namespace {

struct MelodyNote {
    std::optional<int> note; // none: a rest
    double beats = 1;
};

std::optional<MelodyNote> melodyNote(std::string_view word) {
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    MelodyNote m;
    const std::string_view pitch = word.substr(0, colon), length = word.substr(colon + 1);
    const auto [end, error] =
        std::from_chars(length.data(), length.data() + length.size(), m.beats);
    // The end check refuses trailing text such as "1x", which from_chars alone would accept as 1.
    if (error != std::errc() || end != length.data() + length.size() || m.beats <= 0)
        return std::nullopt;
    if (pitch != "r") {
        m.note = noteNumber(pitch);
        if (!m.note) return std::nullopt;
    }
    return m;
}

class Renderer {
  public:
    Renderer(const Piece& piece, Mix& mix, std::uint32_t seed)
        : piece_(piece), mix_(mix), seed_(seed) {}

    double beat() const { return 60.0 / piece_.tempo; }
    double bar() const { return beat() * piece_.beatsPerBar; }

    void note(const Part& part, double start, double length, int number, float level, float pan) {
        Note n;
        n.start = start;
        n.length = length;
        n.frequency = frequencyOf(number);
        n.level = level;
        n.pan = std::clamp(part.pan + pan, -1.f, 1.f);
        // The running count gives each note a seed of its own, so adding or reordering notes
        // changes the seeds of those after them. The unsigned product simply wraps.
        playNote(mix_, part.voice, n, seed_ + std::uint32_t(++count_) * 7919u);
    }

    // The chord must not be empty, as several patterns read chord[0].
    void chordPart(const Part& part, std::size_t barIndex, const std::vector<int>& chord) {
        const double t0 = barIndex * bar(), b = beat();
        const float level = part.level;
        const int beats = piece_.beatsPerBar;
        switch (part.pattern) {
        case Pattern::Held:
            // Dividing by the square root of the note count keeps fuller chords from getting much
            // louder: each of four notes plays at half level.
            for (std::size_t i = 0; i < chord.size(); ++i)
                note(part, t0, bar() * 0.98, chord[i], level / std::sqrt(float(chord.size())),
                     (i % 2 ? 0.2f : -0.2f));
            break;
        case Pattern::Arpeggio:
            for (int e = 0; e < 2 * beats; ++e) {
                // One step more than the chord has notes; the extra one is the first note an
                // octave up. A triad in a bar of four beats plays its three notes and that one,
                // twice.
                const std::size_t k = std::size_t(e) % (chord.size() + 1);
                const int n = k < chord.size() ? chord[k] : chord[0] + 12;
                note(part, t0 + e * b / 2, b * 0.9, n, level * (e % 2 ? 0.8f : 1.f),
                     (e % 2 ? 0.25f : -0.25f));
            }
            break;
        case Pattern::Strum:
            // Each note starts 12 ms after the one before, so the chord is rolled and its third
            // note comes 24 ms late.
            for (int k = 0; k < beats; ++k)
                for (std::size_t i = 0; i < chord.size(); ++i)
                    note(part, t0 + k * b + 0.012 * double(i), b * 0.8, chord[i],
                         level * (k == 0 ? 1.f : 0.75f) / std::sqrt(float(chord.size())), 0);
            break;
        case Pattern::Waltz:
            note(part, t0, b * 0.95, chord[0] - 12, level, 0);
            for (int k = 1; k < beats; ++k)
                for (std::size_t i = 1; i < chord.size(); ++i)
                    note(part, t0 + k * b, b * 0.7, chord[i],
                         level * 0.6f / std::sqrt(float(chord.size())), 0.15f);
            break;
        case Pattern::Bass: {
            const int root = chord[0] - 12;
            note(part, t0, b * 1.8, root, level, 0);
            // In a bar of three beats, the note at 3 * b would already fall into the next bar.
            if (beats >= 4) note(part, t0 + 2 * b, b * 0.9, root + 7, level * 0.8f, 0);
            if (beats >= 4) note(part, t0 + 3 * b, b * 0.9, root + 12, level * 0.7f, 0);
            break;
        }
        case Pattern::Beat:
            for (int k = 0; k < beats; k += 2)
                note(part, t0 + k * b, 0.1, 36, level, 0);
            break;
        case Pattern::Ticks:
            for (int e = 0; e < 2 * beats; ++e)
                note(part, t0 + e * b / 2, 0.03, 90, level * (e % 2 ? 0.6f : 1.f), 0.3f);
            break;
        case Pattern::Melody:
            break;
        }
    }

    void melodyPart(const Part& part, std::vector<std::string>& problems) {
        double t = 0;
        for (const std::string& word : part.melody) {
            if (word == "|") continue;
            const auto m = melodyNote(word);
            if (!m) {
                problems.push_back("the melody note '" + word +
                                   "' must read NOTE:BEATS (\"E5:1\", \"r:0.5\" for a rest)");
                // A refused word takes no time, so the notes after it move earlier.
                continue;
            }
            if (m->note) note(part, t, m->beats * beat() * 0.92, *m->note, part.level, 0);
            // Advances by the full length although the note sounds for 92% of it, which leaves a
            // small gap. A rest only advances.
            t += m->beats * beat();
        }
    }

  private:
    const Piece& piece_;
    Mix& mix_;
    std::uint32_t seed_;
    int count_ = 0;
};

} // namespace

Track renderPiece(const Piece& piece, std::uint32_t seed, std::vector<std::string>& problems) {
    const double bar = 60.0 / piece.tempo * piece.beatsPerBar;
    // One chord fills one bar: at tempo 120 with four beats a bar lasts 2 seconds, so eight chords
    // make 16 and the mix holds 20.
    const double length = bar * double(piece.chords.size());
    constexpr double kTail = 4; // seconds of release and reverb that fold back
    Mix mix(piece.rate, length + kTail);
    Renderer render(piece, mix, seed);

    std::vector<std::vector<int>> chords;
    for (const std::string& symbol : piece.chords) {
        auto notes = chordNotes(symbol, 4);
        if (!notes) {
            problems.push_back("unknown chord '" + symbol + "'");
            // The replacement chord keeps the bar count, so later bars stay in time.
            notes = std::vector<int>{60, 64, 67};
        }
        chords.push_back(*notes);
    }
    for (const Part& part : piece.parts) {
        if (part.pattern == Pattern::Melody) {
            render.melodyPart(part, problems);
            continue;
        }
        for (std::size_t i = 0; i < chords.size(); ++i) {
            std::vector<int> voiced = chords[i];
            // Chords were built at octave 4, so a part at octave 3 moves down by 12.
            for (int& n : voiced)
                n += 12 * (part.octave - 4);
            render.chordPart(part, i, voiced);
        }
    }
    reverb(mix, piece.reverb, 0.6f);

    // Fold what rings past the end onto the loop start, then cut at the end.
    Track track;
    const std::size_t end = std::size_t(std::llround(length * piece.rate));
    track.loopStart = std::size_t(std::llround(bar * piece.introBars * piece.rate));
    std::vector<float>& s = mix.samples();
    for (std::size_t i = end; i < mix.frames(); ++i) {
        // Frame end + k is added to loopStart + k, so the tail lands after the intro, where
        // playback resumes. A loop shorter than the tail takes only as much as fits.
        const std::size_t to = track.loopStart + (i - end);
        if (to >= end) break;
        s[2 * to] += s[2 * i];
        s[2 * to + 1] += s[2 * i + 1];
    }
    s.resize(end * 2);
    limit(mix, 0.89f);
    // `s` refers to the mix's own samples, so they can be moved out only after limit() has worked
    // on them.
    track.samples = std::move(s);
    return track;
}

} // namespace tavolle::demo
