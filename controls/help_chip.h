#pragma once
// The help chip: a small framed line of text that names the control the pointer rests on. It
// zooms in slightly larger than its size while it fades in, and shrinks away as it fades out.
// One exists at a time; the game keeps it in the slot it shares with the save card and the
// event popup.

#include "graphics/cel.h"
#include "graphics/rect.h"
#include "graphics/surface.h"
#include "tasks/task.h"

#include <string>
#include <string_view>

namespace tavolle {
class Animation;
}

namespace tavolle::controls {

// What Create receives (through paramOf): the point the chip is for and its text (GBK,
// copied).
struct HelpChipRecord {
    int x = 0, y = 0;
    std::string_view text;
};

class HelpChip : public Task {
  public:
    // `frames`: the chip frame's nine tiles; not owned.
    explicit HelpChip(const Animation* frames) : frames_(frames) {}

    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    // Close: fade out, then the chip removes itself.
    void Action1() override;

    const Rect& box() const { return box_; }
    const std::string& text() const { return text_; }

    static constexpr int Opening = 0, Shown = 1, Closing = 2;
    static constexpr int kFullLevel = 21;

  private:
    void BuildFrame();
    void RenderText();

    const Animation* frames_;
    std::string text_;
    Rect box_;
    Surface frameSurface_;
    Cel frameCel_;
    Surface textSurface_;
};

// The chip's text colour.
inline constexpr std::uint32_t kHelpChipColour = 0x00FFFF;

} // namespace tavolle::controls
