#pragma once
// A line of the cast: one name of "Cast.ani", a letter a cel, coming in one after another,
// three times their size and shrinking into place as they slide in, each over a subtracted
// shadow; closing, they move on the same way and fade.

#include "screens/ending/ending_element.h"

#include <vector>

namespace tavolle {

inline constexpr int kCastMaxLetters = 16;
inline constexpr int kCastEaseLimit = 136; // 16 + 15 + ... + 1
inline constexpr int kCastSlide = 48;
inline constexpr int kCastShadowOffset = 3;

// Alignment of the name on its anchor x.
enum CastAlign : int { kCastEndsAtX = 0, kCastStartsAtX = 1 }; // any other value: centred

// Where letter `index` of `count` stands, with letters `spacing` apart.
int CastLetterX(int align, int anchorX, int count, int index, int spacing);
// The spacing the selector gives: 20 for 1, else 30.
int CastSpacing(int selector);

// A letter at eased level L (0..136) while it comes in.
struct CastLetterLook {
    int offset;  // added to the letter's x
    int zoom;    // on the 256 scale
    int opacity; // 0..256
};
CastLetterLook CastLetterComing(int level, int align);
// The same while it moves on after the line closed, at eased level 0..136 of its leaving.
CastLetterLook CastLetterLeaving(int level, int align);

// The eased count: a step that starts at 16 and shrinks by 1 a frame, added until 136.
struct CastEase {
    int level = 0;
    int step = 16;
    void Advance() {
        if (level >= kCastEaseLimit) return;
        level = level + step > kCastEaseLimit ? kCastEaseLimit : level + step;
        if (step > 1) --step;
    }
    bool done() const { return level >= kCastEaseLimit; }
};

class CastLine final : public EndingElement {
  public:
    static constexpr int kLayer = 5;
    static constexpr int kLetterDelay = 4; // frames between two letters' starts

    // p1 the motion of the name, p2 the alignment, p3 and p4 the anchor, p5 the spacing.
    CastLine(EndingAssets assets, const EndingParams& params);

    void Create(TaskParam param) override;
    void Draw() override;

    struct Letter {
        int x = 0;
        int tick = 0; // the tick of the motion that shows its cel
        int wait = 0; // frames before it starts to come in
        CastEase in;  // coming in
        CastEase out; // moving on, once the line closed
    };
    const std::vector<Letter>& letters() const { return letters_; }

  protected:
    void Step() override;
    void StartClosing() override;
    bool ClosesByFade() const override { return false; }

  private:
    EndingParams params_;
    Animation* cast_ = nullptr;
    std::vector<Letter> letters_;
};

} // namespace tavolle
