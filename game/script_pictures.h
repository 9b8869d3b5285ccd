#pragma once
// The pictures a script places on the screen by slot number (command 28) and takes away
// again (29): 128 slots, each empty or holding one task. A picture's type says what it is;
// the screen that owns a type registers how to make it (the ending's pictures and staff
// lines, the title's snow), and the game itself makes the two that only keep a picture
// loaded for what follows. A type nobody makes yet says so once when a script asks for it.
//
// A picture ends when the table sends it Action1 (it fades or goes, then kills itself); a
// picture that ends on its own leaves its slot, which is emptied the next time it is used.

#include "script/command_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace tavolle {

class Game;
class Task;

class ScriptPictures {
  public:
    using Parameters = std::array<std::int32_t, 6>;
    // Makes and adds the task of one picture; null when it makes nothing.
    using Maker = std::function<Task*(Game&, const Parameters&)>;

    // One maker per type 0..12; a second registration is reported and ignored.
    void RegisterType(int type, Maker maker);
    // Into an empty slot, a new picture of the type; nothing for a slot that holds one.
    void Show(Game& game, int slot, int type, const Parameters& parameters);
    // Action1 to the slot's picture, and the slot is empty.
    void Remove(Game& game, int slot);
    // Action1 to every picture, every slot empty.
    void RemoveAll(Game& game);
    // Action2 to every picture: they show again after the windows were hidden.
    void ShowAgain(Game& game);
    // The picture in a slot, or null.
    Task* At(Game& game, int slot);

  private:
    std::array<Task*, kScriptPictureSlots> slots_{};
    std::map<int, Maker> makers_;
    std::set<int> reported_;
};

// The table, with commands 28 and 29, the two keeping types and the scripted jump's clearing.
void RegisterScriptPictures(Game& game);
// The game's table, or null before it is registered.
ScriptPictures* FindScriptPictures(const Game& game);

// Script picture types.
namespace picture {
inline constexpr int KeepVisual = 1; // the VisualInfo record's picture stays in the cache
inline constexpr int KeepStand = 2;  // the StandInfo record's body animation stays cached
inline constexpr int kTypes = 13;
} // namespace picture

} // namespace tavolle
