#pragma once
// StandingPicture: a character in one of the seven slots across the screen, in the second
// background layer. It appears (fading in, sliding in from a side), disappears, moves to
// another slot, hops, sinks, shakes, and changes into another record of the character with a
// cross-fade. A picture that stands still is blended onto the scene once and then copied
// from what it covered, until the scene is redrawn as a whole.

#include <array>

#include "graphics/surface.h"
#include "screens/scene/effect_modes.h"
#include "tasks/task.h"

namespace tavolle {

class Scenery;

inline constexpr int kStandingLayer = 2;
inline constexpr int kStandingSlots = 7;
inline constexpr int kStandRecords = 2510;
// Pixels added to a picture's x in each slot: centre, then outwards in pairs.
inline constexpr std::array<int, kStandingSlots> kSlotOffsets = {0,   -200, 200, -300,
                                                                 300, -100, 100};
// How far a picture slides in from a side or out to it.
inline constexpr int kSlideDistance = 50;
// The change flags every frame of motion sets: the scene is redrawn as a whole.
inline constexpr unsigned kSceneMoved = 0x7;

constexpr bool IsStandingSlot(int slot) {
    return slot >= 0 && slot < kStandingSlots;
}
constexpr bool IsStandRecord(int record) {
    return record >= 0 && record < kStandRecords;
}

// Where a picture comes from or goes to.
enum class Side { None = 0, Left = 1, Right = 2 };

class StandingPicture final : public Task {
  public:
    enum State {
        Appearing = 0,
        Shown = 1,
        Disappearing = 2,
        CrossFading = 3,
        RedrawBase = 4, // drawn once as before the last brightness change
        Moving = 5,
        Hopping = 6,
        Sinking = 7,
        Shaking = 8,
    };

    // A new picture of `record` in `slot`, coming in from `direction` over `fadeFrames`
    // frames; below 2 frames it stands there at once.
    StandingPicture(Scenery& scene, int slot, int record, int direction, int fadeFrames)
        : scene_(scene), slot_(slot), record_(record), direction_(direction), fade_(fadeFrames) {}

    void Create(TaskParam) override;
    void Update() override;
    void Draw() override;
    void Kill() override;
    void Destroy() override;

    // Fades out (towards a side) over the frames, then kills itself.
    void Disappear(int direction, int fadeFrames);
    // Slides to the slot's place over the frames.
    void MoveToSlot(int slot, int fadeFrames);
    // Becomes a picture of another record, the old look fading into the new one over
    // `duration` hundredths of a second (the script's commands), or over `frames` frames.
    void ChangeRecord(int record, int duration);
    void CrossFadeTo(int record, int frames);
    void Hop();
    void Sink();
    void Shake();
    // Ends an appear, disappear or cross-fade at once.
    void Finish();
    // Rebuilds the picture at a brightness in percent (100: as composed).
    void SetBrightness(int percent);
    // Composes the picture of its record for the visual now shown (its colours, effect and
    // brightness), and rests it at its slot's place.
    void Recompose();

    int slot() const { return slot_; }
    int record() const { return record_; }
    const Surface& picture() const { return picture_; }
    int fadeLength() const { return fade_; }
    int counter() const { return counter_; }
    int brightness() const { return brightness_; }
    const EffectBlend& blend() const { return blend_; }
    bool cacheValid() const { return cacheValid_; }

  private:
    int shortened(int frames) const;
    void crossFade(int record, int frames);
    void startEasing(int frames);
    void ease();
    void slide();
    void settle();
    void alphaDraw(const Surface& from, int px, int py, int flags = ModeCopy, int param = 0);
    void drawStill();
    void marked();

    Scenery& scene_;
    int slot_;
    int record_;
    int direction_;
    int fade_; // F: frames of the current fade
    int counter_ = 0;
    int slideStart_ = 0, slideEnd_ = 0;
    int step_ = 0, sum_ = 0, limit_ = 1;
    int brightness_ = 100;
    EffectBlend blend_; // the scene's colours, as last taken over from a visual
    Surface picture_;
    Surface base_;
    Surface cache_; // the screen under the picture as last drawn
    bool cacheValid_ = false;
    Surface crossFade_; // the old look during a record change
    int crossFadeX_ = 0, crossFadeY_ = 0;
};

} // namespace tavolle
