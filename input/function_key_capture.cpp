#include "input/function_key_capture.h"

#include "input/key_names.h"
#include "input/scan_codes.h"
#include "platform/gbk.h"

#include <span>
#include <utility>

namespace tavolle {
namespace {

// The buttons a function key can be given.
constexpr int kAssignableButtons = 12;
// Map entries of the function keys: keyboard map entries 4..6, button map entries 0..2.
constexpr int kFirstFunctionKeyEntry = 4;

// The lowest held key that has a name, or -1.
int heldNamedKey(const InputState& state) {
    for (int code = 0; code < platform::kScanCodeCount; ++code)
        if (state.keyHeld(static_cast<std::uint8_t>(code)) &&
            hasKeyName(static_cast<std::uint8_t>(code)))
            return code;
    return -1;
}

// The lowest held button among the assignable ones, or -1.
int heldButton(const InputManager& manager) {
    const platform::JoystickReading* pad = manager.joystickState();
    if (!pad) return -1;
    for (int button = 0; button < kAssignableButtons; ++button)
        if (pad->buttons[button] & KeyIsDown) return button;
    return -1;
}

} // namespace

std::string capturePrompt(FunctionKeyItem item) {
    static constexpr const char* kPrompts[] = {
        "请按下为功能键Ａ分配的键盘按键@n（鼠标右键或ＥＳＣ键取消）",
        "请按下为功能键Ｂ分配的键盘按键@n（鼠标右键或ＥＳＣ键取消）",
        "请按下为功能键Ｃ分配的键盘按键@n（鼠标右键或ＥＳＣ键取消）",
        "请按下为功能键Ａ分配的手柄按键@n（鼠标右键或ＥＳＣ键取消）",
        "请按下为功能键Ｂ分配的手柄按键@n（鼠标右键或ＥＳＣ键取消）",
        "请按下为功能键Ｃ分配的手柄按键@n（鼠标右键或ＥＳＣ键取消）",
    };
    return platform::gbk(kPrompts[static_cast<int>(item)]);
}

void FunctionKeyCapture::assign(int code, InputManager& manager, ConfigRecord& record) const {
    const auto value = static_cast<std::uint8_t>(code);
    const int own = functionIndex();
    std::uint8_t* entries =
        forKeyboard() ? record.keyboardMap + kFirstFunctionKeyEntry : record.buttonMap;
    // The function key that had the new key takes this one's old key: the two swap.
    for (int other = 0; other < 3; ++other)
        if (other != own && entries[other] == value) entries[other] = entries[own];
    entries[own] = value;
    if (forKeyboard())
        manager.setKeyboardMap(
            std::span<const std::uint8_t, kLogicalInputCount>(record.keyboardMap));
    else
        manager.setButtonMap(std::span<const std::uint8_t, kButtonMapSize>(record.buttonMap));
}

FunctionKeyCapture::Event FunctionKeyCapture::update(InputState& state, InputManager& manager,
                                                     ConfigRecord& record) {
    switch (phase_) {
    case Phase::WaitFree:
        if (heldNamedKey(state) >= 0 || heldButton(manager) >= 0) return Event::None;
        phase_ = Phase::Capture;
        [[fallthrough]];

    case Phase::Capture: {
        // The flush request of the previous frame cleared the buttons of `state`; the
        // manager still has what the mouse did.
        const bool cancel = manager.lastMouse().right != 0 || state.keyHeld(KeyEscape);
        const int code = cancel ? -1 : forKeyboard() ? heldNamedKey(state) : heldButton(manager);
        state.flushRequest = true;
        if (!cancel && code < 0) return Event::None;
        if (!cancel) assign(code, manager, record);
        phase_ = Phase::WaitRelease;
        skipFlushedFrame_ = true;
        return cancel ? Event::Cancelled : Event::Assigned;
    }

    case Phase::WaitRelease:
        if (std::exchange(skipFlushedFrame_, false)) return Event::None;
        if (state.keyHeld(KeyEscape) || heldNamedKey(state) >= 0 || heldButton(manager) >= 0 ||
            (state.held & InputFunctionKeys))
            return Event::None;
        phase_ = Phase::Done;
        return Event::Finished;

    case Phase::Done:
        break;
    }
    return Event::None;
}

} // namespace tavolle
