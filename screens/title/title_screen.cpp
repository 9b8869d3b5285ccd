/*
 * Runs the title as a state machine, one step a frame: menus come in, input is taken, and a choice
 * starts a fade or opens another screen. Decide and DecideSub set the closing or hiding going and
 * name the next state; Update then waits for the menu or the fade to finish before it loads a
 * script or changes the mode. While another screen, an extra mode or a replay runs, the title
 * stays alive but hidden, and Action2 brings it back. A registry holds the current title for the
 * rest of the game. Parts borrow from pictures_, so the pictures are loaded before any part is
 * created.
 */
#include "screens/title/title_screen.h"

#include "game/game.h"
#include "game/modes.h"
#include "game/play.h"
#include "game/system_animations.h"
#include "input/input_state.h"
#include "persist/game_state.h"
#include "platform/clock.h"
#include "resources/archive_plan.h"
#include "screens/title/title_motion.h"
#include "screens/title/title_screen_task.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"
#include "text/backlog_history.h"
#include "transitions/transitions.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace tavolle {
namespace {

enum Command : int { kCreateTitleScreen = 0 };

// The system effects the title plays.
constexpr int kCursorSound = 0, kSelectSound = 1, kCancelSound = 2, kStartSound = 6;
// The system-voice cues of the title.
constexpr int kCueShown = 1, kCueStory = 4, kCuePictures = 5, kCueLoad = 9, kCueConfig = 11,
              kCueLeave = 15;

// Fade kinds of the screen change: out to black, and in from black.
constexpr int kFadeOut = 2, kFadeIn = 0;

constexpr int kPacLevelStep = 8;
constexpr int kPacX = 136, kPacY = 516;

struct Place {
    int x, y;
};
// Place i belongs to lines_[i] and to the picture numbered i + 1, so the order here must follow
// the file names.
constexpr std::array<Place, 8> kLinePlaces = {
    {{160, 0}, {160, 560}, {0, 160}, {760, 160}, {0, 0}, {640, 0}, {0, 440}, {640, 440}}};
constexpr Place kLogoPlace = {122, -4};
constexpr int kCopyrightBottom = 594;
constexpr int kCopyrightStrength = 224;
// The scenario menu starts at 388, which is 320 + 2 * 34, so its first entry takes the place of
// the main menu's third.
constexpr int kMenuX = 400, kMenuY = 320, kSubMenuY = 388, kMenuSpacing = 34;

// A button whose screen has not landed says so once, then does nothing.
void SayNotThereYet(std::string_view screen) {
    // Static, so a screen is named once for the whole run, even if the title is created again.
    static std::set<std::string, std::less<>> said;
    if (said.contains(screen)) return;
    said.emplace(screen);
    std::fprintf(stderr, "tavolle: the title's %.*s is not there yet\n",
                 static_cast<int>(screen.size()), screen.data());
}

std::uint32_t ExtraModeOf(int item) {
    switch (item) {
    case title_item::Pictures:
        return mode::ExtraPictures;
    case title_item::Music:
        return mode::ExtraMusic;
    default:
        return mode::ExtraReplay;
    }
}

} // namespace

TitleScreen::TitleScreen(Game& game) : game_(game) {}
TitleScreen::~TitleScreen() = default;

// Creates the parts and starts the music, but takes no input yet: the state stays Opening until
// the last menu item is in place.
void TitleScreen::Create(TaskParam) {
    layer = kDefaultLayer;
    if (TitleRegistry* registry = game_.Find<TitleRegistry>()) registry->screen = this;
    game_.wait = wait::Message;
    // The title draws its own backdrop: a fade that ended on black no longer covers it.
    game_.state.backgroundOverride = 0;
    LoadPictures();

    const platform::LocalTime now = game_.clock ? game_.clock->localTime() : platform::LocalTime{};
    // A table too short to hold the snow animation gives a null flake, and the background then
    // draws no snow.
    const Animation* flake = game_.systemAnimations.size() > system_animation::TitleSnow
                                 ? game_.systemAnimations[system_animation::TitleSnow]
                                 : nullptr;
    const Surface* backdrop =
        pictures_->background.loaded() ? &pictures_->background.surface : nullptr;
    // The snow's seed is the minute of the day, 870 at 14:30, so a title opened within the same
    // minute starts with the same flakes.
    background_ =
        AddNewTask<TitleBackground>(0, backdrop, flake, SnowFalls(now.dayOfMonth),
                                    static_cast<std::uint32_t>(now.hour * 60 + now.minute));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const MaskedPicture& line = pictures_->lines[i];
        lines_[i] = AddNewTask<TitleOrnament>(0, line.loaded() ? &line.surface : nullptr,
                                              kLinePlaces[i].x, kLinePlaces[i].y);
    }
    logo_ =
        AddNewTask<TitleOrnament>(0, pictures_->logo.loaded() ? &pictures_->logo.surface : nullptr,
                                  kLogoPlace.x, kLogoPlace.y);
    const Surface& credit = pictures_->copyright.surface;
    // Centred by its own width and set on the line at 594: a strip 400 wide and 20 high goes to
    // (200, 574).
    copyright_ = AddNewTask<TitleOrnament>(
        0, pictures_->copyright.loaded() ? &credit : nullptr, (800 - credit.width()) / 2,
        kCopyrightBottom - credit.height(), true, kCopyrightStrength);
    CreateMenu(false);
    if (game_.channels) game_.channels->playMusic(MusicSlot::A, kTitleMusicTrack, 100, false);
    // The pointer's resting place is noted so that it does not take the highlight from the first
    // item until it moves.
    lastMouseX_ = game_.input.mouseX;
    lastMouseY_ = game_.input.mouseY;
    state = Opening;
}

// Each result is dropped on purpose: a picture that fails stays unloaded, and its part is then
// given null and draws nothing. Without archives this holds for all of them.
void TitleScreen::LoadPictures() {
    pictures_ = std::make_unique<Pictures>();
    if (!game_.archives) return;
    const ArchiveSet& set = game_.archives->main;
    const platform::LocalTime now = game_.clock ? game_.clock->localTime() : platform::LocalTime{};
    (void)pictures_->background.Load(set, TitleBackgroundName(now.hour), false);
    for (std::size_t i = 0; i < pictures_->lines.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "TitleLine%02d.bmp", static_cast<int>(i + 1));
        (void)pictures_->lines[i].Load(set, name, true);
    }
    (void)pictures_->logo.Load(set, "TitleLogo.bmp", true);
    (void)pictures_->copyright.Load(set, "Copyright.bmp", false);
    (void)pictures_->pac.Load(set, "TitlePac.bmp", true);
    (void)pictures_->menu.Load(set, "TitleMenu.ani");
    (void)pictures_->subMenu.Load(set, "TitleSubMenu.ani");
}

// The registry is cleared only if it still points here. An old title may be reaped after a new one
// has registered, and must not wipe out its successor. This also makes a second call harmless
// after Remove has made the first.
void TitleScreen::Destroy() {
    TitleRegistry* registry = game_.Find<TitleRegistry>();
    if (registry && registry->screen == this) registry->screen = nullptr;
}

// Kills each part the title still points to, then the title itself. The leaving picture is in none
// of these lists, so it stays on screen. The object lives until the reap, which is why Update may
// still use game_ after this call.
void TitleScreen::Remove() {
    auto kill = [](Task* task) {
        if (task && !task->killed) task->Kill();
    };
    kill(background_);
    for (TitleOrnament* line : lines_)
        kill(line);
    kill(logo_);
    kill(copyright_);
    for (TitleMenuItem* item : items_)
        kill(item);
    for (TitleMenuItem* item : leaving_)
        kill(item);
    items_.clear();
    leaving_.clear();
    Kill();
    Destroy(); // the title is gone from now on, not only from the next reap
}

// ---- the menus ----

void TitleScreen::CreateMenu(bool sub) {
    // The old items are kept apart in leaving_ so that they can finish sliding out while the new
    // ones rise. Input and MenuShown look at items_ alone.
    for (TitleMenuItem* item : items_)
        leaving_.push_back(item);
    items_.clear();
    const MaskedAnimation& menu = sub ? pictures_->subMenu : pictures_->menu;
    const Animation* animation = menu.valid ? &menu.animation : nullptr;
    const int count = sub ? kSubItemCount : title_item::Count;
    const int top = sub ? kSubMenuY : kMenuY;
    for (int k = 0; k < count; ++k)
        items_.push_back(AddNewTask<TitleMenuItem>(0, animation, k, kMenuX, top + kMenuSpacing * k,
                                                   kItemDelayPerPlace * k));
    // The old index meant an item of the other menu, so no item is highlighted until the caller
    // picks one.
    current_ = -1;
}

// Acts on items_, so it has to come before CreateMenu; called after it, it would close the new
// menu and leave the old one standing.
void TitleScreen::CloseMenu() {
    for (TitleMenuItem* item : items_)
        item->Action1();
}

// The last item has the longest delay, so once it is shown, so are the ones before it. Item 3, for
// example, waits 12 frames and rises for 32. After a hide they rise together and the test holds as
// well.
bool TitleScreen::MenuShown() const {
    return !items_.empty() && items_.back()->shown();
}

// Called once the new menu is fully shown. Its last item needs at least the 32 frames that closing
// takes, so the old items have faded out by then and do not vanish in mid-slide.
void TitleScreen::KillClosedItems() {
    for (TitleMenuItem* item : leaving_)
        if (!item->killed) item->Kill();
    leaving_.clear();
}

// Accepts -1 for no item. Both indexes are checked against the list, since current_ is -1 after
// each CreateMenu.
void TitleScreen::Highlight(int item) {
    if (item == current_) return;
    if (current_ >= 0 && current_ < static_cast<int>(items_.size())) items_[current_]->Action5();
    current_ = item;
    if (current_ >= 0 && current_ < static_cast<int>(items_.size())) items_[current_]->Action4();
}

// Returns the index of the item decided on this frame, or -1. The pointer is handled first, so a
// move and a click in one frame choose the item now under the pointer.
int TitleScreen::TakeInput() {
    const InputState& input = game_.input;
    const int count = static_cast<int>(items_.size());
    // Only a pointer that moves can take the highlight; a resting one would otherwise undo each
    // step made with the keys.
    if (input.mouseX != lastMouseX_ || input.mouseY != lastMouseY_) {
        lastMouseX_ = input.mouseX;
        lastMouseY_ = input.mouseY;
        for (int k = 0; k < count; ++k)
            if (k != current_ && items_[k]->HitTestOpaque(input.mouseX, input.mouseY)) {
                Highlight(k);
                Effect(kCursorSound);
                break;
            }
    }
    if (current_ >= 0) {
        // A click counts only on a visible pixel of the highlighted item, while FunctionA decides
        // it wherever the pointer is.
        const bool clickedOnIt = (input.left & MousePressed) &&
                                 items_[current_]->HitTestOpaque(input.mouseX, input.mouseY);
        if (clickedOnIt || (input.triggered & InputFunctionA)) return current_;
    }
    if (input.triggered & InputUp) {
        // Both directions wrap round, and with no highlight Up goes to the last item and Down to
        // the first.
        Highlight(current_ <= 0 ? count - 1 : current_ - 1);
        Effect(kCursorSound);
    } else if (input.triggered & InputDown) {
        Highlight(current_ < 0 || current_ >= count - 1 ? 0 : current_ + 1);
        Effect(kCursorSound);
    }
    return -1;
}

// Acts on a main menu item. Entries that open another screen first ask whether its mode has an
// owner; if not, they return before anything has changed and the menu stays live. A temporary
// absence hides the parts with Action3, a final one closes them with Action1, after which they
// cannot be shown again.
void TitleScreen::Decide(int item) {
    switch (item) {
    case title_item::NewGame:
        Cue(kCueStory);
        StartStory(0);
        Effect(kStartSound);
        return;
    case title_item::Load:
        if (!game_.modes.Owns(mode::SaveMenuOpening)) return SayNotThereYet("load menu");
        Cue(kCueLoad);
        Action3();
        game_.wait = wait::TitleSaveMenu;
        game_.modes.Open(game_, mode::SaveMenuOpening);
        state = Away;
        Effect(kSelectSound);
        return;
    case title_item::SideStories:
        CloseMenu();
        CreateMenu(true);
        state = SubOpening;
        Effect(kSelectSound);
        return;
    case title_item::Pictures:
    case title_item::Music:
    case title_item::Replay:
        extraMode_ = ExtraModeOf(item);
        if (!game_.modes.Owns(extraMode_)) return SayNotThereYet("extra mode");
        // The cue moves with the item's distance from Pictures: 5 for Pictures itself, 6 for the
        // item one further on. A change to the items' order changes the voices too.
        Cue(kCuePictures + item - title_item::Pictures);
        Action3();
        // The extra mode is not opened here but in OpeningExtra, once the fade has ended, so that
        // the change happens out of sight.
        StartScreenChange(kFadeOut);
        if (game_.channels) game_.channels->fadeOutMusic(MusicSlot::A, kMusicExtraFade);
        state = OpeningExtra;
        Effect(kSelectSound);
        return;
    case title_item::Config:
        if (!game_.modes.Owns(mode::ConfigOpening)) return SayNotThereYet("config menu");
        Cue(kCueConfig);
        Action3();
        game_.modes.Open(game_, mode::ConfigOpening);
        state = Away;
        Effect(kSelectSound);
        return;
    case title_item::Leave:
        if (game_.archives) AddNewTask<TitleLeaving>(0, game_.archives->main);
        Cue(kCueLeave);
        Action1();
        state = Leaving;
        Effect(kSelectSound);
        return;
    default:
        return;
    }
}

void TitleScreen::DecideSub(int item) {
    if (item == kSubItemBack) {
        CloseMenu();
        CreateMenu(false);
        state = SubClosing;
        return;
    }
    Cue(kCueStory);
    // Scenario 0 is the main story, so side stories count from 1: item 0 becomes scenario 1, which
    // Update turns back into kSideStoryScripts[0].
    StartStory(item + 1);
    Effect(kStartSound);
}

// Starts the closing fade and notes the choice. The script is loaded later, in StartingStory, so
// the title stays whole while it fades.
void TitleScreen::StartStory(int scenario) {
    Action1();
    scenario_ = scenario;
    state = StartingStory;
}

// ---- the frame ----

void TitleScreen::Update() {
    // This picture accompanies the live scenario menu. It takes 32 frames to come in or go, and
    // since it fades outside the switch, it goes on fading in whatever state follows.
    pacLevel_ = state == SubLive ? std::min(pacLevel_ + kPacLevelStep, kFullOpacity)
                                 : std::max(pacLevel_ - kPacLevelStep, 0);
    switch (state) {
    case Opening:
        if (!MenuShown()) return;
        Cue(kCueShown);
        Highlight(0);
        game_.wait = wait::Title;
        state = MenuLive;
        return;
    case MenuLive: {
        const int decided = TakeInput();
        // A decision wins over a pan that ends in the same frame.
        if (decided >= 0) return Decide(decided);
        if (background_ && background_->PanFinished()) {
            // Nobody chose before the backdrop ran out, so the title closes as it would for a
            // story and PanEnded starts it afresh.
            Action1();
            state = PanEnded;
        }
        return;
    }
    // Unlike Opening, this plays no cue and sets no highlight: the item chosen before the title
    // was hidden keeps it.
    case Reshowing:
        if (!MenuShown()) return;
        game_.wait = wait::Title;
        state = MenuLive;
        return;
    case StartingStory:
        if (!ScreenChangeOver()) return;
        // The new story starts from a clean play, with an empty backlog.
        ClearBacklog();
        game_.ResetGameState();
        // Scenario 2, for example, loads kSideStoryScripts[1].
        game_.LoadScript(scenario_ == 0 ? kMainStoryScript : kSideStoryScripts[scenario_ - 1], 0);
        game_.previousMode = mode::Normal;
        game_.mode = mode::Normal;
        game_.wait = wait::Run;
        Remove();
        return;
    case Leaving:
        if (!ScreenChangeOver()) return;
        game_.mode = mode::Exiting;
        Remove();
        return;
    case OpeningExtra:
        if (!ScreenChangeOver()) return;
        // Cleared before each opening; otherwise a scene replayed earlier would pass for a new
        // choice as soon as the extra mode closes.
        game_.title.chosenReplayScene = -1;
        game_.modes.Open(game_, extraMode_);
        state = InExtra;
        return;
    case InExtra:
        // The modes are bits, so this waits while any extra mode or the picture viewer is on,
        // including moves from one to the other.
        if (game_.mode & (mode::kExtraModes | mode::PictureViewer)) return;
        // No scene was chosen, so the player has left the extras: the music, faded out on the way
        // in, starts again, and the parts stay hidden until the fade in is over.
        if (game_.title.chosenReplayScene < 0) {
            if (game_.channels)
                game_.channels->playMusic(MusicSlot::A, kTitleMusicTrack, 100, false);
            game_.mode = mode::Title;
            StartScreenChange(kFadeIn);
            state = BackFromExtra;
            return;
        }
        // The scene is read anew: its backlog starts empty.
        ClearBacklog();
        // Scene 4 is passed as 5, one past its number in the list.
        game_.LoadScript(kReplayScript, game_.title.chosenReplayScene + 1);
        game_.mode = mode::Normal;
        game_.wait = wait::Run;
        state = InReplay;
        return;
    case BackFromExtra:
        if (ScreenChangeOver()) Action2();
        return;
    case InReplay:
        // The title waits through the whole replay and takes over again when the mode returns to
        // Title.
        if (game_.mode != mode::Title) return;
        // Back to the replay list, whichever page the extra mode was entered by.
        Highlight(title_item::Replay);
        extraMode_ = mode::ExtraReplay;
        game_.wait = wait::Message;
        // Going back through OpeningExtra waits for any fade still running and clears the scene
        // just seen. The title music stays off until the list is left without a choice.
        state = OpeningExtra;
        return;
    case PanEnded:
        if (!ScreenChangeOver()) return;
        // Removed before the script is loaded, so the registry holds no title when the script
        // creates the next one.
        Remove();
        // The title starts over, as it does on the return from a story.
        game_.LoadScript(kSystemScript, kTitleEntry);
        game_.mode = mode::Normal;
        game_.wait = wait::Run;
        return;
    case SubOpening:
        if (!MenuShown()) return;
        KillClosedItems();
        Highlight(0);
        state = SubLive;
        return;
    case SubLive: {
        // Cancelling is looked at before TakeInput, so a right click or FunctionB wins over a
        // choice made in the same frame.
        const bool cancelled =
            (game_.input.right & MousePressed) || (game_.input.triggered & InputFunctionB);
        if (cancelled) {
            Effect(kCancelSound);
            CloseMenu();
            CreateMenu(false);
            // The main menu is built anew rather than shown again, because closed items cannot
            // return. SubClosing then waits for it and puts the highlight on its first item.
            state = SubClosing;
            return;
        }
        const int decided = TakeInput();
        if (decided >= 0) DecideSub(decided);
        return;
    }
    case SubClosing:
        if (!MenuShown()) return;
        KillClosedItems();
        Highlight(0);
        state = MenuLive;
        return;
    default:
        return;
    }
}

// Draws the scenario menu's extra picture and nothing else; the parts are tasks and draw
// themselves.
void TitleScreen::Draw() {
    if (!currentTarget || pacLevel_ <= 0 || !pictures_ || !pictures_->pac.loaded()) return;
    pictures_->pac.surface.AlphaBlitAll(*currentTarget, kPacX, kPacY, ModeOpacity, pacLevel_);
}

// ---- the actions ----

void TitleScreen::ForEachPart(void (Task::*action)()) {
    // Leaves out the background, which is steered through SetSnow, and the items in leaving_,
    // which must go on closing when the title is hidden or shown again.
    for (TitleOrnament* line : lines_)
        if (line) (line->*action)();
    if (logo_) (logo_->*action)();
    if (copyright_) (copyright_->*action)();
    for (TitleMenuItem* item : items_)
        (item->*action)();
}

void TitleScreen::Action1() {
    if (game_.channels) game_.channels->fadeOutMusic(MusicSlot::A, kMusicCloseFade);
    StartScreenChange(kFadeOut);
    ForEachPart(&Task::Action1);
    for (TitleMenuItem* item : leaving_)
        item->Action1();
    if (background_) background_->SetSnow(TitleBackground::Snow::Closing);
}

// Also reached from outside through game.title.reshow. The parts continue from the level they had,
// and input waits in Reshowing until the menu is back.
void TitleScreen::Action2() {
    game_.mode = mode::Title;
    ForEachPart(&Task::Action2);
    if (background_) background_->SetSnow(TitleBackground::Snow::Shown);
    if (current_ >= 0 && current_ < static_cast<int>(items_.size())) items_[current_]->Action4();
    state = Reshowing;
}

// Leaves the state alone: the caller must set the one that waits for the return.
void TitleScreen::Action3() {
    ForEachPart(&Task::Action3);
    if (background_) background_->SetSnow(TitleBackground::Snow::Away);
}

void TitleScreen::StartScreenChange(int kind) {
    FadeRecord fade{.x = 400, .y = 300, .kind = kind, .duration = kScreenChange};
    AddTask(new FadeTransition, paramOf(&fade));
}

// A fade started in this frame may still be pending and not yet in its layer. Without the first
// loop the wait could end before the fade had begun. With no task manager there is nothing to wait
// for, so the answer is true.
bool TitleScreen::ScreenChangeOver() const {
    const TaskManager* tasks = game_.tasks ? game_.tasks : taskManager;
    if (!tasks) return true;
    for (const Task* task : tasks->Pending())
        if (task->layer == kTransitionLayer && !task->killed) return false;
    for (const Task* task : tasks->Layer(kTransitionLayer))
        if (!task->killed) return false;
    return true;
}

// The backlog is held twice, in the history object and in the game state's records, and both must
// be emptied or old lines would remain in one of them.
void TitleScreen::ClearBacklog() {
    if (BacklogHistory* history = game_.Find<BacklogHistory>()) history->Clear();
    std::fill(std::begin(game_.state.backlog), std::end(game_.state.backlog), BacklogRecord{});
}

void TitleScreen::Cue(int cue) {
    // The system voice's numbers count from the cue before.
    if (game_.channels) game_.channels->playSystemVoice(cue - 1);
}

void TitleScreen::Effect(int index) {
    if (game_.channels) game_.channels->playSystemEffect(index);
}

// ---- registration ----

void RegisterTitleScreen(Game& game) {
    // The registry belongs to the game and outlasts each title. The functions below look the title
    // up on every call instead of keeping a pointer, which would dangle once a title is reaped.
    game.Keep<TitleRegistry>();
    game.modes.Register(mode::Title, {});
    game.title.present = [&game] { return FindTitleScreen(game) != nullptr; };
    game.title.reshow = [&game] {
        if (TitleScreen* title = FindTitleScreen(game)) title->Action2();
    };
    game.commands.Register(kCreateTitleScreen, [](Game& g, const CommandCall&) {
        // An old title goes first, so that the hooks run with none present and two titles never
        // share the screen.
        if (TitleScreen* old = FindTitleScreen(g)) old->Remove();
        g.hooks.Run(HookPoint::TitleEntered, g);
        AddNewTask<TitleScreen>(0, g);
        g.mode = mode::Title;
        g.wait = wait::Stopped;
        return 0;
    });
}

// Null before registration, and also between the removal of one title and the creation of the
// next, so callers must check.
TitleScreen* FindTitleScreen(const Game& game) {
    const TitleRegistry* registry = game.Find<TitleRegistry>();
    return registry ? registry->screen : nullptr;
}

} // namespace tavolle
