#pragma once
// Message boxes through SDL. When no box can be shown (no display), the text goes to standard
// error and the box answers with its first button.

#include "platform/message_box.h"

namespace tavolle::platform {

class SdlMessageBoxes final : public MessageBoxes {
  public:
    MessageBoxAnswer show(NativeWindow* owner, std::string_view gbkText,
                          std::optional<std::string_view> gbkCaption, MessageBoxButtons buttons,
                          MessageBoxIcon icon) override;
};

} // namespace tavolle::platform
