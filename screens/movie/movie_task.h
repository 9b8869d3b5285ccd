#pragma once
// The movie task: plays one movie of the main archive set over the whole screen, with its
// sound through the game's mixer, and ends itself when the movie has ended. While it lives it
// owns the whole screen (the game's exclusive owner): nothing else is drawn, the game counts
// as playing a movie, and the script's movie wait goes on.
//
// A movie that cannot be found or played is skipped: one line on standard error, and the task
// ends at once, so the story goes on as if it had been watched.

#include "platform/clock.h"
#include "platform/movie_player.h"
#include "tasks/task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavolle {

class ArchiveSet;
class Game;
class Surface;

// A level in percent (100 = as recorded) as hundredths of a decibel for the player: the level
// on the 256 scale (percent × 256 / 100) through the volume law, kept within silent..full.
// 100 gives 0, 50 gives -602; above 100 plays at full level, 0 and below are silent.
std::int32_t movieVolume(int percent);

// What the movie command asks for.
struct MovieRequest {
    Game* game = nullptr;            // whose screen the movie takes over
    const ArchiveSet* set = nullptr; // the main set, where the movie is a stored entry
    std::string name;                // GBK
    int levelPercent = 100;
    int startMs = 0;
};

// Time counted in game frames, 16, 17 and 17 ms in turn like the frame loop's cadence: the
// clock of a movie without sound (or in a silent game), so that it keeps pace with the game
// and stands still while the game does (a covered screen, an inactive window).
class FrameClock final : public platform::Clock {
  public:
    std::uint32_t now() override { return now_; }
    void sleep(std::uint32_t milliseconds) override { now_ += milliseconds; }
    void advanceFrame() {
        now_ += cycle_ == 0 ? 16 : 17;
        cycle_ = (cycle_ + 1) % 3;
    }

  private:
    std::uint32_t now_ = 0;
    int cycle_ = 0;
};

class MovieTask final : public Task {
  public:
    // param: paramOf(&request); the request is read during Create only.
    void Create(TaskParam param) override;
    void Destroy() override;
    void Update() override;
    // Draws the current picture over the whole current target, between black bars.
    void Draw() override;
    // Ends the movie early (the player's click): stopped, and the task ends.
    void Action1() override;
    // Holds the movie, picture and sound, where it is (under the cover screen), and goes on.
    void Pause();
    void Resume();
    void Kill() override;

    // Draws into a given surface instead of the current target.
    void DrawInto(Surface& target);

  private:
    void end();
    Game* game_ = nullptr;
    std::string name_;
    FrameClock clock_;
    std::unique_ptr<platform::MoviePlayer> player_;
};

} // namespace tavolle
