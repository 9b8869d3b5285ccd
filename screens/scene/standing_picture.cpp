/*
 * Runs one standing picture as a task: Create composes it and starts its entry, Update advances
 * the current motion, and Draw blends it onto currentTarget, with state choosing the branch in
 * both. Fades and cross-fades are counted in Update but normally end in Draw, while moves, hops,
 * sinks and shakes end in Update. baseX and baseY hold the resting place, which settle restores
 * after a motion. Kill takes the picture out of the scene's slots before it ends the task.
 */
#include "screens/scene/standing_picture.h"

#include <algorithm>

#include "graphics/screen_size.h"
#include "resources/data_tables.h"
#include "screens/scene/scenery.h"
#include "screens/scene/stand_composition.h"
#include "screens/scene/visual_drawing.h"
#include "screens/scene/visual_picture.h"
#include "tasks/task_manager.h"

namespace tavolle {
namespace {

// Offsets from the resting place, one a frame.
constexpr std::array<int, 16> kHop = {0, 3, 5, 6, 7, 8, 8, 7, 6, 5, 3, 0, -2, -3, -2, -1};
constexpr std::array<int, 20> kSink = {0, 2, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 3, 2, 1};
// Update takes kSink's length for shakes too, so this table needs the same number of entries.
constexpr std::array<int, 20> kShake = {0,  3,  5,  6,  7, 6, 5, 3, 0, -2,
                                        -3, -4, -3, -2, 0, 1, 2, 1, 0, -1};

constexpr int kMinimumFade = 2;
// A standing picture rests this far below the top of its composed rectangle.
constexpr int kRestDrop = 8;

int sideOffset(int direction) {
    return direction == int(Side::Left)    ? -kSlideDistance
           : direction == int(Side::Right) ? kSlideDistance
                                           : 0;
}

Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

constexpr Rect kScreen = {0, 0, kScreenWidth, kScreenHeight};

} // namespace

int StandingPicture::shortened(int frames) const {
    const SceneHost& h = scene_.host();
    // At least 2 comes out, which keeps fade_ usable as a divisor in Draw: 18 stays 18, but
    // becomes 2 while skipping.
    return (frames < kMinimumFade || h.SkipMode() || h.FastStandingPictures()) ? kMinimumFade
                                                                               : frames;
}

// The steps shrink from the frame count to 1, so a slide starts fast and slows down. With 4 frames
// limit_ is 10 and sum_ runs 4, 7, 9, 10.
void StandingPicture::startEasing(int frames) {
    fade_ = step_ = frames;
    sum_ = 0;
    limit_ = std::max(1, fade_ * (fade_ + 1) / 2);
}

void StandingPicture::marked() {
    scene_.host().MarkChanged(kSceneMoved);
}

void StandingPicture::Create(TaskParam) {
    layer = kStandingLayer;
    tag = record_;
    scene_.Enter(slot_, this);
    brightness_ = 100;
    // Asked for no fade at all (rather than for a short one), or over a transition that
    // shows the scene as a whole: the picture simply stands there.
    const bool atOnce = fade_ < kMinimumFade || scene_.host().CurrentTransition() != nullptr;
    // Sets x, y and the resting place, so it has to run before the ends of the slide are taken
    // from x.
    Recompose();
    startEasing(atOnce ? kMinimumFade : shortened(fade_));
    counter_ = 0;
    state = atOnce ? Shown : Appearing;
    if (atOnce) counter_ = fade_;
    slideStart_ = x + sideOffset(direction_);
    slideEnd_ = x;
    marked();
}

void StandingPicture::Recompose() {
    if (const VisualPicture* visual = scene_.CurrentVisual())
        blend_ = StandingBlend(visual->effect(), visual->record());
    base_.Free();
    cache_.Free();
    crossFade_.Free();
    cacheValid_ = false;
    // An empty rectangle, so that without a valid record or archive set x and y still get defined
    // values beside the empty picture.
    Rect stage = {kStageCentreX, kStageBottom, kStageCentreX, kStageBottom};
    const ArchiveSet* set = scene_.host().StandSet();
    if (!set || !IsStandRecord(record_) ||
        !ComposeStandPicture(dataTables.stands[record_], *set, blend_, picture_, stage))
        picture_.Free();
    // slot_ is used unchecked and must be 0 to 6. A stage left of 250 in slot 1 gives x = 50.
    x = baseX = stage.left + kSlotOffsets[slot_];
    y = baseY = stage.top + kRestDrop;
    if (const VisualPicture* visual = scene_.CurrentVisual(); visual && visual->brightness() != 100)
        SetBrightness(visual->brightness());
    if (!picture_.empty()) cache_.Create(picture_.width(), picture_.height(), false);
}

void StandingPicture::SetBrightness(int percent) {
    brightness_ = percent;
    ApplyBrightness(picture_, base_, percent, true);
    // The copy in cache_ shows the old brightness, so the next still draw has to blend again.
    cacheValid_ = false;
}

void StandingPicture::Disappear(int direction, int fadeFrames) {
    startEasing(shortened(fadeFrames));
    counter_ = fade_;
    state = Disappearing;
    // Starts from where the picture is now, so one still sliding in leaves without a jump in x.
    slideStart_ = x;
    slideEnd_ = x + sideOffset(direction);
    marked();
}

void StandingPicture::MoveToSlot(int slot, int fadeFrames) {
    if (!IsStandingSlot(slot)) return;
    startEasing(shortened(fadeFrames));
    counter_ = fade_;
    state = Moving;
    slideStart_ = x;
    // Needs the old slot_, so it comes before the assignment below: going from slot 1 to slot 6
    // adds 100 - (-200) = 300.
    slideEnd_ = baseX = x + kSlotOffsets[slot] - kSlotOffsets[slot_];
    slot_ = slot;
    marked();
}

// A duration is shortened before it becomes frames, so that its shortest, 2, is one frame.
void StandingPicture::ChangeRecord(int record, int duration) {
    crossFade(record, std::max(1, shortened(duration) * 3 / 5));
}

void StandingPicture::CrossFadeTo(int record, int frames) {
    crossFade(record, shortened(frames));
}

void StandingPicture::crossFade(int record, int frames) {
    if (!IsStandRecord(record)) return;
    // Ends a running fade first; a picture on its way out is killed by this, hence the test below.
    Finish();
    if (killed) return;
    // The scene as it looks now, this picture in its old look, is what fades away.
    if (taskManager) taskManager->DrawBackground();
    fade_ = counter_ = frames;
    state = CrossFading;
    const Rect before = {x, y, x + picture_.width(), y + picture_.height()};
    record_ = tag = record;
    Recompose();
    const Rect after = {x, y, x + picture_.width(), y + picture_.height()};
    // Covers both looks, since a larger new picture would otherwise show at full strength outside
    // the fading area. The copy is made after Recompose, which frees crossFade_.
    const Rect area = intersect(unite(before, after), kScreen);
    crossFadeX_ = area.left;
    crossFadeY_ = area.top;
    if (!area.empty() && crossFade_.Create(area.width(), area.height(), false) && currentTarget)
        currentTarget->Blit(crossFade_, 0, 0, area);
    marked();
}

void StandingPicture::Hop() {
    // Replaces whatever motion was running; counter_ then indexes the offset table, as it does for
    // Sink and Shake.
    state = Hopping;
    counter_ = 0;
    marked();
}
void StandingPicture::Sink() {
    state = Sinking;
    counter_ = 0;
    marked();
}
void StandingPicture::Shake() {
    state = Shaking;
    counter_ = 0;
    marked();
}

void StandingPicture::settle() {
    x = baseX;
    y = baseY;
}

void StandingPicture::Finish() {
    settle();
    switch (state) {
    case Appearing:
        state = Shown;
        counter_ = fade_;
        cacheValid_ = false;
        break;
    case Disappearing:
        counter_ = 0;
        Kill();
        break;
    case CrossFading:
        counter_ = 0;
        state = Shown;
        cacheValid_ = false;
        break;
    // Other states are put back at rest but keep their state.
    default:
        break;
    }
}

// One step of the easing: the steps F, F - 1, ... 1 add up to the limit F (F + 1) / 2.
void StandingPicture::ease() {
    sum_ += step_;
    --step_;
}

void StandingPicture::slide() {
    if (slideStart_ == slideEnd_) return;
    // From 200 to 250 in 4 frames, x becomes 220, 235, 245 and 250.
    x = slideStart_ + (slideEnd_ - slideStart_) * sum_ / limit_;
    y = baseY + 1;
}

void StandingPicture::Update() {
    const bool skipping = scene_.host().SkipMode();
    switch (state) {
    case Appearing:
        ease();
        ++counter_;
        slide();
        break;
    case Disappearing:
        ease();
        --counter_;
        slide();
        break;
    case CrossFading:
        --counter_;
        break;
    case Moving: {
        // Read before step_ drops: the step of 1 brings sum_ up to limit_, so x has reached
        // slideEnd_.
        const bool last = step_ <= 1;
        sum_ += step_;
        ++counter_;
        x = slideStart_ + (slideEnd_ - slideStart_) * sum_ / limit_;
        y = baseY + 1;
        if (last || skipping) {
            settle();
            counter_ = fade_;
            state = Shown;
        } else {
            --step_;
        }
        break;
    }
    case Hopping:
    case Sinking:
    case Shaking: {
        const int length = state == Hopping ? int(kHop.size()) : int(kSink.size());
        // Tested before the table is read, so a hop goes through its 16 offsets and the next
        // update puts it at rest.
        if (counter_ >= length || skipping) {
            settle();
            counter_ = 0;
            state = Shown;
        } else if (state == Hopping) {
            y = baseY - kHop[counter_++];
        } else if (state == Sinking) {
            y = baseY + kSink[counter_++];
        } else {
            x = baseX + kShake[counter_++];
        }
        break;
    }
    default:
        // A picture at rest sets no change flag, which lets drawStill use its copy.
        return;
    }
    marked();
}

void StandingPicture::alphaDraw(const Surface& from, int px, int py, int flags, int param) {
    // currentTarget must not be null here; Draw checks that before it calls this.
    from.AlphaBlitAll(*currentTarget, px, py, flags, param);
}

// A picture that stands still is blended once; afterwards the screen it covered is copied.
void StandingPicture::drawStill() {
    const Step shake = scene_.host().SceneShake();
    if (shake.dx != 0 || shake.dy != 0 ||
        (scene_.host().ChangeFlags() & kSceneMoved) == kSceneMoved) {
        // The scene behind may no longer match the copy, so the picture is blended afresh and the
        // copy dropped.
        alphaDraw(picture_, x + shake.dx, y + shake.dy);
        cacheValid_ = false;
    } else if (cacheValid_) {
        cache_.BlitAll(*currentTarget, x, y);
    } else {
        alphaDraw(picture_, x, y);
        const Rect covered =
            intersect({x, y, x + picture_.width(), y + picture_.height()}, currentTarget->bounds());
        if (!covered.empty() && !cache_.empty()) {
            // Taken after the blend, so the copy holds scene and picture together. With x = -30
            // the visible part starts at 0 and goes to column 30 of the cache.
            currentTarget->Blit(cache_, covered.left - x, covered.top - y, covered);
            cacheValid_ = true;
        }
    }
}

void StandingPicture::Draw() {
    if (!currentTarget) return;
    const bool skipping = scene_.host().SkipMode();
    const Step shake = scene_.host().SceneShake();
    const int sx = x + shake.dx, sy = y + shake.dy;
    switch (state) {
    case Appearing:
        if (counter_ >= fade_ || skipping) {
            settle();
            counter_ = fade_;
            state = Shown;
        }
        // Works from x and y rather than sx and sy, since settle may just have changed them.
        // Halfway, 9 of 18 frames gives an opacity of 128.
        alphaDraw(picture_, x + shake.dx, y + shake.dy, ModeOpacity, counter_ * 256 / fade_);
        break;
    case Shown:
        drawStill();
        break;
    case Disappearing:
        if (counter_ <= 0 || skipping) {
            settle();
            counter_ = 0;
            Kill();
            return;
        }
        alphaDraw(picture_, sx, sy, ModeOpacity, counter_ * 256 / fade_);
        break;
    case CrossFading:
        // The new look lies at full strength under the old one, whose opacity falls: 15 of 20
        // frames left gives 192.
        alphaDraw(picture_, sx, sy);
        if (counter_ <= 0 || skipping) {
            counter_ = 0;
            state = Shown;
            cacheValid_ = false;
        } else {
            crossFade_.BlitAll(*currentTarget, crossFadeX_ + shake.dx, crossFadeY_ + shake.dy,
                               ModeOpacity, counter_ * 256 / fade_);
        }
        break;
    case RedrawBase:
        alphaDraw(base_.empty() ? picture_ : base_, sx, sy);
        state = Shown;
        break;
    default:
        // Moves, hops, sinks and shakes need no more than this, as Update has already set x and y.
        alphaDraw(picture_, sx, sy);
        break;
    }
}

void StandingPicture::Kill() {
    // Comes first, so the scene no longer points to a picture that is ending.
    scene_.Forget(this);
    Task::Kill();
}

void StandingPicture::Destroy() {
    picture_.Free();
    cache_.Free();
    crossFade_.Free();
    base_.Free();
}

} // namespace tavolle
