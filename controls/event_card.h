#pragma once
// The event card: the framed box that tells what an event of the story's map is, shown beside
// a visited cell of the event sheet and beside a visited place of the map. Its title, the
// route it belongs to, the endings it opens for the heroines whose routes are open, and the
// conditions under which it happens, each line in its colour. It lives in the one popup slot
// the help chip and the save card share.

#include "controls/framed_popup.h"
#include "graphics/rect.h"
#include "graphics/surface.h"
#include "resources/data_tables.h"

#include <span>
#include <string>
#include <vector>

namespace tavolle {
class Game;
struct ConfigRecord;
} // namespace tavolle

namespace tavolle::controls {

inline constexpr int kEventCardWidth = 288;

// One line of the card: its text (GBK), its colour, its top within the card.
struct EventCardLine {
    std::string text;
    Pixel colour = 0;
    int y = 0;
};

struct EventCardContent {
    int height = 0;
    std::vector<EventCardLine> lines;
};

// The card of event `event` (an index into `events`), as the configuration's open routes and
// text colours have it.
EventCardContent EventCardLines(std::span<const EventRecord> events, const ConfigRecord& config,
                                int event);

// Where a card of `height` goes for the point (x, y): above it in the lower part of the screen
// and always on the map, else below it; inside the screen's margins of 10 pixels.
Rect EventCardBox(int x, int y, int height, bool onMap);

// What Create receives (through paramOf).
struct EventCardRecord {
    int x = 0, y = 0; // the point the card is for
    int event = 0;
    bool onMap = false;
    std::span<const EventRecord> events;
    const ConfigRecord* config = nullptr;
};

class EventCard : public FramedPopup {
  public:
    using FramedPopup::FramedPopup;
    void Create(TaskParam param) override;
    int event() const { return event_; }

  private:
    int event_ = -1;
};

// The card of `event` for the point (x, y), in the popup slot (whatever the slot showed closes);
// null when it cannot be made.
EventCard* ShowEventCard(Game& game, int x, int y, int event, bool onMap);
// Closes the card `card` if it still holds the slot.
void CloseEventCard(Game& game, EventCard* card);

} // namespace tavolle::controls
