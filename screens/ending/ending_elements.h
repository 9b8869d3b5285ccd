#pragma once
// The ending's elements besides the cast line: what keeps pictures loaded for later, the
// drifting and still pictures, the staff lines and titles, the light band and the snow.
//
// Parameters beyond those the elements' rows fix (chosen here; the demo's staff roll uses
// them):
//   staff title (5):  p1 non-zero: the engine's plate; p2, p3 its centre (0, 0: the screen's)
//   light band (9):   p1 the x it grows to, p2 its centre y, p3 the side it grows from (0 the
//                     left), p4 the frames it takes (0: 60)
//   animated (10):    p1, p2 where it stands
// Fades: pictures and lines come in and go by 16 a frame, titles by 8, the still picture by 4.

#include "screens/ending/ending_element.h"

#include <functional>
#include <string_view>
#include <vector>

namespace tavolle {

inline constexpr int kEndingPictureCount = 11;
// The pictures a keeper of type 0 can hold, by number.
std::string_view EndingPictureName(int number); // empty outside 0..10

// Keeps one of the ending's pictures or animations loaded so that a later element finds it in
// the cache; draws nothing and goes at once when closed.
class KeptPicture final : public EndingElement {
  public:
    static constexpr int kLayer = 8;
    KeptPicture(EndingAssets assets, int number);
    void Create(TaskParam param) override;
    bool holds() const { return held_; }

  private:
    int number_;
    bool held_ = false;
};

// An ending picture that drifts by 1/4 pixel a frame: Ending01 and Ending05 upwards, Ending02
// rightwards from 100 pixels left, Ending03 downwards from 100 pixels up, the others leftwards.
class EndingPicture final : public EndingElement {
  public:
    static constexpr int kLayer = 3;
    static constexpr int kDrift = 64; // 1/256 px a frame
    EndingPicture(EndingAssets assets, int number);
    void Create(TaskParam param) override;
    void Draw() override;
    int fileNumber() const { return number_ + 1; }
    // Position in 1/256 px.
    int positionX() const { return fixedX_; }
    int positionY() const { return fixedY_; }

  protected:
    void Step() override;

  private:
    int number_;
    Surface* picture_ = nullptr;
    int fixedX_ = 0, fixedY_ = 0;
    int driftX_ = 0, driftY_ = 0;
};

// The staff cursor's step before a line of a kind: 50 for kind 0, 10 for kind 1 and 80 for
// any other (which then shows as kind 1).
int StaffCursorStep(int kind);
int StaffLineMotion(int kind);

// A staff line: "Staff.ani", motion by kind, the line's frame, centred at x 400.
class StaffLine final : public EndingElement {
  public:
    static constexpr int kLayer = 5;
    static constexpr int kX = 400;
    StaffLine(EndingAssets assets, int motion, int line, int y);
    void Create(TaskParam param) override;
    void Draw() override;

  private:
    int motion_, line_, lineY_;
    Animation* staff_ = nullptr;
};

// A title plate: "StaffTitle.ani", or "StaffZern.ani" for the engine's.
class StaffTitle final : public EndingElement {
  public:
    static constexpr int kLayer = 5;
    StaffTitle(EndingAssets assets, const EndingParams& params);
    void Create(TaskParam param) override;
    void Draw() override;

  private:
    EndingParams params_;
    Animation* plate_ = nullptr;
};

// A band of light from a screen edge to its x, its far edge soft over 64 pixels.
class LightBand final : public EndingElement {
  public:
    static constexpr int kLayer = 4;
    static constexpr int kHeight = 100;
    static constexpr int kSoftEdge = 64;
    static constexpr int kDefaultFrames = 60;
    explicit LightBand(const EndingParams& params);
    void Create(TaskParam param) override;
    void Draw() override;
    // The x the band's solid part has reached.
    int edge() const;

  protected:
    void Step() override;

  private:
    EndingParams params_;
    int grown_ = 0; // frames of growth, up to the limit
};

// "Ending10.ani" turning at a place.
class AnimatedPicture final : public EndingElement {
  public:
    static constexpr int kLayer = 4;
    AnimatedPicture(EndingAssets assets, const EndingParams& params);
    void Create(TaskParam param) override;
    void Draw() override;

  protected:
    void Step() override;

  private:
    EndingParams params_;
    Animation* sparkle_ = nullptr;
    int tick_ = 0;
};

// The last still picture, "Sefapiano.bmp".
class StillPicture final : public EndingElement {
  public:
    static constexpr int kLayer = 3;
    explicit StillPicture(EndingAssets assets);
    void Create(TaskParam param) override;
    void Draw() override;

  private:
    Surface* picture_ = nullptr;
};

// Snow as on the title screen: 100 flakes, and one more every 5 frames from above; flakes
// that have fallen past the screen go.
class Snowfall final : public EndingElement {
  public:
    static constexpr int kLayer = 5;
    static constexpr int kStartFlakes = 100;
    static constexpr int kNewFlakeFrames = 5;
    struct Flake {
        int x = 0, y = 0; // 1/256 px
        int size = 0;     // 64..255 on the 256 scale
        int level = 0;
    };
    // `flake` is the title's snow animation (not owned); `random(n)` gives 0..n-1.
    Snowfall(const Animation* flake, std::function<int(int)> random);
    void Create(TaskParam param) override;
    void Draw() override;
    const std::vector<Flake>& flakes() const { return flakes_; }

  protected:
    void Step() override;

  private:
    const Animation* flake_;
    std::function<int(int)> random_;
    std::vector<Flake> flakes_;
    int frames_ = 0;
};

} // namespace tavolle
