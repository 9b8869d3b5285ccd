#pragma once
// The message window: the script's commands that open, fill and close it, the story text's
// reveal and advance each frame (clicks, auto mode, skip mode, the voice-timed wait), the
// windows hidden and shown again, the speaker's name window and face, the marks, and the
// last message the game keeps for its saves.

#include "text/text_block.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle {

class Game;
class Task;

// The message as a save keeps it, to show it again after a load.
struct LastMessage {
    static constexpr std::size_t kNameSize = 64;
    static constexpr std::size_t kTextSize = 256;
    int speaker = 0;
    int face = -1;
    std::string name; // GBK, at most kNameSize - 1 bytes
    std::string text; // GBK with its escapes, at most kTextSize - 1 bytes
};

// The message window's place and the story text in it.
inline constexpr int kMessageWindowX = 26;
inline constexpr int kMessageWindowY = 410;
inline constexpr int kStoryTextX = kMessageWindowX + 128;
inline constexpr int kStoryTextY = kMessageWindowY + 22;
inline constexpr int kStoryWrapWidth = 640;
inline constexpr int kNameWindowX = 26;
inline constexpr int kNameWindowY = 350;
// Without a window the text is centred on the screen.
inline constexpr int kBareTextX = 20;
inline constexpr int kBareTextY = 200;
inline constexpr int kBareWrapWidth = 760;
inline constexpr int kBareTextMiddle = 280;

struct MessageScreen {
    // The tasks shown; each pointer is cleared when its task goes.
    Task* window = nullptr;
    Task* nameWindow = nullptr;
    Task* story = nullptr;
    Task* name = nullptr;
    Task* face = nullptr;
    Task* icons = nullptr;
    std::list<Task*> rules; // one per line of the story text, cleared with it
    int ruledLines = 0;

    bool variant = false; // the window was opened in its see-through variant
    int faceIndex = -1;   // the face of the last message
    int autoCounter = 0;  // frames the story text has been shown complete, for auto mode
    LastMessage last;
    TextFlow flow;

    TextBlock* Story() const { return static_cast<TextBlock*>(story); }
};

void RegisterMessageScreen(Game& game);

// The message screen's state, or null when it is not registered.
MessageScreen* FindMessageScreen(const Game& game);

// The frames the auto mode waits once the text has started: (placed + 100) x (32 - wait) / 20
// + 1, for a text of `placed` (2 a character) and the configured auto wait 0..32.
int AutoAdvanceFrames(int placed, int autoWait);

// Copies `text` into at most `size - 1` bytes without cutting a GBK character or an "@"
// escape's first two bytes in two.
std::string BoundedText(std::string_view text, std::size_t size);

// After a load: the window opened again (in its variant when it was) and the kept message
// laid out once more, shown at once, with its name and face.
void RestoreLastMessage(Game& game, const LastMessage& message, bool variant);

// The windows and everything in them hidden (the close-window action, a menu opening) and
// shown again.
void HideMessageWindows(Game& game);
void ShowMessageWindows(Game& game);

} // namespace tavolle
