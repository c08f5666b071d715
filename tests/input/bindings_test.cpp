/*
 * Checks how input bindings are stored, named and captured. A simulator reads the bindings file
 * from its cloud when it is constructed, and falls back to the defaults, which it writes out, when
 * the file is absent or refused. In capture mode each update looks for a new key, button or axis,
 * stores it for the chosen set and action, tells the observers and saves the file. An axis entry
 * is the axis index plus one with the sign of its direction; 0 means that the button entry counts
 * instead.
 */
#include "input/bindings.h"

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "input/joystick_simulator.h"
#include "input_test_support.h"

namespace {

using inputtest::FakeCloud;
using A = PlayerAction;

// Turns the fixed-size image into a vector, so that it compares directly with a file in the fake
// cloud.
std::vector<uint8_t> fileOf(const InputBindings& b) {
    const auto image = encodeBindings(b);
    return {image.begin(), image.end()};
}

// Reads four bytes, low byte first, without a bounds check. The top byte is widened to unsigned
// before the shift, since 0xFF shifted by 24 does not fit an int; FF FF FF FF comes out as -1.
int32_t longAt(const std::vector<uint8_t>& f, size_t offset) {
    return static_cast<int32_t>(f[offset] | (f[offset + 1] << 8) | (f[offset + 2] << 16) |
                                (uint32_t{f[offset + 3]} << 24));
}

TEST(BindingsFile, NoFileGivesTheDefaultsWrittenAs264Bytes) {
    FakeCloud cloud;
    JoystickSimulator sim(&cloud);
    ASSERT_EQ(cloud.writes, 1);
    const std::vector<uint8_t>& f = cloud.files.at("input_bindings.bin");
    ASSERT_EQ(f.size(), 264u);
    EXPECT_EQ(std::memcmp(f.data(), "QVJB", 4), 0);
    EXPECT_EQ(longAt(f, 0x04), 5);
    // A table has ten longs per set, 40 bytes: keys at 0x08 and 0x30, buttons from 0x58, axes from
    // 0xA8. Four single longs from 0xF8 bring the end to 0x108, which is 264.
    EXPECT_EQ(longAt(f, 0x08), 0);           // set 0 Left: LEFT
    EXPECT_EQ(longAt(f, 0x08 + 4 * 4), 46);  // set 0 Fire: K
    EXPECT_EQ(longAt(f, 0x30), 36);          // set 1 Left: A
    EXPECT_EQ(longAt(f, 0x30 + 4 * 9), 5);   // set 1 Back: ESC
    EXPECT_EQ(longAt(f, 0x58 + 4 * 4), 0);   // Fire on button A
    EXPECT_EQ(longAt(f, 0xA8), -1);          // Left on the left stick's negative side
    EXPECT_EQ(longAt(f, 0xF8), 1);           // set 0 on controller 1
    EXPECT_EQ(longAt(f, 0xFC), 0);           // set 1 on controller 0
    EXPECT_EQ(longAt(f, 0x100), 1);
    EXPECT_EQ(longAt(f, 0x104), 1);
    const auto decoded = decodeBindings(f.data(), f.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::memcmp(&*decoded, &sim.bindings, sizeof(InputBindings)), 0);
}

TEST(BindingsFile, FilesAreAcceptedOrReplacedByTheDefaults) {
    // Each changed value differs from its default, so a file that was loaded cannot be mistaken
    // for the defaults.
    InputBindings custom = defaultBindings();
    custom.keys[1][1] = 47;
    custom.axes[0][4] = -3;
    custom.controller[0] = 3;
    const std::vector<uint8_t> good = fileOf(custom);
    const auto with = [&](std::function<void(std::vector<uint8_t>&)> change) {
        std::vector<uint8_t> f = good;
        change(f);
        return f;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        bool accepted;
    } cases[] = {
        {"a good file", good, true},
        {"300 bytes use their first 264", with([](auto& f) { f.resize(300, 0xEE); }), true},
        {"version 4", with([](auto& f) { f[4] = 4; }), false},
        {"a wrong magic", with([](auto& f) { f[0] = 'X'; }), false},
        {"a negative controller", with([](auto& f) { f[0xFC + 3] = 0xFF; }), false},
        {"a short file", with([](auto& f) { f.resize(100); }), false},
        {"one byte short", with([](auto& f) { f.resize(263); }), false},
        {"three bytes", with([](auto& f) { f.resize(3); }), false},
        {"an empty file", {}, false},
    };
    // An accepted file is not written back, not even the 300-byte one, while a refused one is
    // overwritten once. The negative controller comes from its top byte: 0xFF at 0xFC + 3 makes
    // the long 0xFF000000, below zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCloud cloud;
        cloud.files["input_bindings.bin"] = c.file;
        JoystickSimulator sim(&cloud);
        const InputBindings expected = c.accepted ? custom : defaultBindings();
        EXPECT_EQ(std::memcmp(&sim.bindings, &expected, sizeof(InputBindings)), 0);
        EXPECT_EQ(cloud.writes, c.accepted ? 0 : 1);
        if (!c.accepted) {
            EXPECT_EQ(cloud.files["input_bindings.bin"], fileOf(defaultBindings()));
        }
    }
}

TEST(BindingsFile, AFailedWriteKeepsTheDefaultsInForce) {
    FakeCloud cloud;
    cloud.failWrites = true;
    JoystickSimulator sim(&cloud);
    // The fake counts the attempt even though it fails, so this also shows that the constructor
    // does not try again.
    EXPECT_EQ(cloud.writes, 1);
    const InputBindings defaults = defaultBindings();
    EXPECT_EQ(std::memcmp(&sim.bindings, &defaults, sizeof defaults), 0);
}

TEST(BindingNames, ControllerAndKeyBindingsAreNamedForTheDialog) {
    JoystickSimulator sim(nullptr);
    InputBindings& b = sim.bindings;
    b.controller[1] = 0;
    b.axes[1][0] = -1;
    EXPECT_EQ(sim.joystickBindingName(1, A::Left), "CTRL #00, AXIS #00 NEG");
    b.controller[0] = 1;
    b.axes[0][5] = 3;
    // The stored 3 names axis 2. The trailing space stays when there is no NEG after it.
    EXPECT_EQ(sim.joystickBindingName(0, A::Special), "CTRL #01, AXIS #02 ");
    b.axes[0][4] = 0;
    b.buttons[0][4] = 0;
    EXPECT_EQ(sim.joystickBindingName(0, A::Fire), "CTRL #01, BTN #00");
    // The magnitude of INT_MIN does not fit an int, so it cannot be had by plain negation;
    // 2147483648 less one gives the number shown.
    b.axes[0][4] = INT_MIN;
    EXPECT_EQ(sim.joystickBindingName(0, A::Fire), "CTRL #01, AXIS #2147483647 NEG");
    b.keys[1][1] = 39;
    EXPECT_EQ(sim.keyBindingName(1, A::Right), "D");
    // 92 is the first index past the key table.
    b.keys[1][1] = 92;
    EXPECT_EQ(sim.keyBindingName(1, A::Right), "Invalid");
    b.keys[1][1] = -1;
    EXPECT_EQ(sim.keyBindingName(1, A::Right), "Invalid");
}

struct CountingObserver final : IJoystickBindingObserver {
    void bindingsChanged() override { ++calls; }
    int calls = 0;
};

// Runs captures on the simulator without a dialog: capture() sets the target as a binding button
// would, and step() feeds one round of input through.
class Capture : public inputtest::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        if (IsSkipped()) return;
        sim = std::make_unique<JoystickSimulator>(&cloud);
        sim->addBindingObserver(&observer);
        // Constructing the simulator on an empty cloud has already written the defaults, so
        // saved() has to count from here.
        writesBefore = cloud.writes;
    }
    void TearDown() override {
        // The simulator knows the observer's address, and the observer, declared later, would be
        // destroyed first; resetting here ends the simulator while the observer still exists.
        sim.reset();
        InputTest::TearDown();
    }
    void capture(int set, A action) {
        sim->captureSet = set;
        sim->captureAction = static_cast<int32_t>(action);
        sim->mode = SimulatorMode::Capturing;
    }
    void step() {
        // The input is gathered first; the other way round the simulator would see each event a
        // step late.
        tick();
        sim->updateSimulator();
    }
    bool saved() const { return cloud.writes > writesBefore; }

    FakeCloud cloud;
    std::unique_ptr<JoystickSimulator> sim;
    CountingObserver observer;
    int writesBefore = 0;
};

TEST_F(Capture, AKeyBeatsAControllerButtonInTheSameTick) {
    inputtest::VirtualPad& pad = attachGamePad();
    step();
    capture(1, A::Right);
    // The higher index goes down first, so the result shows that the index decides and not the
    // order of pressing.
    pressKey(50);
    pressKey(47);
    pad.button(3, true);
    step();
    EXPECT_EQ(sim->bindings.keys[1][1], 47);  // the lowest held key
    EXPECT_EQ(sim->bindings.joystickAssigned[1], 0);
    EXPECT_EQ(sim->bindings.buttons[1][1], defaultBindings().buttons[1][1]);
    EXPECT_EQ(observer.calls, 1);
    EXPECT_TRUE(saved());
    EXPECT_EQ(cloud.files["input_bindings.bin"], fileOf(sim->bindings));
    EXPECT_EQ(sim->mode, SimulatorMode::Capturing);  // ending it is the dialog's business
}

// A tap shorter than a step still went down: it binds, and it ranks by its index with the keys
// held at the step. A key only let go since the last step (held before the capture) binds nothing.
TEST_F(Capture, AKeyTappedBetweenTwoStepsIsAPress) {
    const struct {
        const char* what;
        std::vector<int> tapped, held, released;
        int bound;  // -1: nothing
    } cases[] = {
        {"a tap alone", {41}, {}, {}, 41},
        {"a tap below a held key", {39}, {41}, {}, 39},
        {"a held key below a tap", {50}, {47}, {}, 47},
        {"a release alone", {}, {}, {41}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // These keys are down before the capture starts, so that the only thing seen during it is
        // their release.
        for (int k : c.released) pressKey(k);
        step();
        capture(1, A::Fire);
        // By the last case this holds 47 from the case before, so wrongly binding the released 41
        // would show.
        const int32_t before = sim->bindings.keys[1][4];
        const int callsBefore = observer.calls;
        for (int k : c.tapped) {
            pressKey(k);
            releaseKey(k);
        }
        for (int k : c.held) pressKey(k);
        for (int k : c.released) releaseKey(k);
        step();
        EXPECT_EQ(sim->bindings.keys[1][4], c.bound < 0 ? before : c.bound);
        EXPECT_EQ(observer.calls, callsBefore + (c.bound < 0 ? 0 : 1));
        for (int k : c.held) releaseKey(k);
        // Leaves the capture before the step that takes in the releases, so that clean-up cannot
        // bind anything and the next case starts with the keys up.
        sim->mode = SimulatorMode::DialogOpen;
        step();
    }
}

TEST_F(Capture, AButtonOnTheOtherSetsControllerSwapsTheControllers) {
    attachGamePad();
    inputtest::VirtualPad& second = attachGamePad();
    step();
    capture(1, A::Fire);
    second.button(3, true);
    step();
    // By default set 0 is on controller 1 and set 1 on controller 0. Moving set 1 to controller 1
    // hands its old controller to set 0, so the two sets never end up sharing one here.
    EXPECT_EQ(sim->bindings.controller[1], 1);
    EXPECT_EQ(sim->bindings.controller[0], 0);
    EXPECT_EQ(sim->bindings.buttons[1][4], 3);
    // An axis entry other than 0 would win over the new button, so it has to be cleared.
    EXPECT_EQ(sim->bindings.axes[1][4], 0);
    EXPECT_EQ(sim->bindings.joystickAssigned[1], 1);
    EXPECT_EQ(observer.calls, 1);
}

TEST_F(Capture, AnAxisIsTakenByAFlickNotByAHeldDeflection) {
    inputtest::VirtualPad& pad = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 2, 0);
    pad.axis(1, 32767);  // held over from before the capture
    step();
    capture(1, A::Left);
    // Axis 1 has not moved since the last step, so its full deflection does not count. Axis 0 then
    // changes by about 0.24, too little, and next by about 1.24, from 0.24 to -1, which binds it.
    step();
    EXPECT_EQ(observer.calls, 0);
    pad.axis(0, 8000);  // a change of about 0.24
    step();
    EXPECT_EQ(observer.calls, 0);
    pad.axis(0, -32768);
    step();
    ASSERT_EQ(observer.calls, 1);
    EXPECT_EQ(sim->bindings.axes[1][0], -1);
    // The old button can stay, since the axis entry takes precedence over it.
    EXPECT_EQ(sim->bindings.buttons[1][0], defaultBindings().buttons[1][0]);
    EXPECT_EQ(sim->joystickBindingName(1, A::Left), "CTRL #00, AXIS #00 NEG");
}

TEST_F(Capture, NothingIsCapturedOutsideTheCaptureMode) {
    inputtest::VirtualPad& pad = attachGamePad();
    sim->mode = SimulatorMode::DialogOpen;
    pressKey(47);
    pad.button(0, true);
    step();
    EXPECT_EQ(observer.calls, 0);
    EXPECT_FALSE(saved());
}

}  // namespace
