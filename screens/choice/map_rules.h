#pragma once
// What the map offers: which of the four places of the current time block may be chosen,
// which event each leads to, and what the map writes when one is chosen. The story's events
// (their records, whether each was seen, what became of each) decide.

#include "persist/game_state.h"

#include <string>
#include <string_view>

namespace tavolle {

class Game;

inline constexpr int kMapPlaces = 4;

struct PlacePosition {
    int x, y;
};
inline constexpr PlacePosition kPlacePositions[kMapPlaces] = {
    {400, 240}, {620, 350}, {400, 460}, {180, 350}};

struct DestinationPlan {
    int number = -1; // 4 x block + place, -1 when that is no event record
    int place = 0;
    bool available = false;
    int event = -1; // the event it leads to: its own number unless replaced
};

// The map's second look, on the story's weekday 2.
bool MapVariantB(const Game& game);
// The destination of `place` in the time block of the story's time, with its conditions
// tested. A condition or replacement naming no event record makes the place not offered.
DestinationPlan PlanDestination(const Game& game, int place);
// The event of the epilogue's map for a place, by the game variable of the place.
int EpilogueEvent(const Game& game, int place);
// What the epilogue's map writes into the result variable for the chosen event.
int EpilogueResult(int event);
// The backlog's record of the decision (GBK), naming the places of the map's look.
std::string MapRecord(bool variantB, int chosenPlace);

} // namespace tavolle
