#pragma once
// The help chip: a small framed line of text that names the control the pointer rests on. It
// zooms in slightly larger than its size while it fades in, and shrinks away as it fades out.
// One exists at a time; the game keeps it in the slot it shares with the save card and the
// event card.

#include "controls/framed_popup.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavolle::controls {

// What Create receives (through paramOf): the point the chip is for and its text (GBK,
// copied).
struct HelpChipRecord {
    int x = 0, y = 0;
    std::string_view text;
};

class HelpChip : public FramedPopup {
  public:
    using FramedPopup::FramedPopup;

    void Create(TaskParam param) override;

    const std::string& text() const { return text_; }

  private:
    void RenderText();

    std::string text_;
};

// The chip's text colour.
inline constexpr std::uint32_t kHelpChipColour = 0x00FFFF;

} // namespace tavolle::controls
