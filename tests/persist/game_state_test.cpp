// The state a new play starts with, and the game variables' bounds.

#include "persist/game_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tavolle {
namespace {

TEST(GameState, ANewPlayHasNothingOnScreenAndNoMusic) {
    // gameState is shared by the tests in this program. Filling it with 0x5A first means that each
    // value below, the zeros included, must come from ClearGameState and not from a fresh or
    // earlier state.
    std::memset(&gameState, 0x5A, sizeof gameState);
    ClearGameState(gameState);
    EXPECT_EQ(gameState.musicTrackA, -1);
    EXPECT_EQ(gameState.musicTrackB, -1);
    EXPECT_EQ(gameState.timeIndex, -1);
    EXPECT_EQ(gameState.visual, -1);
    EXPECT_EQ(gameState.messageWindowVariant, -1);
    for (std::int32_t id : gameState.standingPictures)
        EXPECT_EQ(id, -1);
    EXPECT_EQ(gameState.zoomFactor, 256);
    EXPECT_EQ(gameState.zoomX, 400);
    EXPECT_EQ(gameState.zoomY, 300);
    EXPECT_EQ(gameState.brightness, 100);
    EXPECT_EQ(gameState.reserved70388, 100);
    EXPECT_EQ(gameState.variables[199], 0);
    EXPECT_EQ(gameState.scriptName[0], '\0');
    EXPECT_EQ(gameState.backgroundOverride, 0);
}

TEST(GameState, VariablesOutsideTheTableReadZeroAndKeepNothing) {
    ClearGameState(gameState);
    // The indices are one below the table, one past it, and 1 << 30, whose byte offset of 4 * 2^30
    // no longer fits in 32 bits.
    for (int n : {-1, kGameVariableCount, 1 << 30})
        SetGameVariable(n, 7);
    // The last valid index must still work, so the bound is not one too tight.
    SetGameVariable(kGameVariableCount - 1, 9);
    EXPECT_EQ(GameVariable(kGameVariableCount - 1), 9);
    EXPECT_EQ(GameVariable(-1), 0);
    EXPECT_EQ(GameVariable(kGameVariableCount), 0);
    EXPECT_EQ(gameState.eventVisited[0], 0); // nothing written past the variables
}

} // namespace
} // namespace tavolle
