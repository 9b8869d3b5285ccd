#pragma once
// The texts the configuration page writes over its picture: the keys and pad buttons of the
// function keys, the font face's name and the colour groups' samples in their colours, each
// rendered once and again only when what it shows changes; and the prompt of the key
// assignment.

#include "graphics/surface.h"
#include "persist/config.h"

#include <array>
#include <string>

namespace tavolle::config_page {

class Labels {
  public:
    // Draws every label at the page's (slide, top) onto `target`, re-rendering what changed.
    void Draw(Surface& target, const ConfigRecord& record, int slide, int top);
    // The prompt of a key assignment, centred on the band (GBK); empty: none.
    void DrawPrompt(Surface& target, const std::string& gbk);
    // Everything renders again (the font face or its style changed).
    void Invalidate() { texts_ = {}; }

  private:
    struct Label {
        std::string text;
        Pixel colour = 0;
        Surface picture;
    };
    void Place(Surface& target, std::size_t index, const std::string& text, Pixel colour, int x,
               int y, int width);

    // 6 keys and buttons, the face, 9 samples.
    static constexpr std::size_t kCount = 16;
    std::array<Label, kCount> texts_{};
    Label prompt_;
    Surface second_;
};

} // namespace tavolle::config_page
