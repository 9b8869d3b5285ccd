#pragma once
// Music for the demo game: pieces written as chord progressions, accompaniment patterns and
// melodies, rendered with the synthesiser into a track whose loop point falls exactly on a
// bar line and whose end flows back into that point without a seam.

#include "tools/demo_gen/synth.h"

#include <string>
#include <vector>

namespace tavolle::demo {

enum class Pattern {
    Held,     // the chord for the whole bar
    Arpeggio, // the chord's notes one after the other, in eighths
    Strum,    // the chord on every beat
    Waltz,    // the root on the first beat, the chord on the others
    Bass,     // the root, on the first and third beats (and the fifth between)
    Beat,     // a soft kick on the first and third beats
    Ticks,    // a hat on every eighth
    Melody,   // the notes of `melody`
};
std::optional<Pattern> patternNamed(std::string_view name);

struct Part {
    Voice voice = Voice::Pad;
    Pattern pattern = Pattern::Held;
    float level = 0.3f;
    float pan = 0;
    int octave = 4;                  // where chords and roots are voiced
    std::vector<std::string> melody; // "E5:1", "r:0.5" (rest), lengths in beats
};

struct Piece {
    int rate = 32000;  // enough for these voices, and quicker to make and to encode
    double tempo = 90; // beats per minute
    int beatsPerBar = 4;
    int introBars = 1;               // bars before the loop point
    std::vector<std::string> chords; // one a bar: "C", "Am", "F#m7", "G/B", "Bbmaj7", "Dsus4"
    std::vector<Part> parts;
    float reverb = 0.25f;
};

struct Track {
    std::vector<float> samples; // stereo, interleaved
    std::size_t loopStart = 0;  // in frames
};

// The chord's notes as MIDI numbers, voiced from `octave`; nullopt for an unknown symbol.
std::optional<std::vector<int>> chordNotes(std::string_view symbol, int octave);

// Renders the piece: the intro, then the looped bars, their tails folded back onto the loop
// start so that playing on from the end into the loop sounds continuous. Problems (an
// unknown chord, a note that does not read) are appended.
Track renderPiece(const Piece& piece, std::uint32_t seed, std::vector<std::string>& problems);

} // namespace tavolle::demo
