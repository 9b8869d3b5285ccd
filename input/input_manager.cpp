/*
 * Combines keyboard, joystick and mouse into the InputState of the frame. pollInput calls
 * pollTriggered first, because that call reads the keyboard and joystick; pollHeld, readNewKeys
 * and readKeys then hand out results of that same read. The hold counters here and the press
 * counters in the keyboard device carry over from frame to frame, and a flush poll advances them
 * as well. Without an initialised manager or an active window, pollInput takes a path that leaves
 * both kinds of counter alone.
 */
#include "input/input_manager.h"

#include "input/scan_codes.h"

namespace tavolle {
namespace {

// framesBefore counts the frames already held, so 0 means the first frame. With repeat 5 a hold
// reports frames 1, 8, 12 and so on.
bool repeatsNow(int repeat, std::uint32_t framesBefore) {
    const std::uint32_t frame = framesBefore + 1;
    if (framesBefore == 0 || repeat == 1) return true;
    return repeat > 1 && frame > static_cast<std::uint32_t>(repeat) && frame % 4 == 0;
}

} // namespace

bool InputManager::init(platform::InputDevices devices,
                        std::span<const std::uint8_t, kLogicalInputCount> keyboardMap,
                        std::span<const std::uint8_t, kButtonMapSize> buttonMap,
                        const RepeatTable* repeatTable) {
    *this = InputManager();
    if (!devices.keyboard || !devices.mouse) return false;
    keyboard_.emplace(std::move(devices.keyboard));
    keyboard_->setMap(keyboardMap);
    mouse_.emplace(std::move(devices.mouse));
    if (devices.joystick) {
        joystick_.emplace(std::move(devices.joystick));
        joystick_->setMap(buttonMap);
    }
    if (repeatTable)
        repeat_ = *repeatTable;
    else
        repeat_.fill(1);
    return true;
}

std::uint32_t InputManager::pollTriggered() {
    if (!keyboard_) return 0;
    keyboard_->read();
    // Both devices share one word, so a bit passed from key to button without a gap counts as one
    // hold.
    raw_ = keyboard_->mappedWord() | (joystick_ ? joystick_->read() : 0);
    std::uint32_t triggered = 0;
    for (int i = 0; i < kLogicalInputCount; ++i) {
        if (!(raw_ & (1u << i))) {
            holdFrames_[i] = 0;
            continue;
        }
        if (repeatsNow(repeat_[i], holdFrames_[i])) triggered |= 1u << i;
        // A hold of years would wrap; keep counting within the repeat cycle instead.
        holdFrames_[i] = holdFrames_[i] < 0x7FFFFFF0u ? holdFrames_[i] + 1 : holdFrames_[i] - 4;
    }
    return triggered;
}

bool InputManager::readNewKeys(platform::KeyStates& out) {
    // A failed read leaves the press counters as they were, so a key held across it is not
    // reported as new afterwards.
    if (!keyboard_ || !keyboard_->lastReadOk()) {
        out.fill(0);
        return false;
    }
    keyboard_->newKeys(out);
    return true;
}

bool InputManager::readKeys(platform::KeyStates& out) const {
    if (!keyboard_ || !keyboard_->lastReadOk()) {
        out.fill(0);
        return false;
    }
    out = keyboard_->keys();
    return true;
}

bool InputManager::readMouse(MouseState& out) {
    if (!mouse_) {
        out = {};
        return false;
    }
    lastMouse_ = mouse_->read();
    out = lastMouse_;
    return true;
}

int InputManager::takeWheel() {
    return mouse_ ? mouse_->takeWheel() : 0;
}

void InputManager::setKeyboardMap(std::span<const std::uint8_t, kLogicalInputCount> map) {
    if (keyboard_) keyboard_->setMap(map);
}

void InputManager::setButtonMap(std::span<const std::uint8_t, kButtonMapSize> map) {
    if (joystick_) joystick_->setMap(map);
}

// The pointer leads into the device's own state, which the next poll overwrites and another init
// destroys.
const platform::JoystickReading* InputManager::joystickState() const {
    return joystick_ ? &joystick_->state() : nullptr;
}

void pollInput(InputManager* manager, bool windowActive, InputState& state) {
    // readMouse still advances the button states here, so a button pressed during such a frame
    // shows as held later, not as a new press.
    auto positionOnly = [&] {
        MouseState mouse;
        if (manager && manager->readMouse(mouse)) {
            state.mouseX = mouse.x;
            state.mouseY = mouse.y;
        }
        state.left = state.right = state.middle = 0;
    };

    // A pending flush request stays set on this path and takes effect at the first poll with the
    // window active.
    if (!manager || !manager->initialised() || !windowActive) {
        state.newKeys.fill(0);
        state.heldKeys.fill(0);
        state.triggered = state.held = 0;
        positionOnly();
        return;
    }

    if (state.flushRequest) {
        // The hold counters and the press counters still advance, so that what is held now
        // does not come back as a new press in the next frame.
        manager->pollTriggered();
        manager->readNewKeys(state.newKeys);
        state.newKeys.fill(0);
        state.triggered = state.held = 0;
        // The held word reads 0 for this frame, but the key array still shows the keys that are
        // down.
        manager->readKeys(state.heldKeys);
        positionOnly();
        state.flushRequest = false;
        return;
    }

    state.triggered = manager->pollTriggered();
    state.held = manager->pollHeld();
    manager->readNewKeys(state.newKeys);
    manager->readKeys(state.heldKeys);
    // Enter, keypad Enter and Space also work as FunctionA, Esc as FunctionB, whatever the map.
    static constexpr struct {
        std::uint8_t key;
        std::uint32_t bit;
    } kFixedKeys[] = {{KeyEnter, InputFunctionA},
                      {KeyPadEnter, InputFunctionA},
                      {KeySpace, InputFunctionA},
                      {KeyEscape, InputFunctionB}};
    // This needs both key arrays filled already. The triggered bit comes from newKeys, so these
    // keys do not auto-repeat through this step.
    for (const auto& fixed : kFixedKeys) {
        if (state.keyNew(fixed.key)) state.triggered |= fixed.bit;
        if (state.keyHeld(fixed.key)) state.held |= fixed.bit;
    }

    MouseState mouse;
    manager->readMouse(mouse); // the manager always has a mouse once initialised
    state.mouseX = mouse.x;
    state.mouseY = mouse.y;
    state.left = mouse.left;
    state.right = mouse.right;
    state.middle = mouse.middle;
}

} // namespace tavolle
