#pragma once
// Message boxes that record what they were asked and give the answers a test scripted.

#include "platform/message_box.h"

#include <deque>
#include <string>
#include <vector>

namespace tavolle::platform {

class ScriptedMessageBoxes final : public MessageBoxes {
  public:
    struct Shown {
        std::string text;                   // GBK
        std::optional<std::string> caption; // GBK
        MessageBoxButtons buttons;
        MessageBoxIcon icon;
        NativeWindow* owner;
    };

    // The answers of the next boxes, in order; once they run out, each box gives its first
    // button, as a box nobody can answer does.
    void answer(MessageBoxAnswer next) { answers_.push_back(next); }

    const std::vector<Shown>& shown() const { return shown_; }

    MessageBoxAnswer show(NativeWindow* owner, std::string_view gbkText,
                          std::optional<std::string_view> gbkCaption, MessageBoxButtons buttons,
                          MessageBoxIcon icon) override;

  private:
    std::deque<MessageBoxAnswer> answers_;
    std::vector<Shown> shown_;
};

} // namespace tavolle::platform
