#pragma once
// The waits the script driver tests each frame: each owner registers the wait values it ends
// with the test that says the wait is over. Waits that their owner ends itself (the message's
// click, the effect the channels report) need no entry; a wait with no entry never ends here.

#include <cstdint>
#include <functional>
#include <map>

namespace tavolle {

class Game;

class WaitTable {
  public:
    using Ended = std::function<bool(Game&)>;

    // One test per wait value; a second registration is reported and ignored.
    void Register(std::uint32_t wait, Ended ended);
    bool Owns(std::uint32_t wait) const { return waits_.contains(wait); }
    // Whether the wait `wait` is over this frame (false for a wait nobody registered).
    bool HasEnded(Game& game, std::uint32_t wait) const;

  private:
    std::map<std::uint32_t, Ended> waits_;
};

} // namespace tavolle
