/*
 * Turns parsed recipe tables into encoded sound files and hands them to the stage. One SoundMaker
 * serves a whole run: it first collects the speakers, then makes the products, and speech can only
 * use speakers already collected. Sounds, music and speech each read their fields, render samples,
 * encode them by the file name's ending and pass through one write step. Mistakes are gathered as
 * problems with their place in the recipe, and work goes on where it can, so one run reports many
 * of them. Seeds come from file names, so renaming a file also changes the seed it is rendered
 * with.
 */
#include "tools/demo_gen/sound_recipes.h"

#include "platform/bytes.h"
#include "sound/wav_writer.h"
#include "tools/demo_gen/music.h"
#include "tools/demo_gen/ogg_writer.h"
#include "tools/demo_gen/speech.h"
#include "tools/toml_reader/toml_reader.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tavolle::demo {
namespace {

using toml_reader::Fields;
using toml_reader::Problems;

// A seed from a name, so every file sounds its own way and the same way on every build.
std::uint32_t seedOf(std::string_view name) {
    // The 32-bit FNV-1a hash. Unsigned arithmetic wraps by definition, and the cast to an unsigned
    // byte keeps the result the same whether char is signed or not.
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ std::uint8_t(c)) * 16777619u;
    return h;
}

std::vector<std::uint8_t> wavOf(const std::vector<float>& samples, int channels, int rate) {
    std::vector<std::uint8_t> pcm(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Clamping comes first, since a sample beyond 1 would not fit 16 bits. Scaling by 32767
        // keeps both signs alike: 1 gives 32767, -1 gives -32767 and 0.5 gives 16384.
        const auto v = std::int16_t(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767));
        platform::storeU16(&pcm[2 * i], std::uint16_t(v));
    }
    platform::PcmFormat format;
    format.channels = std::uint16_t(channels);
    format.sampleRate = std::uint32_t(rate);
    format.bitsPerSample = 16;
    return wavFile(format, pcm);
}

// Holds the speakers between the two passes and refers to the stage without owning it, so the
// stage must outlive it. definitions() has to see every file with speakers before products()
// reaches speech that names them.
class SoundMaker {
  public:
    explicit SoundMaker(Stage& stage) : stage_(stage) {}

    // The speakers, which every file may use.
    void definitions(const toml::table& doc, Problems& problems) {
        // A missing list is normal, as a file may define no speakers.
        const toml::node* list = doc.get("speaker");
        if (!list || !list->as_array()) return;
        for (const toml::node& item : *list->as_array()) {
            const toml::table* t = item.as_table();
            if (!t) continue;
            Fields f(*t, "a speaker", problems);
            Speaker s;
            const std::string id = f.text("id").value_or("");
            s.pitch = f.number("pitch", s.pitch, 60, 800);
            s.range = f.number("range", s.range, 0, 1);
            s.brightness = f.number("brightness", s.brightness, 0.5, 1.5);
            s.pace = f.number("pace", s.pace, 0.3, 3);
            s.breath = float(f.number("breath", s.breath, 0, 1));
            if (id.empty()) problems.at(*t, "a speaker needs its id");
            // A later speaker with the same id replaces the earlier one.
            speakers_[id] = s;
        }
    }

    void products(const toml::table& doc, Problems& problems) {
        Fields top(doc, "a sound recipe", problems);
        // definitions() reads the speakers; here the key is only accepted as one that may appear.
        top.accept("speaker");
        for (const toml::table* t : top.tables("sound"))
            sound(*t, problems);
        for (const toml::table* t : top.tables("music"))
            music(*t, problems);
        for (const toml::table* t : top.tables("speech"))
            speech(*t, problems);
    }

  private:
    // The last step for every kind of sound. A missing name or archive, or empty data from a
    // failed encoding, is reported and nothing is written.
    void write(const std::string& archive, const std::string& name,
               const std::vector<std::uint8_t>& data, const toml::table& t, Problems& problems) {
        if (archive.empty() || name.empty()) {
            problems.at(t, "a sound needs its name and archive");
            return;
        }
        if (data.empty()) {
            problems.at(t, "the sound '" + name + "' could not be encoded");
            return;
        }
        stage_.write(archive, name, data);
    }

    // The encoded file, as its name says: ".wav" 16-bit PCM, else Ogg Vorbis.
    std::vector<std::uint8_t> encode(const std::string& name, const std::vector<float>& samples,
                                     int channels, int rate, float quality,
                                     const std::vector<OggComment>& comments = {}) {
        // Only these two spellings of the ending give a WAV file, which ignores quality and
        // comments. The Ogg encoder gets its seed from the name as well.
        if (name.ends_with(".wav") || name.ends_with(".WAV")) return wavOf(samples, channels, rate);
        return encodeOgg(samples, channels, rate, quality, comments, seedOf(name));
    }

    // Reads all notes before mixing any, because the mix needs its full length when it is created
    // and that depends on where the last note ends.
    void sound(const toml::table& t, Problems& problems) {
        Fields f(t, "a sound", problems);
        const std::string name = f.text("name").value_or(""),
                          archive = f.text("archive").value_or("");
        const int rate = int(f.integer("rate", 22050, 8000, 48000));
        const float wet = float(f.number("reverb", 0.12, 0, 1));
        const float quality = float(f.number("quality", 0.3, -0.1, 1));
        const bool loop = f.boolean("loop").value_or(false); // played looped: no fade at the end
        struct Planned {
            Voice voice;
            Note note;
        };
        std::vector<Planned> notes;
        double end = 0;
        for (const toml::table* n : f.tables("notes")) {
            Fields nf(*n, "a note", problems);
            const auto voice = named<Voice>(nf, "voice", voiceNamed, voiceNames());
            Note note;
            const std::string pitch = nf.text("pitch").value_or("A4");
            if (auto hz = pitchNamed(pitch))
                note.frequency = *hz;
            else
                problems.at(*n, "the pitch '" + pitch + "' must read like A4, C#5 or Bb3");
            note.start = nf.number("at", 0, 0, 600);
            note.length = nf.number("length", 0.1, 0.001, 600);
            note.level = float(nf.number("level", 0.5, 0, 1));
            note.pan = float(nf.number("pan", 0, -1, 1));
            // The default of -1 lies outside the range a recipe may give, so a note that leaves
            // the attack or release out differs from one that sets it to 0.
            note.attack = float(nf.number("attack", -1, 0, 10));
            note.release = float(nf.number("release", -1, 0, 10));
            // Without a voice there is nothing to play, so this note is dropped and does not
            // lengthen the sound; the remaining ones are still read and checked.
            if (!voice) {
                problems.at(*n, "a note needs its voice (" + std::string(voiceNames()) + ")");
                continue;
            }
            notes.push_back({*voice, note});
            end = std::max(end, note.start + note.length);
        }
        // Leaves half a second after the last note unless the recipe sets a length: a note at 1.2
        // lasting 0.4 ends at 1.6, giving 2.1 seconds.
        const double length = f.number("length", end + 0.5, 0.01, 600);
        Mix mix(rate, length);
        std::uint32_t seed = seedOf(name);
        // Each note gets the next seed, so equal notes do not share one. Inserting a note shifts
        // the seeds of those after it.
        for (const Planned& p : notes)
            playNote(mix, p.voice, p.note, seed++);
        // The order matters: the fade comes after the reverb so that the tail fades too, and the
        // limiter comes last so that it works on the finished level.
        if (wet > 0) reverb(mix, wet, 0.3f);
        if (!loop) fadeEnd(mix, 0.03);
        limit(mix, 0.89f);
        write(archive, name, encode(name, mix.samples(), 2, rate, quality), t, problems);
    }

    // Walks back from the last frame, which becomes silent, to full level at the start of the
    // fade. At 22050 Hz, 0.03 seconds is 661 frames; a shorter mix fades over its whole length.
    // Samples are interleaved in pairs, left and right scaled alike.
    static void fadeEnd(Mix& mix, double seconds) {
        const std::size_t n = std::min(mix.frames(), std::size_t(seconds * mix.rate()));
        for (std::size_t i = 0; i < n; ++i) {
            const float k = float(i) / float(n);
            const std::size_t at = mix.frames() - 1 - i;
            mix.samples()[2 * at] *= k;
            mix.samples()[2 * at + 1] *= k;
        }
    }

    // Returns a part even when fields are wrong: an unknown voice or pattern keeps the default.
    std::optional<Part> part(const toml::table& t, Problems& problems) {
        Fields f(t, "a part", problems);
        Part p;
        if (auto v = named<Voice>(f, "voice", voiceNamed, voiceNames())) p.voice = *v;
        if (auto v = named<Pattern>(f, "pattern", patternNamed,
                                    "held, arpeggio, strum, waltz, bass, beat, ticks, melody"))
            p.pattern = *v;
        p.level = float(f.number("level", p.level, 0, 1));
        p.pan = float(f.number("pan", p.pan, -1, 1));
        p.octave = int(f.integer("octave", p.octave, 1, 7));
        if (auto m = f.text("melody")) {
            // Notes separated by spaces; "|" between bars is allowed and ignored.
            for (std::size_t at = 0; at < m->size();) {
                // Only a space ends a word, and repeated spaces give empty words, which are
                // dropped. In "C4 | E4" the bar is stored as a word of its own, so code that reads
                // the melody will meet it.
                const std::size_t space = m->find(' ', at);
                const std::string word =
                    m->substr(at, space == std::string::npos ? std::string::npos : space - at);
                if (!word.empty()) p.melody.push_back(word);
                if (space == std::string::npos) break;
                at = space + 1;
            }
            // Writing a melody is enough to have it played, but a pattern named in the recipe
            // wins.
            if (!f.has("pattern")) p.pattern = Pattern::Melody;
        }
        return p;
    }

    // Renders one track for the piece and one for each named version. The versions share its
    // archive, chords and encoding quality.
    void music(const toml::table& t, Problems& problems) {
        Fields f(t, "a piece of music", problems);
        const std::string name = f.text("name").value_or(""),
                          archive = f.text("archive").value_or("");
        Piece piece;
        piece.rate = int(f.integer("rate", piece.rate, 8000, 48000));
        piece.tempo = f.number("tempo", piece.tempo, 20, 300);
        piece.beatsPerBar = int(f.integer("beats", piece.beatsPerBar, 2, 12));
        piece.introBars = int(f.integer("intro", piece.introBars, 0, 64));
        piece.reverb = float(f.number("reverb", piece.reverb, 0, 1));
        piece.chords = f.texts("chords").value_or(std::vector<std::string>{});
        const float quality = float(f.number("quality", 0.25, -0.1, 1));
        for (const toml::table* p : f.tables("part"))
            if (auto made = part(*p, problems)) piece.parts.push_back(std::move(*made));
        // At least one bar must remain after the intro to be looped: an intro of 4 needs 5 chords
        // or more. Nothing is rendered otherwise, the versions included.
        if (piece.chords.size() <= std::size_t(piece.introBars)) {
            problems.at(t, "a piece needs more bars of chords than its intro");
            return;
        }
        // Other versions of the piece (an arranged one, a slower one for the ending): the
        // same notes with other voices or another tempo.
        std::vector<std::pair<std::string, Piece>> versions;
        for (const toml::table* v : f.tables("version")) {
            Fields vf(*v, "a version", problems);
            // A full copy, taken once the parts are complete, so a version changes only what it
            // names and never touches the main piece.
            Piece other = piece;
            const std::string otherName = vf.text("name").value_or("");
            other.tempo = vf.number("tempo", piece.tempo, 20, 300);
            other.reverb = float(vf.number("reverb", piece.reverb, 0, 1));
            if (const toml::table* swaps = vf.subtable("voices")) {
                for (const auto& [from, to] : *swaps) {
                    const auto a = voiceNamed(from.str());
                    const auto b = voiceNamed(to.value<std::string>().value_or(""));
                    if (!a || !b) {
                        problems.at(to, "voices swaps one voice for another: bell = \"marimba\"");
                        continue;
                    }
                    // Swaps act on parts that earlier swaps may have changed: if A to B is
                    // followed by B to C, a part that began as A ends as C.
                    for (Part& p : other.parts)
                        if (p.voice == *a) p.voice = *b;
                }
            }
            if (otherName.empty())
                problems.at(*v, "a version needs its name");
            else
                versions.emplace_back(otherName, std::move(other));
        }
        renderTrack(name, archive, piece, quality, t, problems);
        for (const auto& [otherName, other] : versions)
            renderTrack(otherName, archive, other, quality, t, problems);
    }

    // Seeds the rendering by the track's own name, so a version has a different seed from the main
    // piece. Trouble met on the way is reported, but the track is still passed on to be written.
    void renderTrack(const std::string& name, const std::string& archive, const Piece& piece,
                     float quality, const toml::table& t, Problems& problems) {
        std::vector<std::string> trouble;
        const Track track = renderPiece(piece, seedOf(name), trouble);
        for (const std::string& message : trouble)
            problems.at(t, message);
        // The loop start travels inside the file as text, so a player can find it without the
        // recipe.
        const std::vector<OggComment> comments = {{"LOOPSTART", std::to_string(track.loopStart)}};
        write(archive, name, encode(name, track.samples, 2, piece.rate, quality, comments), t,
              problems);
    }

    // One table can yield several files, one for each word that eachWord() returns.
    void speech(const toml::table& t, Problems& problems) {
        for (const std::string& word : eachWord(t, problems))
            speechOnce(t, problems, word);
    }

    void speechOnce(const toml::table& t, Problems& problems, const std::string& word) {
        Fields f(t, "a voice", problems, word);
        // eachWord() has already dealt with this key, so it is only accepted here.
        f.accept("each");
        const std::string name = f.text("name").value_or(""),
                          archive = f.text("archive").value_or("");
        const std::string who = f.text("speaker").value_or("");
        const int syllables = int(f.integer("syllables", 8, 1, 200));
        const Mood mood =
            named<Mood>(f, "mood", moodNamed, "calm, happy, sad, surprised").value_or(Mood::Calm);
        const int rate = int(f.integer("rate", 22050, 8000, 48000));
        // An unknown speaker stops this file only; other words and tables go on.
        const auto speaker = speakers_.find(who);
        if (speaker == speakers_.end()) {
            problems.at(t, "no speaker '" + who + "'");
            return;
        }
        // The default seed keeps the low 16 bits of the name's hash, which fits the allowed range
        // when the full hash might not: 0x12345678 becomes 0x5678. A recipe can set a seed to try
        // another reading.
        const auto samples =
            speak(speaker->second, syllables, mood,
                  std::uint32_t(f.integer("seed", seedOf(name) & 0xFFFF, 0, 1 << 30)), rate);
        // Speech has one channel, unlike the stereo sounds and music.
        write(archive, name,
              encode(name, samples, 1, rate, float(f.number("quality", 0.2, -0.1, 1))), t,
              problems);
    }

    Stage& stage_;
    std::map<std::string, Speaker, std::less<>> speakers_;
};

} // namespace

bool makeSounds(const std::vector<RecipeFile>& files, Stage& stage,
                std::vector<std::string>& problems) {
    // One maker for all files lets speech in one file use a speaker from another; nothing is kept
    // for the next call.
    SoundMaker maker(stage);
    return makeFromRecipes(files, maker, problems);
}

} // namespace tavolle::demo
