/*
 * Converts the GBK text and caption to UTF-8, shows them in an SDL box and turns the id of the
 * pressed button back into an answer. If SDL reports a failure, the text is printed, after the
 * caption if there is one, and the default answer is returned.
 */
#include "platform/sdl_message_box.h"

#include "platform/gbk.h"
#include "platform/sdl_window_system.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

namespace tavolle::platform {

MessageBoxAnswer SdlMessageBoxes::show(NativeWindow* owner, std::string_view gbkText,
                                       std::optional<std::string_view> gbkCaption,
                                       MessageBoxButtons buttons, MessageBoxIcon icon) {
    // SDL gets bare pointers into these two strings, so they must live until the box has closed.
    const std::string text = gbkToUtf8(gbkText);
    const std::string caption = gbkCaption ? gbkToUtf8(*gbkCaption) : std::string();

    // Return answers the first button and Escape the last, as the desktop's own boxes do.
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
         static_cast<int>(MessageBoxAnswer::Ok), "确定"}};
    // The button ids are the answers' own enum values, which is why `pressed` can be cast straight
    // back at the end.
    const SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(MessageBoxAnswer::Yes), "是"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(MessageBoxAnswer::No), "否"}};
    const bool isOk = buttons == MessageBoxButtons::Ok;

    SDL_MessageBoxData box{};
    box.flags = icon == MessageBoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // Null for no owner or for a window of another system; the box then has no parent.
    box.window = sdlWindowOf(owner);
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = isOk ? 1 : 2;
    box.buttons = isOk ? ok : yesNo;

    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        if (!caption.empty()) std::fprintf(stderr, "%s: ", caption.c_str());
        std::fprintf(stderr, "%s\n", text.c_str());
        return defaultAnswer(buttons);
    }
    // A box closed without a button answers as Escape would.
    if (pressed < 0) return isOk ? MessageBoxAnswer::Ok : MessageBoxAnswer::No;
    return static_cast<MessageBoxAnswer>(pressed);
}

} // namespace tavolle::platform
