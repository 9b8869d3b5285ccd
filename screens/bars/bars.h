#pragma once
// The six system bars: strips of buttons at the screen's edges. The top bar, the auto bar and
// the save bar come out when the pointer nears them (or stay out while pinned, or while the
// keyboard asked them out); the menu bar and the music room's bar are shown and hidden by
// their screens; the tab bar shows the tabs of the open menu. Each fades with its distance
// from where it stands out, and carries the buttons whose faces its picture shows.

#include "screens/bars/bar_rules.h"
#include "tasks/task.h"

#include <vector>

namespace tavolle {

class Game;
class ControlButton;

// Shared by the bars drawn from a picture with its mask.
class PictureBar : public Task {
  public:
    PictureBar(Game& game, BarKind kind) : game_(game), kind_(kind) {}
    void Destroy() override;
    void Draw() override;
    // A hidden bar stays still for the frame it is hidden in.
    bool DrawsAsBefore() const override { return drewNothing_ && !Visible(); }
    BarKind kind() const { return kind_; }

  protected:
    // Loads the picture and its mask, puts the bar where it hides and makes its buttons.
    void Build();
    void MakeButton(int id, int x, int y, int frame, const char* animation);
    bool Fast() const;

    Game& game_;
    BarKind kind_;

  private:
    bool Visible() const;
    bool drewNothing_ = false;
};

// The top bar, the auto bar and the save bar.
class EdgeBar : public PictureBar {
  public:
    using PictureBar::PictureBar;
    void Create(TaskParam param) override;
    void Update() override;
    void Action4() override; // the keyboard asks the bar out
    void Action5() override; // the request withdrawn; an unpinned bar goes
    // The pin switched: the mark in the picture and the setting in the configuration.
    void TogglePin();

    bool requested() const { return request_; }

  private:
    int& PinSetting() const;
    void PaintPin();
    // The hovered control is one of this bar's.
    bool HoversOwnControl() const;

    bool request_ = false;
};

// The menu bar and the music room's bar: shown and hidden by their screens.
class MenuBar : public PictureBar {
  public:
    using PictureBar::PictureBar;
    void Create(TaskParam param) override;
    void Update() override;
    void Show() { state = 1; }
    void Action1() override { state = 0; }
};

// The tabs of the settings page, the save list and the event sheet.
class TabBar : public Task {
  public:
    explicit TabBar(Game& game) : game_(game) {}
    void Create(TaskParam param) override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    bool DrawsAsBefore() const override { return drewNothing_ && !Visible(); }
    // The tabs of the menu whose opening mode is current; in another mode the last set.
    void ShowTabs();
    void Action1() override; // the tabs go

    int firstTab() const { return firstTab_; }
    int lastTab() const { return lastTab_; }

  private:
    bool Visible() const;

    Game& game_;
    bool drewNothing_ = false;
    int firstTab_ = 150, lastTab_ = 153;
    std::vector<ControlButton*> tabs_;
};

} // namespace tavolle
