#pragma once
// Frames until a condition holds, or a failure that says where the game got stuck: a script
// waiting for something that never comes ends the test with the mode, the wait state and the
// script's place (its file, instruction and scene) instead of a bare "false".

#include "game/game.h"
#include "game/modes.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "script/script_vm.h"
#include "support/game_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

namespace tavolle::test {

// The names of the bits set in `word`, from `names`, with the word in hex: "0x4 (Message)".
template <std::size_t N>
std::string NameBits(std::uint32_t word, const std::pair<std::uint32_t, const char*> (&names)[N]) {
    std::ostringstream out;
    out << "0x" << std::hex << word << " (";
    bool first = true;
    for (const auto& [bit, name] : names)
        if (word & bit) {
            out << (first ? "" : "|") << name;
            first = false;
        }
    out << (first ? "none" : "") << ")";
    return out.str();
}

inline std::string NameWait(std::uint32_t w) {
    static constexpr std::pair<std::uint32_t, const char*> names[] = {
        {wait::Stopped, "Stopped"},
        {wait::Run, "Run"},
        {0x4, "Message"},
        {0x8, "Message8"},
        {0x10, "Message16"},
        {0x20, "Message32"},
        {wait::Transition, "Transition"},
        {wait::PictureShown, "PictureShown"},
        {wait::PictureGone, "PictureGone"},
        {wait::WindowShown, "WindowShown"},
        {wait::WindowGone, "WindowGone"},
        {wait::Effect, "Effect"},
        {wait::Music, "Music"},
        {wait::Movie, "Movie"},
        {wait::Shake, "Shake"},
        {wait::Wave, "Wave"},
        {wait::Zoom, "Zoom"},
        {wait::Pause, "Pause"},
        {wait::Map, "Map"},
        {wait::Choice, "Choice"},
        {0x100000, "MessageVoice"},
        {wait::TitleSaveMenu, "TitleSaveMenu"},
        {wait::Title, "Title"},
        {wait::DayChange, "DayChange"},
    };
    return NameBits(w, names);
}

inline std::string NameMode(std::uint32_t m) {
    static constexpr std::pair<std::uint32_t, const char*> names[] = {
        {mode::Normal, "Normal"},
        {mode::WindowsHidden, "WindowsHidden"},
        {mode::WindowsReshowing, "WindowsReshowing"},
        {mode::QuickConfirm, "QuickConfirm"},
        {mode::SaveMenuOpening, "SaveMenuOpening"},
        {mode::SaveMenu, "SaveMenu"},
        {mode::SaveConfirm, "SaveConfirm"},
        {mode::Loading, "Loading"},
        {mode::LoadDone, "LoadDone"},
        {mode::ReturningToTitle, "ReturningToTitle"},
        {mode::Ending, "Ending"},
        {mode::ConfigOpening, "ConfigOpening"},
        {mode::Config, "Config"},
        {mode::EventSheetOpening, "EventSheetOpening"},
        {mode::EventSheet, "EventSheet"},
        {mode::Auto, "Auto"},
        {mode::Skip, "Skip"},
        {mode::TitleConfirm, "TitleConfirm"},
        {mode::ExitConfirm, "ExitConfirm"},
        {mode::Backlog, "Backlog"},
        {mode::Title, "Title"},
        {mode::ExtraPictures, "ExtraPictures"},
        {mode::ExtraMusic, "ExtraMusic"},
        {mode::ExtraReplay, "ExtraReplay"},
        {mode::PictureViewer, "PictureViewer"},
        {mode::Exiting, "Exiting"},
    };
    return NameBits(m, names);
}

// Where the play is: the mode, the wait state, and the running script with the instruction it
// will run next and the scene it is in (script names are shown in UTF-8).
inline std::string DescribePlay(GameDriver& driver) {
    std::ostringstream out;
    out << "mode " << NameMode(gameMode) << ", wait " << NameWait(waitState) << ", script \""
        << platform::gbkToUtf8(std::string_view(
               gameState.scriptName, ::strnlen(gameState.scriptName, sizeof gameState.scriptName)))
        << "\"";
    if (driver.app && gameController)
        if (const ScriptVM* script = driver.game().game().script)
            out << " at instruction " << script->pc() << " of " << script->codeCount() << ", scene "
                << script->currentScene();
    return out.str();
}

// The player's part in a frame, given the frame's number from 0: clicks, keys and the mouse.
using PlayerStep = std::function<void(int frame)>;

// Steps `driver` until `done` holds, at most `limit` frames, with `player` acting before each
// frame. The failure names `what` was waited for and where the game stands.
inline testing::AssertionResult PlayUntil(GameDriver& driver, const std::function<bool()>& done,
                                          int limit, const PlayerStep& player = {},
                                          const char* what = "the condition") {
    for (int frame = 0; frame < limit; ++frame) {
        if (done()) return testing::AssertionSuccess();
        if (player) player(frame);
        if (!driver.Step())
            return testing::AssertionFailure() << "the game ended while waiting for " << what
                                               << " (" << DescribePlay(driver) << ")";
    }
    if (done()) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "no " << what << " after " << limit << " frames: " << DescribePlay(driver);
}

// Whether the script waits for the player's click on a message.
inline bool WaitsForMessage() {
    return (waitState & (wait::Message | 0x8 | 0x10 | 0x20 | 0x100000)) != 0;
}

} // namespace tavolle::test
