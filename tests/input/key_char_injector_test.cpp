/*
 * Checks which character a vertical blank puts at kKeyCharAddress for the keys held, the
 * simulator's mode and any character the injector was told to hold. Keys go through the
 * InputManager's tick, the simulator turns them into actions, and injectKeyChar picks one
 * character and writes it. A held character comes before the keys, and among the actions back
 * comes first. The last test runs the feed on a thread of its own while the main thread changes
 * the input under it.
 */
#include "input/key_char_injector.h"

#include <atomic>
#include <thread>

#include "input/joystick_simulator.h"
#include "input_test_support.h"
#include "runtime/hook.h"
#include "runtime/machine.h"

namespace {

class KeyFeed : public inputtest::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        if (IsSkipped()) return;
        sim = std::make_unique<JoystickSimulator>(&cloud);
        injector = std::make_unique<KeyCharInjector>();
    }
    void TearDown() override {
        // Torn down from the user to the used: the injector asks the simulator, and the simulator
        // reads the InputManager.
        injector.reset();
        sim.reset();
        InputTest::TearDown();
    }
    // Unlike a bare queueKeyDown this ticks at once, so the keys already count at the next feed.
    void holdKeys(std::initializer_list<int> keys) {
        input->clearKeyStates();
        for (int k : keys) pressKey(k);
        tick();
    }
    // One vertical blank's character, fed the way the hook feeds it.
    int feed() {
        // The marker tells a written 0, meaning no key, from no write at all.
        Sim68k::writeByte(kKeyCharAddress, 0xAA);
        Sim68k::hookClients.injectKeyChar = injectKeyChar;
        Sim68k::hookClients.injectKeyChar();
        Sim68k::hookClients.injectKeyChar = nullptr;
        return Sim68k::readByte(kKeyCharAddress);
    }

    inputtest::FakeCloud cloud;
    std::unique_ptr<JoystickSimulator> sim;
    std::unique_ptr<KeyCharInjector> injector;
};

// Rows with several keys fix the priority: Esc wins over switch, pause and both cycles, and switch
// wins over pause. With fixed keys on, typed letters and digits are fed too; 71 and 61 together
// give Z, though 71 is pressed first, because the feed's own table decides and not the order of
// pressing.
TEST_F(KeyFeed, ActionsAndTypedKeysGiveTheirCharacters) {
    const struct {
        const char* name;
        std::initializer_list<int> keys;
        bool fixedKeys;
        SimulatorMode mode;
        int expected;
    } cases[] = {
        {"nothing held", {}, false, SimulatorMode::Active, 0},
        {"back (Esc) beats everything", {5, 48, 51, 49, 45}, false, SimulatorMode::Active, 27},
        {"player 1 switch (M) beats pause (P)", {48, 51}, false, SimulatorMode::Active, ' '},
        {"pause", {51}, false, SimulatorMode::Active, 'P'},
        {"player 1 cycle (N)", {49}, false, SimulatorMode::Active, 21},
        {"player 2 cycle (J)", {45}, false, SimulatorMode::Active, 22},
        {"a letter without fixed keys", {37}, false, SimulatorMode::Active, 0},
        {"A is not fed", {36}, true, SimulatorMode::Active, 0},
        {"B", {37}, true, SimulatorMode::Active, 'B'},
        {"the first key of the table wins", {71, 61}, true, SimulatorMode::Active, 'Z'},
        {"a digit", {69}, true, SimulatorMode::Active, '7'},
        {"space", {4}, true, SimulatorMode::Active, ' '},
        {"backspace", {14}, true, SimulatorMode::Active, 8},
        {"#", {90}, true, SimulatorMode::Active, '#'},
        {"&", {91}, true, SimulatorMode::Active, 255},
        {"back with fixed keys", {5}, true, SimulatorMode::Active, 27},
        {"no back while the dialog is open", {5}, false, SimulatorMode::DialogOpen, 0},
        {"switch while the dialog is open", {48}, false, SimulatorMode::DialogOpen, ' '},
        {"cycle while capturing", {49}, false, SimulatorMode::Capturing, 21},
        {"no pause while capturing", {51}, false, SimulatorMode::Capturing, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->fixedKeys = c.fixedKeys;
        sim->mode = c.mode;
        holdKeys(c.keys);
        EXPECT_EQ(feed(), c.expected);
    }
}

TEST_F(KeyFeed, PlayerTwosBackIsFedWhateverElseIsHeld) {
    // Player 1's back moved off Esc, so only player 2 holds back.
    sim->bindings.keys[1][9] = 14;
    // Keys 48 and 51 are player 1's switch and pause, which must not hide the other player's back.
    holdKeys({5, 48, 51});
    EXPECT_EQ(feed(), 27);
    // Back is no one-shot: it is fed again at each blank while the key stays down.
    EXPECT_EQ(feed(), 27);
}

TEST_F(KeyFeed, AHeldCharacterIsWrittenExactlyTheHoldCount) {
    // Esc is down throughout, so the third feed shows the very blank at which the hold ends.
    holdKeys({5});
    injector->holdChar('P', 2);
    EXPECT_EQ(feed(), 'P');
    EXPECT_EQ(feed(), 'P');
    EXPECT_EQ(feed(), 27);
    EXPECT_EQ(injector->heldChar, 0);
}

// A key held until taken is seen at every blank, however many pass, until the game shows that it
// took it; from that blank on the game sees what is held instead. Let go by the main thread, it
// ends at once; a counted hold neither cuts it short nor is let go that way.
TEST_F(KeyFeed, AKeyHeldUntilTakenIsSeenUntilTheGameShowsItTookIt) {
    constexpr uint32_t kTaken = 0xA6E24;
    Sim68k::writeByte(kTaken, 0xFD);  // every bit but the one that says taken
    holdKeys({});
    injector->holdCharUntilTaken('P', kTaken, 0x02);
    for (int blank = 0; blank < 500; ++blank) ASSERT_EQ(feed(), 'P') << "blank " << blank;
    // A count of 2 would be used up within the five blanks that follow, so a fifth P shows that
    // the counted hold did not replace this one.
    injector->holdChar('P', 2);
    for (int blank = 0; blank < 5; ++blank) ASSERT_EQ(feed(), 'P') << "cut short by a counted hold";
    // The byte is tested before the character is written, so the blank that finds the bit set
    // already feeds the real keys.
    Sim68k::writeByte(kTaken, 0x02);
    EXPECT_EQ(feed(), 0) << "the blank after it was taken";
    EXPECT_EQ(injector->heldChar, 0);

    // The bit has to be clear again, or the new hold would end at its first blank.
    Sim68k::writeByte(kTaken, 0);
    holdKeys({5});
    injector->holdCharUntilTaken('P', kTaken, 0x02);
    EXPECT_EQ(feed(), 'P');
    injector->releaseHeldChar('P');
    EXPECT_EQ(feed(), 27) << "held on after its release";

    injector->holdChar('P', 2);
    injector->releaseHeldChar('P');
    EXPECT_EQ(feed(), 'P') << "a counted hold runs its course";
    EXPECT_EQ(feed(), 'P');
    EXPECT_EQ(feed(), 27);
}

TEST_F(KeyFeed, WithoutTheSimulatorNothingIsFed) {
    sim.reset();
    holdKeys({37});
    // The injector still writes without a simulator: the marker is replaced by 0.
    EXPECT_EQ(feed(), 0);
    injector.reset();
    Sim68k::writeByte(kKeyCharAddress, 0xAA);
    // With the injector gone as well, the call returns without touching the byte.
    injectKeyChar();
    EXPECT_EQ(Sim68k::readByte(kKeyCharAddress), 0xAA);
}

TEST_F(KeyFeed, TheGameThreadFeedsWhileTheMainThreadTicksAndControllersComeAndGo) {
    std::atomic<bool> stop{false};
    std::atomic<long> feeds{0};
    // Calls injectKeyChar directly, so the shared hook pointer plays no part in the threading.
    std::thread game([&] {
        while (!stop) {
            injectKeyChar();
            ++feeds;
        }
    });
    // Runs at least 30 rounds and goes on until 200 feeds have overlapped them. The cap of 20000
    // ends the loop even if the other thread hardly gets to run.
    for (int round = 0; round < 30 || (feeds < 200 && round < 20000); ++round) {
        inputtest::VirtualPad& pad = attachGamePad();
        pad.button(SDL_CONTROLLER_BUTTON_START, round % 2 == 0);
        input->queueKeyDown(49);
        tick();
        sim->updateSimulator();
        if (round % 3 == 0) sim->latchHeldActions();
        input->queueKeyUp(49);
        detach(0);
        tick();
        sim->updateSimulator();
    }
    stop = true;
    // Joined before the fixture takes down the objects that the thread uses. Which character a
    // feed gives depends on timing, so only the number of feeds is checked.
    game.join();
    EXPECT_GT(feeds.load(), 0);
}

}  // namespace
