#pragma once
// The notice in the middle of the screen (the settings' key prompts): a framed picture that
// grows out of 150 % while it fades in, with its text in yellow, centred line by line, until
// its owner closes it (Action1), when it shrinks back while it fades out.

#include "graphics/cel.h"
#include "graphics/surface.h"
#include "screens/bars/bar_rules.h"
#include "tasks/task.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavolle {

class ArchiveSet;

// How large and how opaque the box is drawn at an easing level of 0..21.
struct BoxLook {
    int zoom = 256;
    int opacity = 224;
};
BoxLook MessageBoxLook(int state, int level);
// The cel's hot spot for a picture of w x h: centred, 4 pixels up and left of the middle.
inline int MessageBoxHot(int size) {
    return (size - 8) / 2;
}

struct MessageBoxRecord {
    std::string_view text; // GBK; "@n" breaks a line
    const ArchiveSet* set = nullptr;
};

class MessageBoxTask : public Task {
  public:
    static constexpr int kLayer = 6;
    static constexpr int kCentreX = 400, kCentreY = 284;

    void Create(TaskParam param) override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    void Action1() override;

    const std::string& text() const { return text_; }

  private:
    void RenderText();

    std::string text_;
    Cel cel_;
    Easing easing_;
    std::vector<Surface> lines_;
};

} // namespace tavolle
