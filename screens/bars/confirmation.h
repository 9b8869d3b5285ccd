#pragma once
// The yes/no windows asked before saving, loading, returning to the title and ending the game,
// and the in-game message box. Other screens open them through these functions and read the
// answer when the window has gone; the bars screen owns the windows themselves.

#include <string_view>

namespace tavolle {

class Game;
class Task;

// What a confirmation asks before (its number is the window's picture number minus one).
enum class ConfirmKind : int {
    Save = 0,
    Load = 1,
    ReturnToTitle = 2,
    Exit = 3,
};

// Opens the confirmation of `kind`. When the player has switched that confirmation off, it
// answers yes at once and shows nothing (ConfirmationOpen is false in the same frame). False
// when no window can be asked (the bars screen is not registered); nothing else happens then.
[[nodiscard]] bool OpenConfirmation(Game& game, ConfirmKind kind);
// A confirmation is waiting for its answer (false from the frame its window starts closing).
bool ConfirmationOpen(const Game& game);
// The last confirmation's answer: true for yes.
bool ConfirmationAnswer(const Game& game);

// The centred notice box with `gbkText` (the configuration's key prompts); its Action1 closes
// it. Null when it cannot be shown.
Task* OpenMessageBox(Game& game, std::string_view gbkText);

} // namespace tavolle
