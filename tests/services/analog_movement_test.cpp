/*
 * Checks how a player's stick or direction bits become walking steps, launch velocities and shot
 * offsets. A test puts its inputs in D0, D1, the address registers and emulated memory, calls a
 * service, then reads back registers, memory or host state. Directions count sixteen steps round
 * the circle: 0 is right, 4 up, 8 left and 12 down, with y growing downwards. The services share
 * host state such as analogActive, lastAnalogDirection and launchDirections, so the fixture calls
 * resetAnalogMovement before and after each test. Sticks and keys come from a simulator built on
 * demand.
 */
#include "services/analog_movement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "input/input_manager.h"
#include "input/joystick_simulator.h"
#include "services/service_state.h"
#include "tests/harness/routine_harness.h"

namespace {

using namespace Sim68k;
using namespace services;

constexpr uint32_t kShot = 0xB0000;      // a record in the game's object pools
constexpr uint32_t kLauncher = 0xB0100;  // another one, not a player
// Both constants index keyDown directly, so the special-action tests hold only while they match
// the default bindings of the two sets.
constexpr int kSet1SpecialKey = 37;      // default bindings
constexpr int kSet0SpecialKey = 43;

// Narrows modulo 0x10000, so expected steps can be written signed: -3 becomes 0xFFFD, and -0x8000
// becomes 0x8000.
uint16_t word(int32_t v) { return static_cast<uint16_t>(v); }

class AnalogMovement : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        resetAnalogMovement();
        previousSimulator_ = joystickSimulator;
        // Each test starts without a simulator and gets one only by calling simulator(); the
        // no-simulator test depends on this.
        joystickSimulator = nullptr;
    }
    void TearDown() override {
        // The simulator goes before the input manager, the reverse of the order they were built
        // in. The global is then put back, as it must not keep pointing at the object simulator_
        // owned.
        simulator_.reset();
        input_.reset();
        joystickSimulator = previousSimulator_;
        resetAnalogMovement();
        RoutineTest::TearDown();
    }

    // A simulator with an input manager whose keys the test holds directly.
    JoystickSimulator& simulator() {
        // Built once per test and then reused, so stick values and held keys carry over from one
        // table case to the next unless the case sets them again.
        if (!simulator_) {
            // SDL's dummy video driver needs no display. The variable has to be in place before
            // anything starts SDL video, hence before the input manager is built.
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            input_ = std::make_unique<InputManager>();
            simulator_ = std::make_unique<JoystickSimulator>(nullptr);
            joystickSimulator = simulator_.get();
        }
        return *simulator_;
    }
    void holdSpecial(int set) {
        // Called for its side effect: input_ is empty until simulator() has run.
        simulator();
        input_->keyDown[set == 1 ? kSet1SpecialKey : kSet0SpecialKey] = 1;
    }

    // D0 and D1 with marked upper words, which every service must keep.
    static void setSpeedAndBits(uint16_t speed, uint16_t bits) {
        D(0).value = static_cast<int32_t>(0x12340000u | speed);
        D(1).value = static_cast<int32_t>(0x56780000u | bits);
    }
    // A step comes back as two words, x in D0 and y in D1, over the speed and bits that went in.
    // Comparing whole registers also catches a service that sign-extends its result into the upper
    // word.
    static void expectStep(int32_t x, int32_t y) {
        EXPECT_EQ(static_cast<uint32_t>(D(0).value), 0x12340000u | word(x));
        EXPECT_EQ(static_cast<uint32_t>(D(1).value), 0x56780000u | word(y));
    }
    // Sets the sprite frame, which svcReadAnalogControls turns into a facing and weighs against
    // the stick's direction.
    void setFrame(int player, uint16_t frame) {
        pokeWord(playerEntity(player) + kEntityFrame, frame);
    }

    std::unique_ptr<InputManager> input_;
    // Declared after input_, so implicit destruction would also end the simulator first.
    std::unique_ptr<JoystickSimulator> simulator_;
    JoystickSimulator* previousSimulator_ = nullptr;
};

// Bit 0 is up, bit 1 down, bit 2 left and bit 3 right, so 9 (up and right) gives 2. Opposed pairs
// such as 3 and 12, and values with a bit above the low four, give 0, which is also the index for
// right; a caller cannot tell the two apart by the result.
TEST_F(AnalogMovement, DirectionBitsMapToSixteenDirections) {
    const struct {
        uint32_t bits;
        uint8_t index;
    } cases[] = {{1, 4}, {2, 12}, {4, 8}, {5, 6},  {6, 10}, {9, 2},    {10, 14},
                 {8, 0}, {0, 0},  {3, 0}, {12, 0}, {15, 0}, {0x21, 0}, {0x101, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(directionIndex16(c.bits), c.index);
    }
}

// Frames 0 to 7 and 40 to 47 turn two steps clockwise per frame from up, while 8 to 39 hold four
// frames per facing. Frame 13 is in the second group of four, so it gives 4 - 2 = 2. From 48 on
// there is no facing and the result is -1.
TEST_F(AnalogMovement, PlayerFramesFaceTheirOctant) {
    const struct {
        uint16_t frame;
        int direction;
    } cases[] = {{0, 4},  {1, 2},  {2, 0},  {3, 14}, {7, 6},  {8, 4},   {11, 4},     {12, 2},
                 {13, 2}, {39, 6}, {40, 4}, {42, 0}, {47, 6}, {48, -1}, {0xFFFF, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(playerFrameDirection16(c.frame), c.direction);
    }
}

// The distance is taken modulo 16, so 0 and 15 are neighbours. Equal directions do not count as
// half a step apart.
TEST_F(AnalogMovement, HalfAStepApartIsOneDirectionEitherWayAroundTheCircle) {
    const struct {
        int a, b;
        bool apart;
    } cases[] = {{0, 15, true},  {15, 0, true},  {0, 1, true},   {1, 0, true},   {14, 15, true},
                 {7, 8, true},   {0, 0, false},  {0, 2, false},  {0, 14, false}, {14, 0, false},
                 {1, 15, false}, {15, 1, false}, {3, 11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
        EXPECT_EQ(halfStepApart(c.a, c.b), c.apart);
    }
}

// A straight step is the full speed; a diagonal one moves (3 * speed + 1) >> 2 on each axis. Speed
// 1 still moves 1 (4 >> 2), and speed 0xFFFF gives 0xBFFF, so the product must not be cut to a
// word before the shift. Opposed or unknown bits give no step at all.
TEST_F(AnalogMovement, EightWayStepKeepsTheGamesDiagonal) {
    const struct {
        uint16_t speed, bits;
        int32_t x, y;
    } cases[] = {
        {4, 5, -3, -3},    {1, 5, -1, -1},          {4, 3, 0, 0},
        {4, 8, 4, 0},      {4, 1, 0, -4},           {4, 2, 0, 4},
        {4, 4, -4, 0},     {4, 6, -3, 3},           {4, 9, 3, -3},
        {4, 10, 3, 3},     {0xFFFF, 1, 0, 1},       {0x8000, 4, -0x8000, 0},
        {0xFFFF, 10, 0xBFFF, 0xBFFF},
        {4, 0x105, 0, 0},  // the whole word selects the direction
        {2, 9, 1, -1},     // 7 >> 2: a rounded three quarters would give 2
        {10, 6, -7, 7},    // 31 >> 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.bits);
        setSpeedAndBits(c.speed, c.bits);
        eightWayVelocity();
        expectStep(c.x, c.y);
    }
}

// The low nibble is the direction; when scaled, the high nibble is the push in sixteenths of the
// speed. 0x81 at speed 8 has length 4 at 22.5 degrees, so 3.7 and 1.53 round to 4 and -2. 0x80 at
// speed 5 gives 2.5, which rounds to 3, and its mirror 0x88 gives -3. Unscaled, the high nibble is
// ignored, so 0x0C still moves at full speed.
TEST_F(AnalogMovement, AngleStepRoundsHalvesAwayFromZero) {
    const struct {
        uint8_t byte;
        bool scaled;
        uint16_t speed;
        int32_t x, y;
    } cases[] = {
        {0xF4, true, 16, 0, -15},   {0xF4, false, 16, 0, -16},   {0xF2, false, 10, 7, -7},
        {0x81, true, 8, 4, -2},     {0x80, true, 5, 3, 0},       {0x88, true, 5, -3, 0},
        {0x84, true, 5, 0, -3},     {0x8C, true, 5, 0, 3},       {0x0C, false, 3, 0, 3},
        {0x05, false, 16, -6, -15},
        {0x04, true, 100, 0, 0},       // a resting stick does not move
        {0x08, false, 0xFFFF, 1, 0},   // -65535 as a word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int{c.byte} << " " << c.scaled);
        // These bits name no direction, so a step that used D1 instead of the byte would come out
        // as zero.
        setSpeedAndBits(c.speed, 0x7777);
        velocityFromAngle(c.byte, c.scaled);
        expectStep(c.x, c.y);
    }
}

// The mover in A6 selects whose flag and byte apply. Bits 9 at speed 8 give the eight-way 6,-6
// whenever that player is not analog, even if the other one is.
TEST_F(AnalogMovement, WalkingStepFollowsTheStickOfThatPlayerOnly) {
    const struct {
        const char* name;
        uint32_t mover;
        bool active1, active2;
        int32_t x, y;
    } cases[] = {
        {"player 1 steers analog", kPlayer1Entity, true, false, 4, -2},
        {"player 2 steers analog", kPlayer2Entity, false, true, -4, 0},
        {"player 1 digital", kPlayer1Entity, false, true, 6, -6},
        {"player 2 digital", kPlayer2Entity, true, false, 6, -6},
        {"not a player", kLauncher, true, true, 6, -6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        analogActive = {c.active1, c.active2};
        analogInput = {0x81, 0x88};
        A(6).value = static_cast<int32_t>(c.mover);
        setSpeedAndBits(8, 9);
        svcDirectionVelocity(0);
        expectStep(c.x, c.y);
    }
}

// An analog player launches along the stick if it is half a step from the facing, otherwise along
// the facing; character 1's active special power stays on the facing too. The speed is not scaled
// by the push. Character 2 marks its launch to inherit, so whatever that object launches takes its
// direction in place of D1. The flag passes on once: the launcher's {13, true} leaves {13, false}.
// Everything else uses the eight-way step from D1.
TEST_F(AnalogMovement, LaunchesTakeTheDirectionOfTheirLauncher) {
    struct Case {
        const char* name;
        uint32_t launcher;
        bool analog;
        uint16_t character;
        uint16_t facing;
        uint8_t stick;
        bool special;
        std::optional<launchDirectionEntry> launcherEntry;
        uint16_t bits;
        int32_t x, y;
        launchDirectionEntry launched;
    };
    // clang-format off
    const Case cases[] = {
        // name, launcher, analog, character, facing, stick, special, launcher's entry,
        // D1 bits, step, entry of the launched object
        {"stick half a step left of facing up", kPlayer1Entity, true, 3, 1, 5, false, {},
         1, -6, -15, {5, false}},
        {"stick half a step right of facing up", kPlayer1Entity, true, 3, 1, 3, false, {},
         1, 6, -15, {3, false}},
        {"stick two steps away", kPlayer1Entity, true, 3, 1, 6, false, {},
         1, 0, -16, {4, false}},
        {"half a step round through 0", kPlayer1Entity, true, 3, 8, 15, false, {},
         8, 15, 6, {15, false}},
        {"special power flies along the facing", kPlayer1Entity, true, 1, 1, 5, true, {},
         1, 0, -16, {4, false}},
        {"special power of another character", kPlayer1Entity, true, 3, 1, 5, true, {},
         1, -6, -15, {5, false}},
        {"character 2 hands its direction on", kPlayer1Entity, true, 2, 1, 5, false, {},
         1, -6, -15, {5, true}},
        {"player 2", kPlayer2Entity, true, 2, 4, 7, false, {},
         4, -15, -6, {7, true}},
        {"digital player", kPlayer1Entity, false, 2, 1, 5, false, {},
         1, 0, -16, {4, false}},
        {"launched by an inheriting object", kLauncher, false, 0, 0, 0, false,
         launchDirectionEntry{13, true}, 8, 6, 15, {13, false}},
        {"launched by a plain object", kLauncher, false, 0, 0, 0, false,
         launchDirectionEntry{13, false}, 10, 12, 12, {14, false}},
        {"no entry", kLauncher, false, 0, 0, 0, false, {},
         6, -12, 12, {10, false}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The launcher's entry must not carry over from an earlier case, or "no entry" would not
        // test a missing one.
        resetAnalogMovement();
        const int player = playerOf(static_cast<int32_t>(c.launcher));
        if (player >= 0) {
            analogActive[player] = c.analog;
            lastAnalogDirection[player] = c.stick;
            pokeWord(kPlayerCharacter + 2u * static_cast<uint32_t>(player), c.character);
            pokeWord(c.launcher + kEntityFacing, c.facing);
        }
        specialPowerActive = c.special;
        if (c.launcherEntry) launchDirections[static_cast<int32_t>(c.launcher)] = *c.launcherEntry;
        // An older launch from the same slot is replaced.
        launchDirections[kShot] = {9, true};
        A(6).value = static_cast<int32_t>(c.launcher);
        A(4).value = kShot;
        setSpeedAndBits(16, c.bits);
        svcLaunchVelocity(0);
        expectStep(c.x, c.y);
        ASSERT_EQ(launchDirections.count(kShot), 1u);
        EXPECT_EQ(launchDirections[kShot].direction16, c.launched.direction16);
        EXPECT_EQ(launchDirections[kShot].inherit, c.launched.inherit);
    }
}

// Here A6 is the launched object itself. With an entry, its remembered direction wins over D1:
// direction 1 at speed 8 is 7,-3, returned as -7,3. Without one, the eight-way step is negated, so
// bits 5 at speed 4 turn -3,-3 into 3,3.
TEST_F(AnalogMovement, ReverseLaunchNegatesTheRememberedOrEightWayStep) {
    A(6).value = kShot;
    setSpeedAndBits(4, 5);
    svcReverseLaunchVelocity(0);
    expectStep(3, 3);

    launchDirections[kShot] = {4, false};  // the inherit flag plays no part here
    setSpeedAndBits(16, 5);
    svcReverseLaunchVelocity(0);
    expectStep(0, 16);

    launchDirections[kShot] = {1, true};
    setSpeedAndBits(8, 5);
    svcReverseLaunchVelocity(0);
    expectStep(-7, 3);

    launchDirections.erase(kShot);
    setSpeedAndBits(0x8000, 8);  // -0x8000 is its own negation as a word
    svcReverseLaunchVelocity(0);
    expectStep(-0x8000, 0);
}

TEST_F(AnalogMovement, SpecialPowerEndClearsTheFlag) {
    specialPowerActive = true;
    svcSpecialPowerEnd(0);
    EXPECT_FALSE(specialPowerActive);
}

// Outside live play the service clears both flags and does nothing more: the pushed stick never
// reaches analogInput, and the held special key does not set bit 5 in D0.
TEST_F(AnalogMovement, AnalogControlsAreClearedOutsideLivePlay) {
    simulator().setAnalog(0, true, 0xF3);
    simulator().setAnalog(1, true, 0xF3);
    holdSpecial(1);
    for (const int mode : {2, 3, 0xFFFF}) {
        SCOPED_TRACE(mode);
        pokeWord(kGameMode, static_cast<uint16_t>(mode));
        // Set again for each mode, so every mode has to do the clearing itself.
        analogActive = {true, true};
        A(6).value = kPlayer1Entity;
        D(0).value = 0x12340001;
        svcReadAnalogControls(0);
        EXPECT_FALSE(analogActive[0]);
        EXPECT_FALSE(analogActive[1]);
        EXPECT_EQ(D(0).value, 0x12340001);
        EXPECT_EQ(analogInput[0], 0);
    }
}

// The pairing is crossed: binding set 1 belongs to player 1 and set 0 to player 2. When the
// computer partner plays player 2, set 0 is ignored even with a valid stick.
TEST_F(AnalogMovement, EachPlayerReadsItsOwnBindingSet) {
    struct Case {
        const char* name;
        bool valid0, valid1;
        bool partner;
        bool active1, active2;
    };
    const Case cases[] = {
        {"set 1 drives player 1", false, true, false, true, false},
        {"set 0 drives player 2", true, false, false, false, true},
        {"both", true, true, false, true, true},
        {"the computer partner steers player 2", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simulator().setAnalog(0, c.valid0, 0x40);
        simulator().setAnalog(1, c.valid1, 0x40);
        pokeWord(kPlayer2ControlMode, c.partner ? kComputerPartner : 0);
        A(6).value = kPlayer1Entity;
        D(0).value = 0;
        svcReadAnalogControls(0);
        EXPECT_EQ(analogActive[0], c.active1);
        EXPECT_EQ(analogActive[1], c.active2);
    }
}

TEST_F(AnalogMovement, WithoutASimulatorNothingIsAnalogOrHeld) {
    analogActive = {true, true};
    A(6).value = kPlayer1Entity;
    D(0).value = 0x00000009;
    svcReadAnalogControls(0);
    EXPECT_FALSE(analogActive[0]);
    EXPECT_FALSE(analogActive[1]);
    EXPECT_EQ(D(0).value, 9);
}

// Bit 5 is 0x20, so 0x10000005 becomes 0x10000025 and the other bits stay. A6 names the player
// whose key counts.
TEST_F(AnalogMovement, SpecialActionSetsBitFiveForItsOwnPlayer) {
    struct Case {
        const char* name;
        uint32_t player;
        int heldSet;
        bool partner;
        int32_t d0;
    };
    const Case cases[] = {
        {"player 1 holds special", kPlayer1Entity, 1, false, 0x10000025},
        {"player 2 holds special", kPlayer2Entity, 0, false, 0x10000025},
        {"player 2's special is not player 1's", kPlayer1Entity, 0, false, 0x10000005},
        {"player 1's special is not player 2's", kPlayer2Entity, 1, false, 0x10000005},
        {"the partner's player 2 ignores set 0", kPlayer2Entity, 0, true, 0x10000005},
        {"player 1 beside the partner", kPlayer1Entity, 1, true, 0x10000025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simulator();
        // Both keys are released first, as the input manager still holds the previous case's key.
        input_->keyDown[kSet0SpecialKey] = 0;
        input_->keyDown[kSet1SpecialKey] = 0;
        holdSpecial(c.heldSet);
        pokeWord(kPlayer2ControlMode, c.partner ? kComputerPartner : 0);
        A(6).value = static_cast<int32_t>(c.player);
        D(0).value = 0x10000005;
        svcReadAnalogControls(0);
        EXPECT_EQ(D(0).value, c.d0);
    }
}

// A pushed stick's byte is stored as it is. A resting one is replaced by full push in the digital
// direction (bits 9 give 0xF2) or, with no direction, by the remembered direction at zero push.
// The remembered direction is the stick's, or the old one at rest, if within half a step of the
// sprite's facing; otherwise it becomes the facing. With frame 20 the byte is still 3 while the
// memory turns to 14, so the byte is formed before the memory is updated.
TEST_F(AnalogMovement, AnalogByteAndRememberedDirection) {
    struct Case {
        const char* name;
        uint8_t byte;
        uint16_t bits;
        bool special;
        uint8_t lastBefore;
        uint16_t frame;
        uint8_t input, lastAfter;
    };
    const Case cases[] = {
        {"stick pushed", 0x83, 0, false, 4, 0, 0x83, 3},
        {"stick pushed two steps off the sprite", 0x86, 0, false, 4, 2, 0x86, 0},
        {"stick pushed opposite the sprite", 0xF4, 0, false, 4, 4, 0xF4, 12},
        {"half a step round through 0", 0xFF, 0, false, 0, 2, 0xFF, 15},
        {"resting stick, digital direction", 0x05, 9, false, 3, 0, 0xF2, 3},
        {"resting stick, special held too", 0x05, 9, true, 3, 0, 0xF2, 3},
        {"resting stick, no direction", 0x00, 0, false, 3, 0, 3, 3},
        {"resting stick turns back with the sprite", 0x00, 0, false, 3, 20, 3, 14},
        {"a frame without a sprite keeps the direction", 0x8B, 0, false, 4, 48, 0x8B, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simulator().setAnalog(1, true, c.byte);
        simulator().setAnalog(0, false, 0);
        // Holding special adds bit 5 to D0, yet the result must still be 0xF2: the direction has
        // to come from the bits without it, since 0x29 would map to direction 0.
        input_->keyDown[kSet1SpecialKey] = c.special ? 1 : 0;
        lastAnalogDirection = {c.lastBefore, 7};
        analogInput = {0, 0x55};
        setFrame(0, c.frame);
        A(6).value = kPlayer1Entity;
        D(0).value = c.bits;
        svcReadAnalogControls(0);
        EXPECT_EQ(analogInput[0], c.input);
        EXPECT_EQ(lastAnalogDirection[0], c.lastAfter);
        EXPECT_EQ(analogInput[1], 0x55) << "player 2 without a stick is left alone";
        EXPECT_EQ(lastAnalogDirection[1], 7);
    }
}

// One call serves both players, whichever is in A6. Player 2's remembered 9 is three steps from
// its sprite's 6, so it becomes 6, while player 1's 2 already agrees.
TEST_F(AnalogMovement, BothPlayersAreReadOnEachCall) {
    simulator().setAnalog(1, true, 0x00);
    simulator().setAnalog(0, true, 0x00);
    lastAnalogDirection = {2, 9};
    setFrame(0, 1);   // 16-direction 2
    setFrame(1, 47);  // 16-direction 6
    A(6).value = kPlayer2Entity;
    D(0).value = 1;  // player 2's bits, used for both
    svcReadAnalogControls(0);
    EXPECT_EQ(analogInput[0], 0xF4);
    EXPECT_EQ(analogInput[1], 0xF4);
    EXPECT_EQ(lastAnalogDirection[0], 2);
    EXPECT_EQ(lastAnalogDirection[1], 6);
}

// The game's tables hold x,y word pairs for even directions only, so an odd remembered direction
// takes its pair from the host. An even direction, a shooter that is no player or an unknown table
// falls back to the pair in memory.
TEST_F(AnalogMovement, ShotOffsetsForOddDirectionsComeFromTheHostTables) {
    struct Case {
        const char* name;
        uint32_t table;
        uint32_t shooter;
        uint8_t last;
        int16_t x, y;
        uint32_t flags;
    };
    constexpr uint32_t kUnknownTable = 0x9C200;
    const Case cases[] = {
        {"even direction keeps the game's pair", 0x9C08A, kPlayer1Entity, 4, 3, -2, kFlagN},
        {"odd direction, first table", 0x9C08A, kPlayer1Entity, 3, 4, -1, kFlagN},
        {"odd direction, last table", 0x9C12A, kPlayer1Entity, 15, 0, 2, 0},
        {"zero y", 0x9C12A, kPlayer1Entity, 3, 7, 0, kFlagZ},
        {"player 2", 0x9C0EA, kPlayer2Entity, 9, -1, -3, kFlagN},
        {"not a player", 0x9C08A, kLauncher, 3, 3, -2, kFlagN},
        {"a table the host does not know", kUnknownTable, kPlayer1Entity, 3, 3, -2, kFlagN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The game's own pair for index 8 (direction 2).
        pokeWord(c.table + 8, 3);
        pokeWord(c.table + 10, word(-2));
        lastAnalogDirection = {c.last, c.last};
        A(2).value = static_cast<int32_t>(c.table);
        A(4).value = kShot;
        A(6).value = static_cast<int32_t>(c.shooter);
        D(0).value = 0x7FFF0008;
        // V and C start set and must end clear, while X and S must survive, as after a 68000
        // MOVE.W; N and Z follow y, the word written last.
        statusRegister = kFlagX | kFlagV | kFlagC | kFlagS;
        svcShotSpawnOffset(0);
        EXPECT_EQ(peekWord(kShot), word(c.x));
        EXPECT_EQ(peekWord(kShot + 2), word(c.y));
        EXPECT_EQ(statusRegister, kFlagX | kFlagS | c.flags) << "the flags of MOVE.W y";
        EXPECT_EQ(D(0).value, 0x7FFF0008);
    }
}

// The low word 0xFFFC means -4, so the pair just before the table is read. Taken as unsigned, or
// as the whole long, the index would land far beyond it. The launcher is no player, so the host
// tables stay out of it.
TEST_F(AnalogMovement, ShotOffsetIndexIsASignedWord) {
    pokeWord(0x9C08A - 4, 11);
    pokeWord(0x9C08A - 2, 12);
    A(2).value = 0x9C08A;
    A(4).value = kShot;
    A(6).value = kLauncher;
    D(0).value = 0x0001FFFC;
    svcShotSpawnOffset(0);
    EXPECT_EQ(peekWord(kShot), 11);
    EXPECT_EQ(peekWord(kShot + 2), 12);
}

// The tables lie 0x20 bytes apart. The rejected addresses are one stride before the first and
// after the last, two bytes off a valid start, and both ends of the address range, so only an
// exact start matches.
TEST_F(AnalogMovement, OnlyTheSixGameTablesHaveOddDirections) {
    for (const uint32_t t : {0x9C08Au, 0x9C0AAu, 0x9C0CAu, 0x9C0EAu, 0x9C10Au, 0x9C12Au}) {
        EXPECT_NE(shotOffsetTable(t), nullptr) << std::hex << t;
    }
    for (const uint32_t t : {0x9C06Au, 0x9C08Cu, 0x9C0A8u, 0x9C14Au, 0u, 0xFFFFFFFFu}) {
        EXPECT_EQ(shotOffsetTable(t), nullptr) << std::hex << t;
    }
    EXPECT_EQ((*shotOffsetTable(0x9C0AA))[5].x, -1);
    EXPECT_EQ((*shotOffsetTable(0x9C0AA))[5].y, -6);
}

}  // namespace
