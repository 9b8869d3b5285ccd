#include "persist/game_state.h"

#include <algorithm>
#include <iterator>

namespace tavolle {

GameState gameState;

void ClearGameState(GameState& s) {
    s = GameState{};
    s.musicTrackA = s.musicTrackB = -1;
    s.timeIndex = s.visual = s.messageWindowVariant = -1;
    std::fill(std::begin(s.standingPictures), std::end(s.standingPictures), -1);
    s.zoomFactor = 256;
    s.zoomX = 400;
    s.zoomY = 300;
    s.reserved70388 = 100;
    // The screen at its own brightness: a brightness fade started before any visual has set
    // one would otherwise start from black.
    s.brightness = 100;
}

std::int32_t GameVariable(int n) {
    return n >= 0 && n < kGameVariableCount ? gameState.variables[n] : 0;
}

void SetGameVariable(int n, std::int32_t value) {
    if (n >= 0 && n < kGameVariableCount) gameState.variables[n] = value;
}

} // namespace tavolle
