#pragma once
// The coordinator's operations as a screen's test sees them: each call is recorded, nothing
// else happens. A screen's test builds its Game over one of these and sets only the
// subsystems the screen uses.

#include "game/game.h"

#include <string>
#include <vector>

namespace tavolle::test {

class FakeGameOperations final : public GameOperations {
  public:
    void LoadScript(std::string_view name, int entry) override {
        calls.push_back("LoadScript " + std::string(name) + " " + std::to_string(entry));
    }
    void SeekEntry(int entry) override { calls.push_back("SeekEntry " + std::to_string(entry)); }
    void StoreReadFlags() override { calls.push_back("StoreReadFlags"); }
    void ResetGameState() override { calls.push_back("ResetGameState"); }
    void FadeOutAll(int duration) override {
        calls.push_back("FadeOutAll " + std::to_string(duration));
    }
    bool IsCurrentSceneRead() const override { return sceneRead; }
    void Quit() override { calls.push_back("Quit"); }

    bool sceneRead = false;
    std::vector<std::string> calls;
};

} // namespace tavolle::test
