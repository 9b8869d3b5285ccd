/*
 * Connects movie playback to the script and the game's hooks. The command adds a task and sets the
 * movie wait, which holds the script until no movie owns the screen or the player stops it. The
 * exclusive owner is the one shared link: the wait and the hooks look the task up there instead of
 * keeping a pointer that could outlive it.
 */
#include "screens/movie/movie_screen.h"

#include "game/game.h"
#include "game/modes.h"
#include "input/input_state.h"
#include "resources/archive_plan.h"
#include "screens/movie/movie_task.h"
#include "tasks/task_manager.h"

namespace tavolle {
namespace {

enum Command : int {
    kMovie = 5, // file, level (percent), start position (ms)
};

// The player's "stop": a left or right click, FunctionA or FunctionB.
bool StopAsked(const InputState& input) {
    return input.clicked() || (input.right & MousePressed) || (input.triggered & InputFunctionB);
}

} // namespace

MovieTask* RunningMovie(const Game& game) {
    return dynamic_cast<MovieTask*>(game.frame.exclusiveOwner);
}

void RegisterMovieScreen(Game& game) {
    game.commands.Register(kMovie, [](Game& g, const CommandCall& call) {
        MovieRequest request{&g, g.archives ? &g.archives->main : nullptr,
                             std::string(call.Text(0)), call[1], call[2]};
        AddTask(new MovieTask, paramOf(&request));
        g.wait = wait::Movie;
        return 0;
    });
    game.waits.Register(wait::Movie, [](Game& g) {
        MovieTask* movie = RunningMovie(g);
        // A movie that failed in Create has already given up the screen, so the wait ends at its
        // first check.
        if (!movie) return true;
        if (!StopAsked(g.input)) return false;
        movie->Action1();
        return true;
    });
    game.hooks.Attach(HookPoint::SceneEnd, [](Game& g) {
        if (MovieTask* movie = RunningMovie(g)) movie->Action1();
    });
    game.hooks.Attach(HookPoint::CoverShown, [](Game& g) {
        if (MovieTask* movie = RunningMovie(g)) movie->Pause();
    });
    game.hooks.Attach(HookPoint::CoverHidden, [](Game& g) {
        if (MovieTask* movie = RunningMovie(g)) movie->Resume();
    });
}

} // namespace tavolle
