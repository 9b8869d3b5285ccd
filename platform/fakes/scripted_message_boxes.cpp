/*
 * Records each box before choosing its answer, so a box that falls back to the default is on
 * record too.
 */
#include "platform/fakes/scripted_message_boxes.h"

namespace tavolle::platform {

MessageBoxAnswer ScriptedMessageBoxes::show(NativeWindow* owner, std::string_view gbkText,
                                            std::optional<std::string_view> gbkCaption,
                                            MessageBoxButtons buttons, MessageBoxIcon icon) {
    // Copied into strings of its own, as the caller's text may be gone when the test looks.
    std::optional<std::string> caption;
    if (gbkCaption) caption = std::string(*gbkCaption);
    shown_.push_back({std::string(gbkText), caption, buttons, icon, owner});
    if (answers_.empty()) return defaultAnswer(buttons);
    MessageBoxAnswer next = answers_.front();
    answers_.pop_front();
    return next;
}

} // namespace tavolle::platform
