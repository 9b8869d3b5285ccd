#pragma once
// Stand-ins for the input words and the configuration record, which the shell reads but which
// do not exist yet. Each keeps the names of what replaces it, so the switch is a change of
// include: InputState and pollInput from the input library, the configuration record's fields.

#include "platform/events.h"

#include <array>
#include <cstdint>

namespace tavolle {

// The parts of the input words the shell uses. Process-wide, as the input words are.
struct StandInInputState {
    std::array<std::uint8_t, 256> newKeys{};  // by scan code: 0x80 in the first frame a key is down
    std::array<std::uint8_t, 256> heldKeys{}; // 0x80 while the key is down
    bool flushRequest = false;                // drop the pending input at the next poll
};
extern StandInInputState inputState;

// Follows the keyboard through the window's key events. A key pressed and released between
// two polls still shows as pressed, and as new, for one frame.
class StandInKeyboard final : public platform::EventObserver {
  public:
    void onEvent(const platform::Event& event) override;
    // Copies the keys into `state` the way the input poll fills the key arrays.
    void Read(StandInInputState& state);

  private:
    std::array<bool, 256> down_{};
    std::array<bool, 256> pressedSincePoll_{};
};

// The keyboard pollInput reads; set while the controller runs.
extern StandInKeyboard* standInKeyboard;

// Fills inputState once per frame, before the controller runs.
void pollInput();

// The configuration fields the shell reads. Process-wide, as the configuration record is.
struct StandInConfig {
    bool fullScreen = false;
    bool useMaxRefreshRate = false;
    bool keepRunningInactive = false; // the game keeps running while its window is inactive
    bool keepSoundInactive = false;   // music keeps playing while its window is inactive
};
extern StandInConfig config;

} // namespace tavolle
