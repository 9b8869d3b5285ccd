/*
 * Builds the bars with their buttons and moves and draws them frame by frame. In each bar, state
 * says whether it should be out, Update slides one coordinate toward the matching place, and Draw
 * derives the opacity from that coordinate, so sliding and fading cannot drift apart. Edge bars
 * work out their state from the pointer, the mode and the configuration, while the menu, sound and
 * tab bars are told by calls from outside. Pictures come from shared caches and go back to them in
 * Destroy, and new buttons are also entered on the control board.
 */
#include "screens/bars/bars.h"

#include "controls/control_board.h"
#include "controls/control_table.h"
#include "controls/dispatch.h"
#include "game/game.h"
#include "game/modes.h"
#include "game/system_animations.h"
#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "persist/config.h"
#include "resources/archive_plan.h"
#include "screens/bars/bars_screen.h"
#include "screens/bars/control_button.h"
#include "tasks/task_manager.h"

#include <array>

namespace tavolle {
namespace {

// A bar's files and its two resting places. The places differ in one coordinate, which is the one
// the bar slides along.
struct BarLook {
    const char* picture;
    const char* mask;
    int hiddenX, hiddenY;
    int shownX, shownY;
};

// The kind is used directly as the index, so the rows must keep the order of BarKind. Tab is the
// sixth kind and has no row here; it must not be passed, and TabBar has its own constants instead.
const BarLook& LookOf(BarKind kind) {
    static constexpr std::array<BarLook, 5> looks = {{
        {"ControlBar.bmp", "ControlBar-msk.fil", 216, 600, 216, 570},
        {"AutoModeBar.bmp", "AutoModeBar-msk.fil", 456, 600, 456, 570},
        {"SaveBar.bmp", "SaveBar-msk.fil", 800, 0, 770, 0},
        {"SystemBar.bmp", "SystemBar-msk.fil", 520, 600, 520, 570},
        {"SoundBar.bmp", "SoundBar-msk.fil", 520, 600, 520, 570},
    }};
    return looks[static_cast<int>(kind)];
}

constexpr const char* kBarButtons = "ControlBarButton.ani";
constexpr const char* kSaveBarButtons = "SaveBarButton.ani";
constexpr const char* kTabPictures = "TabBar.ani";
constexpr const char* kTabMask = "TabBar-msk.fil";

constexpr int kTabY = 535;
constexpr int kTabHiddenX = -30;

controls::ControlBoard* BoardOf(const Game& game) {
    return game.Find<controls::ControlBoard>();
}

const ArchiveSet* MainSet(const Game& game) {
    return game.archives ? &game.archives->main : nullptr;
}

// The record is a local of the caller, so its address is good only during this call. If no task
// comes back, nothing is put on the board and the caller gets null.
ControlButton* AddButton(Game& game, const ControlRecord& record) {
    auto* button = static_cast<ControlButton*>(AddTask(new ControlButton, paramOf(&record)));
    if (button)
        if (controls::ControlBoard* board = BoardOf(game)) board->Put(record.id, button);
    return button;
}

} // namespace

// ---- the bars drawn from a picture

void PictureBar::Build() {
    // Sets the hidden place first, because the Create methods that call this read x and y to place
    // their buttons. Without a cache, an archive or a picture, surface stays null: the bar still
    // slides and keeps its buttons but draws nothing of its own.
    const BarLook& look = LookOf(kind_);
    x = look.hiddenX;
    y = look.hiddenY;
    state = 0;
    if (surfaceCache && MainSet(game_)) {
        surface = surfaceCache->Get(*MainSet(game_), look.picture, true);
        if (surface) (void)LoadMask(*surface, *MainSet(game_), look.mask, false, false, false);
    }
}

void PictureBar::Destroy() {
    // The picture belongs to the cache, so it is released there, and the pointer is cleared before
    // the base class does its own cleanup.
    if (surface && surfaceCache) surfaceCache->Release(surface);
    surface = nullptr;
    Task::Destroy();
}

bool PictureBar::Visible() const {
    return surface && BarOpacity(kind_, x, y) > 0;
}

void PictureBar::Draw() {
    const int opacity = BarOpacity(kind_, x, y);
    // Remembered for DrawsAsBefore, which needs both this and an invisible bar now. In the frame
    // where a bar disappears the flag is still false from the last draw, so that frame counts as
    // changed.
    drewNothing_ = !surface || !currentTarget || opacity <= 0;
    if (drewNothing_) return;
    surface->AlphaBlitAll(*currentTarget, x, y, ModeOpacity, opacity);
}

bool PictureBar::Fast() const {
    return game_.config.fastMenus != 0;
}

// The position is on the screen, not relative to the bar, so callers add the bar's x themselves
// where they use offsets from the control table.
void PictureBar::MakeButton(int id, int bx, int by, int frameNumber, const char* pictures) {
    ControlRecord record{.layer = kDefaultLayer,
                         .id = id,
                         .x = bx,
                         .y = by,
                         .motion = 0,
                         .frame = frameNumber,
                         .animationName = pictures,
                         .owner = this,
                         .set = MainSet(game_)};
    AddButton(game_, record);
}

// ---- the top bar, the auto bar and the save bar

void EdgeBar::Create(TaskParam) {
    // Build must run before the rest: PaintPin needs the picture, and the buttons are placed from
    // the x and y it sets.
    Build();
    PaintPin();
    switch (kind_) {
    case BarKind::Control:
        for (int id = controls::id::TopBarFirst; id <= controls::id::TopBarLast; ++id)
            MakeButton(id, x + controls::Control(id).x, y, controls::Control(id).frame,
                       kBarButtons);
        break;
    case BarKind::AutoMode:
        // These buttons start at the hidden edge like their bar: y 600 here, and x 800 for the
        // save bar below.
        MakeButton(controls::id::StopAuto, 488, 600, 1, kBarButtons);
        MakeButton(controls::id::PinAutoBar, 456, 600, 0, kBarButtons);
        break;
    case BarKind::Save:
        MakeButton(controls::id::ScrollUp, 800, 1, 0, kSaveBarButtons);
        MakeButton(controls::id::ScrollDown, 800, 537, 1, kSaveBarButtons);
        MakeButton(controls::id::PinSaveBar, 800, 570, 2, kSaveBarButtons);
        break;
    default:
        break;
    }
}

// Returns a reference into the configuration, so TogglePin changes the setting itself and Update
// sees it in its next frame. Every kind other than Control and Save gets the auto bar's setting.
int& EdgeBar::PinSetting() const {
    ConfigRecord& c = game_.config;
    return kind_ == BarKind::Control ? c.topBarPinned
           : kind_ == BarKind::Save  ? c.saveBarPinned
                                     : c.autoBarPinned;
}

// The pin's mark is painted into the bar's picture itself, where it stays.
void EdgeBar::PaintPin() {
    // The list may be too short to hold the mark, so its size is checked before indexing.
    const Animation* marks = game_.systemAnimations.size() > system_animation::LockButton
                                 ? game_.systemAnimations[system_animation::LockButton]
                                 : nullptr;
    if (!marks || !surface) return;
    const bool save = kind_ == BarKind::Save;
    // Draw knows nothing of the pin, so the mark stays as last painted; whoever changes the
    // setting must paint again, as TogglePin does. The save bar has its mark near the bottom, at y
    // 568, and uses its own variant.
    marks->Draw(*surface, 0, save ? 568 : 0, save ? 1 : 0, PinSetting() ? 1 : 0, ModeCopy, 256);
}

void EdgeBar::TogglePin() {
    int& pin = PinSetting();
    pin = pin ? 0 : 1;
    PaintPin();
}

void EdgeBar::Action4() {
    // A refused request is not kept, so the keyboard has to ask again. An accepted one lasts until
    // the pointer moves while the bar is out, a refusal in ShownStateTests or Action5.
    if (AcceptsRequest(kind_, game_.mode, BarsEnabled(game_))) request_ = true;
}

void EdgeBar::Action5() {
    request_ = false;
    // This only sets the goal; Update slides the bar home. It may come straight back out if the
    // pointer moves within its strip or the save bar is forced.
    if (!PinSetting()) state = 0;
}

bool EdgeBar::HoversOwnControl() const {
    const controls::ControlBoard* board = BoardOf(game_);
    if (!board || !board->dispatch) return false;
    const int id = board->dispatch->hovered();
    // The hovered value need not be a control, so it is checked before it is used to look up the
    // table.
    if (!controls::IsControlId(id)) return false;
    const int k = controls::Control(id).kind;
    switch (kind_) {
    case BarKind::Control:
        return k == controls::kind::TopBar;
    case BarKind::AutoMode:
        return k == controls::kind::AutoBar || k == controls::kind::AutoSpeed;
    case BarKind::Save:
        return k == controls::kind::SaveBar || k == controls::kind::SaveRow;
    default:
        return false;
    }
}

void EdgeBar::Update() {
    BarView view{.pointerMoved = game_.frame.pointerMoved,
                 .inRegion = InBarRegion(kind_, x, game_.input.mouseX, game_.input.mouseY),
                 .pinned = PinSetting() != 0,
                 .quickSaveBar = game_.config.quickSaveBar != 0,
                 .mode = game_.mode,
                 .wait = game_.wait,
                 .barsEnabled = BarsEnabled(game_),
                 .skip = game_.frame.skip,
                 .replayRunning = game_.title.ReplayRunning()};
    // Passed by reference because the tests for a bar that is out may withdraw the request.
    state = NextEdgeBarState(kind_, state, request_, view);

    const BarLook& look = LookOf(kind_);
    const bool sideways = kind_ == BarKind::Save;
    // A reference to the one coordinate that moves, so the same code below serves the save bar,
    // which slides sideways, and the two that slide up and down.
    int& position = sideways ? x : y;
    const int target = state == 1 ? (sideways ? look.shownX : look.shownY)
                                  : (sideways ? look.hiddenX : look.hiddenY);
    // Tested before the slide, so the hover is dropped in the frame after the bar arrives, not
    // while it is still going. A true HoversOwnControl already proves that the board and its
    // dispatch exist.
    if (state == 0 && position == target) {
        // Home: a control of the bar that is still hovered lets go, with its help chip.
        if (HoversOwnControl()) BoardOf(game_)->dispatch->ClearHover();
        return;
    }
    // A top bar leaving y 570 moves to 575, where its opacity is 256 - 42 = 214. The full 30 px
    // take six frames, or one with fast menus.
    position = SlideToward(position, target, Fast());
}

// ---- the menu bar and the music room's bar

void MenuBar::Create(TaskParam) {
    Build();
    // Any kind other than System gets the music buttons.
    if (kind_ == BarKind::System) {
        for (int id = controls::id::ToTitle; id <= controls::id::CloseMenu; ++id)
            MakeButton(id, x + controls::Control(id).x, y, controls::Control(id).frame,
                       kBarButtons);
    } else {
        for (int id = controls::id::FirstMusicButton; id <= controls::id::LastMusicButton; ++id)
            MakeButton(id, x + controls::Control(id).x, y, controls::Control(id).frame,
                       kBarButtons);
    }
}

void MenuBar::Update() {
    // The two heights repeat those in LookOf for both menu bars and must be changed together with
    // them.
    y = SlideToward(y, state == 1 ? 570 : 600, Fast());
}

// ---- the tab bar

void TabBar::Create(TaskParam) {
    x = kTabHiddenX;
    y = kTabY;
    state = 0;
    tag = 0;
    if (animationCache && MainSet(game_)) {
        animation = animationCache->Get(*MainSet(game_), kTabPictures, true);
        // The mask goes onto the animation's own sheet, which is handed out as const, hence the
        // cast. No tabs are made here; they wait for ShowTabs.
        if (animation && animation->sheet())
            (void)LoadMask(*const_cast<Surface*>(animation->sheet()), *MainSet(game_), kTabMask,
                           false, false, false);
    }
}

void TabBar::Destroy() {
    if (animation && animationCache) animationCache->Release(animation);
    animation = nullptr;
    Task::Destroy();
}

void TabBar::Update() {
    x = SlideToward(x, state == 1 ? 0 : kTabHiddenX, game_.config.fastMenus != 0);
}

bool TabBar::Visible() const {
    return animation && BarOpacity(BarKind::Tab, x, y) > 0;
}

void TabBar::Draw() {
    const int opacity = BarOpacity(BarKind::Tab, x, y);
    drewNothing_ = !animation || !currentTarget || opacity <= 0;
    if (drewNothing_) return;
    // The tag chosen in ShowTabs picks the picture for the open menu. It is left alone when the
    // tabs go, so the bar slides away with the same picture.
    animation->DrawAlpha(*currentTarget, x, kTabY, 0, tag, ModeOpacity, opacity);
}

void TabBar::ShowTabs() {
    // Call this while the opening mode is still current. In any other mode the tag and the id
    // range stay as they were, which before the first menu means tag 0 and ids 150 to 153.
    switch (game_.mode) {
    case mode::SaveMenuOpening:
        tag = 1, firstTab_ = controls::id::FirstSaveTab, lastTab_ = controls::id::LastSaveTab;
        break;
    case mode::ConfigOpening:
        tag = 0, firstTab_ = controls::id::FirstConfigTab, lastTab_ = controls::id::LastConfigTab;
        break;
    case mode::EventSheetOpening:
        tag = 2, firstTab_ = controls::id::FirstSheetTab, lastTab_ = controls::id::LastSheetTab;
        break;
    default:
        break;
    }
    state = 1;
    for (ControlButton* tab : tabs_)
        tab->Kill();
    tabs_.clear();
    for (int id = firstTab_; id <= lastTab_; ++id) {
        ControlRecord record{.layer = kDefaultLayer,
                             .id = id,
                             .x = x + controls::Control(id).x,
                             .y = kTabY,
                             .frame = controls::Control(id).frame,
                             .animationName = kBarButtons,
                             .owner = this,
                             .set = MainSet(game_)};
        // Only buttons that were really made are kept, so the loops over tabs_ need no null test.
        if (ControlButton* tab = AddButton(game_, record)) tabs_.push_back(tab);
    }
}

void TabBar::Action1() {
    state = 0;
    controls::ControlBoard* board = BoardOf(game_);
    for (ControlButton* tab : tabs_) {
        // The board must let go of the tab before it is killed, or it would keep a pointer to a
        // finished task.
        if (board) board->Forget(tab);
        tab->Kill();
    }
    tabs_.clear();
}

} // namespace tavolle
