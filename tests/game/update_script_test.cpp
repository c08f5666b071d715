/*
 * Checks the entity script interpreter one frame at a time. A test writes script words into free
 * memory, points entity 3 at them and calls run, which carries out commands until one of them ends
 * the frame. The script pointer, loop state and return address live in the entity record, so the
 * next run resumes where the last one stopped. Tests then compare the record's position, frame,
 * step and pointer with values worked out by hand. Behaviours, called routines and inline code are
 * faked, so they can inspect or disturb the registers in mid-script.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/update_fixture.h"

namespace game::update::test {
namespace {

constexpr uint32_t kScriptAnimTable = 0x121000;
constexpr int kE = 3;  // the entity under test

class Script : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        place(kE, 100, 50);
        setLong(kE, kEntityScriptPtr, kScript);
        setA(6, record(kE));
    }
    vxtest::CallResult run() {
        // A6 names the entity to the interpreter and is loaded afresh before each run, so a test
        // need not care what the previous run left there.
        setA(6, record(kE));
        return call(entry::kRunEntityScript);
    }
    uint32_t scriptPtr() const { return longOf(kE, kEntityScriptPtr); }
    // The 8-way step of the game's velocity helper.
    void fakeVelocity() {
        // D0 brings the speed in and takes x out; D1 brings the direction in and takes y out.
        // Codes other than 1, 2, 4 and 8 give a zero step here, so the walks in these tests go
        // along one axis.
        fakeRoutine(entry::kVelocityFromDirection, [] {
            const int16_t s = static_cast<int16_t>(Sim68k::D(0).getWord());
            int16_t x = 0, y = 0;
            switch (Sim68k::D(1).getWord()) {
                case 1: y = static_cast<int16_t>(-s); break;
                case 2: y = s; break;
                case 4: x = static_cast<int16_t>(-s); break;
                case 8: x = s; break;
                default: break;
            }
            Sim68k::D(0).setWord(static_cast<uint16_t>(x));
            Sim68k::D(1).setWord(static_cast<uint16_t>(y));
        });
    }
};

// The first variant is active but has a null script pointer; the second has a script but is
// inactive. Motion bits left at 0x0A show that no frame step ran, as one would have cleared them.
TEST_F(Script, NothingRunsWithoutAScriptOrWhileInactive) {
    words(kScript, {5, 1, 1});
    for (int variant = 0; variant < 2; ++variant) {
        place(kE, 100, 50, variant == 0 ? 0x80 : 0x40);
        setLong(kE, kEntityScriptPtr, variant == 0 ? 0 : kScript);
        setByte(kE, kEntityMotionBits, 0x0A);
        run();
        EXPECT_EQ(wordOf(kE, kEntityX), 100);
        EXPECT_EQ(wordOf(kE, kEntityFrame), 0);
        EXPECT_EQ(byteOf(kE, kEntityMotionBits), 0x0A);
    }
}

// A frame step is three words: frame, dx, dy. From x 3 a dx of -5 wraps to 0xFFFE instead of
// stopping at 0. The frame word 0xFFFF means keep the frame, although its high byte matches
// command 1, so the interpreter has to tell it from a command.
TEST_F(Script, FrameStepsMoveWithoutClampingAndClearMotionBits) {
    words(kScript, {9, static_cast<uint16_t>(-5), 2, 0xFFFF, 1, static_cast<uint16_t>(-1), 0, 0, 0});
    setWord(kE, kEntityX, 3);
    setByte(kE, kEntityMotionBits, 5);
    run();
    EXPECT_EQ(wordOf(kE, kEntityX), 0xFFFE);
    EXPECT_EQ(wordOf(kE, kEntityY), 52);
    EXPECT_EQ(wordOf(kE, kEntityStepX), 0xFFFB);
    EXPECT_EQ(wordOf(kE, kEntityFrame), 9);
    EXPECT_EQ(byteOf(kE, kEntityMotionBits), 0);
    EXPECT_EQ(scriptPtr(), kScript + 6);
    setByte(kE, kEntityMotionBits, 5);
    run();  // 0xFFFF keeps the frame
    EXPECT_EQ(wordOf(kE, kEntityFrame), 9);
    EXPECT_EQ(wordOf(kE, kEntityX), 0xFFFF);
    EXPECT_EQ(wordOf(kE, kEntityStepY), 0xFFFF);
    EXPECT_EQ(byteOf(kE, kEntityMotionBits), 0);
    run();  // 0x0000 is frame 0
    EXPECT_EQ(wordOf(kE, kEntityFrame), 0);
}

// Unlike a plain frame step, these commands stop at x 0: 3 - 6 would be -3. The stored step
// remains the full -6 and is not cut to the distance covered, so the next reduced step works from
// it: two thirds of -6 is -4, and 3 - 4 is held at 0 again.
TEST_F(Script, WalkAndReducedStepHoldAtZero) {
    fakeVelocity();
    // Walk left at speed 9 (6 after the third) from x 3, then a reduced step of the stored (-6, 0).
    words(kScript, {cmd(kWalk, 4), 21, cmd(kReducedStep, 0x90), cmd(kReducedStep, 12)});
    setWord(kE, kEntityX, 3);
    setWord(kE, kEntitySpeed, 9);
    setByte(kE, kEntityMotionBits, 3);
    run();
    EXPECT_EQ(wordOf(kE, kEntityX), 0);
    EXPECT_EQ(wordOf(kE, kEntityStepX), 0xFFFA);
    EXPECT_EQ(wordOf(kE, kEntityFrame), 21);
    EXPECT_EQ(byteOf(kE, kEntityMotionBits), 0);
    setWord(kE, kEntityX, 3);
    run();  // operand 0x90 leaves the frame
    EXPECT_EQ(wordOf(kE, kEntityX), 0);
    EXPECT_EQ(wordOf(kE, kEntityFrame), 21);
    EXPECT_EQ(wordOf(kE, kEntityStepX), 0xFFFA);
    run();
    EXPECT_EQ(wordOf(kE, kEntityFrame), 12);
}

// A speed of 3 moves the entity 2 pixels, from 100 to 102. With the route bit set, the route speed
// of 5 is used without reduction, giving 107. Each walk takes two words, so two of them move the
// pointer on by 8 bytes.
TEST_F(Script, WalkUsesTwoThirdsOfTheSpeedOrTheRouteSpeed) {
    fakeVelocity();
    words(kScript, {cmd(kWalk, 8), 3, cmd(kWalk, 8), 3});
    setWord(kE, kEntitySpeed, 3);
    pokeWord(var(kRouteSpeed), 5);
    run();
    EXPECT_EQ(wordOf(kE, kEntityX), 102);
    EXPECT_EQ(wordOf(kE, kEntityStepX), 2);
    EXPECT_EQ(wordOf(kE, kEntityStepY), 0);
    setByte(kE, kEntityBehaviourFlags, 1u << kOnRouteBit);
    run();
    EXPECT_EQ(wordOf(kE, kEntityX), 107);
    EXPECT_EQ(scriptPtr(), kScript + 8);
}

// Two thirds of (6, -3) is (4, -2), so two runs go from (100, 50) to (108, 46). The stored step
// must stay as it was; if the reduced one were written back, the second run would move less.
TEST_F(Script, ReducedStepMovesTwoThirdsOfTheStoredStepEachTime) {
    words(kScript, {cmd(kReducedStep, 4), cmd(kReducedStep, 5)});
    setWord(kE, kEntityStepX, 6);
    setWord(kE, kEntityStepY, static_cast<uint16_t>(-3));
    run();
    run();
    EXPECT_EQ(wordOf(kE, kEntityX), 108);
    EXPECT_EQ(wordOf(kE, kEntityY), 46);
    EXPECT_EQ(wordOf(kE, kEntityStepX), 6);
    EXPECT_EQ(wordOf(kE, kEntityStepY), 0xFFFD);
    EXPECT_EQ(wordOf(kE, kEntityFrame), 5);
}

// None of these commands ends the frame, so one run goes through them all to the frame step. The
// view position replaces the (5, 6) set before it: 1000 + 10 and 2000 - 20, then the step adds (1,
// 1) for (1011, 1981).
TEST_F(Script, ContinuingCommandsTakeEffectInTheSameFrame) {
    // Position, view position and frame delta, then animation 2 whose first word is a frame step.
    pokeWord(var(kCameraX), 1000);
    pokeWord(var(kCameraY), 2000);
    words(kScriptAnimTable, {0, 0, 0x40});
    // The table entry is a byte offset from the table's own start: entry 2 holds 0x40, so the
    // animation begins here, and its three words end at 0x46.
    words(kScriptAnimTable + 0x40, {33, 1, 1});
    setLong(kE, kEntityAnimTablePtr, kScriptAnimTable);
    setWord(kE, kEntityAnimIndex, 7);
    words(kScript, {cmd(kSetPosition), 5, 6, cmd(kSetViewPosition), 10, static_cast<uint16_t>(-20),
                    cmd(kSkipWord), 0xBEEF, cmd(kSetAnimation), 2});
    setD(1, 0x11111111);
    run();
    EXPECT_EQ(wordOf(kE, kEntityX), 1011);
    EXPECT_EQ(wordOf(kE, kEntityY), 1981);
    EXPECT_EQ(wordOf(kE, kEntityFrame), 33);
    EXPECT_EQ(wordOf(kE, kEntityAnimIndex), 2);
    EXPECT_EQ(wordOf(kE, kEntityPrevAnimIndex), 7);
    EXPECT_EQ(scriptPtr(), kScriptAnimTable + 0x46);
}

// The limit is inclusive and the body runs before the test, so 0 to 3 takes four passes and 5 to 3
// still takes one. The counter keeps its last value within the limit: with the stored limit 5 and
// step 2 it goes 0, 2, 4 and stays at 4, since 6 would pass the limit.
TEST_F(Script, LoopsRunFromCounterToLimit) {
    struct Case {
        uint16_t counter, limit, step;
        int passes;
        uint16_t finalCounter;
    };
    const Case cases[] = {
        {0, 3, 1, 4, 3}, {5, 3, 1, 1, 5}, {3, 0, 0xFFFF, 4, 0}, {0, 0xFFFF, 2, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " to " << c.limit << " by " << int16_t(c.step));
        place(kE, 100, 50);
        setLong(kE, kEntityScriptPtr, kScript);
        setWord(kE, kLoopLimit, 5);  // kept by a negative limit word
        words(kScript, {cmd(kLoopSetup), c.counter, c.limit, c.step, cmd(kAddFrame), 1, cmd(kEndFrame),
                        cmd(kLoopStep), cmd(kEndAndDeactivate)});
        // Each pass ends its frame, so it needs a run of its own. The bound of 20 keeps a loop
        // that fails to end from hanging the test.
        for (int i = 0; i < 20 && (byteOf(kE, kEntityStateFlags) & 0x80) != 0; ++i) run();
        EXPECT_EQ(wordOf(kE, kEntityFrame), c.passes);
        EXPECT_EQ(wordOf(kE, kLoopCounter), c.finalCounter);
        EXPECT_EQ(byteOf(kE, kEntityStateFlags), 0x08);
        EXPECT_EQ(longOf(kE, kLoopStart), kScript + 8);
    }
}

// The record has room for one return address. Call offsets count from the operand word: 2 + 0x10
// reaches A at 0x12, and 0x14 + 0x10 reaches B at 0x24. B's call overwrites the return into main
// with 0x16, so A's own return goes to 0x16 again and frame 1 is not reached.
TEST_F(Script, AnInnerCallReplacesTheReturn) {
    // main: call A, frame 1; A: call B, frame 2, return; B: return.
    words(kScript, {cmd(kCallSub), 0x10, 1, 0, 0});
    words(kScript + 0x12, {cmd(kCallSub), 0x10, 2, 0, 0, cmd(kReturnSub)});
    words(kScript + 0x24, {cmd(kReturnSub)});
    run();
    EXPECT_EQ(wordOf(kE, kEntityFrame), 2);
    EXPECT_EQ(longOf(kE, kScriptReturn), kScript + 0x16);
    run();  // A's return leads to B's caller's follower again
    EXPECT_EQ(wordOf(kE, kEntityFrame), 2);
    EXPECT_EQ(scriptPtr(), kScript + 0x1C);
}

// Operand 1 switches the behaviour on without running it, 0x80 runs it at once, and 0 switches it
// off. The call command runs it whatever comes later in the script.
TEST_F(Script, BehaviourCommandsSwitchOrCallTheBehaviour) {
    constexpr uint32_t kBehaviour = 0x95E18;
    std::vector<uint32_t> seen;
    fakeRoutine(kBehaviour, [this, &seen] { seen.push_back(scriptPtr()); });
    words(kScript, {cmd(kBehaviourSwitch, 1), cmd(kBehaviourSwitch, 0x80), cmd(kCallBehaviour),
                    cmd(kBehaviourSwitch, 0), 4, 0, 0});
    setLong(kE, kEntityBehaviourPtr, kBehaviour);
    run();
    // The behaviour ran twice, its pointer already moved on, and the script went on in the frame.
    ASSERT_EQ(callsOf(kBehaviour).size(), 2u);
    EXPECT_EQ(callsOf(kBehaviour)[0].a[0], kBehaviour);
    EXPECT_EQ(callsOf(kBehaviour)[0].d[0], kBehaviour);
    EXPECT_EQ(seen, (std::vector<uint32_t>{kScript + 4, kScript + 6}));
    EXPECT_EQ(byteOf(kE, kEntityBehaviourFlags), 0);
    EXPECT_EQ(wordOf(kE, kEntityFrame), 4);
    // With a null behaviour pointer both commands do nothing and the script goes straight on to
    // frame 6.
    setLong(kE, kEntityBehaviourPtr, 0);
    words(kScript + 0x0E, {cmd(kBehaviourSwitch, 0x80), cmd(kCallBehaviour), 6, 0, 0});
    run();
    EXPECT_EQ(byteOf(kE, kEntityBehaviourFlags), 0);
    EXPECT_EQ(wordOf(kE, kEntityFrame), 6);
    EXPECT_EQ(callsOf(kBehaviour).size(), 2u);
}

TEST_F(Script, RoutinesAndInlineCodeSeeTheCommand) {
    constexpr uint32_t kRoutine = 0x95E18;
    constexpr uint32_t kCodeBlock = 0x9FEB0;  // a script block's code, right behind its command
    fakeRoutine(kRoutine, [this] {
        EXPECT_EQ(scriptPtr(), kScript + 6);
        // The routine moves the script elsewhere and wipes the registers except A6 and the stack
        // pointer. The interpreter therefore has to read its position back from the record after
        // the call and may keep nothing in registers across it.
        pokeLong(record(kE) + kEntityScriptPtr, kCodeBlock - 2);
        for (int i = 0; i < 7; ++i) Sim68k::A(i).value = 0;
        for (int i = 0; i < 8; ++i) Sim68k::D(i).value = 0;
        Sim68k::A(6).value = static_cast<int32_t>(record(kE));
    });
    // Inline code receives its command's address in A0 and returns in A0 the place where the
    // script continues, here 0x40 bytes into kScript.
    fakeRoutine(kCodeBlock, [] { Sim68k::A(0).value = static_cast<int32_t>(kScript + 0x40); });
    // The two operand words form the long 0x00095E18, the routine's address.
    words(kScript, {cmd(kCallRoutine), 0x0009, 0x5E18});
    words(kCodeBlock - 2, {cmd(kInlineCode)});
    words(kScript + 0x40, {8, 0, 0});
    setD(3, 0x33);
    run();
    ASSERT_EQ(callsOf(kRoutine).size(), 1u);
    EXPECT_EQ(callsOf(kRoutine)[0].a[0], kScript);
    EXPECT_EQ(callsOf(kRoutine)[0].a[1], kRoutine);
    ASSERT_EQ(callsOf(kCodeBlock).size(), 1u);
    EXPECT_EQ(callsOf(kCodeBlock)[0].a[0], kCodeBlock - 2);
    EXPECT_EQ(wordOf(kE, kEntityFrame), 8);
    EXPECT_EQ(scriptPtr(), kScript + 0x46);
}

// Hiding clears state bit 0x40, so 0xC0 becomes 0x80, and also ends the frame. The deactivating
// command leaves the pointer on itself, so a record made active again without a new script is
// deactivated once more.
TEST_F(Script, HideAndEndCommandsEndTheFrame) {
    words(kScript, {cmd(kHideFrame), cmd(kEndFrame), cmd(kEndAndDeactivate)});
    setByte(kE, kEntityStateFlags, 0xC0);
    run();
    EXPECT_EQ(byteOf(kE, kEntityStateFlags), 0x80);
    EXPECT_EQ(d(0), entry::kScriptNextWord);
    run();
    EXPECT_EQ(scriptPtr(), kScript + 4);
    run();
    EXPECT_EQ(byteOf(kE, kEntityStateFlags), 0x08);
    EXPECT_EQ(scriptPtr(), kScript + 4);
    setByte(kE, kEntityStateFlags, 0x80);
    run();  // made active again without a new script: the same command ends it
    EXPECT_EQ(byteOf(kE, kEntityStateFlags), 0x08);
}

TEST_F(Script, SurfaceSoundPlaysTheGroundsSoundWhenItHasOne) {
    constexpr uint32_t kTileInfo = 0x122000;
    constexpr uint32_t kSounds = 0x123000;
    pokeLong(var(kTileInfoTablePtr), kTileInfo);
    pokeLong(var(kSurfaceSoundTablePtr), kSounds);
    // Dropping the 0x4200 bits from tile 0x4305 leaves 0x105, which selects this byte. The low
    // bits of 0x93 give class 3, and the sound table has one word per class, so its sound is at
    // offset 6.
    pokeByte(kTileInfo + 0x105, 0x93);  // surface class 3
    pokeByte(kTileInfo + 0x106, 0x94);  // class 4: silent
    pokeWord(kSounds + 6, 17);
    uint16_t tile = 0x4305;  // tile graphic 0x105 under layer bits
    fakeRoutine(entry::kTileAttrAtHotspot, [&tile] { Sim68k::D(0).value = static_cast<int32_t>(uint32_t{tile} << 16 | 2u); });
    fakeRoutine(entry::kPlaySound);
    words(kScript, {cmd(kSurfaceSound), 1, 0, 0, cmd(kSurfaceSound), 2, 0, 0});
    setD(1, 0xAAAA5555);
    setA(0, 0x1234);
    run();
    ASSERT_EQ(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1] & 0xFFFF, 17u);
    EXPECT_EQ(wordOf(kE, kEntityFrame), 1);
    // Tile 0x106 is of the silent class, so the number of sound calls stays at one while the
    // script still goes on to its frame step.
    tile = 0x0306;
    run();
    EXPECT_EQ(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(wordOf(kE, kEntityFrame), 2);
}

TEST_F(Script, BadCommandsAndEndlessScriptsEndTheRun) {
    // A table word leading into the middle of a handler, and a goto to itself.
    pokeWord(kScriptCommandTable + 2 * kStall, 0x8D80A - kScriptCommandBase);
    words(kScript, {cmd(kStall)});
    const vxtest::CallResult bad = run();
    EXPECT_LT(bad.instructions, 100u);  // ended at once, not by the endless-run guard
    EXPECT_EQ(scriptPtr(), kScript);
    // The goto counts from its operand at byte 2, so -2 leads back to the command itself and the
    // frame would never end. The interpreter must give up by itself, within the instruction budget
    // and with the stack pointer restored.
    words(kScript, {cmd(kGoto), static_cast<uint16_t>(-2)});
    const uint32_t sp = a(7);
    testing::internal::CaptureStderr();
    const vxtest::CallResult endless = run();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(endless.budgetExceeded);
    EXPECT_EQ(a(7), sp);
    EXPECT_EQ(scriptPtr(), kScript);
    // Said the first time on this machine, whatever machines before it said; then not again.
    EXPECT_NE(said.find("never ends its frame"), std::string::npos) << said;
    // The second run captures stderr afresh, so empty text shows that the message is given once
    // per machine.
    testing::internal::CaptureStderr();
    run();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace game::update::test
