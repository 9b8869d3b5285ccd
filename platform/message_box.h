#pragma once
// Modal message boxes: a notice with OK, or a question answered Yes or No. Texts are GBK.
// The SDL implementation is SdlMessageBoxes (sdl_message_box.h); tests use ScriptedMessageBoxes
// (fakes/scripted_message_boxes.h).

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavolle::platform {

class NativeWindow;

enum class MessageBoxButtons : std::uint8_t { Ok, YesNo };
enum class MessageBoxIcon : std::uint8_t { None, Error };
enum class MessageBoxAnswer : std::uint8_t { Ok, Yes, No };

// The answer a box gives when nobody can answer it: the first button.
constexpr MessageBoxAnswer defaultAnswer(MessageBoxButtons buttons) {
    return buttons == MessageBoxButtons::Ok ? MessageBoxAnswer::Ok : MessageBoxAnswer::Yes;
}

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows the box over `owner` (nullptr: no owner) and waits for the answer. Without a caption
    // the box has an empty title.
    virtual MessageBoxAnswer show(NativeWindow* owner, std::string_view gbkText,
                                  std::optional<std::string_view> gbkCaption,
                                  MessageBoxButtons buttons, MessageBoxIcon icon) = 0;
};

} // namespace tavolle::platform
