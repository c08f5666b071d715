/*
 * Checks what one tick makes of the input that arrived since the last one. Key events are queued
 * and become a held state and an edge per key; controllers are SDL virtual joysticks whose
 * buttons, hats and axes are read by index. The tests therefore set the input, call tick() and
 * only then read. A controller's index is its place among those attached now, so it shifts when an
 * earlier one goes.
 */
#include "input/input_manager.h"

#include <atomic>
#include <thread>
#include <vector>

#include "input_test_support.h"

namespace {

using inputtest::InputTest;

// One tick's worth of events for a single key: the state it starts from, the events in order, and
// the held state and edge expected afterwards.
struct EdgeCase {
    const char* name;
    bool heldBefore;
    std::vector<int> events;  // 1 down, 0 up
    int down;
    KeyEdge edge;
};

class KeyEdges : public InputTest {};

TEST_F(KeyEdges, OneTickOfEventsGivesTheHeldStateAndTheEdge) {
    // The order of events matters, not just the first and last state: a held key given up, down
    // ends with no edge, while the same key given down, up, down ends as Tapped.
    const EdgeCase cases[] = {
        {"tapped from up", false, {1, 0}, 0, KeyEdge::Tapped},
        {"pressed", false, {1}, 1, KeyEdge::Pressed},
        {"pressed, released, pressed", false, {1, 0, 1}, 1, KeyEdge::Pressed},
        {"released", true, {0}, 0, KeyEdge::Released},
        {"held, released and pressed again loses the release", true, {0, 1}, 1, KeyEdge::None},
        {"held, released, pressed, released", true, {0, 1, 0}, 0, KeyEdge::Released},
        {"held and tapped again", true, {1, 0, 1}, 1, KeyEdge::Tapped},
        {"nothing while up", false, {}, 0, KeyEdge::None},
        {"nothing while held", true, {}, 1, KeyEdge::None},
    };
    constexpr int kKey = 39;
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case left held, so that each case starts from a key that is up.
        input->clearKeyStates();
        if (c.heldBefore) {
            pressKey(kKey);
            // The preparing press gets a tick of its own, which keeps its Pressed edge out of the
            // tick being checked.
            tick();
        }
        for (int e : c.events) e ? pressKey(kKey) : releaseKey(kKey);
        tick();
        EXPECT_EQ(input->keyDown[kKey], c.down);
        EXPECT_EQ(input->keyEdge[kKey], c.edge);
    }
}

TEST_F(KeyEdges, EdgesLastOneTickAndOtherKeysAreUntouched) {
    pressKey(0);
    tick();
    EXPECT_EQ(input->keyEdge[0], KeyEdge::Pressed);
    EXPECT_EQ(input->keyDown[1], 0);
    // Without new events the edge is gone, but the key still counts as held.
    tick();
    EXPECT_EQ(input->keyEdge[0], KeyEdge::None);
    EXPECT_EQ(input->keyDown[0], 1);
}

TEST_F(KeyEdges, IndicesOutsideTheTableAreDropped) {
    // The nearest indices on either side of the table. The loop looks at every slot, so a press
    // that landed on another key would show.
    pressKey(-1);
    pressKey(kKeyCount);
    tick();
    for (int k = 0; k < kKeyCount; ++k) EXPECT_EQ(input->keyDown[k], 0) << k;
}

// Bindings are saved as key indices, so these spot checks also pin the order of the table: an
// entry moved would change the meaning of saved files.
TEST(KeyNames, NamesComeFromTheTableAndAnythingElseIsInvalid) {
    EXPECT_STREQ(InputManager::keyName(0), "LEFT");
    EXPECT_STREQ(InputManager::keyName(11), "L_ALT");
    EXPECT_STREQ(InputManager::keyName(24), "F1");
    EXPECT_STREQ(InputManager::keyName(36), "A");
    EXPECT_STREQ(InputManager::keyName(71), "9");
    EXPECT_STREQ(InputManager::keyName(84), "SEPARATOR");
    EXPECT_STREQ(InputManager::keyName(91), "&");
    EXPECT_STREQ(InputManager::keyName(92), "Invalid");
    // As an unsigned number, -1 is 4294967295, so it lies past the end of the table like 92.
    EXPECT_STREQ(InputManager::keyName(static_cast<uint32_t>(-1)), "Invalid");
}

class Controllers : public InputTest {};

TEST_F(Controllers, AHatFollowsTheButtonsAsFourPseudoButtons) {
    inputtest::VirtualPad& pad = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    tick();
    ASSERT_EQ(input->controllerCount(), 1);
    // A plain joystick, not a game controller: here the hat's directions come after the 12 real
    // buttons, as 12 up, 13 down, 14 left and 15 right.
    ASSERT_FALSE((*input->controllers())[0].gameControllerLayout);
    struct HatCase {
        uint8_t hat;
        int pressed[2];  // the pseudo-buttons that read 1, -1 for none
    };
    const HatCase cases[] = {
        {SDL_HAT_CENTERED, {-1, -1}}, {SDL_HAT_UP, {12, -1}},    {SDL_HAT_DOWN, {13, -1}},
        {SDL_HAT_LEFT, {14, -1}},     {SDL_HAT_RIGHT, {15, -1}}, {SDL_HAT_RIGHTUP, {12, 15}},
        {SDL_HAT_LEFTDOWN, {13, 14}},
    };
    for (const HatCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hat));
        pad.hat(0, c.hat);
        tick();
        // Goes one past the last pseudo-button, so index 16 must read 0 as well. A diagonal sets
        // two: right and up give 12 and 15.
        for (int b = 0; b < 17; ++b) {
            const bool expected = b == c.pressed[0] || b == c.pressed[1];
            EXPECT_EQ(input->joystickButton(b, 0), expected ? 1 : 0) << "button " << b;
        }
    }
    pad.hat(0, SDL_HAT_CENTERED);
    // Button 11 is the last real one; pressing it must not spill into 12, the hat's up.
    pad.button(11, true);
    tick();
    EXPECT_EQ(input->joystickButton(11, 0), 1);
    EXPECT_EQ(input->joystickButton(12, 0), 0);
    EXPECT_EQ(input->joystickButton(-1, 0), 0);
}

TEST_F(Controllers, AxesMapTheirFullRangeToMinusOneToOne) {
    inputtest::VirtualPad& pad = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    // The value is (raw + 32768) / 65535 * 2 - 1. The range has no exact middle, so raw 0 gives
    // 1/65535 and not 0.
    const struct {
        int16_t raw;
        double value;
    } cases[] = {
        {-32768, -1.0}, {32767, 1.0}, {0, 1.0 / 65535.0}, {16384, 49152.0 / 65535.0 * 2 - 1}};
    for (const auto& c : cases) {
        pad.axis(1, c.raw);
        tick();
        EXPECT_NEAR(input->joystickAxis(0, 1), c.value, 1e-12) << c.raw;
    }
    // An axis or controller that does not exist reads as 0. joystickAxis takes the controller
    // first, joystickButton takes it last.
    EXPECT_EQ(input->joystickAxis(0, 2), 0.0);
    EXPECT_EQ(input->joystickAxis(0, -1), 0.0);
    EXPECT_EQ(input->joystickAxis(1, 0), 0.0);
    EXPECT_EQ(input->joystickAxis(-1, 0), 0.0);
    EXPECT_EQ(input->joystickButton(0, 1), 0);
}

TEST_F(Controllers, AGameControllerIsReadInSdlsLayoutWithItsTriggersAtRest) {
    inputtest::VirtualPad& pad = attachGamePad();
    // A trigger at rest as many Linux drivers report it.
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    tick();
    const ControllerState& s = (*input->controllers())[0];
    ASSERT_TRUE(s.gameControllerLayout);
    EXPECT_EQ(s.buttonCount(), SDL_CONTROLLER_BUTTON_MAX);
    EXPECT_EQ(input->joystickButton(SDL_CONTROLLER_BUTTON_DPAD_UP, 0), 1);
    // Mapped as a plain axis, the resting -32768 would read -1.0. SDL's layout runs triggers from
    // 0 upwards, so rest comes out near the middle.
    EXPECT_LT(input->joystickAxis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.5);
    EXPECT_GT(input->joystickAxis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT), -0.5);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    tick();
    EXPECT_DOUBLE_EQ(input->joystickAxis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 1.0);
}

TEST_F(Controllers, ControllersAreReopenedWhenOneComesOrGoes) {
    EXPECT_EQ(input->controllerCount(), 0);
    attach(SDL_JOYSTICK_TYPE_UNKNOWN, 1, 4, 0);
    tick();
    EXPECT_EQ(input->controllerCount(), 1);
    inputtest::VirtualPad& second = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 1, 8, 0);
    // The first pad has only 4 buttons, so button 7 identifies the second one, at index 1 now and
    // at index 0 once the first is gone.
    second.button(7, true);
    tick();
    ASSERT_EQ(input->controllerCount(), 2);
    EXPECT_EQ(input->joystickButton(7, 1), 1);
    detach(0);
    tick();
    ASSERT_EQ(input->controllerCount(), 1);
    EXPECT_EQ(input->joystickButton(7, 0), 1);
}

TEST_F(Controllers, AControllerSwappedBetweenTwoTicksIsReadFromTheNewDevice) {
    attach(SDL_JOYSTICK_TYPE_UNKNOWN, 1, 4, 0);
    tick();
    // No tick comes between the removal and the arrival, so the count is 1 both times and cannot
    // reveal the swap. Button 5 exists only on the new pad.
    detach(0);
    inputtest::VirtualPad& replacement = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 1, 6, 0);
    replacement.button(5, true);
    tick();
    ASSERT_EQ(input->controllerCount(), 1);
    EXPECT_EQ(input->joystickButton(5, 0), 1);
}

TEST_F(Controllers, AnotherThreadReadsSafelyWhileControllersComeAndGo) {
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::thread reader([&] {
        while (!stop) {
            // At most one controller is attached at a time, so the reader keeps asking for absent
            // ones as well as for one that may be going.
            for (int j = 0; j < 3; ++j) {
                (void)input->joystickButton(3, j);
                (void)input->joystickAxis(j, 0);
            }
            ++reads;
        }
    });
    // Enough rounds that the reader runs through many of them.
    for (int round = 0; round < 40 || (reads < 200 && round < 20000); ++round) {
        inputtest::VirtualPad& pad = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
        pad.button(3, true);
        tick();
        detach(0);
        tick();
    }
    stop = true;
    // The reader uses this function's variables by reference, so it has to end before they do.
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(input->controllerCount(), 0);
}

}  // namespace
