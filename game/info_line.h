#pragma once
// The information line: a one-line message for the player at the bottom left of the screen, in
// red for a refusal or an error and in green otherwise. Its box opens in six frames, glows for
// 128 frames and then shrinks away in six; a new message closes the one shown and opens at
// once while the old box shrinks.

#include "graphics/surface.h"
#include "tasks/task.h"
#include "text/glyph_sprite.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tavolle {

// Shows the message (GBK) unless the player turned information messages off; the message
// shown before closes either way.
void ShowInfo(std::string_view gbkText, bool isError);
// Closes the message shown, if any.
void CloseInfo();
// The message being shown (not one that is closing), or null.
class InformationLine;
const InformationLine* CurrentInfo();

struct InfoRecord {
    std::string_view text; // GBK
    bool isError = false;
};

class InformationLine final : public Task {
  public:
    static constexpr int kTop = 572;
    static constexpr int kBottom = 600;
    static constexpr int kShownFrames = 128;
    static constexpr Pixel kBoxColour = 0x000040;
    static constexpr Pixel kErrorColour = 0xFF0000;
    static constexpr Pixel kNoticeColour = 0x00FF00;
    // The box is as wide as 7 pixels a text byte and 12 more.
    static constexpr int BoxWidth(std::size_t bytes) { return 7 * static_cast<int>(bytes) + 12; }

    void Create(TaskParam param) override; // an InfoRecord*
    void Destroy() override;
    void Update() override;
    void Draw() override;
    // Closes: the text fades and the box shrinks, then the task kills itself.
    void Action1() override;
    void Kill() override;

    bool closing() const { return state == kClosing; }
    std::string_view text() const { return text_; }

  private:
    enum : int { kOpening = 2, kShown = 1, kClosing = 3 };
    void DrawBox();

    std::string text_;
    int width_ = 0;
    int shownFrames_ = 0;
    Surface render_; // the glyphs' render surface
    std::vector<std::unique_ptr<GlyphSprite>> glyphs_;
};

} // namespace tavolle
