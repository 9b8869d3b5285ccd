#pragma once
// An InputManager on fake devices with the game's default maps, polled frame by frame.

#include "input/input_manager.h"
#include "persist/config.h"
#include "platform/fakes/fake_input_devices.h"

#include <gtest/gtest.h>

namespace tavolle::test {

class InputRig : public ::testing::Test {
  protected:
    void SetUp() override {
        SetConfigDefaults(record);
        auto fake = platform::makeFakeInput();
        keyboard = fake.keyboard;
        mouse = fake.mouse;
        joystick = fake.joystick;
        ASSERT_TRUE(manager.init(std::move(fake.devices), record.keyboardMap, record.buttonMap));
    }

    // One frame of the frame loop: the poll that fills the input words.
    const InputState& frame(bool windowActive = true) {
        pollInput(&manager, windowActive, state);
        return state;
    }

    ConfigRecord record;
    InputManager manager;
    InputState state;
    platform::FakeKeyboard* keyboard = nullptr;
    platform::FakeMouse* mouse = nullptr;
    platform::FakeJoystick* joystick = nullptr;
};

} // namespace tavolle::test
