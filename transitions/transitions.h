#pragma once
// The transition classes and their creation records. A creator fills a record and hands the
// new transition to the task manager with its address:
//
//   FadeRecord record{.kind = 2, .duration = 50};
//   AddTask(new FadeTransition, paramOf(&record));
//
// Durations are in hundredths of a second. Directions 0..7 run clockwise from right:
// right, down-right, down, down-left, left, up-left, up, up-right.

#include "transitions/transition.h"

namespace tavolle {

class Surface;

// Fade kinds: 0 in from black, 1 in from white, 2 out to black, 3 out to white; 4..7 the same
// through a mosaic (4 and 5 from and to black, 6 and 7 from and to white); 8 to a brightness.
// Kinds 0..3 zoom while they fade when the zoom is not 100: fading in zooms out from the
// rectangle around (x, y) that the zoom shows, fading out zooms into it.
struct FadeRecord {
    int x = 400, y = 300; // zoom centre
    int kind = 0;
    int duration = 0;
    int zoom = 100;       // percent; 0 counts as 100
    int brightness = 100; // kind 8: the percentage reached (0 black, 100 normal, 200 white)
    bool skippable = false;
};

class FadeTransition final : public Transition {
  public:
    void Create(TaskParam param) override;
    void Draw() override;

  private:
    Ending EndingOf() const override;
    int zoom_ = 100;
    int startBrightness_ = 100;
    int targetBrightness_ = 100;
};

// Curtain kinds: 0 opens from the left (columns of the picture come out of black), 2 closes
// from the left (columns go black).
struct CurtainRecord {
    int kind = 0;
    int duration = 0;
    bool skippable = false;
};

class CurtainTransition final : public Transition {
  public:
    void Create(TaskParam param) override;
    void Destroy() override;
    void Draw() override;

  private:
    Ending EndingOf() const override { return kind == 2 ? Ending::Black : Ending::Nothing; }
    Surface* tile_ = nullptr; // the curtain picture, from the surface cache
    Surface work_;
};

// A cross-fade from the old background to the new; with a zoom it zooms into the old picture
// (zoom > 0) or out of the new one (zoom < 0) around (x, y).
struct ZoomCrossfadeRecord {
    int x = 400, y = 300;
    int duration = 0;
    int zoom = 100; // percent; 100 and 0 are a plain cross-fade
    bool skippable = false;
};

class ZoomCrossfade final : public Transition {
  public:
    void Create(TaskParam param) override;
    void Draw() override;

  private:
    int zoom_ = 100;
};

// Slide kinds: 0 slides in darkening from black, 1 in lightening from white, 2 out to black,
// 3 out to white; in from a screen away in the direction, out in it.
struct SlideRecord {
    int direction = 0;
    int kind = 0;
    int duration = 0;
    bool skippable = false;
};

class SlideTransition final : public Transition {
  public:
    void Create(TaskParam param) override;
    void Draw() override;

  private:
    Ending EndingOf() const override { return FadeEnding(kind); }
    int direction_ = 0;
};

// The old background leaves in the direction while darkening, the new one follows it in.
struct PushRecord {
    int direction = 0;
    int duration = 0;
    bool skippable = false;
};

class PushTransition final : public Transition {
  public:
    void Create(TaskParam param) override;
    void Draw() override;

  private:
    int direction_ = 0;
};

// The filter word of the filtered transitions: the filter picture "FadeFilterNN.fil" (NN =
// index + 1), read mirrored, flipped or inverted.
inline constexpr int FilterIndexMask = 0xFFFF;
inline constexpr int FilterMirror = 1 << 16;
inline constexpr int FilterFlip = 1 << 17;
inline constexpr int FilterInvert = 1 << 18;

// Makes the filter of the word the surface's alpha; without the filter the alpha is 0.
void LoadFilter(Surface& surface, int filterWord);

// A fade whose pixels change in the order of the filter's grey levels (the lightest first);
// kinds as for slides.
struct FilterFadeRecord {
    int filter = 0;
    int kind = 0;
    int duration = 0;
    bool skippable = false;
};

class FilterFade final : public Transition {
  public:
    void Create(TaskParam param) override;
    void Draw() override;

  private:
    Ending EndingOf() const override { return FadeEnding(kind); }
};

// A cross-fade in the order of the filter's grey levels.
struct FilterCrossfadeRecord {
    int filter = 0;
    int duration = 0;
    bool skippable = false;
};

class FilterCrossfade final : public Transition {
  public:
    void Create(TaskParam param) override;
    void Draw() override;
};

// Ripple kinds: 0 in from black and 1 in from white while a ring ripple dies away, 2 out to
// black and 3 out to white while it grows.
struct RippleRecord {
    int kind = 0;
    int duration = 0;
    bool skippable = false;
};

class RippleTransition final : public Transition {
  public:
    void Create(TaskParam param) override;
    void Draw() override;

  private:
    Ending EndingOf() const override { return FadeEnding(kind); }
};

} // namespace tavolle
