#pragma once
// Movies: the script's movie command starts the movie task and waits until it has ended; a
// left or right click, FunctionA or FunctionB ends it early. The end of a scene (a load, the
// return to the title) ends it too; F1's cover screen holds it.

namespace tavolle {

class Game;
class MovieTask;

void RegisterMovieScreen(Game& game);
// The movie task that is playing, or null.
MovieTask* RunningMovie(const Game& game);

} // namespace tavolle
