/*
 * Slides a tall page in from the left, scrolls it inside a band of the screen and slides it out
 * again. Open draws the cells into working_, creates a task for each drawn cell and a scroll bar,
 * and starts the slide unless fast menus are on; Update then moves the state on, and Action1
 * starts the way back. The scroll position lives in the configuration, so it outlasts a closing,
 * and the cells and the drawing read it afresh. band_ is a cache of the visible rows, valid for
 * one position and one drawing of the cells.
 */
#include "screens/sheet/event_sheet.h"

#include "controls/control_board.h"
#include "controls/dispatch.h"
#include "controls/scroll_bar.h"
#include "game/game.h"
#include "game/system_animations.h"
#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/blend.h"
#include "graphics/cel.h"
#include "graphics/surface_load.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "resources/archive_plan.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace tavolle {
namespace {

using namespace sheet;

constexpr std::string_view kPagePicture = "EventSheet.bmp", kPageMask = "EventSheet-msk.fil";
constexpr std::string_view kButtons = "EventSheetButton.ani",
                           kButtonsMask = "EventSheetButton-msk.fil";
constexpr int kMenuSound = 4;
constexpr int kCellLayer = 5;
constexpr int kBandWidth = 770;
constexpr int kScrollBarLeft = 770, kScrollBarRight = 800;
constexpr int kDarkened = 128;
// The frame round the present row, and its pulse.
constexpr int kRowLeft = 51, kRowRight = 749, kRowAbove = 4, kRowBelow = 44;
constexpr int kTopPulse = 128, kPulseStep = 4;
constexpr Pixel kRowFill = 0x0000FF;
constexpr int kRowFillLevel = 64;

// Drawing happens inside the band only.
class BandClip {
  public:
    // The band is intersected with the clip already set, and the destructor puts that one back on
    // every way out of Draw. A full 800 by 600 clip becomes columns 0 to 769 and rows 35 to 534,
    // which keeps the page off the scroll bar.
    explicit BandClip(Surface& target) : target_(target), saved_(target.clip()) {
        target.SetClipRect(std::max(saved_.left, 0), std::max(saved_.top, kBandTop),
                           std::min(saved_.right, kBandWidth),
                           std::min(saved_.bottom, kBandTop + kBandHeight));
    }
    ~BandClip() { target_.SetClipRect(saved_); }

  private:
    Surface& target_;
    Rect saved_;
};

void CopyPicture(const Surface& from, Surface& to) {
    if (!to.Create(from.width(), from.height(), false)) return;
    std::copy(from.pixels().begin(), from.pixels().end(), to.pixels().begin());
    // The alpha flag is no part of the pixels, so copying them does not carry it over.
    if (from.hasAlpha()) to.SetHasAlpha();
}

} // namespace

void SheetCell::Create(TaskParam) {
    animation = const_cast<Animation*>(sheet_.buttons());
    motion = look_.motion;
    frame = look_.frame;
    layer = kCellLayer;
    Update();
}

void SheetCell::Update() {
    const EventRecord& record = sheet_.game().tables.events[destination_];
    x = record.buttonX + sheet_.slide();
    // Page rows become screen rows here: with buttonY 600 and the page at 530, the cell stands at
    // 35 + 600 - 530 = 105.
    y = kBandTop + record.buttonY - sheet_.position();
}

bool SheetCell::HitTestOpaque(int px, int py) {
    // Cells scrolled out of the band keep their tasks and may lie over the bars, where they could
    // be hovered without this test. Nothing is hit while the page slides.
    if (py < kBandTop || py >= kBandTop + kBandHeight || !sheet_.shown()) return false;
    return Task::HitTestOpaque(px, py);
}

void EventSheet::Create(TaskParam) {
    state = Hidden;
}

// The cells and the scroll bar are tasks of their own, which the manager deletes with it.
void EventSheet::Destroy() {
    if (buttons_ && animationCache) animationCache->Release(buttons_);
    buttons_ = nullptr;
    Task::Destroy();
}

int EventSheet::position() const {
    return game_.config.eventSheetPosition;
}

int EventSheet::pageHeight() const {
    // Without a page the height equals the band's, which leaves 0 as the only position.
    return page_.empty() ? kBandHeight : page_.height();
}

void EventSheet::LoadPictures() {
    if (loaded_ || !game_.archives) return;
    // Set before the loading, so a picture that fails is reported once and not tried again at each
    // opening.
    loaded_ = true;
    const ArchiveSet& main = game_.archives->main;
    if (!Load(page_, main, kPagePicture, false))
        std::fprintf(stderr, "tavolle: %s does not load\n", kPagePicture.data());
    else if (!LoadMask(page_, main, kPageMask, false, false, false))
        std::fprintf(stderr, "tavolle: %s does not load\n", kPageMask.data());
    if (game_.animations) buttons_ = game_.animations->Get(main, kButtons, true);
    if (!buttons_) {
        std::fprintf(stderr, "tavolle: %s does not load\n", kButtons.data());
    } else if (buttons_->sheet() && !LoadMask(*const_cast<Surface*>(buttons_->sheet()), main,
                                              kButtonsMask, false, false, false)) {
        std::fprintf(stderr, "tavolle: %s does not load\n", kButtonsMask.data());
    }
}

bool EventSheet::PresentRowY(int& rowY) const {
    const int d = game_.state.timeIndex;
    if (d < 0 || d >= kDestinations) return false;
    // This is a row of the page; Draw turns it into a screen row.
    rowY = game_.tables.events[d].buttonY;
    return true;
}

// The page as it is now: the present row tinted blue, every offered or visited cell on it.
void EventSheet::DrawCells() {
    CopyPicture(page_, working_);
    // The ready-made band still shows the former cells, even if the position has not changed.
    bandValid_ = false;
    if (working_.empty()) return;
    // Tinted before the cells are drawn, so they lie over the blue. The white frame is left to
    // Draw because it pulses from frame to frame.
    if (int rowY = 0; PresentRowY(rowY))
        working_.FillRect(kRowLeft, rowY - kRowAbove, kRowRight, rowY + kRowBelow, kRowFill,
                          ModeOpacity, kRowFillLevel);
    if (!buttons_) return;
    for (int d = 0; d < kDestinations; ++d) {
        const CellLook look = CellOf(game_.tables.events, game_.config.eventStates[d],
                                     game_.state.eventVisited[d] != 0, d);
        if (!look.drawn) continue;
        const EventRecord& record = game_.tables.events[d];
        // The per-pixel-alpha copy leaves opaque pixels as they are in every mode, so a
        // darkened cell is drawn colour-keyed.
        if (look.darkened)
            buttons_->Draw(working_, record.buttonX, record.buttonY, look.motion, look.frame,
                           ModeDarken, kDarkened);
        else
            buttons_->DrawAlpha(working_, record.buttonX, record.buttonY, look.motion, look.frame);
    }
}

void EventSheet::Open() {
    // A page still sliding out counts as open, so it cannot be opened again until it is hidden.
    if (open()) return;
    LoadPictures();
    game_.config.eventSheetPosition = ClampSheetPosition(position(), pageHeight());
    DrawCells();
    controls::ControlBoard* board = game_.Find<controls::ControlBoard>();
    for (int d = 0; d < kDestinations; ++d) {
        // The inputs are the same as in DrawCells, so a cell gets its control by the rule that
        // drew it.
        const CellLook look = CellOf(game_.tables.events, game_.config.eventStates[d],
                                     game_.state.eventVisited[d] != 0, d);
        if (!look.drawn) continue;
        auto* cell = new SheetCell(*this, d, look);
        if (!AddTask(cell)) continue;
        cells_[d] = cell;
        if (board) board->Put(controls::id::FirstCell + d, cell);
    }
    if (game_.channels) game_.channels->playSystemEffect(kMenuSound);
    // The record is local to Open, so the scroll bar must not keep the pointer it is given.
    controls::ScrollBarRecord record{
        kScrollBarLeft, kBandTop,    kScrollBarRight, kBandTop + kBandHeight,
        position(),     kBandHeight, pageHeight()};
    const Animation* bar = game_.systemAnimations.size() > system_animation::ScrollBar
                               ? game_.systemAnimations[system_animation::ScrollBar]
                               : nullptr;
    scrollBar_ =
        static_cast<controls::ScrollBar*>(AddTask(new controls::ScrollBar(bar), paramOf(&record)));
    if (board && scrollBar_) board->Put(controls::id::ScrollBar, scrollBar_);
    pulse_ = 0;
    pulseStep_ = kPulseStep;
    slide_ = game_.config.fastMenus ? 0 : kSlideFrom;
    state = slide_ == 0 ? Shown : SlidingIn;
}

void EventSheet::RemoveControls() {
    controls::ControlBoard* board = game_.Find<controls::ControlBoard>();
    // The hover is cleared first, while the cells still exist.
    if (board && board->dispatch) board->dispatch->ClearHover();
    // A task that went away has left the board: only what is still there is ended.
    for (int d = 0; d < kDestinations; ++d) {
        SheetCell*& cell = cells_[d];
        if (!cell) continue;
        const int id = controls::id::FirstCell + d;
        // The pointer is compared with the board's entry before it is used, since a cell that has
        // gone must not be called. Without a board there is nothing to compare, and the cell is
        // taken to be there.
        if (!board || board->at(id) == cell) cell->Kill();
        if (board && board->at(id) == cell) board->Put(id, nullptr);
        cell = nullptr;
    }
    if (scrollBar_) {
        // Looked up before Action1, because the same answer decides afterwards whether the board's
        // entry is cleared.
        const bool present = !board || board->at(controls::id::ScrollBar) == scrollBar_;
        if (present) scrollBar_->Action1();
        if (board && present) board->Put(controls::id::ScrollBar, nullptr);
        scrollBar_ = nullptr;
    }
}

void EventSheet::Action1() {
    // Closing during the slide in is allowed: the page then moves back from where it is.
    if (!open() || state == SlidingOut) return;
    RemoveControls();
    state = game_.config.fastMenus ? Hidden : SlidingOut;
}

void EventSheet::ScrollTo(int p) {
    game_.config.eventSheetPosition = ClampSheetPosition(p, pageHeight());
    if (scrollBar_) scrollBar_->SetPosition(game_.config.eventSheetPosition);
}

void EventSheet::Update() {
    switch (state) {
    case SlidingIn:
        // From -48 in steps of 6 the page arrives on the eighth update.
        slide_ = std::min(0, slide_ + kSlideStep);
        if (slide_ == 0) state = Shown;
        break;
    case SlidingOut:
        slide_ -= kSlideStep;
        if (slide_ <= kSlideFrom) state = Hidden;
        break;
    case Shown:
        pulse_ += pulseStep_;
        // The pulse turns at both ends: the frame brightens for 32 updates from 0 to 128, then
        // fades for 32.
        if (pulse_ >= kTopPulse || pulse_ <= 0) {
            pulse_ = std::clamp(pulse_, 0, kTopPulse);
            pulseStep_ = -pulseStep_;
        }
        break;
    default:
        break;
    }
}

void EventSheet::RefreshBand() {
    if (working_.empty()) return;
    if (band_.empty()) {
        if (!band_.Create(kBandWidth, kBandHeight, false)) return;
        band_.SetHasAlpha();
    }
    // Cleared first, so that rows the page does not reach keep nothing of the former band.
    band_.Clear();
    const Rect rows{0, position(), kBandWidth, position() + kBandHeight};
    working_.Blit(band_, 0, 0, rows, ModeCopy);
    bandPosition_ = position();
    bandValid_ = true;
}

void EventSheet::Draw() {
    // DrawsAsBefore relies on this: after a closing, one frame has to be drawn without the page
    // before frames count as unchanged.
    drewNothing_ = !open() || !currentTarget || working_.empty();
    if (drewNothing_) return;
    Surface& target = *currentTarget;
    BandClip clip(target);
    if (state != Shown) {
        // The opacity follows the slide: -48 gives 0, -24 gives 128 and 0 gives 256.
        const int level = std::min(256, slide_ * 256 / -kSlideFrom + 256);
        const Rect rows{0, position(), kBandWidth, position() + kBandHeight};
        working_.AlphaBlit(target, slide_, kBandTop, rows, ModeOpacity, level);
        return;
    }
    // Scrolling is noticed here by the changed position, so ScrollTo does not have to invalidate
    // the band.
    if (!bandValid_ || bandPosition_ != position()) RefreshBand();
    band_.AlphaBlitAll(target, 0, kBandTop);
    if (int rowY = 0; PresentRowY(rowY)) {
        const int y = kBandTop + rowY - position();
        target.FrameRect(kRowLeft, y - kRowAbove, kRowRight, y + kRowBelow, 0xFFFFFF, ModeOpacity,
                         pulse_);
        target.FrameRect(kRowLeft + 1, y - kRowAbove + 1, kRowRight - 1, y + kRowBelow - 1,
                         0xFFFFFF, ModeOpacity, pulse_ / 2);
    }
}

} // namespace tavolle
