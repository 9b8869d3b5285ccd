#pragma once
// The choice menu and the map selection: the two screens on which the player steers the
// story. The script fills the choice texts and opens the menu, or opens the map, and waits
// until the player has decided; the decision goes into game variable 22 (the choice) or the
// story's time index (the map), and its record into the backlog.

namespace tavolle {

class Animation;
class BacklogHistory;
class AnimationCache;
class Game;
class ChoiceMenu;
class MapSelect;

// The pictures both screens draw, loaded when first needed and kept for the run.
struct ChoicePictures {
    Animation* menu = nullptr; // SelectMenu.ani: 0 the light, 1 the body
    Animation* mapA = nullptr; // SelectMapA.ani / SelectMapB.ani: a place, by frame
    Animation* mapB = nullptr;
    Animation* icons = nullptr; // SelectMapIcon.ani: 0 the characters, 1 the marker
    Animation* title = nullptr; // SelectMapTitle.ani
    Animation* names = nullptr; // SelectMapName.ani: 0 the street's places, 1 the other day's
};

struct ChoiceScreen {
    ChoiceScreen() = default;
    ChoiceScreen(const ChoiceScreen&) = delete;
    ChoiceScreen& operator=(const ChoiceScreen&) = delete;
    ~ChoiceScreen();

    ChoiceMenu* menu = nullptr; // while open
    MapSelect* map = nullptr;
    ChoicePictures pictures;
    AnimationCache* cache = nullptr; // where the pictures came from
    bool picturesLoaded = false;

    // The pointer this frame: whether it went elsewhere, and whether it moved or the left
    // button is down (what the hover follows).
    bool pointerShifted = false;
    bool pointerMoved = false;
    // Whether the player uses the pointer rather than the keys: set by the pointer's
    // activity, cleared by any key or pad button. A screen that opens for the keys lights
    // its first item.
    bool pointerInUse = false;
    int lastMouseX = -1, lastMouseY = -1;

    // Where the record of a decision goes.
    BacklogHistory* history = nullptr;
};

void RegisterChoiceScreen(Game& game);

// The open menu and map (null when closed or when the screen is not registered).
ChoiceMenu* OpenChoiceMenu(const Game& game);
MapSelect* OpenMap(const Game& game);

// The backlog's speaker slot and face of a decision's record.
inline constexpr int kDecisionSpeaker = 12;
inline constexpr int kDecisionFace = -1;

} // namespace tavolle
