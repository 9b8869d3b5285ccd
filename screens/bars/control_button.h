#pragma once
// A button of a bar, a confirmation or a page: a task bound to one control of the control
// table that draws nothing but an additive glow of its own cel while it is hovered, over the
// face its owner's picture carries. It keeps its place relative to its owner, so it slides
// with the bar it belongs to.

#include "tasks/task.h"

#include <array>

namespace tavolle {

class ArchiveSet;

// What a button is made from (the slider of the settings page takes the same record).
struct ControlRecord {
    int layer = kDefaultLayer; // 5 for the bars' buttons, 6 for the confirmation's
    int id = 0;                // the control's id, kept in tag
    int x = 0, y = 0;          // screen position at creation
    int length = 0;            // sliders: the track's length
    std::array<int, 3> unused1{};
    int motion = 0; // sliders: the value
    int frame = 0;  // sliders: the largest value
    int unused2 = 0;
    int payload = 0; // kept for the owner
    std::array<int, 2> unused3{};
    const char* animationName = nullptr; // looked up in `set`
    int unused4 = 0;
    Task* owner = nullptr; // the task the button follows, or none
    const ArchiveSet* set = nullptr;
};

class ControlButton : public Task {
  public:
    // The glow while hovered: it lights in four frames to this, then pulses down by up to
    // kBlinkDepth and back.
    static constexpr int kFullGlow = 128;
    static constexpr int kBlinkDepth = 96;

    void Create(TaskParam param) override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    // An unlit button draws nothing, frame after frame.
    bool DrawsAsBefore() const override { return drewNothing_ && !Lit(); }
    void Action4() override; // hovered
    void Action5() override; // let go
    bool HitTestOpaque(int px, int py) override;
    int GetX() override;
    int GetY() override;

    Task* owner() const { return owner_; }
    int payload() const { return payload_; }
    bool hovered() const { return hovered_; }
    // The strength the glow is added with this frame (nothing shows at 0 or below).
    int glow() const { return owner_ ? level - blink_ : level; }

  private:
    bool Lit() const { return animation && glow() > 0; }
    bool drewNothing_ = false;
    Task* owner_ = nullptr;
    int payload_ = 0;
    int blink_ = 0;
    int blinkStep_ = 2;
    int ownerStartX_ = 0, ownerStartY_ = 0;
    bool hovered_ = false;
};

} // namespace tavolle
