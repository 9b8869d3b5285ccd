/*
 * Runs the extra mode as one task that owns the pictures and opens and closes the pages' cells,
 * tabs and bars. Two states work together: pageState_ follows the slide and fade of the page,
 * while state_ tells whether the mode takes input, goes to the viewer, shows pictures or leaves.
 * Update steps the page first and then acts on state_; the viewer and the exit wait until the page
 * is closed and no transition runs. Row positions live in the configuration, so they outlast the
 * pages. The cells and tabs read motion_ by reference, so this task must outlive them.
 */
#include "screens/extra/extra_mode.h"

#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "controls/control_table.h"
#include "controls/dispatch.h"
#include "controls/scroll_bar.h"
#include "controls/title_bar.h"
#include "game/game.h"
#include "game/modes.h"
#include "game/system_animations.h"
#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/blend.h"
#include "graphics/screen_size.h"
#include "graphics/surface.h"
#include "graphics/surface_cache.h"
#include "graphics/surface_load.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "screens/extra/extra_screen.h"
#include "sound/channels/music_task.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"
#include "transitions/transitions.h"

#include <algorithm>
#include <utility>

namespace tavolle::extra {

namespace {

using namespace controls;

constexpr int kPageLayer = 4;
constexpr int kBackdropLayer = 1;
constexpr int kTabLayer = 5;

// System effects.
constexpr int kCursorSound = 0, kSelectSound = 1, kCancelSound = 2, kFailSound = 3;
// The system-voice cues of the three pages (the voice counts from the cue before).
constexpr int kFirstPageCue = 5;

// The pages come down from 22 pixels above their place, 4 a frame, while they fade in over
// 16 eased steps (16 + 15 + ... + 1 = 136).
constexpr int kSlideFrom = -22, kSlideStep = 4;
// The limit must stay the sum of the steps from kFadeFirstStep down to 1, or the fade no longer
// ends after 16 frames.
constexpr int kFadeFirstStep = 16, kFadeLimit = 136;
// The fade over the backdrop as a page opens, and the fade to black before the viewer and on
// leaving; in hundredths of a second.
constexpr int kPageFade = 16;
// The viewer's cross-fade, centred on the picture.
constexpr int kViewerFade = 16, kViewerX = 320, kViewerY = 240;
// Music fades out over half a second as the mode is left.
constexpr int kLeaveMusicFade = 50;
// The music of the extra mode: the title's, which every player has heard.
constexpr int kExtraMusic = 5;
constexpr int kFadeIn = 0, kFadeOut = 2;

constexpr int kScrollLeft = 770, kScrollTop = 35, kScrollRight = 800, kScrollBottom = 535;
// The page number is added to this, so the title bar uses frame 3, 4 or 5.
constexpr int kFirstTitleBarFrame = 3;

constexpr const char* kBackdropName = "ExtraModeBG.bmp";
constexpr const char* kCellFrameName = "ExtraModeCGThumbnail.bmp";
constexpr const char* kPlateName = "ExtraModeBGMThumbnail.bmp";
constexpr const char* kPlateMask = "ExtraModeBGMThumbnail-msk.fil";
constexpr const char* kNamesName = "ExtraModeBGMName.ani";
constexpr const char* kNamesMask = "ExtraModeBGMName-msk.fil";
constexpr const char* kButtonsName = "ExtraModeButton.ani";
constexpr const char* kButtonsMask = "ExtraModeButton-msk.fil";

// Gives null when there is no board, so callers test the result before they use it.
ControlBoard* BoardOf(const Game& game) {
    return game.Find<ControlBoard>();
}

bool Pressed(std::uint8_t button) {
    return (button & MousePressed) != 0;
}

} // namespace

std::uint32_t ModeOf(Page page) {
    switch (page) {
    case Page::Pictures:
        return mode::ExtraPictures;
    case Page::Music:
        return mode::ExtraMusic;
    case Page::Replay:
        return mode::ExtraReplay;
    }
    return mode::ExtraPictures;
}

// The extra mode's own backdrop, behind the pages and under the viewer's pictures.
class ExtraBackdrop final : public Task {
  public:
    // The picture stays the property of ExtraMode, which kills this task as it leaves.
    explicit ExtraBackdrop(const Surface* picture) : picture_(picture) {}
    void Create(TaskParam) override { layer = kBackdropLayer; }
    void Draw() override {
        if (!currentTarget) return;
        // Without a picture the whole screen is still filled, so nothing of the previous frame
        // shows through.
        if (picture_ && !picture_->empty())
            picture_->BlitAll(*currentTarget, 0, 0);
        else
            currentTarget->FillRect(0, 0, kScreenWidth, kScreenHeight, 0);
    }

  private:
    const Surface* picture_;
};

// A page tab: the face of its page, bright for the page shown, with a glow while hovered.
class ExtraTab final : public Task {
  public:
    ExtraTab(const ExtraMode& owner, const PageMotion& motion, int index)
        : owner_(owner), motion_(motion), index_(index) {}
    void Create(TaskParam) override {
        layer = kTabLayer;
        // The place and the face come from the control table, under the id that OpenPage also uses
        // to put the tab on the board.
        const UiControl& c = Control(id::FirstExtraTab + index_);
        x = c.x;
        y = c.y;
        motion = 0;
        frame = c.frame;
    }
    void Update() override {
        glow_ = lit_ ? std::min(glow_ + kGlowStep, kFullGlow) : std::max(glow_ - kGlowStep, 0);
    }
    void Draw() override {
        if (!currentTarget || !animation) return;
        // The page is asked for at each draw, so a tab needs no message when the page changes.
        const bool chosen = static_cast<int>(owner_.page()) == index_;
        // At full page opacity the chosen tab is drawn at 256 and the others at 144; both fade
        // along with the page.
        const int opacity = motion_.opacity * (chosen ? 256 : 144) / 256;
        animation->DrawAlpha(*currentTarget, x, y, motion, frame, ModeOpacity, opacity);
        if (glow_ > 0)
            animation->DrawAlpha(*currentTarget, x, y, motion, frame, ModeAdd,
                                 glow_ * motion_.opacity / 256);
    }
    void Action4() override { lit_ = true; }
    void Action5() override { lit_ = false; }

  private:
    const ExtraMode& owner_;
    const PageMotion& motion_;
    int index_;
    bool lit_ = false;
    int glow_ = 0;
};

// Does nothing if Destroy has already run, since ReleasePictures leaves null pointers behind.
ExtraMode::~ExtraMode() {
    ReleasePictures();
}

void ExtraMode::Create(TaskParam) {
    layer = kPageLayer;
    if (ExtraRegistry* registry = game_.Find<ExtraRegistry>()) registry->mode = this;
    // Cleared on entry, so a value other than -1 afterwards means that a scene was chosen during
    // this visit.
    game_.title.chosenReplayScene = -1;
    // The tabs take clicks as the title's menu does, also on the way back from a replay.
    game_.wait = wait::Title;
    // The pictures have to be loaded before the backdrop and the page are made, because both take
    // the pointers as they are now.
    LoadPictures();
    // The backdrop is ours: a fade that ended on black no longer covers it.
    game_.state.backgroundOverride = 0;
    backdrop_ = static_cast<ExtraBackdrop*>(AddTask(new ExtraBackdrop(backdropPicture_)));
    if (game_.channels) game_.channels->playMusic(MusicSlot::A, kExtraMusic, 100, false);
    // Starting from the present mouse place keeps a resting pointer from highlighting a cell
    // before it is moved.
    lastMouseX_ = game_.input.mouseX;
    lastMouseY_ = game_.input.mouseY;
    OpenPage(page_);
}

void ExtraMode::LoadPictures() {
    // Whatever cannot be loaded here stays null; the tasks that draw it test for that, so the mode
    // also runs without its pictures.
    if (!game_.archives) return;
    const ArchiveSet& set = game_.archives->main;
    if (surfaceCache) {
        backdropPicture_ = surfaceCache->Get(set, kBackdropName, false);
        cellFrame_ = surfaceCache->Get(set, kCellFrameName, false);
        musicPlate_ = surfaceCache->Get(set, kPlateName, true);
        if (musicPlate_) (void)LoadMask(*musicPlate_, set, kPlateMask, false, false, false);
    }
    if (animationCache) {
        // Masks go onto the sheets after loading. An animation hands out its sheet as const, hence
        // the cast for LoadMask.
        trackNames_ = animationCache->Get(set, kNamesName, true);
        buttons_ = animationCache->Get(set, kButtonsName, true);
        // The sheets' soft edges are in their masks.
        for (const auto& [sheet, mask] :
             {std::pair{trackNames_, kNamesMask}, std::pair{buttons_, kButtonsMask}})
            if (sheet && sheet->sheet())
                (void)LoadMask(*const_cast<Surface*>(sheet->sheet()), set, mask, false, false,
                               false);
    }
}

void ExtraMode::ReleasePictures() {
    // The loops go through the addresses of the members so that each can be set to null. That
    // makes a second call harmless, and both Destroy and the destructor call this.
    for (Surface** picture : {&backdropPicture_, &cellFrame_, &musicPlate_}) {
        if (*picture && surfaceCache) surfaceCache->Release(*picture);
        *picture = nullptr;
    }
    for (Animation** animation : {&trackNames_, &buttons_}) {
        if (*animation && animationCache) animationCache->Release(*animation);
        *animation = nullptr;
    }
}

// Only what is ours alone: at shut-down the other tasks may be gone before this one.
void ExtraMode::Destroy() {
    ExtraRegistry* registry = game_.Find<ExtraRegistry>();
    // The entry is cleared only if it still names this task, so that another mode registered since
    // then keeps its place.
    if (registry && registry->mode == this) registry->mode = nullptr;
    // The list callbacks hold this pointer and must not outlive the task.
    if (ControlBoard* board = BoardOf(game_)) board->list = {};
    ReleasePictures();
    Task::Destroy();
}

// Returns a reference into the configuration, so assigning to it changes the value that is saved
// later. Which value it is depends on page_, so page_ has to be set before the call.
int& ExtraMode::Position() const {
    switch (page_) {
    case Page::Music:
        return game_.config.musicRoomPosition;
    case Page::Replay:
        return game_.config.replayListPosition;
    case Page::Pictures:
        break;
    }
    return game_.config.albumPosition;
}

// ---- opening and closing a page

void ExtraMode::OpenPage(Page page) {
    // Opens a page from nothing: cells_ must be empty, which KillCells sees to, because the new
    // cells are appended. Setting page_ comes first since Position() and RefreshCells() go by it.
    page_ = page;
    game_.mode = ModeOf(page);
    const int rows = PageRows(page, game_.tables);
    const int visible = VisibleRows(page);
    // The kept position may no longer fit the list. The album has 23 rows and shows 4, so it is
    // held to 0..19; a list shorter than the screen gives 0.
    Position() = std::clamp(Position(), 0, std::max(0, rows - visible));

    ControlBoard* board = BoardOf(game_);
    titleBar_ = OpenTitleBar(game_, kFirstTitleBarFrame + static_cast<int>(page));
    ScrollBarRecord record{kScrollLeft, kScrollTop, kScrollRight,     kScrollBottom,
                           Position(),  visible,    std::max(rows, 1)};
    // The sheet is looked up only if the list of system animations reaches that far; otherwise the
    // bar gets null.
    const Animation* barSheet = game_.systemAnimations.size() > system_animation::ScrollBar
                                    ? game_.systemAnimations[system_animation::ScrollBar]
                                    : nullptr;
    scrollBar_ = static_cast<ScrollBar*>(AddTask(new ScrollBar(barSheet), paramOf(&record)));
    if (board && scrollBar_) board->Put(id::ScrollBar, scrollBar_);

    const int count = CellsOf(page);
    for (int i = 0; i < count; ++i) {
        Task* cell = nullptr;
        // The kind made here must agree with page_, as RefreshCells and Decide cast the cells back
        // by it.
        if (page == Page::Music)
            cell = new MusicItem(motion_, musicPlate_, trackNames_);
        else
            cell = new GridCell(motion_, cellFrame_,
                                game_.archives ? &game_.archives->thumbnail : nullptr);
        if (!AddTask(cell)) continue;
        cell->layer = kPageLayer;
        const Place place = page == Page::Music ? MusicItemPlace(i) : CellPlace(i);
        cell->x = place.x;
        cell->y = place.y;
        cells_.push_back(cell);
    }
    // The cells are still empty at this point; this fills them from the list's position before the
    // page begins to show.
    RefreshCells();
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        auto* tab = new ExtraTab(*this, motion_, i);
        if (!AddTask(tab)) continue;
        tab->animation = buttons_;
        tabs_[i] = tab;
        if (board) board->Put(id::FirstExtraTab + i, tab);
    }
    if (page == Page::Music)
        if (ExtraRegistry* registry = game_.Find<ExtraRegistry>();
            registry && registry->showSoundBar)
            registry->showSoundBar(game_, true);
    // The board's wheel, page-key and drag input goes to this page until ClosePage or Destroy
    // empties the list.
    if (board)
        board->list = {.wheel = [this](int direction) { Wheel(direction); },
                       .page = [this](int direction) { PageKey(direction); },
                       .drag = [this](int position) { ScrollTo(position); }};

    current_ = -1;
    const bool fast = game_.config.fastMenus != 0;
    // motion_ is overwritten in place because the cells and tabs hold references to it. With fast
    // menus it starts at rest and the page takes input at once.
    motion_ = {fast ? 0 : kSlideFrom, fast ? 256 : 0};
    fadeLevel_ = fast ? kFadeLimit : 0;
    fadeStep_ = kFadeFirstStep;
    pageState_ = fast ? PageState::Shown : PageState::Opening;
    StartFade(kFadeIn);
}

// Takes down the tabs and bars at once but can leave the cells to fade out. With `animated`,
// unless fast menus are on or there are no cells, the page becomes Closing and StepPageMotion
// kills the cells at the end. Otherwise they are gone on return, which a following OpenPage relies
// on.
void ExtraMode::ClosePage(bool animated) {
    ControlBoard* board = BoardOf(game_);
    // The hover is dropped while the tabs are still on the board, before the controls it may name
    // are killed.
    if (board && board->dispatch) board->dispatch->ClearHover();
    for (ExtraTab*& tab : tabs_) {
        if (!tab) continue;
        // The board has to forget the tab before it is killed, or it would keep a pointer to a
        // dead task.
        if (board) board->Forget(tab);
        if (!tab->killed) tab->Kill();
        tab = nullptr;
    }
    if (scrollBar_) {
        if (board) board->Forget(scrollBar_);
        scrollBar_->Action1();
        scrollBar_ = nullptr;
    }
    controls::CloseTitleBar(titleBar_);
    titleBar_ = nullptr;
    // The test for Closed keeps the sound bar from being hidden again if the page has already
    // gone.
    if (page_ == Page::Music && pageState_ != PageState::Closed)
        if (ExtraRegistry* registry = game_.Find<ExtraRegistry>();
            registry && registry->showSoundBar)
            registry->showSoundBar(game_, false);
    if (board) board->list = {};
    current_ = -1;
    if (animated && !game_.config.fastMenus && !cells_.empty()) {
        pageState_ = PageState::Closing;
        // The fade out starts from the level reached, so only the step is set back here.
        fadeStep_ = kFadeFirstStep;
        return;
    }
    KillCells();
}

// Closed is the sign that Update waits for before it opens the viewer or ends the mode.
void ExtraMode::KillCells() {
    for (Task* cell : cells_)
        if (!cell->killed) cell->Kill();
    cells_.clear();
    pageState_ = PageState::Closed;
}

// Each cell shows what its record, scene or track holds at the list's position.
void ExtraMode::RefreshCells() {
    const int position = Position();
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
        if (page_ == Page::Music) {
            const int track = TrackOfItem(position, i);
            // Places past the end are emptied with track -1. With 35 tracks, position 6 and item
            // 23 give track 35, which does not exist.
            const bool listed = track < MusicRoomTracks(game_.tables);
            static_cast<MusicItem*>(cells_[i])->Show(listed ? track : -1,
                                                     TrackHeard(game_.config, track),
                                                     listed && track == CurrentTrack());
            continue;
        }
        // Show releases and reloads the thumbnails, so for these pages this runs when a page opens
        // or scrolls and not each frame.
        static_cast<GridCell*>(cells_[i])->Show(
            CellPictures(page_, game_.config, game_.tables, position, i));
    }
}

void ExtraMode::ScrollTo(int position) {
    // A closing page keeps its contents, so late wheel or drag input must not change them.
    if (pageState_ == PageState::Closed || pageState_ == PageState::Closing) return;
    const int last = std::max(0, PageRows(page_, game_.tables) - VisibleRows(page_));
    const int next = std::clamp(position, 0, last);
    // Stopping here saves a reload of all the thumbnails when the list is already at its end or
    // has not moved.
    if (next == Position()) return;
    // current_ is left alone: the highlight stays on the same place of the screen and comes to
    // mean another record.
    Position() = next;
    if (scrollBar_) scrollBar_->SetPosition(next);
    RefreshCells();
}

// Steps the slide and the fade by one frame. The offset goes -22, -18, ... -2, 0 in 6 frames,
// while the fade takes 16: its level goes 0, 16, 31 and on to 136, which makes the opacity 0, 30,
// 58 and at last 256. The page becomes Shown when both are done.
void ExtraMode::StepPageMotion() {
    switch (pageState_) {
    case PageState::Opening:
        motion_.offset = std::min(0, motion_.offset + kSlideStep);
        if (fadeLevel_ < kFadeLimit) {
            fadeLevel_ = std::min(kFadeLimit, fadeLevel_ + fadeStep_);
            fadeStep_ = std::max(1, fadeStep_ - 1);
        }
        motion_.opacity = fadeLevel_ * 256 / kFadeLimit;
        if (motion_.offset == 0 && fadeLevel_ == kFadeLimit) pageState_ = PageState::Shown;
        return;
    case PageState::Closing:
        motion_.offset = std::max(kSlideFrom, motion_.offset - kSlideStep);
        fadeLevel_ = std::max(0, fadeLevel_ - fadeStep_);
        // The step never falls below 1, so the level keeps moving until it reaches 0.
        fadeStep_ = std::max(1, fadeStep_ - 1);
        motion_.opacity = fadeLevel_ * 256 / kFadeLimit;
        // The slide up is done well before this, so the fade alone decides when the cells go.
        if (fadeLevel_ == 0) KillCells();
        return;
    default:
        return;
    }
}

// ---- the frame

void ExtraMode::Update() {
    // Comes before the switch so that a page whose last cell goes in this frame already counts as
    // closed below.
    StepPageMotion();
    // The playing track can change without any input here, so the music items are refreshed each
    // frame. Their Show just stores three values.
    if (page_ == Page::Music && pageState_ != PageState::Closed) RefreshCells();
    switch (state_) {
    case kLive:
        // Input is ignored while a page is still coming in.
        if (pageState_ == PageState::Shown) StepLive();
        return;
    case kToViewer:
        // The picture is put up only after the page has gone and the fade to black is over; before
        // that the change would be seen.
        if (pageState_ != PageState::Closed || TransitionRunning()) return;
        state_ = kViewing;
        ShowPicture(0);
        return;
    case kViewing:
        StepViewer();
        return;
    case kLeaving:
        if (pageState_ != PageState::Closed || TransitionRunning()) return;
        // Gone: the title screen sees the mode word leave the extra modes.
        if (backdrop_ && !backdrop_->killed) backdrop_->Kill();
        backdrop_ = nullptr;
        game_.mode = mode::Title;
        Kill();
        return;
    default:
        return;
    }
}

// Gives the hovered tab or music button, or -1 for none and for other controls such as the scroll
// bar. It relies on the music buttons and tabs lying in one run of ids, from the first button to
// the last tab.
int ExtraMode::HoveredControl() const {
    const ControlBoard* board = BoardOf(game_);
    if (!board || !board->dispatch) return -1;
    const int id = board->dispatch->hovered();
    return id >= id::FirstMusicButton && id <= id::LastExtraTab ? id : -1;
}

void ExtraMode::StepLive() {
    const InputState& input = game_.input;
    // The pointer takes the highlight only when it has moved, so a resting mouse does not undo
    // what the keyboard chose. Moving off the cells leaves the last one highlighted.
    if (input.mouseX != lastMouseX_ || input.mouseY != lastMouseY_) {
        lastMouseX_ = input.mouseX;
        lastMouseY_ = input.mouseY;
        for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
            if (i == current_ || !CellExists(i) ||
                !cells_[i]->HitTestRect(input.mouseX, input.mouseY))
                continue;
            Highlight(i);
            Effect(kCursorSound);
            break;
        }
    }
    // Cancelling is tested before deciding, so it wins if both come in the same frame.
    if (Pressed(input.right) || (input.triggered & InputFunctionB)) {
        Effect(kCancelSound);
        return Leave();
    }
    if (current_ >= 0) {
        // A click must land on the current cell, since the highlight can stay behind when the
        // pointer leaves. The key needs no pointer but is left alone while a tab or button is
        // hovered.
        const bool clicked =
            Pressed(input.left) && cells_[current_]->HitTestRect(input.mouseX, input.mouseY);
        const bool advanced = (input.triggered & InputFunctionA) && HoveredControl() < 0;
        if (clicked || advanced) return Decide(current_);
    }
    // One direction is taken per frame, in this order, so up wins over left when both are pressed.
    constexpr std::uint32_t directions[4] = {InputUp, InputDown, InputLeft, InputRight};
    for (const std::uint32_t d : directions)
        if (input.triggered & d) return Navigate(d);
}

// ---- keyboard navigation over the cells and the row of tabs and buttons

bool ExtraMode::CellExists(int cell) const {
    if (cell < 0 || cell >= static_cast<int>(cells_.size())) return false;
    return PerRow(page_) * Position() + cell < PageItems(page_, game_.tables);
}

// The order is that of moving right: tabs first, then the music buttons on their page. Navigate
// enters the row at its front from the right edge of the cells and at its back from the left edge.
std::vector<int> ExtraMode::RowControls() const {
    std::vector<int> ids;
    for (int id = id::FirstExtraTab; id <= id::LastExtraTab; ++id)
        ids.push_back(id);
    if (page_ == Page::Music)
        for (int id = id::FirstMusicButton; id <= id::LastMusicButton; ++id)
            ids.push_back(id);
    return ids;
}

// Moves the highlight to a cell, or removes it with -1. A highlighted cell and a hovered tab or
// button exclude each other: this clears the hover, and HoverRowControl clears the highlight.
void ExtraMode::Highlight(int cell) {
    if (cell == current_) return;
    if (current_ >= 0 && current_ < static_cast<int>(cells_.size())) cells_[current_]->Action5();
    current_ = cell;
    if (current_ >= 0) {
        cells_[current_]->Action4();
        // The tab row lets go of the keyboard's hover.
        if (ControlBoard* board = BoardOf(game_); board && board->dispatch && HoveredControl() >= 0)
            board->dispatch->ClearHover();
    }
}

void ExtraMode::HoverRowControl(int id) {
    // The highlight goes first; the hover set afterwards is then the one that stays.
    Highlight(-1);
    if (ControlBoard* board = BoardOf(game_); board && board->dispatch)
        board->dispatch->HoverControl(id);
}

void ExtraMode::Navigate(std::uint32_t direction) {
    const int perRow = PerRow(page_);
    const std::vector<int> row = RowControls();
    if (const int hovered = HoveredControl(); hovered >= 0) {
        // Along the row of tabs and buttons, whose ends join; down onto the first cell.
        const auto at = std::find(row.begin(), row.end(), hovered);
        // A hovered control that is not in the row counts as its first. The count is added before
        // the remainder so that left from 0 does not go negative: with three tabs, (0 + 3 - 1) % 3
        // = 2.
        const int index = at == row.end() ? 0 : static_cast<int>(at - row.begin());
        const int count = static_cast<int>(row.size());
        if (direction == InputLeft) HoverRowControl(row[(index + count - 1) % count]);
        if (direction == InputRight) HoverRowControl(row[(index + 1) % count]);
        if (direction == InputDown && CellExists(0)) {
            Highlight(0);
            Effect(kCursorSound);
        }
        return;
    }
    // With nothing highlighted, the first key press just picks the first cell, whatever its
    // direction.
    if (current_ < 0) {
        if (CellExists(0)) {
            Highlight(0);
            Effect(kCursorSound);
        }
        return;
    }
    const int column = current_ % perRow;
    const int last = std::max(0, PageRows(page_, game_.tables) - VisibleRows(page_));
    int next = current_;
    switch (direction) {
    case InputLeft:
        if (column == 0) return HoverRowControl(row.back());
        next = current_ - 1;
        break;
    case InputRight:
        // The last item of a short row counts as the right edge too.
        if (column == perRow - 1 || !CellExists(current_ + 1)) return HoverRowControl(row.front());
        next = current_ + 1;
        break;
    case InputUp:
        // Going up from the top row scrolls by one row and leaves the highlight where it is; at
        // the start of the list it passes to the tab of the shown page.
        if (current_ >= perRow) {
            next = current_ - perRow;
        } else if (Position() > 0) {
            ScrollTo(Position() - 1);
            Effect(kCursorSound);
            return;
        } else {
            return HoverRowControl(id::FirstExtraTab + static_cast<int>(page_));
        }
        break;
    case InputDown:
        if (current_ + perRow < static_cast<int>(cells_.size())) {
            // The row below may be short; the highlight then stays where it is.
            if (!CellExists(current_ + perRow)) return;
            next = current_ + perRow;
        } else if (Position() < last) {
            ScrollTo(Position() + 1);
            // The last row may have nothing at this place. From album position 18, cell 18,
            // scrolling to 19 would point at record 113, so the highlight is removed.
            if (!CellExists(current_)) Highlight(-1);
            Effect(kCursorSound);
            return;
        } else {
            return;
        }
        break;
    default:
        return;
    }
    Highlight(next);
    Effect(kCursorSound);
}

// ---- deciding

void ExtraMode::Refuse(const char* utf8) {
    // The message is written in UTF-8 and converted to GBK for display.
    game_.ShowInfo(platform::gbk(utf8), true);
    Effect(kFailSound);
}

// Acts on the chosen cell according to the page. The caller must give a valid index into cells_; a
// locked cell or an unheard track gets a message and changes nothing else.
void ExtraMode::Decide(int cell) {
    switch (page_) {
    case Page::Pictures: {
        const auto* grid = static_cast<GridCell*>(cells_[cell]);
        if (grid->locked()) return Refuse("未曾出现过的ＣＧ");
        Effect(kSelectSound);
        // The list is copied before ClosePage, which with fast menus kills the cells, and their
        // lists with them, at once.
        viewerPictures_ = grid->pictures();
        viewerIndex_ = 0;
        ClosePage(true);
        StartFade(kFadeOut);
        game_.mode = mode::PictureViewer;
        state_ = kToViewer;
        return;
    }
    case Page::Music: {
        const auto* item = static_cast<MusicItem*>(cells_[cell]);
        if (!item->heard()) return Refuse("未曾出现过的曲子");
        Effect(kSelectSound);
        PlayTrack(item->track());
        return;
    }
    case Page::Replay: {
        const auto* grid = static_cast<GridCell*>(cells_[cell]);
        if (grid->locked()) return Refuse("未曾出现过的场景");
        Effect(kSelectSound);
        // The number is the scene's, not its entry in Replay.bin. It has to be worked out before
        // Leave starts to close the page.
        game_.title.chosenReplayScene = RecordOfCell(Position(), cell);
        return Leave();
    }
    }
}

void ExtraMode::ClickControl(int id) {
    // Clicks during a slide, in the viewer or while leaving are dropped, so a page cannot be
    // closed twice.
    if (state_ != kLive || pageState_ != PageState::Shown) return;
    if (id >= id::FirstExtraTab && id <= id::LastExtraTab) {
        // The cast holds because the tab ids run in the same order as the values of Page.
        const auto page = static_cast<Page>(id - id::FirstExtraTab);
        if (page == page_) return;
        // Pages 0, 1 and 2 pass 4, 5 and 6 here.
        if (game_.channels)
            game_.channels->playSystemVoice(kFirstPageCue + static_cast<int>(page) - 1);
        Effect(kSelectSound);
        // Closed without the fade, so that cells_ is empty when OpenPage fills it for the new
        // page.
        ClosePage(false);
        OpenPage(page);
        // The keyboard stays on the row: the tab of the page now shown.
        if (ControlBoard* board = BoardOf(game_); board && board->dispatch)
            board->dispatch->HoverControl(id);
        return;
    }
    SoundChannels* channels = game_.channels;
    switch (id - id::FirstMusicButton) {
    case 0:
        // The channels choose the track; it is remembered so that CurrentTrack still has an answer
        // once the music stops.
        if (channels) chosenTrack_ = channels->previousTrack();
        break;
    case 1:
        // Starts the current track over, or the last chosen one if the music was stopped.
        if (CurrentTrack() >= 0) PlayTrack(CurrentTrack());
        break;
    case 2:
        if (channels) chosenTrack_ = channels->nextTrack();
        break;
    case 3:
        if (channels) channels->stopMusic(MusicSlot::A);
        break;
    case 4:
        Effect(kCancelSound);
        // Returns early because leaving has its own sound; the buttons above share the one after
        // the switch.
        return Leave();
    default:
        return;
    }
    Effect(kSelectSound);
}

// A playing track goes before the remembered one. After a stop the remembered track is returned,
// so its item stays lit and the play button can start it again.
int ExtraMode::CurrentTrack() const {
    const MusicTask* music = game_.channels ? game_.channels->music(MusicSlot::A) : nullptr;
    if (music && game_.channels->musicPlaying()) return music->track();
    return chosenTrack_;
}

void ExtraMode::PlayTrack(int track) {
    chosenTrack_ = track;
    if (!game_.channels) return;
    game_.channels->stopMusic(MusicSlot::A);
    game_.channels->playMusic(MusicSlot::A, track, 100, false);
}

// ---- the picture viewer

void ExtraMode::ShowPicture(int index) {
    // An index outside the list leaves the present picture and viewerIndex_ as they are.
    if (index < 0 || index >= static_cast<int>(viewerPictures_.size())) return;
    viewerIndex_ = index;
    if (game_.scene.showVisual) game_.scene.showVisual(viewerPictures_[index]);
    ZoomCrossfadeRecord record{.x = kViewerX, .y = kViewerY, .duration = kViewerFade, .zoom = 100};
    // The cross-fade also sets the pace: StepViewer takes no input until it has ended.
    AddTask(new ZoomCrossfade, paramOf(&record));
}

void ExtraMode::StepViewer() {
    if (TransitionRunning()) return; // no picture changes while one fades in
    const InputState& input = game_.input;
    if (Pressed(input.right) || (input.triggered & InputFunctionB)) return EndViewer();
    if (Pressed(input.left) || (input.triggered & InputFunctionA)) {
        // With three pictures, two presses go from index 0 to 2 and the third ends the viewer.
        // Cancelling ends it from any picture.
        if (viewerIndex_ + 1 < static_cast<int>(viewerPictures_.size()))
            return ShowPicture(viewerIndex_ + 1);
        EndViewer();
    }
}

void ExtraMode::EndViewer() {
    if (game_.scene.removeVisual) game_.scene.removeVisual();
    // The fade before the viewer ended on black, and that must not cover the backdrop when the
    // page returns.
    game_.state.backgroundOverride = 0;
    viewerPictures_.clear();
    viewerIndex_ = 0;
    // OpenPage can run straight away because the old page was fully closed before the viewer
    // began. It also sets the mode word back from the viewer's to the album's.
    state_ = kLive;
    OpenPage(Page::Pictures);
}

// ---- leaving

void ExtraMode::Leave() {
    ClosePage(true);
    StartFade(kFadeOut);
    if (game_.channels) game_.channels->fadeOutMusic(MusicSlot::A, kLeaveMusicFade);
    // The pages' positions are kept for the next visit.
    (void)game_.SaveConfiguration();
    state_ = kLeaving;
}

void ExtraMode::StartFade(int kind) {
    FadeRecord record{.x = 400, .y = 300, .kind = kind, .duration = kPageFade, .zoom = 100};
    AddTask(new FadeTransition, paramOf(&record));
}

// Tells whether a live task stands on the transition layer. The pending list has to be searched
// too: a fade added in this frame may not be in its layer yet, and the waits in Update would then
// end too early.
bool ExtraMode::TransitionRunning() const {
    const TaskManager* tasks = game_.tasks ? game_.tasks : taskManager;
    if (!tasks) return false;
    for (const Task* task : tasks->Pending())
        if (task->layer == kTransitionLayer && !task->killed) return true;
    for (const Task* task : tasks->Layer(kTransitionLayer))
        if (!task->killed) return true;
    return false;
}

void ExtraMode::Effect(int index) {
    // Without sound channels the mode runs on in silence.
    if (game_.channels) game_.channels->playSystemEffect(index);
}

} // namespace tavolle::extra
