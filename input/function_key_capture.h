#pragma once
// Re-assigning function key A, B or C on the keyboard or on the game controller, as the
// configuration page does it: wait until the keys are free, take the next key or button,
// swap it with the function key that had it, and wait until everything is released again.
//
// The page drives it once per frame in place of its own input handling. It tells the page
// what to show through the events of update; the page plays the sound, closes the prompt and
// redraws the labels.

#include "input/input_manager.h"
#include "input/input_state.h"
#include "persist/config.h"

#include <cstdint>
#include <string>

namespace tavolle {

enum class FunctionKeyItem {
    KeyboardA,
    KeyboardB,
    KeyboardC,
    ControllerA,
    ControllerB,
    ControllerC
};

// The prompt shown while the item waits for its key (GBK).
std::string capturePrompt(FunctionKeyItem item);

class FunctionKeyCapture {
  public:
    enum class Event {
        None,
        // The key or button is assigned (maps of the record and the devices updated; the
        // function key that had it before took the item's old one): play system sound 1,
        // close the prompt, redraw the three labels of the item's device.
        Assigned,
        // A right click or Esc cancelled: play system sound 1, close the prompt.
        Cancelled,
        // Everything is released: the page takes input again; the capture is over.
        Finished,
    };

    explicit FunctionKeyCapture(FunctionKeyItem item) : item_(item) {}

    // One frame, after pollInput. Sets the flush request while it waits for the key, so the
    // rest of the game sees no input, and once more when the key is taken or the capture is
    // cancelled.
    Event update(InputState& state, InputManager& manager, ConfigRecord& record);

    FunctionKeyItem item() const { return item_; }
    bool finished() const { return phase_ == Phase::Done; }

  private:
    enum class Phase { WaitFree, Capture, WaitRelease, Done };

    bool forKeyboard() const { return item_ <= FunctionKeyItem::KeyboardC; }
    int functionIndex() const { return static_cast<int>(item_) % 3; } // 0 A, 1 B, 2 C
    void assign(int code, InputManager& manager, ConfigRecord& record) const;

    FunctionKeyItem item_;
    Phase phase_ = Phase::WaitFree;
    // The poll right after a flush request shows nothing held; the release is judged on the
    // frames after it.
    bool skipFlushedFrame_ = false;
};

} // namespace tavolle
