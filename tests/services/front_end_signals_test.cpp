/*
 * Calls host services 14 to 16 and 23 to 25 through their addresses and checks the signals,
 * registers and simulator flag they change. The signals and joystickSimulator are globals, so the
 * fixture clears the signals and swaps in its own simulator before each test, then puts the old
 * pointer back.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "input/joystick_simulator.h"
#include "services/front_end_signals.h"
#include "services/host_services.h"
#include "tests/harness/routine_harness.h"

namespace {

using namespace Sim68k;
using namespace services;

class FrontEndSignals : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        installHostServices();
        for (auto* s : {&demoStartedSignal, &demoEndedSignal, &showMenuSignal, &quitToTitleSignal,
                        &pauseMenuSignal}) {
            s->store(false);
        }
        previousSimulator_ = joystickSimulator;
        joystickSimulator = &simulator_;
    }
    void TearDown() override {
        // Runs while simulator_ still exists, so the global is not left pointing at a destroyed
        // member.
        joystickSimulator = previousSimulator_;
        RoutineTest::TearDown();
    }

    JoystickSimulator simulator_{nullptr};
    JoystickSimulator* previousSimulator_ = nullptr;
};

TEST_F(FrontEndSignals, EachServiceRaisesItsSignal) {
    struct Case {
        int slot;
        std::atomic<bool>* signal;
    };
    const Case cases[] = {
        {14, &demoStartedSignal}, {15, &demoEndedSignal}, {16, &showMenuSignal},
        {23, &quitToTitleSignal}, {24, &pauseMenuSignal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        c.signal->store(false);
        // Z and X are set beforehand so that a service that clears condition codes is caught by
        // the comparison below.
        const uint32_t sr = statusRegister = kFlagZ | kFlagX;
        call(serviceAddress(c.slot));
        EXPECT_TRUE(c.signal->load());
        EXPECT_EQ(statusRegister, sr);
    }
}

TEST_F(FrontEndSignals, DemoStartClearsAnOldDemoEnd) {
    demoEndedSignal = true;
    call(serviceAddress(14));
    EXPECT_TRUE(demoStartedSignal);
    EXPECT_FALSE(demoEndedSignal);
}

TEST_F(FrontEndSignals, QuitFromThePasswordScreensTurnsOnFixedKeys) {
    // A2 decides the case: 0x8C490 turns fixedKeys on, 0x87636 further down leaves it off, and
    // both raise the quit signal.
    A(2).value = 0x8C490;
    call(serviceAddress(23));
    EXPECT_TRUE(simulator_.fixedKeys);
    EXPECT_TRUE(quitToTitleSignal);

    simulator_.fixedKeys = false;
    quitToTitleSignal = false;
    A(2).value = 0x87636;
    call(serviceAddress(23));
    EXPECT_FALSE(simulator_.fixedKeys);
    EXPECT_TRUE(quitToTitleSignal);

    // Without the joystick simulation the quit still reaches the front end.
    joystickSimulator = nullptr;
    quitToTitleSignal = false;
    A(2).value = 0x8C490;
    call(serviceAddress(23));
    EXPECT_TRUE(quitToTitleSignal);
}

TEST_F(FrontEndSignals, PauseMenuStartsTheAnswerAtZero) {
    D(0).value = 1;
    call(serviceAddress(24));
    EXPECT_EQ(D(0).value, 0);
    EXPECT_TRUE(pauseMenuSignal);
}

TEST_F(FrontEndSignals, PauseSignGoesToItsFixedPlace) {
    // Both registers start at a value that differs from the expected 122 and 20, so a service that
    // writes neither fails.
    D(6).value = -1;
    D(7).value = -1;
    call(serviceAddress(25));
    EXPECT_EQ(D(6).value, 122);
    EXPECT_EQ(D(7).value, 20);
}

}  // namespace
