#pragma once
// A permanent screen task whose screen has not been built yet: start-up creates it in its
// place, hidden, so that the order of the permanent tasks and the pointers the game keeps are
// the final ones. Asked to show, it says once on standard error that its screen is not there
// yet, and stays hidden.

#include "tasks/task.h"

#include <string>
#include <string_view>

namespace tavolle::controls {

class PendingScreenTask : public Task {
  public:
    // `what`: the screen's name as the message gives it.
    explicit PendingScreenTask(std::string_view what) : what_(what) {}

    // Shown again (Action2), asked out (Action4), or shown by the screen's own operation.
    void Action2() override { Show(); }
    void Action4() override { Show(); }
    void Show();
    bool DrawsAsBefore() const override { return true; } // it draws nothing

    const std::string& what() const { return what_; }

    // Whether `what` has said so already (once per name for the whole run, so that the ten
    // save rows say it once).
    static bool Said(std::string_view what);

  private:
    std::string what_;
};

} // namespace tavolle::controls
