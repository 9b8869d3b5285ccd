#pragma once
// The map selection: a heading, the four destinations of the current time block with who is
// met there, the name of the place under the pointer, and a map task (drawing nothing) that
// decides.

#include "screens/choice/decision_task.h"
#include "screens/choice/map_rules.h"
#include "tasks/task.h"

#include <array>

namespace tavolle {

class Game;
struct ChoiceScreen;
namespace controls {
class EventCard;
}

class Destination : public Task {
  public:
    enum State { Opening, Shown, Closing, Hiding, Hidden };
    static constexpr int kFullZoom = 32;
    static constexpr int kTopPulse = 64;

    struct Record {
        Game* game = nullptr;
        DestinationPlan plan;
        const Animation* picture = nullptr; // the map's look
        const Animation* icons = nullptr;
    };

    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    void Action1() override;
    void Action2() override; // shows again after Action3
    void Action3() override; // fades out and stays hidden
    void Action4() override;
    void Action5() override;

    const DestinationPlan& plan() const { return plan_; }
    bool hovered() const { return hovered_; }
    int zoom() const { return zoom_; }

  private:
    void DrawMarker(int mx, int character) const;

    Game* game_ = nullptr;
    DestinationPlan plan_;
    const Animation* icons_ = nullptr;
    bool hovered_ = false;
    int zoom_ = 0;
    int pulse_ = 0, pulseStep_ = 4;
};

// The heading: slides in from 40 pixels to the left, and out to the right.
class MapTitle : public Task {
  public:
    enum State { Opening, Closing, Hiding };
    void Create(TaskParam param) override; // the animation
    void Update() override;
    void Draw() override;
    void Action1() override;
    void Action2() override;
    void Action3() override;
};

// The name of the hovered place: eases in sliding down into place under it, out the same way.
class NamePlate : public Task {
  public:
    struct Record {
        const Animation* names = nullptr;
        int x = 0, y = 0, motion = 0, place = 0;
    };
    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    void Action1() override;
};

class MapSelect : public DecisionTask {
  public:
    void Create(TaskParam param) override;
    void Update() override;
    void Kill() override;
    // The windows come back: the places open again, the one that was current lit unless the
    // pointer is in use; and the windows go: everything fades out.
    void Action2() override;
    void Action3() override;

    Destination* destination(int place) const { return places_[place]; }
    int current() const { return current_; } // the hovered place, -1 for none
    bool variantB() const { return variantB_; }

    // Keyboard selection of a place, and leaving the map for the bars.
    void Select(int place);
    void Unhighlight();
    // The pointer's hover over the places' pictures; false when it is over none.
    bool Hover(int px, int py);
    // Closes the map without a decision (a new play begins).
    void Dismiss();

  private:
    void Choose();
    void Decide(int place);

    Game* game_ = nullptr;
    ChoiceScreen* screen_ = nullptr;
    MapTitle* title_ = nullptr;
    NamePlate* name_ = nullptr;
    controls::EventCard* card_ = nullptr; // the hovered place's event, once it was visited
    std::array<Destination*, kMapPlaces> places_{};
    int current_ = -1;
    int placeToLight_ = 0; // what the keys find lit once the map has opened
    int counter_ = 0;
    bool variantB_ = false;
};

} // namespace tavolle
