#pragma once
// TitleScreen: the task that runs the title screen. It owns the title's pictures, creates and
// removes its parts (background, frame lines, logo, credit strip, menu items) and steps its
// states: the menu easing in, the menu live, a screen it opened on top of it, the scenario
// menu, and the ways out (a story start, leaving the program, the extra mode, the end of the
// background's pan).

#include "screens/title/title_parts.h"
#include "screens/title/title_pictures.h"
#include "tasks/drawn_key.h"
#include "tasks/task.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavolle {

class Game;

class TitleScreen final : public Task {
  public:
    enum State {
        Opening = 0,       // the menu eases in
        MenuLive = 1,      // the main menu takes the player's choice
        Away = 2,          // the load menu or the configuration is open over the title
        Reshowing = 3,     // back from it: the menu eases in again
        StartingStory = 4, // the screen fades out before the chosen story starts
        Leaving = 5,       // the screen fades out before the program ends
        OpeningExtra = 6,  // the screen fades out before the extra mode opens
        InExtra = 7,       // the extra mode is open
        BackFromExtra = 8, // the title's backdrop fades back in
        InReplay = 9,      // a scene of the replay list plays
        PanEnded = 10,     // the background has panned to its end: the title goes
        SubOpening = 11,   // the scenario menu eases in
        SubLive = 12,      // the scenario menu takes the player's choice
        SubClosing = 13,   // back to the main menu: it eases in again
    };

    explicit TitleScreen(Game& game);
    ~TitleScreen() override;
    void Create(TaskParam param) override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    bool DrawsAsBefore() const override { return drawn_.Same({pacLevel_}); }
    void Action1() override; // close: the music and the screen fade, every part closes
    void Action2() override; // back from a screen the title opened
    void Action3() override; // hide, for a screen opened over the title

    // Kills every part and the title screen itself.
    void Remove();

    int currentItem() const { return current_; }
    int chosenScenario() const { return scenario_; }
    int pacLevel() const { return pacLevel_; }
    const std::vector<TitleMenuItem*>& items() const { return items_; }
    TitleBackground* background() const { return background_; }

    // Frames of the screen change that ends the title (hundredths of a second).
    static constexpr int kScreenChange = 50;
    static constexpr int kMusicCloseFade = 200;
    static constexpr int kMusicExtraFade = 50;

  private:
    void LoadPictures();
    void CreateMenu(bool sub);
    void CloseMenu();
    bool MenuShown() const;
    void Highlight(int item);
    // The player's moves on the menu that is live: the pointer, a decision, the arrows.
    // Returns the item decided, or -1.
    int TakeInput();
    void Decide(int item);
    void DecideSub(int item);
    void StartStory(int scenario);
    void StartScreenChange(int kind);
    bool ScreenChangeOver() const;
    void ClearBacklog();
    void Cue(int cue);
    void Effect(int index);
    void ForEachPart(void (Task::*action)());
    void KillClosedItems();

    Game& game_;
    struct Pictures {
        std::array<MaskedPicture, 8> lines;
        MaskedPicture background, logo, copyright, pac;
        MaskedAnimation menu, subMenu;
    };
    std::unique_ptr<Pictures> pictures_;
    TitleBackground* background_ = nullptr;
    std::array<TitleOrnament*, 8> lines_{};
    TitleOrnament* logo_ = nullptr;
    TitleOrnament* copyright_ = nullptr;
    std::vector<TitleMenuItem*> items_;   // the menu now live or easing in
    std::vector<TitleMenuItem*> leaving_; // the other menu's items, closing
    int current_ = -1;
    int scenario_ = 0;
    int pacLevel_ = 0;
    DrawnKey<1> drawn_;
    std::uint32_t extraMode_ = 0;
    int lastMouseX_ = 0, lastMouseY_ = 0;
};

} // namespace tavolle
