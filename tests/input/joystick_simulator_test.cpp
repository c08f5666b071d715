/*
 * Drives a JoystickSimulator with queued keys and virtual pads, then checks the two joystick
 * counter words and the fire bits in emulated memory, the action queries, the analog byte and the
 * twelve-byte input packet. Input passes through two stages, the InputManager's tick and then
 * updateSimulator, so a register shows a new key or axis value only after both have run. Set 1 is
 * player 1 and lands in kJoy1Dat, set 0 is player 2 and lands in kJoy0Dat. The remote tests let
 * one simulator send what its set 1 does and a receiving one play it back as set 0.
 */
#include "input/joystick_simulator.h"

#include <vector>

#include "input_test_support.h"
#include "runtime/machine.h"

namespace {

using A = PlayerAction;

class Simulator : public inputtest::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here; input is still null in that case.
        if (IsSkipped()) return;
        sim = std::make_unique<JoystickSimulator>(&cloud);
        // Handed over as a callback, so a test can flip the flag between two steps.
        sim->movement360 = [this] { return movement360; };
        // Emulated memory outlives a test. Zeroed registers keep an earlier test's bits from
        // showing through where the simulator leaves bits alone.
        Sim68k::writeWord(kJoy0Dat, 0);
        Sim68k::writeWord(kJoy1Dat, 0);
        Sim68k::writeByte(kCiaAPortA, 0);
    }
    void TearDown() override {
        // The simulator goes while the InputManager it reads still exists.
        sim.reset();
        InputTest::TearDown();
    }
    // The order matters: tick turns queued keys and pad values into current state, and
    // updateSimulator works from that state.
    void step() {
        tick();
        sim->updateSimulator();
    }
    // The list replaces what was held before instead of adding to it. The presses are only queued,
    // so they count from the next tick on.
    void holdKeys(std::initializer_list<int> keys) {
        input->clearKeyStates();
        for (int k : keys) pressKey(k);
    }

    inputtest::FakeCloud cloud;
    std::unique_ptr<JoystickSimulator> sim;
    bool movement360 = true;
};

// In each word the high byte carries left and up, the low byte right and down. Bit 9 is left and
// bit 8 is left xor up; bit 1 is right and bit 0 is right xor down. So left alone gives 0x0300,
// left with up drops bit 8 and gives 0x0200, and up alone gives 0x0100.
TEST_F(Simulator, DirectionsBecomeTheJoystickCounterBits) {
    const struct {
        const char* name;
        std::initializer_list<int> keys;
        uint16_t joy0, joy1;
    } cases[] = {
        {"nothing", {}, 0x0000, 0x0000},
        {"player 2 left", {0}, 0x0300, 0x0000},
        {"player 2 left and up", {0, 2}, 0x0200, 0x0000},
        {"player 2 up", {2}, 0x0100, 0x0000},
        {"player 2 right", {1}, 0x0000 | 0x0003, 0x0000},
        {"player 2 right and down", {1, 3}, 0x0002, 0x0000},
        {"player 2 down", {3}, 0x0001, 0x0000},
        {"player 1 left (A)", {36}, 0x0000, 0x0300},
        {"player 1 right and up (D, W)", {39, 58}, 0x0000, 0x0103},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holdKeys(c.keys);
        step();
        EXPECT_EQ(Sim68k::readWord(kJoy0Dat), c.joy0);
        EXPECT_EQ(Sim68k::readWord(kJoy1Dat), c.joy1);
    }
}

TEST_F(Simulator, OnlyTheHostsBitsOfTheRegistersChange) {
    // The simulator's own bits start at 0 and their neighbours at 1. Left raises bits 8 and 9, so
    // 0xFCFC becomes 0xFFFC, and a write of the whole word would lose the other ones.
    Sim68k::writeWord(kJoy0Dat, 0xFCFC);
    Sim68k::writeByte(kCiaAPortA, 0x3F);
    holdKeys({0});
    step();
    EXPECT_EQ(Sim68k::readWord(kJoy0Dat), 0xFFFC);
    EXPECT_EQ(Sim68k::readByte(kCiaAPortA), 0xFF);  // no fire: both lines high
}

// Bit 7 is player 1's fire and bit 6 player 2's, and a pressed button clears its bit. Key 46
// clears bit 6 of 0xC0 and leaves 0x80; key 4 clears bit 7 and leaves 0x40.
TEST_F(Simulator, FireIsActiveLow) {
    const struct {
        std::initializer_list<int> keys;
        uint8_t port;
    } cases[] = {{{}, 0xC0}, {{46}, 0x80}, {{4}, 0x40}, {{4, 46}, 0x00}};
    for (const auto& c : cases) {
        holdKeys(c.keys);
        step();
        EXPECT_EQ(Sim68k::readByte(kCiaAPortA), c.port);
    }
}

TEST_F(Simulator, TheRegistersKeepTheirValuesWhileTheHostOwnsTheInput) {
    holdKeys({0, 46});
    step();
    for (SimulatorMode m :
         {SimulatorMode::Suspended, SimulatorMode::DialogOpen, SimulatorMode::Capturing}) {
        // Right held without fire would give 0x0003 and 0xC0 in Active mode, so the old 0x0300 and
        // 0x80 prove that nothing was written.
        sim->mode = m;
        holdKeys({1});
        step();
        EXPECT_EQ(Sim68k::readWord(kJoy0Dat), 0x0300);
        EXPECT_EQ(Sim68k::readByte(kCiaAPortA), 0x80);
    }
}

TEST_F(Simulator, KeyAndControllerPartsOfTheActionTest) {
    // The single pad is controller 0, which belongs to set 1.
    inputtest::VirtualPad& pad = attachGamePad();
    // A key binding beyond the table never reads as down; the controller part still applies.
    sim->bindings.keys[1][4] = 92;
    holdKeys({4});
    step();
    EXPECT_EQ(sim->isActionDown(A::Fire, 1), 0);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    step();
    EXPECT_EQ(sim->isActionDown(A::Fire, 1), 1);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    // Fixed keys: Return is fire, and Special has no key, only its button.
    sim->fixedKeys = true;
    // Key 37 is held as well, to show that no key stands in for Special.
    holdKeys({13, 37});
    step();
    EXPECT_EQ(sim->isActionDown(A::Fire, 1), 1);
    EXPECT_EQ(sim->isActionDown(A::Special, 1), 0);
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    step();
    EXPECT_EQ(sim->isActionDown(A::Special, 1), 1);
    // Set 0 names controller 1, which is absent.
    EXPECT_EQ(sim->isActionDown(A::Special, 0), 0);
    // There are two sets, 0 and 1; a set number past them reads as not down.
    EXPECT_EQ(sim->isActionDown(A::Fire, 2), 0);
}

TEST_F(Simulator, TriggersAtRestDoNotReadAsPressedWithTheDefaults) {
    inputtest::VirtualPad& pad = attachGamePad();
    // A trigger at rest sits at the low end of its axis, not at 0 as a centred stick does. Right
    // is fire and left is Special.
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    step();
    EXPECT_EQ(sim->isActionDown(A::Fire, 1), 0);
    EXPECT_EQ(sim->isActionDown(A::Special, 1), 0);
    EXPECT_EQ(Sim68k::readByte(kCiaAPortA) & 0x80, 0x80);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    step();
    EXPECT_EQ(sim->isActionDown(A::Fire, 1), 1);
    EXPECT_EQ(Sim68k::readByte(kCiaAPortA) & 0x80, 0);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    step();
    EXPECT_EQ(sim->isActionDown(A::Special, 1), 1);
    EXPECT_EQ(sim->isActionDown(A::Left, 1), 1);
    EXPECT_EQ(Sim68k::readWord(kJoy1Dat), 0x0300);
}

TEST_F(Simulator, ActionsHeldWhenLatchedCountOnlyAfterARelease) {
    holdKeys({4, 51});  // player 1 fire and pause
    step();
    // The call returns Active although it leaves the mode at ActiveLatched, so its result is not
    // the new mode.
    EXPECT_EQ(sim->latchHeldActions(), SimulatorMode::Active);
    EXPECT_EQ(sim->mode, SimulatorMode::ActiveLatched);
    step();
    EXPECT_EQ(sim->isActionDown(A::Fire, 1), 0);
    EXPECT_EQ(Sim68k::readByte(kCiaAPortA) & 0x80, 0x80);
    EXPECT_EQ(sim->isActionDown(A::Pause, 1), 1);  // pause is never latched
    // This step with nothing held is what releases the latch; the same key pressed afterwards
    // counts again.
    holdKeys({});
    step();
    holdKeys({4});
    step();
    EXPECT_EQ(sim->isActionDown(A::Fire, 1), 1);
    EXPECT_EQ(Sim68k::readByte(kCiaAPortA) & 0x80, 0);
}

TEST_F(Simulator, PlayerTwosActionsDoNotReleasePlayerOnesLatches) {
    holdKeys({36, 39});  // player 1 holds left and right (A, D) from the menu
    step();
    // Left and right of set 1 are now latched and stay held, so they must keep reading 0 until
    // they are let go.
    sim->latchHeldActions();
    // The key feed asks for pause and back of both players every vertical blank.
    for (int i = 0; i < 3; ++i) {
        // Asking about an action that is not held could be taken for a release. It may clear at
        // most that action's own latch in that set, never the latches of set 1's directions.
        EXPECT_EQ(sim->isActionDownEitherPlayer(A::Pause), 0);
        EXPECT_EQ(sim->isActionDown(A::Back, 0), 0);
        EXPECT_EQ(sim->isActionDown(A::Back, 1), 0);
    }
    step();
    EXPECT_EQ(sim->isActionDown(A::Left, 1), 0);
    EXPECT_EQ(sim->isActionDown(A::Right, 1), 0);
    EXPECT_EQ(Sim68k::readWord(kJoy1Dat), 0x0000);
}

TEST_F(Simulator, NeitherPlayerCountsWhileTheDialogOwnsTheInput) {
    holdKeys({51});
    step();
    EXPECT_EQ(sim->isActionDownEitherPlayer(A::Pause), 1);
    sim->mode = SimulatorMode::DialogOpen;
    EXPECT_EQ(sim->isActionDownEitherPlayer(A::Pause), 0);
    sim->mode = SimulatorMode::Capturing;
    EXPECT_EQ(sim->isActionDownEitherPlayer(A::Pause), 0);
    // The mode gates the either-player query alone; the query for one set still reports the key.
    EXPECT_EQ(sim->isActionDown(A::Pause, 1), 1);
}

// The high nibble is the magnitude from 0 to 15. The low nibble is the angle in sixteenths of a
// turn, counted anticlockwise from right: up is 4, left 8, down 12. Negative y is up. For the
// diagonal, 23170 on both axes makes a vector of length 32767, so the magnitude is full and 45
// degrees is step 2, giving 0xF2.
TEST_F(Simulator, TheAnalogByteHoldsMagnitudeAndDirection) {
    inputtest::VirtualPad& pad = attachGamePad();  // controller 0: set 1
    const struct {
        const char* name;
        int16_t x, y;
        uint8_t byte;
    } cases[] = {
        {"inside the dead zone", 3276, 3276, 0x00},
        {"full right", 32767, 0, 0xF0},
        {"full up", 0, -32768, 0xF4},
        {"full left", -32768, 0, 0xF8},
        {"full down", 0, 32767, 0xFC},
        {"half right", 16384, 0, 0x70},
        {"full up and right", 23170, -23170, 0xF2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pad.axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        pad.axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        step();
        EXPECT_TRUE(sim->analogValid(1));
        EXPECT_EQ(sim->analogByte(1), c.byte);
    }
    EXPECT_FALSE(sim->analogValid(0));  // set 0's controller 1 is absent
    // With the flag off the byte keeps its last value, so a reader has to ask analogValid first.
    movement360 = false;
    step();
    EXPECT_FALSE(sim->analogValid(1));
    EXPECT_EQ(sim->analogByte(1), 0xF2);  // left as it was
}

class RemoteInput : public Simulator {};

TEST_F(RemoteInput, PacketSixCarriesTheViewersActionsToTheHost) {
    inputtest::VirtualPad& pad = attachGamePad();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    std::vector<std::vector<uint8_t>> sent;
    sim->role = SimulatorRole::SendsInput;
    sim->sendPacket = [&](const uint8_t* data, size_t size) {
        sent.emplace_back(data, data + size);
    };
    holdKeys({4});  // player 1 fire, with the stick full right
    step();
    ASSERT_EQ(sent.size(), 1u);
    // Byte 0 is the type, bytes 4 to 7 the action bits with the low byte first, byte 8 the analog
    // byte. 0x412 is bit 1 for right, bit 4 for fire and bit 10 for a valid analog byte.
    const std::vector<uint8_t> expected = {6, 0, 0, 0, 0x12, 0x04, 0, 0, 0xF0, 0, 0, 0};
    EXPECT_EQ(sent[0], expected);
    EXPECT_EQ(sim->remoteInput().actionBits, 0x412u);

    inputtest::FakeCloud otherCloud;
    JoystickSimulator host(&otherCloud);
    host.role = SimulatorRole::ReceivesInput;
    holdKeys({0});  // a local key of set 0 counts for nothing on the host
    // A tick alone, since step would run the sending simulator instead of the host.
    tick();
    host.onPacket(sent[0].data(), sent[0].size());
    EXPECT_EQ(host.isActionDown(A::Right, 0), 1);
    EXPECT_EQ(host.isActionDown(A::Fire, 0), 1);
    EXPECT_EQ(host.isActionDown(A::Left, 0), 0);
    host.updateSimulator();
    EXPECT_EQ(Sim68k::readWord(kJoy0Dat), 0x0003);
    EXPECT_EQ(Sim68k::readByte(kCiaAPortA) & 0x40, 0);
    EXPECT_TRUE(host.analogValid(0));
    EXPECT_EQ(host.analogByte(0), 0xF0);
}

TEST_F(RemoteInput, PacketsOfTheWrongSizeTypeOrRoleAreDropped) {
    sim->role = SimulatorRole::ReceivesInput;
    std::vector<uint8_t> packet = {6, 0, 0, 0, 0x01, 0x04, 0, 0, 0x37, 0, 0, 0};
    sim->onPacket(packet.data(), packet.size());
    EXPECT_EQ(sim->remoteInput().actionBits, 0x401u);
    EXPECT_EQ(sim->analogByte(0), 0x37);
    const std::vector<uint8_t> bad[] = {
        {6, 0, 0, 0, 0x02, 0, 0, 0, 0x11, 0, 0},        // 11 bytes
        {6, 0, 0, 0, 0x02, 0, 0, 0, 0x11, 0, 0, 0, 0},  // 13 bytes
        {7, 0, 0, 0, 0x02, 0, 0, 0, 0x11, 0, 0, 0},     // another type
        {},
    };
    for (const auto& p : bad) sim->onPacket(p.data(), p.size());
    // The right size with no data must be dropped before a byte is read.
    sim->onPacket(nullptr, 12);
    EXPECT_EQ(sim->remoteInput().actionBits, 0x401u);
    EXPECT_EQ(sim->analogByte(0), 0x37);
    // A dropped packet leaves the last accepted state in place, here still 0x401.
    sim->role = SimulatorRole::Local;
    packet[4] = 0x02;
    sim->onPacket(packet.data(), packet.size());
    EXPECT_EQ(sim->remoteInput().actionBits, 0x401u);
    // Bits past the analog flag carry nothing.
    sim->role = SimulatorRole::ReceivesInput;
    // 0xF8 in byte 5 is bits 11 to 15, with the analog flag at bit 10 clear. The packet is
    // accepted and replaces the old bits rather than adding to them, so 0x401 becomes 0.
    packet[4] = 0;
    packet[5] = 0xF8;
    sim->onPacket(packet.data(), packet.size());
    EXPECT_EQ(sim->remoteInput().actionBits, 0u);
    EXPECT_FALSE(sim->analogValid(0));
}

}  // namespace
