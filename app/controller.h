#pragma once
// What the program shell needs of the game controller: start it, run its logical frame and its
// draw pass, and know whether a movie owns the window. The game controller implements it; until
// it exists TestPatternController stands in.

namespace tavolle {

class InputManager;

class Controller {
  public:
    // Deleting the controller shuts it down: it saves what must be saved and releases all.
    virtual ~Controller() = default;

    // Creates the window and everything the game runs on; false when a step failed (the step
    // has told the player).
    virtual bool Start() = 0;
    // One logical frame: input, script, modes, tasks.
    virtual void Update() = 0;
    // Draws every task onto the back buffer.
    virtual void Draw() = 0;
    virtual bool IsMoviePlaying() const = 0;

    // The two music channels, paused and resumed when the window loses and regains the focus.
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual bool IsBossScreenShown() const = 0;
};

// The running controller, set by Application::Init for the whole run; null before and after.
// Process-wide because the window and screen code reach it from everywhere, as it reaches them.
extern Controller* gameController;

// The input devices, made by the controller's start-up and read by the frame loop's input
// poll; null before and after. Process-wide like the other objects the controller publishes.
extern InputManager* inputManager;

} // namespace tavolle
