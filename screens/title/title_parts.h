#pragma once
// The parts of the title screen, each a task that the title screen creates, steers with the
// actions of every screen element (Action1 close, Action2 show again, Action3 hide, Action4
// and Action5 highlight on and off) and kills when it goes: the panning background with its
// snow, the frame lines and the logo, the menu items and the leaving picture. None kills
// itself: a part that has closed draws nothing until the title screen removes it, so the
// title screen's pointers stay good for as long as it lives.

#include "graphics/blend.h"
#include "screens/title/title_motion.h"
#include "screens/title/title_pictures.h"
#include "tasks/drawn_key.h"
#include "tasks/task.h"

#include <cstdint>
#include <random>
#include <vector>

namespace tavolle {

class Animation;
class ArchiveSet;
class Surface;

inline constexpr int kTitleBackgroundLayer = 1;
inline constexpr int kTitleLeavingLayer = 6;

// The background picture: it fades in, then pans left one pixel every five frames until its
// right edge meets the screen's. On snow days it carries the falling snow.
class TitleBackground final : public Task {
  public:
    // How the snow shows: with the title, while the title is away at another screen, and
    // while the title closes.
    enum class Snow { Shown, Away, Closing };

    // The picture and the flake animation are not owned; a null picture draws nothing (and
    // has nothing to pan).
    TitleBackground(const Surface* picture, const Animation* flake, bool snowing,
                    std::uint32_t seed);
    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    bool DrawsAsBefore() const override;

    bool PanFinished() const;
    void SetSnow(Snow snow) { snow_ = snow; }
    int FlakeCount() const { return static_cast<int>(flakes_.size()); }

    static constexpr int kPanFrames = 5;
    static constexpr int kStartFlakes = 100;

  private:
    struct Flake {
        int x = 0, y = 0; // in 1/256 pixel
        int size = 0;     // zoom on the 256 scale
        int level = 0;
    };
    Flake NewFlake(bool atStart);
    void StepSnow(bool panStep);

    const Surface* picture_;
    const Animation* flake_;
    bool snowing_;
    Snow snow_ = Snow::Shown;
    std::minstd_rand random_;
    std::vector<Flake> flakes_;
    int panCounter_ = 0;
    DrawnKey<3> drawn_;
};

// A still picture of the title's frame: a frame line or the logo (drawn over the scene with
// its mask), or the credit strip (added at a strength). Fades in by 16 a frame, hides by 16,
// closes by 8.
class TitleOrnament final : public Task {
  public:
    enum State { Appearing, Shown, Hiding, Hidden, Closing, Closed };
    // additive: the picture is added at `strength` (on the 256 scale) instead of drawn over.
    TitleOrnament(const Surface* picture, int px, int py, bool additive = false,
                  int strength = kFullOpacity);
    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    bool DrawsAsBefore() const override { return drawn_.Same(DrawnValues()); }
    void Action1() override; // close
    void Action2() override; // show again
    void Action3() override; // hide

  private:
    DrawnKey<4>::Values DrawnValues() const { return {x, y, level, state}; }

    const Surface* picture_;
    int startX_, startY_;
    bool additive_;
    int strength_;
    DrawnKey<4> drawn_;
};

// One entry of the main menu or the scenario menu: frame `item` of the menu animation, in its
// place (x, y). It waits, rises 128 pixels into place while it fades in, glows while
// highlighted, and slides 64 pixels sideways while it fades out when closed.
class TitleMenuItem final : public Task {
  public:
    enum State { Waiting, Rising, Shown, Closing, Hiding, Hidden, Closed };
    TitleMenuItem(const Animation* menu, int item, int px, int py, int delay);
    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    bool DrawsAsBefore() const override { return drawn_.Same(DrawnValues()); }
    void Action1() override; // close: slide away
    void Action2() override; // show again: fade in in place
    void Action3() override; // hide: fade out in place
    void Action4() override; // highlight
    void Action5() override; // highlight off
    // Whether the point is on a visible pixel of the shown item.
    bool HitTestOpaque(int px, int py) override;

    bool shown() const { return state == Shown; }
    int glow() const { return glow_; }
    const ItemEase& ease() const { return ease_; }

  private:
    DrawnKey<7>::Values DrawnValues() const {
        return {state, x, y, motion, frame, glow_, ease_.level};
    }

    const Animation* menu_;
    int item_, homeX_, homeY_;
    int delay_;
    ItemEase ease_;
    bool highlighted_ = false;
    int glow_ = 0;
    DrawnKey<7> drawn_;
};

// The leaving picture: it slides in from the right at the bottom of the screen, a shadow
// subtracted under it and the picture added over, and stays until the program ends.
// It outlives the title screen, so it holds its own picture.
class TitleLeaving final : public Task {
  public:
    explicit TitleLeaving(const ArchiveSet& set);
    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    bool DrawsAsBefore() const override { return drawn_.Same({level}); }

  private:
    MaskedPicture picture_;
    DrawnKey<1> drawn_;
};

} // namespace tavolle
