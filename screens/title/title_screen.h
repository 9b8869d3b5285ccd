#pragma once
// The title screen: the hub between stories. The start-up script and the return to the title
// ask for it (script command 0); from its menu the player starts the main story or one of the
// three side stories, loads a game, enters the extra mode's three pages, opens the
// configuration or leaves the program.

#include <cstdint>
#include <string_view>

namespace tavolle {

class Game;
class TitleScreen;

// The main menu's entries, by their frame in TitleMenu.ani.
namespace title_item {
inline constexpr int NewGame = 0;
inline constexpr int Load = 1;
inline constexpr int SideStories = 2;
inline constexpr int Pictures = 3;
inline constexpr int Music = 4;
inline constexpr int Replay = 5;
inline constexpr int Config = 6;
inline constexpr int Leave = 7;
inline constexpr int Count = 8;
} // namespace title_item
// The scenario menu: three side stories and the way back.
inline constexpr int kSubItemCount = 4;
inline constexpr int kSubItemBack = 3;

// The scripts the title starts, at entry 0: the main story (its name is kept in the code page
// the story's authors wrote it in, as the archive holds it) and the three side stories.
inline constexpr std::string_view kMainStoryScript = "\x83\x76\x83\x8D\x83\x8D\x81\x5B\x83\x4F.bin";
inline constexpr std::string_view kSideStoryScripts[3] = {"Vestry1.bin", "vestry2.bin",
                                                          "vestry3.bin"};
inline constexpr std::string_view kReplayScript = "Replay.bin";
// The title's music.
inline constexpr int kTitleMusicTrack = 5;

struct TitleRegistry {
    TitleScreen* screen = nullptr; // the title screen while it exists
};

void RegisterTitleScreen(Game& game);
// The title screen while it exists, else null.
TitleScreen* FindTitleScreen(const Game& game);

} // namespace tavolle
