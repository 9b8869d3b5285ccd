/*
 * Runs the configuration page as two game modes and a set of tasks. The opening mode calls
 * ConfigPage::Open, which creates the controls and puts them on the control board; the page slides
 * in by its own updates, and once it is shown the mode becomes Config. Clicks arrive at
 * ConfigScreen, which changes game.config and applies what must take effect at once, while the
 * controls and labels read that same record at each draw. Leaving starts the slide out, saves the
 * record and hands the mode on.
 */
#include "screens/config/config_screen.h"

#include "controls/control_board.h"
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
#include "graphics/cel.h"
#include "graphics/surface.h"
#include "graphics/surface_cache.h"
#include "input/function_key_capture.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/default_face.h"
#include "resources/archive_plan.h"
#include "screens/config/config_labels.h"
#include "screens/config/config_rules.h"
#include "sound/channels/sound_channels.h"
#include "sound/sound_device.h"
#include "tasks/task_manager.h"

#include "platform/gbk.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tavolle {
namespace {

using namespace controls;
using namespace config_page;

constexpr std::string_view kPagePicture = "ConfigMenu.bmp";
// System sounds: the select, cancel, refusal and menu sounds.
constexpr int kSelectSound = 1, kCancelSound = 2, kFailSound = 3, kMenuSound = 4;
// The page slides in from the left by this much, 6 pixels a frame.
constexpr int kSlideFrom = -48, kSlideStep = 6;
constexpr int kControlLayer = 5;
// Where the page's scroll bar stands.
constexpr int kScrollBarLeft = 770, kScrollBarRight = 800;
// The tick of the unlabelled check boxes sits further in than the voice boxes' ticks.
constexpr int kVoiceBoxFirst = 288, kVoiceBoxLast = 297;
// The darkened face over an option that is not chosen.
constexpr int kDarkLevel = 128;
// The title bar's caption of the settings.
constexpr int kTitleBarFrame = 2;

// Null when the list is too short; a control without an animation then neither draws nor takes
// hits.
Animation* SystemAnimation(const Game& game, std::size_t which) {
    return game.systemAnimations.size() > which ? game.systemAnimations[which] : nullptr;
}

class ConfigPage;

// One control of the page: it follows the page as it slides and scrolls, draws the state of
// its setting (a darkened face, a tick, a dot, a knob) clipped to the band, and is what the
// dispatch hit-tests.
class ConfigControl final : public Task {
  public:
    ConfigControl(ConfigPage& page, int id) : page_(page), id_(id) {}
    void Create(TaskParam) override;
    void Update() override;
    void Draw() override;
    // Actions 4 and 5 only switch the highlight, which Draw reads on the next frame.
    void Action4() override { lit_ = true; }
    void Action5() override { lit_ = false; }
    bool HitTestOpaque(int px, int py) override;
    int id() const { return id_; }

  private:
    // The knob's screen x on a slider.
    int KnobX() const;

    // The slide, the scroll position and the record are all read through this reference, so the
    // page must outlive its controls.
    ConfigPage& page_;
    int id_;
    bool lit_ = false;
};

// The page: its picture, sliding and scrolling in the band, and the controls over it.
class ConfigPage final : public Task {
  public:
    explicit ConfigPage(Game& game) : game_(game) {}
    ~ConfigPage() override { ReleasePicture(); }

    // Both this and the destructor release the picture; ReleasePicture clears the pointer, so the
    // second call finds nothing to give back.
    void Destroy() override {
        ReleasePicture();
        Task::Destroy();
    }
    void Update() override;
    void Draw() override;
    // A closed page draws nothing, frame after frame.
    bool DrawsAsBefore() const override { return drewNothing_ && !open(); }
    // Closes: the page slides out, the controls go.
    void Action1() override;

    void Open();
    // Also true while the page slides in or out, so Open does nothing until a closing page is
    // fully hidden.
    bool open() const { return state != kHidden; }
    bool shown() const { return state == kShown; }
    Game& game() { return game_; }
    int slide() const { return slide_; }
    // The position lives in the configuration record, so the page opens again where it was left.
    int position() const { return game_.config.configPagePosition; }
    // Without a picture the page counts as one band high, which leaves 0 as the only scroll
    // position.
    int height() const { return picture_ ? picture_->height() : kBandHeight; }
    void ScrollTo(int position);

    static constexpr int kHidden = 0, kShown = 1, kOpening = 2, kClosing = 3;

  private:
    bool drewNothing_ = false;
    void ReleasePicture() {
        // The picture belongs to the surface cache, so it is handed back there and not deleted.
        if (picture_ && surfaceCache) surfaceCache->Release(picture_);
        picture_ = nullptr;
    }
    void RemoveControls();

    Game& game_;
    Surface* picture_ = nullptr;
    Labels labels_;
    std::string labelStyle_; // the font style and face the labels were rendered in
    int slide_ = kSlideFrom;
    // Indexed by id minus FirstConfig; an entry is null while the page is closed or when its task
    // could not be added.
    std::array<ConfigControl*, id::LastConfig - id::FirstConfig + 1> controls_{};
    ScrollBar* scrollBar_ = nullptr;
};

// Drawing on the page happens inside the band only.
class BandClip {
  public:
    // The band is intersected with the clip already set, so drawing never reaches outside the
    // caller's area, and the old clip comes back when the object goes out of scope. The right edge
    // stops where the scroll bar begins.
    explicit BandClip(Surface& target) : target_(target), saved_(target.clip()) {
        target.SetClipRect(std::max(saved_.left, 0), std::max(saved_.top, kBandTop),
                           std::min(saved_.right, kScrollBarLeft),
                           std::min(saved_.bottom, kBandTop + kBandHeight));
    }
    ~BandClip() { target_.SetClipRect(saved_); }

  private:
    Surface& target_;
    Rect saved_;
};

void ConfigControl::Create(TaskParam) {
    const UiControl& c = Control(id_);
    const Game& game = page_.game();
    switch (c.kind) {
    case kind::CheckBox:
        animation = SystemAnimation(game, system_animation::CheckButton);
        break;
    case kind::Radio:
        animation = SystemAnimation(game, system_animation::RadioButton);
        break;
    case kind::Slider:
        animation = SystemAnimation(game, system_animation::Slider);
        break;
    default:
        animation = SystemAnimation(game, system_animation::ConfigMenuButton);
        frame = c.frame;
        break;
    }
    layer = kControlLayer;
    // Places the control straight away, so that its x and y do not wait for the next update.
    Update();
}

void ConfigControl::Update() {
    const UiControl& c = Control(id_);
    x = c.x + page_.slide();
    // Table coordinates are relative to the page: a control at y 2000 with the page scrolled to
    // 1920 stands at 35 + 2000 - 1920 = 115 on the screen.
    y = kBandTop + c.y - page_.position();
}

// For a slider the table's frame is the knob's travel in pixels: with a travel of 100 and a
// maximum of 10, a level of 5 moves the knob 50 to the right. Levels outside the range are
// clamped, and a missing setting or a maximum of 0 leaves it at the left end.
int ConfigControl::KnobX() const {
    const UiControl& c = Control(id_);
    const std::int32_t* option = OptionOf(page_.game().config, id_);
    const int value = option ? std::clamp(*option, 0, c.maximum) : 0;
    return x + (c.maximum > 0 ? c.frame * value / c.maximum : 0);
}

bool ConfigControl::HitTestOpaque(int px, int py) {
    // Controls scrolled out of the band still exist and may lie under the bars, so the band is
    // tested first. While the page slides nothing can be hit.
    if (py < kBandTop || py >= kBandTop + kBandHeight || !page_.shown()) return false;
    if (!animation) return false;
    const UiControl& c = Control(id_);
    // A slider is taken by its knob alone, over the whole rectangle of the knob's cel and at the
    // place where Draw puts it.
    if (c.kind == kind::Slider) {
        const Cel* cel = animation->CelAt(0, 0);
        return cel && cel->ScreenRect(KnobX(), y).contains(px, py);
    }
    return Task::HitTestOpaque(px, py);
}

void ConfigControl::Draw() {
    if (!currentTarget || !animation) return;
    const UiControl& c = Control(id_);
    const ConfigRecord& config = page_.game().config;
    BandClip clip(*currentTarget);
    // Fades with the slide: -48 gives 0, -24 gives 128 and 0 gives the full 256.
    const int level = 256 + page_.slide() * 256 / -kSlideFrom;
    switch (c.kind) {
    case kind::OptionButton:
        // The page's picture already shows every option's face, so the chosen one is left as it is
        // and the others are darkened.
        if (c.option >= 0 && !OptionChosen(config, id_))
            animation->Draw(*currentTarget, x, y, 0, c.frame, ModeDarken, kDarkLevel);
        // A hovered option lights up; the push buttons' faces are the page's own.
        if (lit_ && c.option >= 0) animation->Draw(*currentTarget, x, y, 0, c.frame, ModeAdd, 48);
        break;
    case kind::CheckBox:
        if (OptionChosen(config, id_)) {
            const int inset = id_ >= kVoiceBoxFirst && id_ <= kVoiceBoxLast ? 5 : 10;
            animation->DrawAlpha(*currentTarget, x + inset, y, 0, 1, ModeOpacity, level);
        }
        break;
    case kind::Radio:
        if (OptionChosen(config, id_))
            animation->DrawAlpha(*currentTarget, x + 5, y, 0, 1, ModeOpacity, level);
        break;
    case kind::Slider:
        // A lit knob is drawn additively at a fixed strength in place of the slide's fade.
        animation->DrawAlpha(*currentTarget, KnobX(), y, 0, 0, lit_ ? ModeAdd : ModeOpacity,
                             lit_ ? 64 : level);
        break;
    default:
        break;
    }
}

void ConfigPage::Open() {
    if (open()) return;
    if (!picture_ && surfaceCache && game_.archives)
        picture_ = surfaceCache->Get(game_.archives->main, kPagePicture, true);
    // The picture has to be fetched before this, because height() depends on it. A stored position
    // beyond the end of the page is pulled back here.
    game_.config.configPagePosition = ClampPosition(game_.config.configPagePosition, height());
    // With fast menus the slide starts at its end, so the page is shown at once and skips the
    // opening state.
    slide_ = game_.config.fastMenus ? 0 : kSlideFrom;
    state = slide_ == 0 ? kShown : kOpening;
    ControlBoard* board = game_.Find<ControlBoard>();
    for (int id = id::FirstConfig; id <= id::LastConfig; ++id) {
        auto* control = new ConfigControl(*this, id);
        // A control that could not be added leaves its entry null and never reaches the board;
        // RemoveControls skips it.
        if (!AddTask(control)) continue;
        controls_[id - id::FirstConfig] = control;
        if (board) board->Put(id, control);
    }
    // The bar starts from the clamped position and the real page height, so this has to follow the
    // clamp above.
    ScrollBarRecord record{kScrollBarLeft, kBandTop,    kScrollBarRight, kBandTop + kBandHeight,
                           position(),     kBandHeight, height()};
    scrollBar_ = static_cast<ScrollBar*>(AddTask(
        new ScrollBar(SystemAnimation(game_, system_animation::ScrollBar)), paramOf(&record)));
    if (board && scrollBar_) board->Put(id::ScrollBar, scrollBar_);
    if (game_.channels) {
        game_.channels->playSystemEffect(kMenuSound);
        game_.channels->fadeOutVoice(20);
    }
}

void ConfigPage::RemoveControls() {
    ControlBoard* board = game_.Find<ControlBoard>();
    // The hover goes first, while the controls still exist, so that the dispatch does not hold on
    // to one that is about to be killed.
    if (board && board->dispatch) board->dispatch->ClearHover();
    for (ConfigControl*& control : controls_) {
        if (!control) continue;
        // The board's entry is emptied before the kill, so no lookup by id can return a control
        // that is going away.
        if (board) board->Put(control->id(), nullptr);
        control->Kill();
        control = nullptr;
    }
    if (scrollBar_) {
        // The entry is emptied only if it still holds this page's bar; another bar put there since
        // stays.
        if (board && board->at(id::ScrollBar) == scrollBar_) board->Put(id::ScrollBar, nullptr);
        scrollBar_->Action1();
        scrollBar_ = nullptr;
    }
}

void ConfigPage::Action1() {
    // A second call during the slide out is ignored, since the controls are already gone.
    if (!open() || state == kClosing) return;
    RemoveControls();
    // With fast menus the page is hidden at once; otherwise Update slides it out and hides it at
    // the end.
    state = game_.config.fastMenus ? kHidden : kClosing;
}

void ConfigPage::ScrollTo(int p) {
    // Tabs, wheel, paging and dragging all come through here, so callers may pass positions
    // outside the page; the bar is given the clamped value.
    game_.config.configPagePosition = ClampPosition(p, height());
    if (scrollBar_) scrollBar_->SetPosition(game_.config.configPagePosition);
}

void ConfigPage::Update() {
    if (state == kOpening) {
        // From -48 in steps of 6 the page is shown after 8 updates, and closing takes as many. The
        // min stops the slide exactly at 0, which the next test relies on.
        slide_ = std::min(0, slide_ + kSlideStep);
        if (slide_ == 0) state = kShown;
    } else if (state == kClosing) {
        slide_ -= kSlideStep;
        if (slide_ <= kSlideFrom) state = kHidden;
    }
}

void ConfigPage::Draw() {
    // DrawsAsBefore reads this flag: the frame that first draws nothing must have run before a
    // closed page may report itself unchanged.
    drewNothing_ = !open() || !currentTarget || !picture_;
    if (drewNothing_) return;
    BandClip clip(*currentTarget);
    const int level = 256 + slide_ * 256 / -kSlideFrom;
    const int top = kBandTop - position();
    // Only the rows of the page that fall in the band.
    const Rect rows{0, position(), picture_->width(), position() + kBandHeight};
    // The source rows move with the scroll position while the target stays at the band's top, so
    // the picture scrolls without being copied whole.
    picture_->AlphaBlit(*currentTarget, slide_, kBandTop, rows, ModeOpacity, std::min(level, 256));
    const ConfigRecord& config = game_.config;
    // Labels compares only text and colour, so the three style settings and the face are joined
    // into one key here, and a changed key throws all label pictures away. Colours are left out
    // because a label notices those itself.
    std::string style{static_cast<char>('0' + config.fontEffect),
                      static_cast<char>('0' + config.gradientFont),
                      static_cast<char>('0' + config.boldFont)};
    style.append(config.faceName, strnlen(config.faceName, kFaceNameSize));
    if (style != labelStyle_) {
        labels_.Invalidate();
        labelStyle_ = std::move(style);
    }
    labels_.Draw(*currentTarget, config, slide_, top);
}

// The prompt of a key assignment, over the page and its controls.
class KeyPrompt final : public Task {
  public:
    explicit KeyPrompt(std::string gbk) : text_(std::move(gbk)) {}
    void Create(TaskParam) override { layer = kControlLayer + 1; }
    void Draw() override {
        if (currentTarget) labels_.DrawPrompt(*currentTarget, text_);
    }

  private:
    std::string text_;
    Labels labels_;
};

// The screen's state for the whole run: the page, the key capture and what the page's
// controls do when clicked.
class ConfigScreen final : public OpenPage {
  public:
    explicit ConfigScreen(Game& game) : game_(game) {}

    // Null until CreateConfigMenu adds the page, which is why the methods here test it first.
    ConfigPage* page = nullptr;

    void Click(int id, bool byKeyboard);
    void ScrollPageTo(int id) override;
    void WheelList(int direction) override;
    void PageList(int direction) override;
    void DragList(int position) override;
    void SliderMoved(int id) override;
    bool StepKeyCapture() override;

    // Opened over the title screen (its config item) rather than from the play.
    bool fromTitle = false;

    // Entering itself as the board's open page is what lets the board reach the wheel, paging,
    // drag, slider and key capture calls of this class.
    void Opened() {
        fontsChanged_ = false;
        titleBar_ = OpenTitleBar(game_, kTitleBarFrame);
        ControlBoard* board = game_.Find<ControlBoard>();
        if (!board) return;
        board->openPage = this;
        if (board->menuBars.show) board->menuBars.show();
    }
    void Close() {
        // The capture ends before the page closes, so its prompt does not stay on the screen over
        // a page that is sliding away.
        EndCapture();
        if (page) page->Action1();
        CloseTitleBar(titleBar_);
        titleBar_ = nullptr;
        if (ControlBoard* board = game_.Find<ControlBoard>()) {
            // Cleared only while it still points here, so that a page opened in the meantime is
            // not dropped.
            if (board->openPage == this) board->openPage = nullptr;
            if (board->menuBars.hide) board->menuBars.hide();
        }
        game_.SaveConfiguration();
        // The hook runs once for all font and colour changes of the visit, and after the record
        // has been saved.
        if (fontsChanged_) game_.hooks.Run(HookPoint::TextStyleChanged, game_);
        fontsChanged_ = false;
    }

  private:
    // Does no harm when no capture is running, so Close can call it without asking.
    void EndCapture() {
        capture_.reset();
        if (prompt_) prompt_->Kill();
        prompt_ = nullptr;
    }
    void ChooseOptionOf(int id);
    void ClickButton(int id);
    void Play(int sound) {
        if (game_.channels) game_.channels->playSystemEffect(sound);
    }

    Game& game_;
    std::unique_ptr<FunctionKeyCapture> capture_;
    KeyPrompt* prompt_ = nullptr;  // shown while the capture waits for the key
    TitleBar* titleBar_ = nullptr; // deletes itself once it has slid away
    bool fontsChanged_ = false;
};

void ConfigScreen::Click(int id, bool byKeyboard) {
    // Clicks are dropped while the page is still sliding in or already on its way out.
    if (!page || !page->shown()) return;
    if (const int target = TabTarget(id); target >= 0) {
        page->ScrollTo(target);
        return Play(kSelectSound);
    }
    const UiControl& c = Control(id);
    switch (c.kind) {
    case kind::Slider:
        // A click only starts the drag, by keys or by mouse; SliderMoved applies the new level.
        if (ControlBoard* board = game_.Find<ControlBoard>(); board && board->dispatch)
            board->dispatch->StartSliderDrag(id, byKeyboard ? ControlDispatch::SliderDrag::Keys
                                                            : ControlDispatch::SliderDrag::Mouse);
        return;
    case kind::CheckBox:
        // The sound flag below is set again after a tick in any box, which changes nothing unless
        // it was the box for background sound.
        if (!ToggleCheck(game_.config, id)) return;
        Play(kSelectSound);
        // Sounds loaded from now on keep playing in the background, or not.
        gSoundGlobalFocus = game_.config.keepSoundInactive != 0;
        return;
    case kind::OptionButton:
    case kind::Radio:
        // A negative option marks a push button, which acts without storing a value of its own.
        if (c.option < 0) return ClickButton(id);
        return ChooseOptionOf(id);
    default:
        return;
    }
}

void ConfigScreen::ChooseOptionOf(int id) {
    switch (ChooseOption(game_.config, id)) {
    case Choice::AlreadySet:
        return;
    case Choice::Refused:
        game_.ShowInfo(platform::gbk("没有通关是无法使用的喔"), true);
        return Play(kFailSound);
    case Choice::Set:
        break;
    }
    Play(kSelectSound);
    // The setting is recognised by its offset in the record, which already holds the new value.
    // Settings not named below need nothing more than that.
    const int option = Control(id).option;
    if (option == static_cast<int>(offsetof(ConfigRecord, fullScreen))) {
        // The display switch sets the field itself.
        if (game_.toggleFullScreen) {
            // ChooseOption has already stored the new value, so it is taken back before the
            // switch. Choosing 1 while the field was 0 goes 1, back to 0, and then the switch sets
            // it.
            game_.config.fullScreen = game_.config.fullScreen ? 0 : 1;
            game_.toggleFullScreen();
        }
    } else if (option == static_cast<int>(offsetof(ConfigRecord, cursorType))) {
        if (game_.setPointerType) game_.setPointerType(game_.config.cursorType);
    } else if (option == static_cast<int>(offsetof(ConfigRecord, systemVoiceCharacter))) {
        // Plays a sample line of the character just chosen; 0 stands for none and stays silent.
        if (game_.channels && game_.config.systemVoiceCharacter > 0)
            game_.channels->playSystemVoice(0);
    } else if (option == static_cast<int>(offsetof(ConfigRecord, fontEffect)) ||
               option == static_cast<int>(offsetof(ConfigRecord, gradientFont)) ||
               option == static_cast<int>(offsetof(ConfigRecord, boldFont))) {
        // Only remembered here, for the hook in Close; the page's own labels follow at the next
        // draw through their style key.
        fontsChanged_ = true;
    } else if (option == static_cast<int>(offsetof(ConfigRecord, originalMusic))) {
        if (game_.channels) {
            game_.channels->restartMusic(MusicSlot::A);
            game_.channels->restartMusic(MusicSlot::B);
        }
    }
}

void ConfigScreen::ClickButton(int id) {
    switch (ButtonOf(id)) {
    case Button::ResetColour:
        ResetColourGroup(game_.config, Control(id).value);
        fontsChanged_ = true;
        return Play(kSelectSound);
    case Button::FontPrevious:
    case Button::FontNext: {
        static const std::vector<std::string> none;
        // A missing list is treated as an empty one, for which StepFace returns the default face.
        const std::vector<std::string>& faces = game_.fontFaces ? *game_.fontFaces : none;
        const std::string current(game_.config.faceName,
                                  strnlen(game_.config.faceName, kFaceNameSize));
        // The button's value is the direction, and StepFace returns a string of its own, so the
        // field can be overwritten while the name is stored.
        StoreFaceName(game_.config, StepFace(faces, current, Control(id).value, defaultFaceName()));
        fontsChanged_ = true;
        return Play(kSelectSound);
    }
    case Button::KeyAssignment:
        // The capture is stepped with these devices, so without them it could never end and is not
        // started.
        if (!game_.inputDevices) return;
        {
            // The clamp keeps the table's value within the six items 0 to 5 before the cast.
            const auto item = static_cast<FunctionKeyItem>(std::clamp(Control(id).value, 0, 5));
            capture_ = std::make_unique<FunctionKeyCapture>(item);
            prompt_ = static_cast<KeyPrompt*>(AddTask(new KeyPrompt(capturePrompt(item))));
            return Play(kSelectSound);
        }
    case Button::None:
        return;
    }
}

// Returns true for every step in which a capture is running, including the one that ends it, and
// false when there is none.
bool ConfigScreen::StepKeyCapture() {
    if (!capture_ || !game_.inputDevices) return false;
    switch (capture_->update(game_.input, *game_.inputDevices, game_.config)) {
    case FunctionKeyCapture::Event::Assigned:
    // Assigned or cancelled, the prompt goes at once but the capture object stays until it reports
    // that it has finished.
    case FunctionKeyCapture::Event::Cancelled:
        Play(kSelectSound);
        if (prompt_) prompt_->Kill();
        prompt_ = nullptr;
        break;
    case FunctionKeyCapture::Event::Finished:
        EndCapture();
        return true;
    case FunctionKeyCapture::Event::None:
        break;
    }
    // The Finished case has returned above, so capture_ is still set here.
    if (capture_->finished()) EndCapture();
    return true;
}

void ConfigScreen::ScrollPageTo(int id) {
    if (!page || id < id::FirstConfig || id > id::LastConfig) return;
    // Counts the control as 30 pixels high. With the page at 0, a control at y 1000 scrolls it to
    // 780 and so stands 220 below the band's top; one near the top of the page gives a negative
    // position, which ScrollTo clamps to 0.
    const int y = Control(id).y;
    // Only when the control is outside the band: its top 220 pixels into it.
    if (y >= page->position() && y + 30 <= page->position() + kBandHeight) return;
    page->ScrollTo(y - 220);
}

void ConfigScreen::WheelList(int direction) {
    // The sign of the direction decides the way, and ScrollTo stops at both ends of the page.
    if (page) page->ScrollTo(page->position() + direction * kWheelStep);
}

void ConfigScreen::PageList(int direction) {
    if (page) page->ScrollTo(page->position() + direction * kBandHeight);
}

void ConfigScreen::DragList(int position) {
    if (page) page->ScrollTo(position);
}

void ConfigScreen::SliderMoved(int id) {
    const int option = Control(id).option;
    // Colour sliders come before the test for sound channels, so they work without sound. The
    // group's colour is derived again at once and the samples show it at the next draw.
    if (ColourGroupOf(id) >= 0) {
        UpdateColour(game_.config, ColourGroupOf(id));
        fontsChanged_ = true;
        return;
    }
    if (!game_.channels) return;
    if (option == static_cast<int>(offsetof(ConfigRecord, musicVolume)))
        game_.channels->applyMusicLevels();
    else if (option == static_cast<int>(offsetof(ConfigRecord, effectVolume)))
        game_.channels->applyEffectLevels();
    else if (option == static_cast<int>(offsetof(ConfigRecord, systemEffectVolume)))
        game_.channels->applySystemEffectLevels();
}

bool Cancelled(const InputState& input) {
    return (input.right & MousePressed) || (input.triggered & InputFunctionB);
}

// The page opens (mode ConfigOpening), over the play or over the title screen.
void OpenConfigPage(Game& game, ConfigScreen& screen) {
    if (!screen.page) return;
    // Noted at opening, because LeavePage needs it to choose the way back.
    screen.fromTitle = game.title.present && game.title.present();
    screen.page->Open();
    screen.Opened();
}

// Once the page has slid in it takes the game.
void StepOpening(Game& game, ConfigScreen& screen) {
    // If the page is missing or did not open, the mode is given back, as waiting for the slide
    // would never end.
    if (!screen.page || !screen.page->open()) return game.modes.Return(game);
    if (screen.page->shown()) game.mode = mode::Config;
}

// The page closes: back to the title screen that opened it, or through the windows'
// re-showing to the play.
void LeavePage(Game& game, ConfigScreen& screen) {
    // Close only starts the slide out. The mode changes right after it, and the page finishes
    // sliding through its own updates.
    screen.Close();
    if (screen.fromTitle) {
        game.mode = mode::Title;
        if (game.title.reshow) game.title.reshow();
        return;
    }
    game.modes.Open(game, mode::WindowsReshowing);
}

// A right click or FunctionB closes the page, with the cancel sound (the menu bar's close
// button has its own).
void StepConfig(Game& game, ConfigScreen& screen) {
    // A cancel is ignored while an input flush is requested.
    if (game.input.flushRequest || !Cancelled(game.input)) return;
    if (game.channels) game.channels->playSystemEffect(kCancelSound);
    LeavePage(game, screen);
}

} // namespace

void RegisterConfigScreen(Game& game) {
    // The handlers below hold the screen by reference, so it has to stay alive as long as they are
    // registered.
    ConfigScreen& screen = game.Keep<ConfigScreen>(game);
    ControlBoard& board = game.Keep<ControlBoard>();
    board.OnClick(id::FirstConfigTab, id::LastConfigTab,
                  [&screen](int id, bool byKeyboard) { screen.Click(id, byKeyboard); });
    board.OnClick(id::FirstConfig, id::LastConfig,
                  [&screen](int id, bool byKeyboard) { screen.Click(id, byKeyboard); });
    game.modes.Register(mode::ConfigOpening,
                        {.open = [&screen](Game& g) { OpenConfigPage(g, screen); },
                         .step = [&screen](Game& g) { StepOpening(g, screen); }});
    // This mode needs no open handler: StepOpening sets it directly once the page is shown.
    game.modes.Register(mode::Config, {.step = [&screen](Game& g) { StepConfig(g, screen); }});
}

Task* CreateConfigMenu(Game& game) {
    // RegisterConfigScreen has to run first; without the kept screen no page is created.
    ConfigScreen* screen = game.Find<ConfigScreen>();
    if (!screen) return nullptr;
    screen->page = static_cast<ConfigPage*>(AddTask(new ConfigPage(game)));
    return screen->page;
}

// Opens nothing itself: it tells whether there is a page and it is fully hidden, so the answer is
// still false during the slide out. The opening is done by the ConfigOpening mode.
bool OpenConfigMenu(Game& game) {
    const ConfigScreen* screen = game.Find<ConfigScreen>();
    return screen && screen->page && !screen->page->open();
}

bool ConfigMenuOpen(const Game& game) {
    const ConfigScreen* screen = game.Find<ConfigScreen>();
    return screen && screen->page && screen->page->open();
}

// Does the same as a cancel but without its sound, and only in mode Config, so a page still
// sliding in is left alone.
void LeaveConfigMenu(Game& game) {
    ConfigScreen* screen = game.Find<ConfigScreen>();
    if (screen && game.mode == mode::Config && ConfigMenuOpen(game)) LeavePage(game, *screen);
}

// Closes and saves in whatever mode the game is and leaves game.mode untouched, so where to go
// next is up to the caller.
void CloseConfigMenu(Game& game) {
    if (ConfigScreen* screen = game.Find<ConfigScreen>(); screen && ConfigMenuOpen(game))
        screen->Close();
}

} // namespace tavolle
