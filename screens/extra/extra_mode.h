#pragma once
// The extra mode: the picture album, the music room and the scene replay list over their own
// backdrop, one page at a time, chosen by the tabs at the top. Each page is a grid of cells
// over a scroll bar; the album's cells open the picture viewer, the music room's items play
// their tracks, the replay list's cells hand their scene to the title screen, which replays it
// and comes back here.

#include "screens/extra/extra_cells.h"
#include "screens/extra/extra_layout.h"
#include "tasks/task.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tavolle {

class Animation;
class Game;
class Surface;

namespace controls {
class ScrollBar;
class TitleBar;
} // namespace controls

namespace extra {

// The mode word of each page.
std::uint32_t ModeOf(Page page);

class ExtraTab;
class ExtraBackdrop;

class ExtraMode final : public Task {
  public:
    ExtraMode(Game& game, Page first) : game_(game), page_(first) {}
    ~ExtraMode() override;

    void Create(TaskParam param) override;
    void Update() override;
    void Destroy() override;

    // A click on a tab or a music-room button.
    void ClickControl(int id);
    // The list moved by a wheel notch, a page key or a drag of the scroll bar.
    void Wheel(int direction) { ScrollTo(Position() + direction); }
    void PageKey(int direction) { ScrollTo(Position() + direction * VisibleRows(page_)); }
    void ScrollTo(int position);

    Page page() const { return page_; }
    // The cell (or item) that is current, -1 for none.
    int current() const { return current_; }
    // The cells of the page shown (GridCell on the album and the replay list, MusicItem in the
    // music room); empty while no page shows.
    const std::vector<Task*>& cells() const { return cells_; }
    // The pictures the viewer goes through, and the one it shows.
    const std::vector<int>& viewerPictures() const { return viewerPictures_; }
    int viewerIndex() const { return viewerIndex_; }
    bool pageShown() const { return pageState_ == PageState::Shown; }
    // The page's row position, kept in the configuration.
    int& Position() const;

    // The whole screen's states.
    static constexpr int kLive = 0, kToViewer = 1, kViewing = 2, kLeaving = 3;

  private:
    enum class PageState { Closed, Opening, Shown, Closing };

    void LoadPictures();
    void ReleasePictures();
    void OpenPage(Page page);
    // The page's controls go at once; its cells fade out (`animated`) or go at once too.
    void ClosePage(bool animated);
    void KillCells();
    void RefreshCells();
    void StepPageMotion();
    void StepLive();
    void StepViewer();
    void Navigate(std::uint32_t direction);
    void Highlight(int cell);
    void HoverRowControl(int id);
    std::vector<int> RowControls() const;
    bool CellExists(int cell) const;
    void Decide(int cell);
    void Refuse(const char* utf8);
    void ShowPicture(int index);
    void EndViewer();
    void Leave();
    void StartFade(int kind);
    bool TransitionRunning() const;
    int HoveredControl() const;
    int CurrentTrack() const;
    void PlayTrack(int track);
    void Effect(int index);

    Game& game_;
    Page page_;
    int state_ = kLive;
    PageState pageState_ = PageState::Closed;
    PageMotion motion_;
    int fadeLevel_ = 0, fadeStep_ = 0;

    // Pictures, from the caches, released when the mode goes.
    Surface* cellFrame_ = nullptr;
    Surface* musicPlate_ = nullptr;
    Animation* trackNames_ = nullptr;
    Animation* buttons_ = nullptr;
    Surface* backdropPicture_ = nullptr;

    ExtraBackdrop* backdrop_ = nullptr;
    std::vector<Task*> cells_;
    std::array<ExtraTab*, 3> tabs_{};
    controls::ScrollBar* scrollBar_ = nullptr;
    controls::TitleBar* titleBar_ = nullptr;
    int current_ = -1;
    int lastMouseX_ = -1, lastMouseY_ = -1;
    int chosenTrack_ = -1;

    std::vector<int> viewerPictures_;
    int viewerIndex_ = 0;
};

} // namespace extra
} // namespace tavolle
