/*
 * Keyboard, mouse and joystick devices on SDL. The keyboard and mouse listen through an event
 * watch: onEvent() records changes in a latch as SDL reports them, and read() later collects what
 * the latch holds, so input between two reads need not be lost. The joystick has no watch and is
 * polled inside read(). Each device holds its own start of the SDL subsystem it needs, and the
 * open functions return null when that start, or the opening of the joystick, failed.
 */
#include "platform/sdl_input_devices.h"

#include "platform/sdl_events.h"
#include "platform/sdl_scan_codes.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tavolle::platform {
namespace {

// Where the pointer reads while it is outside every window of the game.
constexpr PointerPosition kPointerElsewhere{-1, -1};

// Holds one start of an SDL subsystem for the object's lifetime.
class SdlSubsystem {
  public:
    // A failed start leaves flags_ at 0, so the destructor gives back just what this object took.
    // SDL counts starts per subsystem, so the keyboard and the mouse can each hold the event
    // subsystem.
    explicit SdlSubsystem(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~SdlSubsystem() {
        if (flags_) SDL_QuitSubSystem(flags_);
    }
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;
    bool started() const { return flags_ != 0; }

  private:
    Uint32 flags_;
};

// Calls onEvent for every SDL event while it exists.
template <class Device> class EventWatch {
  public:
    // SDL keeps the device's address until the destructor removes the watch with the same function
    // and pointer, so the device must stay at one place in memory meanwhile.
    explicit EventWatch(Device& device) : device_(device) { SDL_AddEventWatch(&call, &device_); }
    ~EventWatch() { SDL_DelEventWatch(&call, &device_); }
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

  private:
    static int SDLCALL call(void* device, SDL_Event* event) {
        static_cast<Device*>(device)->onEvent(*event);
        return 0;
    }
    Device& device_;
};

bool focusLost(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
}

class SdlKeyboard final : public Keyboard {
  public:
    bool started() const { return events_.started(); }

    bool read(KeyStates& keys) override {
        latch_.read(keys);
        return true;
    }

    void onEvent(const SDL_Event& event) {
        if (event.type == SDL_KEYDOWN) {
            latch_.keyDown(gameScanCode(event.key.keysym.scancode));
        } else if (event.type == SDL_KEYUP) {
            latch_.keyUp(gameScanCode(event.key.keysym.scancode));
        } else if (focusLost(event)) {
            // Once the focus is gone, the key-up may go to another window, and the key would
            // otherwise stay down in the latch.
            latch_.releaseAll();
        }
    }

  private:
    SdlSubsystem events_{SDL_INIT_EVENTS};
    KeyLatch latch_;
    // Declared last, so that the watch starts after the subsystem and the latch exist and ends
    // before they are destroyed; onEvent() uses the latch.
    EventWatch<SdlKeyboard> watch_{*this};
};

class SdlMouse final : public Mouse {
  public:
    explicit SdlMouse(PointerMapping mapping) : mapping_(std::move(mapping)) {
        // The pointer may rest on the window already, before any motion event.
        if (SDL_GetMouseFocus()) {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            moveTo(x, y);
        }
    }
    bool started() const { return events_.started(); }

    MouseReading read() override {
        MouseReading reading;
        // The latch holds window coordinates; the mapping, when there is one, is applied at read
        // time. Outside the window the fixed outside position is returned unmapped.
        const PointerPosition at = !inside_   ? kPointerElsewhere
                                   : mapping_ ? mapping_(latch_.position())
                                              : latch_.position();
        reading.x = at.x;
        reading.y = at.y;
        reading.down = latch_.readButtons();
        reading.timeMs = SDL_GetTicks();
        return reading;
    }
    int takeWheel() override { return latch_.takeWheel(); }
    // The desktop exchanges the buttons before SDL reports them.
    bool buttonsSwapped() const override { return false; }

    void onEvent(const SDL_Event& event) {
        switch (event.type) {
        case SDL_MOUSEMOTION:
            moveTo(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The position is taken before the button, and also for buttons the game ignores, so a
            // press is latched with the pointer where it happened.
            moveTo(event.button.x, event.button.y);
            if (auto button = pointerButton(event.button.button)) {
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    latch_.buttonDown(*button);
                else
                    latch_.buttonUp(*button);
            }
            break;
        case SDL_MOUSEWHEEL:
            latch_.addWheel(wheelDelta(event.wheel));
            break;
        case SDL_WINDOWEVENT:
            // The latch keeps its last position; just the flag changes, and the next motion or
            // button event sets it again.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) inside_ = false;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) latch_.releaseAll();
            break;
        default:
            break;
        }
    }

  private:
    void moveTo(int x, int y) {
        latch_.moveTo({x, y});
        inside_ = true; // also outside the window while SDL captures the mouse for a drag
    }

    SdlSubsystem events_{SDL_INIT_EVENTS};
    PointerMapping mapping_;
    MouseLatch latch_;
    bool inside_ = false;
    // Last for the same reason as in the keyboard: onEvent() touches latch_ and inside_, which
    // must be initialised first and outlive the watch.
    EventWatch<SdlMouse> watch_{*this};
};

class SdlJoystick final : public Joystick {
  public:
    explicit SdlJoystick(int skip) : skip_(skip) { open(); }
    ~SdlJoystick() override { close(); }
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    bool opened() const { return joystick_ != nullptr; }

    // The read that finds the device gone returns false with a zeroed state, even if open()
    // succeeds at once; readings resume with the next call.
    bool read(JoystickReading& state) override {
        state = {};
        SDL_JoystickUpdate();
        if (!joystick_ || !SDL_JoystickGetAttached(joystick_)) {
            // Unplugged: look for it again for the next read.
            close();
            open();
            return false;
        }
        if (SDL_JoystickNumAxes(joystick_) >= 2) {
            state.x = joystickAxisValue(SDL_JoystickGetAxis(joystick_, 0));
            state.y = joystickAxisValue(SDL_JoystickGetAxis(joystick_, 1));
        }
        // Many pads send their direction pad as a hat rather than as the two axes.
        if (SDL_JoystickNumHats(joystick_) >= 1) {
            const Uint8 hat = SDL_JoystickGetHat(joystick_, 0);
            // The hat fills in an axis that rests at 0, so a deflected stick wins over it. A
            // diagonal sets two hat bits and therefore both axes.
            if (state.x == 0 && (hat & SDL_HAT_LEFT)) state.x = -kJoystickAxisMax;
            if (state.x == 0 && (hat & SDL_HAT_RIGHT)) state.x = kJoystickAxisMax;
            if (state.y == 0 && (hat & SDL_HAT_UP)) state.y = -kJoystickAxisMax;
            if (state.y == 0 && (hat & SDL_HAT_DOWN)) state.y = kJoystickAxisMax;
        }
        // Buttons beyond the array's size are dropped; those the device lacks stay 0 from the
        // reset above.
        const int buttons = std::min(SDL_JoystickNumButtons(joystick_), kJoystickButtonCount);
        for (int i = 0; i < buttons; ++i)
            state.buttons[i] = SDL_JoystickGetButton(joystick_, i) ? kDown : 0;
        return true;
    }

  private:
    void open() {
        if (subsystem_.started() && skip_ < SDL_NumJoysticks()) joystick_ = SDL_JoystickOpen(skip_);
    }
    void close() {
        if (joystick_) SDL_JoystickClose(joystick_);
        // Clearing the pointer keeps the destructor from closing the device twice when reopening
        // failed.
        joystick_ = nullptr;
    }

    SdlSubsystem subsystem_{SDL_INIT_JOYSTICK};
    int skip_;
    SDL_Joystick* joystick_ = nullptr;
};

} // namespace

// Dividing by 65535 makes both ends exact: 32767 gives 2000 - 1000 = 1000 and -32768 gives -1000,
// while a centred 0 gives 65536000 / 65535 = 1000 after truncation, hence 0. The dead zone is in
// ten-thousandths of the range. If it were 1000, dead would be 100, and a value of 550 would
// become 450 * 1000 / 900 = 500.
int joystickAxisValue(int sdlAxisValue) {
    // SDL's -32768..32767 onto -1000..1000, as a linear range.
    const int value = static_cast<int>((static_cast<long long>(sdlAxisValue) + 32768) *
                                       (2 * kJoystickAxisMax) / 65535) -
                      kJoystickAxisMax;
    // Inside the dead zone the axis rests at the centre; beyond it the rest of the range is
    // stretched so that full deflection still reads as the maximum.
    const int dead = kJoystickAxisMax * kJoystickDeadZone / 10000;
    const int magnitude = std::abs(value);
    if (magnitude <= dead) return 0;
    const int scaled = (magnitude - dead) * kJoystickAxisMax / (kJoystickAxisMax - dead);
    return value < 0 ? -scaled : scaled;
}

std::unique_ptr<Keyboard> openSdlKeyboard() {
    auto keyboard = std::make_unique<SdlKeyboard>();
    if (!keyboard->started()) return nullptr;
    return keyboard;
}

std::unique_ptr<Mouse> openSdlMouse(PointerMapping mapping) {
    auto mouse = std::make_unique<SdlMouse>(std::move(mapping));
    if (!mouse->started()) return nullptr;
    return mouse;
}

// A joystick must be present at this moment to get a device; looking again after an unplugging
// happens just in one that was opened here.
std::unique_ptr<Joystick> openSdlJoystick(int skip) {
    if (skip < 0) return nullptr;
    auto joystick = std::make_unique<SdlJoystick>(skip);
    if (!joystick->opened()) return nullptr;
    return joystick;
}

// The three are opened independently, so one may be null while the others work.
InputDevices openSdlInputDevices(int joystickSkip, PointerMapping mapping) {
    return {openSdlKeyboard(), openSdlMouse(std::move(mapping)), openSdlJoystick(joystickSkip)};
}

} // namespace tavolle::platform
