#pragma once
// The parts of story play that belong to no one screen, registered like a screen's: the
// script's own commands (pauses, variables, loading and seeking scripts, the transition wait)
// with their waits, the story's state, the sound and transition commands, the screen
// motion's commands and waits, and the play modes (auto, skip, the return to the title, the
// end of the game).

#include <string_view>

namespace tavolle {

class Game;

// The start-up script, and the entry points it is started at.
inline constexpr std::string_view kSystemScript = "System.bin";
inline constexpr int kStartEntry = 0;
inline constexpr int kTitleEntry = 1;
inline constexpr int kEndingEntry = 4;

void RegisterPlayCommands(Game& game);
void RegisterScreenMotion(Game& game);
void RegisterPlayModes(Game& game);
// The choice texts, the calendar, the events and the lasting flags.
void RegisterStoryCommands(Game& game);
// The system voice, the effects and the music, with the wait for an effect.
void RegisterSoundCommands(Game& game);
// Every transition the scripts start.
void RegisterTransitionCommands(Game& game);

// Frames of the frame loop for a time in hundredths of a second, in 64 bits so that no value
// a script gives can overflow.
int FramesOf(long long hundredths);

} // namespace tavolle
