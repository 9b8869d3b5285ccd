#pragma once
// VisualPicture: the full-screen picture of the scene (a background or an event picture) in
// the background layer, built once from its VisualInfo record's image and overlay in its
// effect mode; only a change of brightness rebuilds it.

#include <cstdint>

#include "graphics/surface.h"
#include "screens/scene/effect_modes.h"
#include "tasks/task.h"

namespace tavolle {

class Scenery;
struct VisualRecord;

inline constexpr int kVisualLayer = 1;
inline constexpr int kVisualRecords = 544;

// What the script's command passes, kept for saving: the VisualInfo record (outside
// 0..543: no picture), the effect mode with the mirror and flip bits, and the effect's
// parameters.
struct VisualShow {
    std::int32_t visual = -1;
    std::int32_t flags = 0;
    std::int32_t p1 = 0, p2 = 0, p3 = 0;
};

// Whether a visual number names a record (and a seen flag).
constexpr bool IsVisualNumber(int visual) {
    return visual >= 0 && visual < kVisualRecords;
}

class VisualPicture final : public Task {
  public:
    // State 1 draws the picture as it was before the last brightness change, once (the
    // brightness fade captures the scene with it), then goes back to state 0.
    static constexpr int kDrawPicture = 0, kDrawBaseOnce = 1;

    VisualPicture(Scenery& scene, const VisualShow& show) : scene_(scene), show_(show) {}

    void Create(TaskParam) override;
    void Draw() override;
    void Kill() override;
    void Destroy() override;

    // Rebuilds the picture at a brightness in percent (100: as composed).
    void SetBrightness(int percent);

    const VisualShow& show() const { return show_; }
    Effect effect() const;
    // The VisualInfo record, or null for a number outside the table.
    const VisualRecord* record() const;
    bool hasPicture() const { return !picture_.empty(); }
    const Surface& picture() const { return picture_; }
    int brightness() const { return brightness_; }

  private:
    void drawImage(std::string_view name, int px, int py, bool keyed);

    Scenery& scene_;
    VisualShow show_;
    int brightness_ = 100;
    Surface picture_;
    Surface base_;
};

} // namespace tavolle
