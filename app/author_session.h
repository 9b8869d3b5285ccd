#pragma once
// What the game does for an author who started it with options (app/author_options.h): the
// overlay folder in front of the archives and the reload key, the start at a chosen script,
// and the record and replay of a play's input. Without options there is no session and the
// game is as it always was.

#include "app/author_options.h"
#include "input/input_state.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tavolle {

struct ArchiveSets;
class ScriptVM;
class GameOperations;

// One frame's recorded input: everything the poll gives, and the wheel.
struct RecordedInput {
    std::uint32_t triggered = 0, held = 0;
    int mouseX = 0, mouseY = 0;
    std::uint8_t left = 0, right = 0, middle = 0;
    int wheel = 0;
    std::map<std::uint8_t, std::pair<std::uint8_t, std::uint8_t>> keys; // new, held
    friend bool operator==(const RecordedInput&, const RecordedInput&) = default;
};

class AuthorSession {
  public:
    explicit AuthorSession(AuthorOptions options);
    ~AuthorSession(); // ends the record

    const AuthorOptions& options() const { return options_; }

    // Opens the record or reads the replay, and gives the random seed of the play: the
    // recorded one, else `fresh` (written into the record). False, with the reason.
    [[nodiscard]] bool Begin(unsigned& seed, unsigned fresh, std::string& error);
    // Puts the overlay folder in front of every archive set, before the archives are added.
    [[nodiscard]] bool AddOverlay(ArchiveSets& sets, std::string& error) const;
    // Loads the chosen script at its entry; false (and said on standard error) when there is
    // none or it is not in the archives, and the game then starts as usual.
    bool StartScript(GameOperations& game, ScriptVM& script, const ArchiveSets& sets) const;

    // At the start of each update: writes the frame's input into the record, or replaces it
    // with the recorded one.
    void Frame(InputState& input);
    // The frame's wheel: recorded, or replaced.
    int Wheel(int taken);
    // The reload key (F5, with an overlay only), taken from the input so nothing else sees
    // it: the overlay's files are read again and the current script reloaded at its scene.
    bool TakeReloadKey(InputState& input) const;
    void Reload(GameOperations& game, ScriptVM& script, ArchiveSets& sets,
                std::string_view scriptName) const;

    // The frames seen so far.
    std::uint64_t frame() const { return frame_; }

  private:
    void WriteFrame();

    AuthorOptions options_;
    std::FILE* record_ = nullptr;
    std::map<std::uint64_t, RecordedInput> replay_;
    std::uint64_t replayEnd_ = 0;
    RecordedInput current_, written_;
    bool anyWritten_ = false;
    std::uint64_t frame_ = 0;
};

// The record file: "tavolle record 1", "seed N", then one line per frame whose input differs
// from the frame before ("F triggered held x y left right middle wheel" and the keys down as
// "code:new:held", in hexadecimal), and "end F" after the last frame.
[[nodiscard]] bool ReadRecord(std::string_view text, unsigned& seed,
                              std::map<std::uint64_t, RecordedInput>& frames, std::uint64_t& end,
                              std::string& error);

} // namespace tavolle
