#pragma once
// The day-change interlude: a picture for the new day fades in, the frame and the day's
// character come in over it, then her name (or the date); the three settle into the picture
// and the picture turns to water that a drop stirs every half second, and the pointer stirs
// while a button is held. A click, the advance key, skipping or, in auto mode, the sixth drop
// ends it: it fades out and removes itself. The left button's press is itself a click, so it
// is the right button that stirs for longer than a frame.

#include "graphics/surface.h"
#include "screens/day/ripple_grid.h"
#include "tasks/task.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavolle {

class Animation;
class AnimationCache;
class ArchiveSet;

// What the interlude shows; the screen makes the random choices before it starts.
struct DayEffectSetup {
    int background = 1; // DayEffectBG%02d.bmp
    int character = 0;  // 0: none, the date is shown instead of a name
    char look = 'A';    // the character's look, "A".."D"
    int month = 0;
    int day = 0;
};

// What the interlude reads of the frame's input and the play.
struct DayEffectInput {
    bool advance = false;  // a click or the advance key
    bool skip = false;     // the skip flag
    bool autoMode = false; // the game reads by itself
    bool stirring = false; // the left or right button is held
    int pointerX = 0;      // back-buffer pixels
    int pointerY = 0;
};

// The services the interlude uses, so that a test can drive it alone.
struct DayEffectHost {
    const ArchiveSet* set = nullptr;
    AnimationCache* animations = nullptr;
    std::function<DayEffectInput()> input;
    std::function<int(int bound)> random; // 0 .. bound - 1
    std::function<void()> removed;        // the interlude is gone
};

class DayEffect final : public Task {
  public:
    enum : int { kFadingIn = 0, kComingIn = 1, kSettling = 2, kRippling = 3, kFadingOut = 4 };
    static constexpr int kFadeStep = 16;
    static constexpr int kPieceFrames = 16;  // frames between the pieces' steps
    static constexpr int kDropInterval = 32; // frames between two random drops
    static constexpr int kStirInterval = 6;  // frames between two drops under the pointer
    static constexpr int kAutoDrops = 6;     // random drops before auto mode goes on
    static constexpr int kLayer = 4;
    static constexpr int kCharacterLeft = 240;
    static constexpr int kFramePieces = 20;
    static constexpr int kFramePieceHeight = 30;

    DayEffect(DayEffectHost host, const DayEffectSetup& setup);
    ~DayEffect() override;

    void Create(TaskParam param) override;
    void Destroy() override;
    void Update() override;
    void Draw() override;

    const RippleGrid& grid() const { return grid_; }
    RippleGrid& grid() { return grid_; }
    int drops() const { return drops_; }
    const DayEffectSetup& setup() const { return setup_; }
    const Surface& background() const { return background_; }

  private:
    // A picture that comes in over the background: an animation's cel at a place, at a level.
    struct Piece {
        Animation* animation = nullptr;
        int motion = 0;
        int frame = 0;
        int x = 0, y = 0;
        int level = 0;
    };
    Animation* acquire(const std::string& name);
    void addPiece(Animation* animation, int motion, int frame, int x, int y);
    void addFrame();
    void addCharacter();
    void addNameOrDate();
    void drawPieces(Surface& target, bool fullLevel) const;
    void releasePieces();
    void startFadeOut();

    DayEffectHost host_;
    DayEffectSetup setup_;
    Surface background_;
    RippleGrid grid_;
    std::vector<Piece> pieces_;
    std::vector<Animation*> acquired_;
    int frames_ = 0; // frames in the current state
    int drops_ = 0;  // random drops so far
};

} // namespace tavolle
