// Shared pieces of the input tests: a cloud in memory, and a fixture with SDL's controller
// subsystem up, an InputManager and virtual controllers.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input/cloud_files.h"
#include "input/input_manager.h"

namespace inputtest {

class FakeCloud final : public ICloudFiles {
public:
    bool readCloudFile(const std::string& name, std::vector<uint8_t>& data) override {
        ++reads;
        const auto it = files.find(name);
        if (it == files.end()) return false;
        data = it->second;
        return true;
    }
    bool writeCloudFile(const std::string& name, const void* data, size_t size) override {
        ++writes;
        if (failWrites) return false;
        const auto* bytes = static_cast<const uint8_t*>(data);
        files[name].assign(bytes, bytes + size);
        return true;
    }

    std::map<std::string, std::vector<uint8_t>> files;
    int reads = 0;
    int writes = 0;
    bool failWrites = false;
};

// A virtual controller the test drives; values reach the InputManager on its next updateInput.
struct VirtualPad {
    SDL_Joystick* joystick = nullptr;

    void button(int b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
    void axis(int a, int16_t v) { SDL_JoystickSetVirtualAxis(joystick, a, v); }
    void hat(int h, uint8_t v) { SDL_JoystickSetVirtualHat(joystick, h, v); }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Keep the subsystem up across the InputManager's lifetime, so the virtual devices live
        // as long as the test.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real controller is connected";
        input = std::make_unique<InputManager>();
        ASSERT_EQ(inputManager, input.get());
    }

    void TearDown() override {
        while (!pads.empty()) detach(0);
        input.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // A pad SDL treats as a game controller: SDL's full button and axis sets and one hat.
    VirtualPad& attachGamePad() {
        return attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                      SDL_CONTROLLER_BUTTON_MAX, 1);
    }

    // A plain joystick, read raw.
    VirtualPad& attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        auto pad = std::make_unique<VirtualPad>();
        pad->joystick = SDL_JoystickOpen(index);
        EXPECT_NE(pad->joystick, nullptr) << SDL_GetError();
        pads.push_back(std::move(pad));
        return *pads.back();
    }

    // Unplugs the n-th attached pad.
    void detach(size_t n) {
        SDL_Joystick* j = pads[n]->joystick;
        const SDL_JoystickID id = SDL_JoystickInstanceID(j);
        SDL_JoystickClose(j);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        pads.erase(pads.begin() + static_cast<long>(n));
    }

    void pressKey(int key) { input->queueKeyDown(key); }
    void releaseKey(int key) { input->queueKeyUp(key); }
    void tick() { input->updateInput(); }

    std::unique_ptr<InputManager> input;
    std::vector<std::unique_ptr<VirtualPad>> pads;
};

}  // namespace inputtest
