#pragma once
// What the choice menu and the map share: their states and the record they are created with.

#include "tasks/task.h"

namespace tavolle {

class Game;
struct ChoiceScreen;

class DecisionTask : public Task {
  public:
    enum State { Opening, Live, Hidden };
    struct Record {
        Game* game = nullptr;
        ChoiceScreen* screen = nullptr;
    };
};

} // namespace tavolle
