#pragma once
// The cells of the extra mode's pages. An album or replay-list cell is the cell frame with the
// thumbnails of its record's pictures in it (none: the cell is locked); a music-room item is
// the track's plate with its name once the track has been heard. Both follow their page's
// slide and fade, and light up while they are the current cell.

#include "tasks/task.h"

#include <vector>

namespace tavolle {

class Animation;
class ArchiveSet;
class Surface;

namespace extra {

// How far the page has come in: its vertical offset and its opacity (0..256).
struct PageMotion {
    int offset = 0;
    int opacity = 256;
};

// The glow of the current cell: it rises by 32 a frame and falls back the same way; a light
// plate glows less than a dark frame.
inline constexpr int kGlowStep = 32, kFullGlow = 96, kFullPlateGlow = 40;

class GridCell final : public Task {
  public:
    // `frame`: the cell's frame picture; `thumbnails`: the set the thumbnails come from. Neither
    // is owned; either may be null.
    GridCell(const PageMotion& motion, const Surface* frame, const ArchiveSet* thumbnails)
        : motion_(motion), frame_(frame), thumbnails_(thumbnails) {}

    void Update() override;
    void Draw() override;
    void Destroy() override;
    bool HitTestRect(int px, int py) override;
    void Action4() override { lit_ = true; }
    void Action5() override { lit_ = false; }

    // The pictures the cell shows (their thumbnails are loaded); none locks it.
    void Show(const std::vector<int>& pictures);
    bool locked() const { return pictures_.empty(); }
    const std::vector<int>& pictures() const { return pictures_; }
    int thumbnailCount() const { return static_cast<int>(pictures_.size()); }

    static constexpr int kWidth = 148, kHeight = 112;

  private:
    void Release();

    const PageMotion& motion_;
    const Surface* frame_;
    const ArchiveSet* thumbnails_;
    std::vector<int> pictures_;
    std::vector<Surface*> loaded_; // from the surface cache, one per picture (null: missing)
    bool lit_ = false;
    int glow_ = 0;
};

class MusicItem final : public Task {
  public:
    // `plate`: the item's plate; `names`: the track names (frame = track). Not owned.
    MusicItem(const PageMotion& motion, const Surface* plate, const Animation* names)
        : motion_(motion), plate_(plate), names_(names) {}

    void Update() override;
    void Draw() override;
    bool HitTestRect(int px, int py) override;
    void Action4() override { lit_ = true; }
    void Action5() override { lit_ = false; }

    // The track the item shows (-1: none, the item is empty), whether it was heard, whether it
    // is the one playing.
    void Show(int track, bool heard, bool playing);
    int track() const { return track_; }
    bool heard() const { return heard_; }

    static constexpr int kWidth = 370, kHeight = 36;

  private:
    const PageMotion& motion_;
    const Surface* plate_;
    const Animation* names_;
    int track_ = -1;
    bool heard_ = false;
    bool playing_ = false;
    bool lit_ = false;
    int glow_ = 0;
};

} // namespace extra
} // namespace tavolle
