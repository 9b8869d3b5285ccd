/*
 * Carries out the author options on the running game: overlay folder, chosen script, reload,
 * record and replay. Begin has to come first, since it opens the record or loads the replay and
 * settles the random seed. After that, Frame runs once per update and Wheel follows it within the
 * same frame, both working on current_. A recorded frame is therefore written one Frame call
 * later, when its wheel is known, and the destructor writes the last one. ReadRecord reads back
 * the text that Begin, WriteFrame and the destructor produce.
 */
#include "app/author_session.h"

#include "game/game.h"
#include "input/scan_codes.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "resources/archive_plan.h"
#include "script/script_vm.h"

#include <cinttypes>
#include <sstream>

namespace tavolle {
namespace {

constexpr std::string_view kRecordHeader = "tavolle record 1";

RecordedInput Snapshot(const InputState& input) {
    // The wheel starts at 0 here and is filled in by Wheel later in the frame.
    RecordedInput r{input.triggered, input.held, input.mouseX,
                    input.mouseY,    input.left, input.right,
                    input.middle,    0,          {}};
    // Only keys with a nonzero state are kept, which keeps the record lines short and the
    // comparison in WriteFrame exact.
    for (int code = 0; code < 256; ++code)
        if (input.newKeys[code] || input.heldKeys[code])
            r.keys[static_cast<std::uint8_t>(code)] = {input.newKeys[code], input.heldKeys[code]};
    return r;
}

void Apply(const RecordedInput& r, InputState& input) {
    input.triggered = r.triggered;
    input.held = r.held;
    input.mouseX = r.mouseX;
    input.mouseY = r.mouseY;
    input.left = r.left;
    input.right = r.right;
    input.middle = r.middle;
    // The recorded map lists only the keys that are down, so the others must be cleared or the
    // real keyboard would show through. The wheel is not set here; it goes through Wheel.
    input.newKeys = {};
    input.heldKeys = {};
    for (const auto& [code, states] : r.keys) {
        input.newKeys[code] = states.first;
        input.heldKeys[code] = states.second;
    }
}

std::string Say(std::string_view gbk) {
    return platform::gbkToUtf8(gbk);
}

} // namespace

AuthorSession::AuthorSession(AuthorOptions options) : options_(std::move(options)) {}

AuthorSession::~AuthorSession() {
    if (!record_) return;
    // The last frame is still pending. After three Frame calls this writes frame 2, if it changed,
    // and then "end 3", the number of frames.
    WriteFrame();
    std::fprintf(record_, "end %" PRIu64 "\n", frame_);
    // Buffered output may fail only on closing, so the result is checked here.
    if (std::fclose(record_) != 0)
        std::fprintf(stderr, "tavolle: the record %s could not be written in full\n",
                     options_.record->string().c_str());
}

bool AuthorSession::Begin(unsigned& seed, unsigned fresh, std::string& error) {
    seed = fresh;
    if (options_.record) {
        record_ = std::fopen(options_.record->c_str(), "w");
        if (!record_) {
            error = "cannot write the record " + options_.record->string();
            return false;
        }
        std::fprintf(record_, "%s\nseed %u\n", kRecordHeader.data(), seed);
    }
    if (options_.replay) {
        const auto bytes = platform::readWholeFileHost(*options_.replay);
        if (!bytes) {
            error = "cannot read the record " + options_.replay->string();
            return false;
        }
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        // Replaces the fresh seed with the recorded one, so that the play draws from the same
        // random start.
        if (!ReadRecord(text, seed, replay_, replayEnd_, error)) {
            error = options_.replay->string() + ": " + error;
            return false;
        }
    }
    return true;
}

bool AuthorSession::AddOverlay(ArchiveSets& sets, std::string& error) const {
    if (!options_.overlay) return true;
    // The overlay path is converted to GBK for addFolder; a path that has no GBK form fails with
    // the same message as a folder that is refused.
    const auto folder = platform::utf8ToGbk(options_.overlay->string());
    // The files stand in front of every set: each is found where the game looks for its name.
    for (ArchiveSet* set : {&sets.voice, &sets.stand, &sets.face, &sets.thumbnail, &sets.main})
        if (!folder || !set->addFolder(*folder)) {
            error = "the overlay folder " + options_.overlay->string() + " does not exist";
            return false;
        }
    return true;
}

bool AuthorSession::StartScript(GameOperations& game, ScriptVM& script,
                                const ArchiveSets& sets) const {
    if (!options_.script) return false;
    const std::string& name = *options_.script;
    // Checked before LoadScript, so a misspelt name leaves the game's state untouched and the
    // usual start can follow.
    if (!sets.main.findEntry(name)) {
        std::fprintf(stderr,
                     "tavolle: --script: %s is not in the archives; the game starts as usual\n",
                     Say(name).c_str());
        return false;
    }
    game.LoadScript(name, options_.entry);
    if (script.codeCount() == 0) return false; // said by LoadScript
    // Entry 0 is sought too, but a script without it gets no message, since 0 is also the default.
    if (!script.SeekEntry(options_.entry) && options_.entry != 0)
        std::fprintf(stderr, "tavolle: --entry: %s has no entry %d; it starts at its first line\n",
                     Say(name).c_str(), static_cast<int>(options_.entry));
    return true;
}

void AuthorSession::Frame(InputState& input) {
    if (record_) {
        // At the first call no frame is complete yet. From then on the frame written is the
        // previous one, before current_ is overwritten.
        if (frame_ > 0) WriteFrame();
        current_ = Snapshot(input);
    } else if (options_.replay) {
        // A frame without an entry keeps current_ as it is, because the record holds only changes.
        // With entries at 0 and 5 and an end of 8, frames 1 to 4 repeat frame 0, frames 6 and 7
        // repeat frame 5, and from 8 on the input is empty.
        if (frame_ >= replayEnd_)
            current_ = {}; // the play is over: nobody touches anything
        else if (const auto it = replay_.find(frame_); it != replay_.end())
            current_ = it->second;
        Apply(current_, input);
    }
    ++frame_;
}

int AuthorSession::Wheel(int taken) {
    // Must follow Frame: before it, current_ still belongs to the previous frame and the wheel
    // would be recorded there.
    if (record_) current_.wheel = taken;
    return options_.replay ? current_.wheel : taken;
}

void AuthorSession::WriteFrame() {
    // Both states start out empty, so an untouched opening writes no line, and a replay starts
    // from the same empty state. This also returns early when Frame never ran, where frame_ - 1
    // would wrap around. A wheel turn lasting one frame gives two lines, one for the turn and one
    // for the return to 0.
    if (current_ == written_) return;
    const RecordedInput& r = current_;
    std::fprintf(record_, "%" PRIu64 " %" PRIx32 " %" PRIx32 " %d %d %x %x %x %d", frame_ - 1,
                 r.triggered, r.held, r.mouseX, r.mouseY, r.left, r.right, r.middle, r.wheel);
    for (const auto& [code, states] : r.keys)
        std::fprintf(record_, " %x:%x:%x", code, states.first, states.second);
    std::fputc('\n', record_);
    std::fflush(record_); // a play that crashes still leaves its record
    written_ = current_;
}

bool AuthorSession::TakeReloadKey(InputState& input) const {
    if (!options_.overlay || !input.keyNew(KeyF5)) return false;
    // Clears only the new press; the held state of F5 stays in the input.
    input.newKeys[KeyF5] = 0;
    return true;
}

void AuthorSession::Reload(GameOperations& game, ScriptVM& script, ArchiveSets& sets,
                           std::string_view scriptName) const {
    // The folders are read again before LoadScript, so that the load below finds files added or
    // changed since the last time.
    for (ArchiveSet* set : {&sets.voice, &sets.stand, &sets.face, &sets.thumbnail, &sets.main})
        set->refreshLooseFiles();
    // Scene and name are taken before the load: LoadScript replaces the running script, and the
    // view may point at text that the load changes.
    const int scene = script.currentScene();
    const std::string name(scriptName);
    game.StoreReadFlags();
    game.LoadScript(name, 0);
    if (scene >= 0 && !script.SeekScene(scene))
        std::fprintf(stderr, "tavolle: F5: %s has no scene %d now; it starts at entry 0\n",
                     Say(name).c_str(), scene);
    std::fprintf(stderr, "tavolle: F5: %s reloaded at scene %d\n", Say(name).c_str(), scene);
}

// Checks the record strictly and stops at the first bad line, naming its number. On failure `seed`
// and `frames` may already hold what was read before that line, so the caller must not use them.
bool ReadRecord(std::string_view text, unsigned& seed,
                std::map<std::uint64_t, RecordedInput>& frames, std::uint64_t& end,
                std::string& error) {
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    const auto bad = [&](std::string_view what) {
        error = "line " + std::to_string(number) + ": " + std::string(what);
        return false;
    };
    ++number;
    if (!std::getline(lines, line) || line != kRecordHeader)
        return bad("this is no record of a play (it starts with \"tavolle record 1\")");
    ++number;
    if (!std::getline(lines, line) || std::sscanf(line.c_str(), "seed %u", &seed) != 1)
        return bad("the seed is missing");
    std::optional<std::uint64_t> last;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "end") {
            // The end is a count, so it must lie beyond the last frame: after frame 5 the smallest
            // valid end is 6. A record without frame lines may end at any number. Lines after the
            // end are not read.
            if (!(words >> end) || (last && end <= *last)) return bad("a bad end");
            return true;
        }
        RecordedInput r;
        std::uint64_t frame = 0;
        // Read as wide integers, so that a value above FF is refused instead of being cut to a
        // byte.
        unsigned left = 0, right = 0, middle = 0;
        if (std::sscanf(line.c_str(), "%" SCNu64 " %" SCNx32 " %" SCNx32 " %d %d %x %x %x %d",
                        &frame, &r.triggered, &r.held, &r.mouseX, &r.mouseY, &left, &right, &middle,
                        &r.wheel) != 9 ||
            left > 0xFF || right > 0xFF || middle > 0xFF)
            return bad("a frame is not \"F triggered held x y left right middle wheel keys...\"");
        // Strictly rising numbers also mean that no entry in `frames` is overwritten by a later
        // line.
        if (last && frame <= *last) return bad("the frames do not increase");
        r.left = static_cast<std::uint8_t>(left);
        r.right = static_cast<std::uint8_t>(right);
        r.middle = static_cast<std::uint8_t>(middle);
        // `first` already took the frame number, so eight more words finish the nine. In "12 0 0
        // 100 50 1 0 0 0 1d:1:1" the loop below then starts at "1d:1:1".
        for (int skip = 0; skip < 8; ++skip)
            words >> first; // past the nine numbers
        for (std::string key; words >> key;) {
            unsigned code = 0, pressed = 0, held = 0;
            if (std::sscanf(key.c_str(), "%x:%x:%x", &code, &pressed, &held) != 3 || code > 0xFF ||
                pressed > 0xFF || held > 0xFF)
                return bad("a key is not \"code:new:held\"");
            r.keys[static_cast<std::uint8_t>(code)] = {static_cast<std::uint8_t>(pressed),
                                                       static_cast<std::uint8_t>(held)};
        }
        frames[frame] = std::move(r);
        last = frame;
    }
    // Reaching the end of the text without an "end" line refuses the whole record, even if all its
    // frames were valid.
    return bad("the record has no end (the play did not end)");
}

} // namespace tavolle
