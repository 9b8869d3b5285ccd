#pragma once
// The marks of the message window, one task for the whole game: the click-wait mark at the
// window's corner while the text waits for the player, the page-wait mark after the last
// character during a page wait, and the already-read mark on a scene read before.

#include "screens/message/message_windows.h"

namespace tavolle {

class Game;

class MessageIcons final : public HeldTask {
  public:
    void Create(TaskParam param) override; // the Game*
    void Update() override;
    void Draw() override;

  private:
    Game* game_ = nullptr;
    int clickLevel_ = 0, clickFrame_ = 0, clickMotion_ = 0;
    int pageLevel_ = 0, pageStep_ = 8;
    int readLevel_ = 0;
};

} // namespace tavolle
