#pragma once
// Scenery: what the story shows behind its windows — the current visual and the standing
// pictures in their seven slots — and the operations the script's commands and the
// transitions use on them. The game controller owns one; the pictures are tasks owned by the
// task manager, which must be gone before the scene goes (its tasks tell the scene when they
// are killed).

#include <array>

#include "screens/scene/scene_host.h"
#include "screens/scene/standing_picture.h"
#include "screens/scene/visual_picture.h"

namespace tavolle {

// The frames of the cross-fade of an expression change.
inline constexpr int kExpressionFadeFrames = 20;

// The motions of a standing picture that stays in its place.
enum class StandingMotion { Hop, Sink, Shake };

class Scenery {
  public:
    explicit Scenery(SceneHost& host) : host_(host) {}
    Scenery(const Scenery&) = delete;
    Scenery& operator=(const Scenery&) = delete;

    SceneHost& host() const { return host_; }

    // Visuals.
    // Replaces the current visual with a new one (a number outside the table shows none);
    // a visual shown for the first time is marked seen.
    void ShowVisual(const VisualShow& show);
    // Kills the current visual, if any, and records that none is shown.
    void RemoveVisual();
    VisualPicture* CurrentVisual() const { return visual_; }
    // A visual is shown and has a picture.
    bool HasBackgroundPicture() const { return visual_ && visual_->hasPicture(); }
    // Rebuilds the visual and every standing picture at a brightness in percent.
    void SetBrightness(int percent);

    // Standing pictures. Slots outside 0..6 and records outside StandInfo do nothing. Each
    // command's operation returns whether the script is to wait for the slot (it asked to,
    // and something moves): the picture to be shown, or, after HideStand, the slot to be
    // empty.
    bool ShowStand(int record, int slot, int direction, int duration, bool noWait);
    bool HideStand(int slot, int direction, int duration, bool noWait);
    bool MoveStand(int from, int to, int duration, bool noWait);
    bool MoveInPlace(int slot, StandingMotion motion, bool noWait);
    // The picture of a slot, or null.
    StandingPicture* Slot(int slot) const { return IsStandingSlot(slot) ? slots_[slot] : nullptr; }
    // Its state, or -1 for an empty slot.
    int StandingPictureState(int slot) const;
    // What the waits for a slot wait for. A slot that empties while the script waits for its
    // picture to be shown ends that wait too: nothing is left to wait for.
    bool SlotSettled(int slot) const;
    bool SlotEmpty(int slot) const { return Slot(slot) == nullptr; }
    // Every standing picture composes its picture for the visual now shown.
    void RecomposeStandingPictures();
    // Kills every standing picture.
    void ClearStandingPictures();
    // A saved game's standing picture, shown in its slot at once.
    void RestoreStand(int record, int slot);
    // The message window's change of a speaker's expression: every standing picture of the
    // record's character that shows another record cross-fades to it.
    void SwitchExpression(int record);

    // What the pictures tell the scene.
    void Enter(int slot, StandingPicture* picture);
    void Forget(const VisualPicture* picture);
    void Forget(const StandingPicture* picture);

  private:
    bool sceneShown() const { return HasBackgroundPicture() && !host_.BackgroundOverridden(); }
    void endTransition();
    void showAtOnce(int record, int slot);

    SceneHost& host_;
    VisualPicture* visual_ = nullptr;
    std::array<StandingPicture*, kStandingSlots> slots_{};
};

} // namespace tavolle
