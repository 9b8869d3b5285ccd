#pragma once
// A movie system for tests: its players read nothing, draw one colour and end after a set
// number of updates while playing. Every player's calls are recorded for the test to check,
// also after the player is gone.

#include "platform/movie_player.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavolle::platform {

struct FakeMovieRecord {
    MovieSource source;
    bool opened = false;
    int plays = 0;
    int stops = 0;
    int updates = 0; // while playing
    std::optional<std::int64_t> seek;
    std::optional<std::int32_t> volume;
    bool destroyed = false;
};

class FakeMovieSystem final : public MovieSystem {
  public:
    std::unique_ptr<MoviePlayer> createPlayer(std::shared_ptr<Mixer> mixer, bool globalFocus,
                                              Clock& clock) override;

    // Players made from now on: open() fails; a playing movie ends after this many updates
    // (never by itself when 0); the colour it draws.
    bool refuseOpen = false;
    int updatesToEnd = 60;
    std::uint32_t colour = 0x204060;

    const std::vector<std::shared_ptr<FakeMovieRecord>>& players() const { return players_; }
    // Whether the last player made had a mixer, and kept its sound while inactive.
    bool hadSound() const { return hadSound_; }
    bool hadGlobalFocus() const { return hadGlobalFocus_; }

  private:
    std::vector<std::shared_ptr<FakeMovieRecord>> players_;
    bool hadSound_ = false;
    bool hadGlobalFocus_ = false;
};

// Installs the fake as the process-wide movie system while it lives.
class ScopedFakeMovieSystem {
  public:
    ScopedFakeMovieSystem() { setMovieSystem(&system); }
    ~ScopedFakeMovieSystem() { setMovieSystem(nullptr); }
    ScopedFakeMovieSystem(const ScopedFakeMovieSystem&) = delete;
    ScopedFakeMovieSystem& operator=(const ScopedFakeMovieSystem&) = delete;

    FakeMovieSystem system;
};

} // namespace tavolle::platform
