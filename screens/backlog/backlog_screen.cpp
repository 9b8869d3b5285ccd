/*
 * Runs the backlog from opening to closing. Opening the mode creates a BacklogScreen, which copies
 * and darkens the background, stacks one box per history entry from the bottom of the screen
 * upwards, and hooks the scroll bar, wheel and page callbacks to itself. While it is live, keys
 * and pointer go through Highlight and Select, and each scroll ends in ScrollTo, the one place
 * that moves the boxes. Closing lets the boxes fade by themselves, while the screen stays a little
 * longer because they still draw from its panel.
 */
#include "screens/backlog/backlog_screen.h"

#include "controls/control_board.h"
#include "controls/dispatch.h"
#include "controls/scroll_bar.h"
#include "game/backlog.h"
#include "game/game.h"
#include "game/modes.h"
#include "game/system_animations.h"
#include "graphics/animation.h"
#include "graphics/screen_size.h"
#include "graphics/target_scope.h"
#include "input/input_state.h"
#include "screens/backlog/backlog_box.h"
#include "screens/backlog/backlog_layout.h"
#include "screens/backlog/music_title.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"

#include <algorithm>

namespace tavolle {
namespace backlog {
namespace {

// System sounds.
constexpr int kCursorSound = 0, kSelectSound = 1, kCancelSound = 2, kFailSound = 3;
// A voice replayed here fades out over this many hundredths of a second when the backlog
// closes.
constexpr int kVoiceFade = 20;
// The shade over the copied scene: BackLog.ani motion 0 frame 6, one 16-pixel band at a time.
constexpr int kShadeFrame = 6;
constexpr int kShadeBand = 16;

// Kept in the game so that the mode's functions can find the open screen; null while none is open
// or once it has begun to close.
struct BacklogScreenState {
    BacklogScreen* screen = nullptr;
};

// Gives null when the animation list is too short to hold the sheet; the boxes and the panel then
// do without it.
const Animation* Sheet(const Game& game) {
    return game.systemAnimations.size() > system_animation::BackLog
               ? game.systemAnimations[system_animation::BackLog]
               : nullptr;
}

const Animation* ScrollBarSheet(const Game& game) {
    return game.systemAnimations.size() > system_animation::ScrollBar
               ? game.systemAnimations[system_animation::ScrollBar]
               : nullptr;
}

void PlaySound(Game& game, int number) {
    if (game.channels) game.channels->playSystemEffect(number);
}

controls::ControlBoard* Board(Game& game) {
    return game.Find<controls::ControlBoard>();
}

} // namespace

void BacklogScreen::Create(TaskParam param) {
    game_ = recordOf<Game>(param);
    Game& game = *game_;
    // A voice already playing belongs to the scene, and Action1 must not fade it out on closing.
    voiceAtOpen_ = game.channels && game.channels->voicePlaying();
    // Taking the pointer's place now keeps the first live frame from seeing a movement that never
    // happened.
    mouseX_ = game.input.mouseX;
    mouseY_ = game.input.mouseY;
    BuildPanel();
    BuildBoxes();
    // The list opens at its newest end. This needs oldestTop_, which BuildBoxes has just set.
    position_ = lastPosition();
    if (auto* board = Board(game)) {
        // The page is the screen's height, so range minus page is the last position whenever the
        // list is taller than the screen.
        const controls::ScrollBarRecord record{.left = kBarLeft,
                                               .top = kBarTop,
                                               .right = kBarRight,
                                               .bottom = kBarBottom,
                                               .position = position_,
                                               .page = kScreenHeight,
                                               .range = range()};
        bar_ = AddTask(new controls::ScrollBar(ScrollBarSheet(game)), paramOf(&record));
        board->Put(controls::id::ScrollBar, bar_);
        // These callbacks hold a bare pointer to this screen, so Action1 or Kill has to clear them
        // before it goes.
        board->list.wheel = [this](int direction) { Wheel(direction); };
        board->list.page = [this](int direction) { Page(direction); };
        board->list.drag = [this](int p) { ScrollTo(p); };
    }
    state = Opening;
    // With the pointer at rest the newest box is chosen for the keys. Its centring position lies
    // beyond the end, so ScrollTo clamps it and the list stays where it is.
    if (!game.frame.pointerMoved && !boxes_.empty()) Select(0);
}

// The scene's background, darkened, is what the boxes are cut from.
void BacklogScreen::BuildPanel() {
    Surface screen;
    // On failure the panel stays empty and the boxes leave out their background.
    if (!screen.Create(kScreenWidth, kScreenHeight, false)) return;
    if (taskManager) {
        // Drawing goes into the copy only within this scope; the blit below needs the finished
        // picture.
        TargetScope scope(screen);
        taskManager->DrawBackground();
    }
    if (!panel_.Create(kBoxWidth, kScreenHeight, false)) return;
    screen.Blit(panel_, 0, 0, {0, 0, kBoxWidth, kScreenHeight});
    if (const Animation* sheet = Sheet(*game_))
        for (int band = 0; band < kScreenHeight; band += kShadeBand)
            sheet->DrawAlpha(panel_, 0, band, 0, kShadeFrame);
}

void BacklogScreen::BuildBoxes() {
    Game& game = *game_;
    const auto& entries = BacklogOf(game).entries();
    CloseMusicTitle(game);
    int bottom = kScreenHeight;
    int index = 0;
    // Walking the history backwards gives the newest entry index 0. Each box ends where the one
    // before it begins: heights of 62 and 124 give tops of 538 and 414.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it, ++index) {
        const BacklogBoxRecord record{.game = &game,
                                      .index = index,
                                      .bottom = bottom,
                                      .entry = &*it,
                                      .panel = &panel_,
                                      .sheet = Sheet(game)};
        auto* box = AddNewTask<BacklogBox>(paramOf(&record));
        if (!box) continue;
        boxes_.push_back(box);
        bottom = box->topAtCreation();
    }
    oldestTop_ = std::min(bottom, kScreenHeight);
}

int BacklogScreen::range() const {
    return ScrollRange(oldestTop_);
}

int BacklogScreen::lastPosition() const {
    return LastPosition(oldestTop_);
}

// Each box moves by the difference between where it should stand and where it is, so repeated
// scrolling builds up no error. Callers may pass a position outside the list, since it is clamped
// here.
void BacklogScreen::ScrollTo(int position) {
    const int next = std::clamp(position, 0, lastPosition());
    position_ = next;
    for (BacklogBox* box : boxes_)
        box->MoveBy(BoxTop(box->topAtCreation(), oldestTop_, position_) - box->y);
    if (bar_) static_cast<controls::ScrollBar*>(bar_)->SetPosition(position_);
}

void BacklogScreen::Wheel(int direction) {
    if (state == Closing) return;
    ScrollTo(position_ + kWheelStep * direction);
}

// Paging goes on from keyIndex_ and not from selected_, which is -1 while the pointer is off the
// boxes.
void BacklogScreen::Page(int direction) {
    if (state == Closing || boxes_.empty()) return;
    const int count = static_cast<int>(boxes_.size());
    Select(direction < 0 ? PageOlder(keyIndex_, count) : PageNewer(keyIndex_));
}

// Changes the glow only, without scrolling or sound. An index of -1 clears the highlight but
// leaves keyIndex_, so the keys resume from the last box chosen.
void BacklogScreen::Highlight(int index) {
    if (selected_ == index) return;
    if (selected_ >= 0) boxes_[static_cast<std::size_t>(selected_)]->Action5();
    selected_ = index;
    if (index >= 0) {
        boxes_[static_cast<std::size_t>(index)]->Action4();
        keyIndex_ = index;
    }
}

void BacklogScreen::Select(int index) {
    if (index < 0 || index >= static_cast<int>(boxes_.size())) return;
    Highlight(index);
    const BacklogBox& box = *boxes_[static_cast<std::size_t>(index)];
    ScrollTo(CentringPosition(box.topAtCreation(), box.height(), oldestTop_));
    PlaySound(*game_, kCursorSound);
}

// The running voice is stopped before the message's own starts. Without a voice or sound channels
// only the fail sound is played.
void BacklogScreen::ClickSelected() {
    if (selected_ < 0) return;
    BacklogBox& box = *boxes_[static_cast<std::size_t>(selected_)];
    if (box.hasVoice() && game_->channels) {
        game_->channels->stopVoice();
        box.ReplayVoice();
        PlaySound(*game_, kSelectSound);
    } else {
        PlaySound(*game_, kFailSound);
    }
}

void BacklogScreen::StepLive() {
    Game& game = *game_;
    const InputState& in = game.input;
    const int count = static_cast<int>(boxes_.size());
    if (count == 0) return;
    controls::ControlBoard* board = Board(game);
    const bool overControl = board && board->dispatch && board->dispatch->hovered() >= 0;
    // A control under the pointer takes the highlight away, so a press on it cannot also replay a
    // message.
    if (overControl) Highlight(-1);

    // An arrow key returns before the pointer's place is stored, so a movement in the same frame
    // is picked up on the next one.
    if (in.triggered & InputUp) return Select(OlderBox(keyIndex_, count));
    if (in.triggered & InputDown) return Select(NewerBox(keyIndex_, count));

    // The pointer highlights the box it comes onto; a list that moves under a still pointer
    // keeps the box the keys chose.
    const bool pointerMoved = in.mouseX != mouseX_ || in.mouseY != mouseY_;
    mouseX_ = in.mouseX;
    mouseY_ = in.mouseY;
    if (pointerMoved && !overControl) {
        int under = -1;
        for (int i = 0; i < count; ++i)
            if (boxes_[static_cast<std::size_t>(i)]->Contains(in.mouseX, in.mouseY)) under = i;
        if (under != selected_) {
            Highlight(under);
            if (under >= 0) PlaySound(game, kCursorSound);
        }
    }
    // The keys can highlight a box away from the pointer, so a mouse press counts only inside the
    // highlighted box; the function key needs no such test.
    const bool clicked =
        ((in.left & MousePressed) && selected_ >= 0 &&
         boxes_[static_cast<std::size_t>(selected_)]->Contains(in.mouseX, in.mouseY)) ||
        (in.triggered & InputFunctionA);
    if (clicked && !game.input.flushRequest) ClickSelected();
}

void BacklogScreen::Update() {
    switch (state) {
    case Opening:
        // The boxes fade in together, so the newest one speaks for all; an empty list goes live at
        // once.
        if (boxes_.empty() || boxes_.front()->state == BacklogBox::Shown) state = Live;
        break;
    case Live:
        StepLive();
        break;
    case Closing:
        // A box needs at most 8 updates to fade and the screen waits 16, so panel_ is still there
        // for the last box drawn.
        if (++closing_ >= kClosingFrames) Kill();
        break;
    }
}

// Closing happens once; a second call is ignored.
void BacklogScreen::Action1() {
    if (state == Closing) return;
    Game& game = *game_;
    if (!voiceAtOpen_ && game.channels && game.channels->voicePlaying())
        game.channels->fadeOutVoice(kVoiceFade);
    // The boxes and the bar fade out and remove themselves: the screen lets them go.
    for (BacklogBox* box : boxes_)
        box->Action1();
    if (bar_) bar_->Action1();
    // From here the boxes kill themselves, so these pointers must not be kept for Kill to use.
    boxes_.clear();
    bar_ = nullptr;
    selected_ = -1;
    if (auto* board = Board(game)) board->list = {};
    state = Closing;
    closing_ = 0;
}

// Serves both the end of a normal close, when the lists are already empty, and a kill without one,
// when boxes and bar still have to be taken down.
void BacklogScreen::Kill() {
    if (game_) {
        // The entry is cleared only if it still names this screen: after a cancel a new backlog
        // may have opened while this one fades.
        if (auto* state = game_->Find<BacklogScreenState>(); state && state->screen == this)
            state->screen = nullptr;
        // A closing screen has already given up the callbacks, and those on the board now may
        // belong to its successor.
        if (auto* board = Board(*game_); board && state != Closing) board->list = {};
    }
    for (BacklogBox* box : boxes_)
        if (!box->killed) box->Kill();
    if (bar_ && !bar_->killed) bar_->Kill();
    boxes_.clear();
    bar_ = nullptr;
    Task::Kill();
}

} // namespace backlog

namespace {

using backlog::BacklogScreen;
using backlog::BacklogScreenState;

// Does nothing while a backlog is open, when the history is empty or without a task manager.
void OpenBacklog(Game& game) {
    BacklogScreenState& state = game.Keep<BacklogScreenState>();
    if (state.screen || BacklogOf(game).empty() || !taskManager) return;
    state.screen = AddNewTask<BacklogScreen>(paramOf(&game));
}

// A cancel closes the backlog and brings the windows back; the play goes on from there.
void StepBacklog(Game& game) {
    const InputState& in = game.input;
    const bool cancel = (in.right & MousePressed) || (in.triggered & InputFunctionB);
    if (!cancel || in.flushRequest) return;
    if (BacklogScreen* screen = OpenBacklogScreen(game)) screen->Action1();
    // The screen lives on for its fade, but forgetting it now allows the backlog to be opened
    // again at once.
    game.Keep<BacklogScreenState>().screen = nullptr;
    game.modes.Open(game, mode::WindowsReshowing);
    if (game.channels) game.channels->playSystemEffect(2);
    if (auto* board = game.Find<controls::ControlBoard>(); board && board->dispatch)
        board->dispatch->ClearHover();
}

} // namespace

// Only looks the state up and creates nothing, so it gives null before registration as well.
backlog::BacklogScreen* OpenBacklogScreen(const Game& game) {
    const auto* state = game.Find<BacklogScreenState>();
    return state ? state->screen : nullptr;
}

// The state and the history are set up here, before the mode can be opened.
void RegisterBacklogScreen(Game& game) {
    game.Keep<BacklogScreenState>();
    BacklogOf(game);
    game.modes.Register(mode::Backlog, {.open = OpenBacklog, .step = StepBacklog});
    RegisterMusicTitle(game);
}

} // namespace tavolle
