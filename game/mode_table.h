#pragma once
// The mode machine as a table: each screen registers the modes it owns (one mode bit each)
// with what happens when the mode opens, what it does every frame after the tasks have run,
// and what it does when the common return comes back to it. The controller's mode step only
// dispatches to the current mode's entry.

#include <cstdint>
#include <functional>
#include <map>

namespace tavolle {

class Game;

struct ModeHandlers {
    // The mode has just been entered through ModeTable::Open (the mode word is already set).
    std::function<void(Game&)> open = nullptr;
    // Every frame while the mode is current, after the task passes.
    std::function<void(Game&)> step = nullptr;
    // The common return has just gone back to this mode (the mode word is already set).
    std::function<void(Game&)> resume = nullptr;
};

class ModeTable {
  public:
    // Registers the handlers of one mode bit. A mode has one owner: registering it twice is a
    // programming error and reported on standard error; the first owner stays.
    void Register(std::uint32_t mode, ModeHandlers handlers);
    bool Owns(std::uint32_t mode) const { return modes_.contains(mode); }

    // Makes `mode` the game's mode and runs its opening.
    void Open(Game& game, std::uint32_t mode) const;
    // The current mode's step; a mode nobody owns does nothing.
    void Step(Game& game) const;
    // The common return out of a confirmation or the windows re-showing: the mode the game
    // came from, or normal play while a choice or the map waits; then that mode's resume.
    void Return(Game& game) const;

  private:
    const ModeHandlers* Find(std::uint32_t mode) const;

    std::map<std::uint32_t, ModeHandlers> modes_;
};

} // namespace tavolle
