/*
 * Runs the map from opening to decision. MapSelect plans the four places, adds a Destination task
 * for each along with the heading, and steers them all through their Action methods, while pointer
 * or keys move one current place that owns a NamePlate and perhaps an event card. A click on an
 * available place writes the outcome to the game, then dismisses the screen. The drawn tasks fade
 * by their own level and kill themselves once faded out after Action1, so MapSelect drops its
 * pointers as soon as it has called that.
 */
#include "screens/choice/map_select.h"

#include "controls/event_card.h"
#include "game/game.h"
#include "game/modes.h"
#include "graphics/animation.h"
#include "graphics/blend.h"
#include "graphics/surface.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "resources/data_tables.h"
#include "screens/choice/choice_screen.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"
#include "text/backlog_history.h"

#include <algorithm>
#include <string>

namespace tavolle {
namespace {

constexpr int kMapLayer = 3;
constexpr int kFull = 256;
constexpr int kFadeStep = 32;
constexpr int kZoomStep = 2;
constexpr int kDarkened = 96;
// Who is met there: markers on the picture's top edge, two of them 32 pixels either side.
constexpr int kMarkerRise = 50;
constexpr int kMarkerSpread = 32;
enum IconMotion : int { kCharacterIcons = 0, kMarker = 1 };
constexpr int kHoverFrame = 8; // the map's opening frame at which place 0 is lit for the keys
constexpr int kNameBelow = 60;
constexpr int kCardAbove = 30; // the event card is asked for this far above the place
constexpr int kNameSlide = 32;
constexpr int kNameSteps = 12;
// The sum 12 + 11 + ... + 1 = 78, the level at which a name plate is fully in.
constexpr int kNameFull = kNameSteps * (kNameSteps + 1) / 2;
constexpr PlacePosition kTitleAt{400, 100};
constexpr int kTitleSlide = 40;
constexpr int kResultVariable = 22;
enum Sound : int { kCursorSound = 0, kSelectSound = 1, kFailSound = 3 };
// Values kept in the configuration's eventStates, where 0 means not offered yet.
enum EventState : int { kOffered = 1, kVisited = 2, kReplaced = 3 };

void PlaySound(Game* game, int sound) {
    if (game && game->channels) game->channels->playSystemEffect(sound);
}

// At full level the picture is copied instead of blended.
int LevelMode(int level) {
    return level >= kFull ? ModeCopy : ModeOpacity;
}

} // namespace

void Destination::Create(TaskParam param) {
    // The caller's record is a local variable, so whatever is needed later has to be copied out
    // here.
    const Record& r = *recordOf<Record>(param);
    game_ = r.game;
    plan_ = r.plan;
    icons_ = r.icons;
    animation = const_cast<Animation*>(r.picture); // for the hit test on its pixels
    tag = plan_.number;
    x = kPlacePositions[plan_.place].x;
    y = kPlacePositions[plan_.place].y;
    motion = 0;
    frame = plan_.place;
    layer = kMapLayer;
    state = Opening;
    level = 0;
}

void Destination::Update() {
    // The level changes inside the condition, and short-circuiting limits that to the matching
    // state. From 0 it takes 256 / 32 = 8 updates to reach Shown.
    if (state == Opening && (level += kFadeStep) >= kFull) {
        level = kFull;
        state = Shown;
    } else if ((state == Closing || state == Hiding) && (level -= kFadeStep) <= 0) {
        level = 0;
        if (state == Hiding) {
            state = Hidden;
        } else {
            // With no animation, Draw returns at once.
            animation = nullptr;
            Kill();
            return;
        }
    }
    // Moves 2 per update between 0 and 32, so the picture grows to 288 / 256 of its size in 16
    // updates and shrinks back as gradually when the hover ends.
    zoom_ = std::clamp(zoom_ + (hovered_ ? kZoomStep : -kZoomStep), 0, kFullZoom);
    pulse_ += pulseStep_;
    // Turns round at both ends: 16 updates up to 64, 16 down to 0, which swings the marker between
    // 256 and 320 in scale.
    if (pulse_ <= 0 || pulse_ >= kTopPulse) {
        pulse_ = std::clamp(pulse_, 0, kTopPulse);
        pulseStep_ = -pulseStep_;
    }
}

void Destination::DrawMarker(int mx, int character) const {
    if (!icons_ || !currentTarget) return;
    const int my = y - kMarkerRise, scale = kFull + pulse_;
    icons_->DrawScaled(*currentTarget, mx, my, kMarker, 0, scale, scale, LevelMode(level), level);
    // Character numbers start at 1 and icon frames at 0. A character of 0 gets the marker without
    // an icon.
    if (character >= 1)
        icons_->Draw(*currentTarget, mx, my, kCharacterIcons, character - 1, LevelMode(level),
                     level);
}

void Destination::Draw() {
    if (!animation || !currentTarget || state == Hidden) return;
    const int scale = kFull + zoom_;
    // A place not offered is darkened in step with the fade, by 48 at level 128 and 96 at full,
    // and shows no markers, so nothing tells who would be there.
    if (!plan_.available) {
        animation->DrawScaledAlpha(*currentTarget, x, y, motion, frame, scale, scale, ModeDarken,
                                   kDarkened * level / kFull);
        return;
    }
    animation->DrawScaledAlpha(*currentTarget, x, y, motion, frame, scale, scale, LevelMode(level),
                               level);
    if (plan_.event < 0 || plan_.event >= kEventCount) return;
    const EventRecord& event = game_->tables.events[plan_.event];
    if (event.firstCharacter < 1) return;
    if (event.secondCharacter >= 0) {
        DrawMarker(x - kMarkerSpread, event.firstCharacter);
        DrawMarker(x + kMarkerSpread, event.secondCharacter);
    } else {
        DrawMarker(x, event.firstCharacter);
    }
}

void Destination::Action1() {
    // Closing is final: Action2 and Action3 both leave this state alone.
    state = Closing;
    hovered_ = false;
}

void Destination::Action2() {
    // The level is kept, so a fade-out interrupted halfway turns back from where it was.
    if (state == Hiding || state == Hidden) state = Opening;
}

void Destination::Action3() {
    if (state == Opening || state == Shown) state = Hiding;
    hovered_ = false;
}

void Destination::Action4() {
    hovered_ = true;
}

void Destination::Action5() {
    hovered_ = false;
}

void MapTitle::Create(TaskParam param) {
    animation = reinterpret_cast<Animation*>(param);
    layer = kMapLayer;
    x = kTitleAt.x - kTitleSlide;
    y = kTitleAt.y;
    state = Opening;
}

void MapTitle::Update() {
    if (state == Opening) {
        level = std::min(level + kFadeStep, kFull);
        // The position follows from the level: at 128 the heading stands at 380 while opening and,
        // by the other branch, at 420 while leaving.
        x = kTitleAt.x - kTitleSlide * (kFull - level) / kFull;
    } else {
        level = std::max(level - kFadeStep, 0);
        x = kTitleAt.x + kTitleSlide * (kFull - level) / kFull;
        if (level == 0 && state == Closing) {
            animation = nullptr;
            Kill();
        }
    }
}

void MapTitle::Draw() {
    if (animation && currentTarget)
        animation->DrawAlpha(*currentTarget, x, y, 0, 0, LevelMode(level), level);
}

void MapTitle::Action1() {
    state = Closing;
}

void MapTitle::Action2() {
    if (state == Hiding) state = Opening;
}

void MapTitle::Action3() {
    if (state == Opening) state = Hiding;
}

void NamePlate::Create(TaskParam param) {
    const Record& r = *recordOf<Record>(param);
    animation = const_cast<Animation*>(r.names);
    baseX = r.x;
    baseY = r.y;
    motion = r.motion;
    frame = r.place;
    layer = kMapLayer;
    state = 0;
    step = kNameSteps;
}

void NamePlate::Update() {
    if (state == 0) {
        // Steps of 12, 11, ... 1 slow the plate down as it arrives after 12 updates. Its first
        // step gives level 12, which puts it 32 * 66 / 78 = 27 pixels above its place.
        if (step > 0) level += step--;
    } else {
        // Leaving runs the steps upward from 1, so the plate starts slowly and speeds up; one
        // closed before it was fully in goes sooner.
        level -= ++step;
        if (level <= 0) {
            animation = nullptr;
            Kill();
            return;
        }
    }
    x = baseX;
    y = baseY - kNameSlide * (kNameFull - level) / kNameFull;
}

void NamePlate::Draw() {
    if (!animation || !currentTarget || level <= 0) return;
    const int opacity = level * kFull / kNameFull;
    animation->DrawAlpha(*currentTarget, x, y, motion, frame, LevelMode(opacity), opacity);
}

void NamePlate::Action1() {
    // A second call must not reset step, or the fade would slow down again.
    if (state == 1) return;
    state = 1;
    step = 0;
}

void MapSelect::Create(TaskParam param) {
    const Record& r = *recordOf<Record>(param);
    game_ = r.game;
    screen_ = r.screen;
    variantB_ = MapVariantB(*game_);
    const ChoicePictures& pictures = screen_->pictures;
    title_ =
        static_cast<MapTitle*>(AddTask(new MapTitle, reinterpret_cast<TaskParam>(pictures.title)));
    bool offered = false;
    for (int place = 0; place < kMapPlaces; ++place) {
        Destination::Record record{game_, PlanDestination(*game_, place),
                                   variantB_ ? pictures.mapB : pictures.mapA, pictures.icons};
        const DestinationPlan& plan = record.plan;
        // Only a state of 0 is raised to kOffered, so a visited or replaced mark from earlier play
        // survives.
        if (plan.available && plan.number >= 0 && game_->config.eventStates[plan.number] == 0) {
            game_->config.eventStates[plan.number] = kOffered;
            offered = true;
        }
        // Places that are not available get a task too; they can be hovered and named, and Choose
        // refuses them.
        places_[place] = static_cast<Destination*>(AddTask(new Destination, paramOf(&record)));
    }
    if (offered) (void)game_->SaveConfiguration(); // a failure has told the player
    state = Opening;
    counter_ = 0;
}

void MapSelect::Kill() {
    // The script's wait for the map ends once this pointer is null, so it must be cleared however
    // the task ends. The comparison spares a newer map.
    if (screen_ && screen_->map == this) screen_->map = nullptr;
    Task::Kill();
}

void MapSelect::Action2() {
    if (state != Hidden) return;
    if (title_) title_->Action2();
    for (Destination* destination : places_)
        if (destination) destination->Action2();
    state = Opening;
    counter_ = 0;
}

void MapSelect::Action3() {
    if (state == Hidden) return;
    // Has to come before Unhighlight, which sets current_ to -1.
    placeToLight_ = current_ >= 0 ? current_ : 0;
    Unhighlight();
    if (title_) title_->Action3();
    for (Destination* destination : places_)
        if (destination) destination->Action3();
    state = Hidden;
}

void MapSelect::Update() {
    if (state == Hidden) return;
    if (state == Opening) {
        // The first seven updates ignore all input; the eighth lights a place for the keys and
        // goes straight on to the pointer.
        if (++counter_ < kHoverFrame) return;
        if (!screen_->pointerInUse) Select(placeToLight_);
        state = Live;
    }
    if (game_->mode != mode::Normal) return;
    // A pointer that went elsewhere is followed first, so that a click chooses what is under
    // it even when it came there in the same frame; a click at rest chooses the current place.
    const int px = game_->input.mouseX, py = game_->input.mouseY;
    if (screen_->pointerShifted) Hover(px, py);
    if (game_->input.clicked() && current_ >= 0)
        Choose();
    else if (screen_->pointerMoved)
        Hover(px, py);
}

bool MapSelect::Hover(int px, int py) {
    for (int place = 0; place < kMapPlaces; ++place) {
        Destination* destination = places_[place];
        // Only opaque pixels of the picture count, and where pictures overlap the lower place
        // number wins.
        if (!destination || !destination->HitTestOpaque(px, py)) continue;
        // The sound belongs to a change of place, so a pointer moving within one picture stays
        // silent.
        if (place != current_) {
            Select(place);
            PlaySound(game_, kCursorSound);
        }
        return true;
    }
    Unhighlight();
    return false;
}

void MapSelect::Select(int place) {
    if (place < 0 || place >= kMapPlaces || !places_[place]) return;
    // Without this, selecting the current place again would restart its name plate and card.
    if (place == current_) return;
    // Must run before current_ changes, since it puts out the old place and releases its plate and
    // card.
    Unhighlight();
    current_ = place;
    Destination& destination = *places_[place];
    destination.Action4();
    NamePlate::Record plate{screen_->pictures.names, destination.x, destination.y + kNameBelow,
                            variantB_ ? 1 : 0, place};
    name_ = static_cast<NamePlate*>(AddTask(new NamePlate, paramOf(&plate)));
    const DestinationPlan& plan = destination.plan();
    if (plan.available && plan.number >= 0) {
        const int lasting = game_->config.eventStates[plan.number];
        // A place that was merely offered shows no card; in the epilogue an available place gets
        // one whatever its state.
        if (lasting == kVisited || lasting == kReplaced || GameVariable(kEpilogueVariable) != 0)
            card_ = controls::ShowEventCard(*game_, destination.x, destination.y - kCardAbove,
                                            plan.event, true);
    }
}

void MapSelect::Unhighlight() {
    if (current_ >= 0 && places_[current_]) places_[current_]->Action5();
    controls::CloseEventCard(*game_, card_);
    card_ = nullptr;
    if (name_) name_->Action1();
    // The plate fades out and kills itself, so it is let go now; a new one may be sliding in
    // meanwhile.
    name_ = nullptr;
    current_ = -1;
}

// Needs a current place, which Update checks before calling.
void MapSelect::Choose() {
    const int place = current_;
    // A reference into the Destination, so it is read only before Decide lets the places go.
    const DestinationPlan& plan = places_[place]->plan();
    if (!plan.available) {
        PlaySound(game_, kFailSound);
        return;
    }
    // The epilogue reports through the result variable alone; time, visited flags and
    // configuration stay as they are.
    if (GameVariable(kEpilogueVariable) != 0) {
        SetGameVariable(kResultVariable, EpilogueResult(plan.event));
    } else {
        // Time and the visited flag take the place's own number even when a replacement event is
        // played.
        game_->state.timeIndex = plan.number;
        game_->state.eventVisited[plan.number] = 1;
        std::int32_t& lasting = game_->config.eventStates[plan.number];
        // kVisited is never lowered. Number 10 leading to event 10 becomes kVisited, leading to
        // event 30 it becomes kReplaced, and a later visit to event 10 itself can still raise
        // that.
        if (lasting != kVisited) lasting = plan.event == plan.number ? kVisited : kReplaced;
        (void)game_->SaveConfiguration();
    }
    Decide(place);
    PlaySound(game_, kSelectSound);
}

void MapSelect::Decide(int place) {
    const std::string record = MapRecord(variantB_, place);
    // Dismiss ends in Kill, yet screen_ is read after it here and game_ in Choose, so the task
    // object has to outlast these calls.
    Dismiss();
    if (screen_->history) screen_->history->Add(kDecisionSpeaker, kDecisionFace, record);
}

void MapSelect::Dismiss() {
    controls::CloseEventCard(*game_, card_);
    card_ = nullptr;
    if (name_) name_->Action1();
    name_ = nullptr;
    if (title_) title_->Action1();
    title_ = nullptr;
    for (Destination*& destination : places_) {
        if (destination) destination->Action1();
        destination = nullptr;
    }
    current_ = -1;
    // Comes last and frees screen_->map at once, so the script can go on while the heading and
    // places are still fading out.
    Kill();
}

} // namespace tavolle
