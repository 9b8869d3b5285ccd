#pragma once
// The framed box shared by the help chip, the event card and the save slot's card: a frame of
// HelpChip.ani's nine tiles around a box, with a picture of text inside. It fades in while it
// shrinks from 112.5 % to its size, stays, and fades out the same way before it removes itself.

#include "graphics/cel.h"
#include "graphics/rect.h"
#include "graphics/surface.h"
#include "tasks/task.h"

namespace tavolle {
class Animation;
}

namespace tavolle::controls {

class FramedPopup : public Task {
  public:
    // `frames`: the frame's nine tiles; not owned.
    explicit FramedPopup(const Animation* frames) : frames_(frames) {}

    void Update() override;
    void Draw() override;
    // Close: fade out, then the popup removes itself.
    void Action1() override;

    const Rect& box() const { return box_; }

    static constexpr int Opening = 0, Shown = 1, Closing = 2;
    static constexpr int kFullLevel = 21;

  protected:
    // Builds the frame round `box` and starts the fade in; the text picture is drawn
    // colour-keyed with its top left at (textX, textY).
    void Open(const Rect& box);
    // The frame as Open built it, reaching 5 pixels beyond the box on every side, for what a
    // popup draws into it.
    Surface& framePicture() { return frameSurface_; }
    // What a popup shows between its frame and its text, at `opacity` (256 when shown).
    virtual void DrawUnderText(Surface& /*target*/, int /*opacity*/) {}
    Surface& textPicture() { return text_; }
    void SetTextAt(int textX, int textY) {
        textX_ = textX;
        textY_ = textY;
    }

  private:
    void BuildFrame();

    const Animation* frames_;
    Rect box_;
    Surface frameSurface_;
    Cel frameCel_;
    Surface text_;
    int textX_ = 0, textY_ = 0;
};

} // namespace tavolle::controls
