/*
 * Tests small routines embedded in animation scripts: dying, facing, movement, hops, spawning and
 * the defeat of the boss. block() runs one of them and returns A0, the address where the script
 * goes on, so an expected address shows which branch was taken. The rest is checked through the
 * entity record, game variables and calls to faked routines. Hops, SpawnerBlocks and BossDefeat
 * add their own fakes to the common fixture. Blocks that belong together pass state through the
 * record or variables, so they must run in script order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/behaviours_shot_fixture.h"

namespace game::behaviours::shot_test {
namespace {

class ScriptBlocks : public ShotsAndBlocksTest {
protected:
    void SetUp() override {
        ShotsAndBlocksTest::SetUp();
        useRecord(4);
        setB(kEntityStateFlags, 0xC0);
    }
    // Runs the block whose code is at `code` as the inline-code command does; returns its A0.
    uint32_t block(uint32_t code) {
        // A0 starts two bytes before the code, at the command word, since the blocks work out
        // their continuation from it.
        setA(0, code - 2);
        run(code);
        return a(0);
    }
};

// The dying bit is 0x08: 0xC1 becomes 0xC9 with the other bits kept, and a record already at 0xC9
// does not change.
TEST_F(ScriptBlocks, DyingBlocksSetOnlyTheDyingBit) {
    struct Case {
        uint32_t code, goOn;
    };
    for (const Case& c : {Case{entry::kStartDyingScriptA, 0xA05AA}, Case{entry::kStartDyingScriptB, 0xA0664},
                          Case{entry::kStartDyingScriptC, 0xA06B4}}) {
        for (int flags : {0xC1, 0xC9}) {
            setB(kEntityStateFlags, static_cast<uint8_t>(flags));
            EXPECT_EQ(block(c.code), c.goOn);
            EXPECT_EQ(b(kEntityStateFlags), 0xC9);
        }
    }
}

// Clockwise from up, the frame rises by 5 for each eighth of a turn: 2, 7, 12 and so on to 2 + 7 x
// 5 = 37. Both words start at 0xFFFF so that a partial write would show. The script goes on 0x12
// bytes after the start of the block.
TEST_F(ScriptBlocks, FacingBlocksSetFacingAndFrame) {
    struct Case {
        uint32_t code;
        uint16_t facing, frame;
    };
    for (const Case& c : {Case{entry::kFaceUpScript, 1, 2}, Case{entry::kFaceUpRightScript, 9, 7},
                          Case{entry::kFaceRightScript, 8, 12}, Case{entry::kFaceDownRightScript, 10, 17},
                          Case{entry::kFaceDownScript, 2, 22}, Case{entry::kFaceDownLeftScript, 6, 27},
                          Case{entry::kFaceLeftScript, 4, 32}, Case{entry::kFaceUpLeftScript, 5, 37}}) {
        setW(kEntityFacing, 0xFFFF);
        setW(kEntityFrame, 0xFFFF);
        EXPECT_EQ(block(c.code), c.code + 0x12);
        EXPECT_EQ(w(kEntityFacing), c.facing);
        EXPECT_EQ(w(kEntityFrame), c.frame);
        EXPECT_EQ(b(kEntityMotionBits), 0);
    }
}

// A previous animation of 2 registers nothing, while 3 does. D0 is filled with ones first to show
// that the identifier, the high byte of 0x8100, arrives as a clean 0x81 with no leftover upper
// bits.
TEST_F(ScriptBlocks, AnActivationTargetCountsForItsDestroyer) {
    fakeRoutine(entry::kRegisterActivation);
    setW(kEntityControlMode, 0x8100);
    setW(kEntityPrevAnimIndex, 2);
    setW(kEntityAnimIndex, 4);
    EXPECT_EQ(block(entry::kCountActivationScript), 0xA05D2u);
    EXPECT_EQ(callsOf(entry::kRegisterActivation).size(), 0u);
    setW(kEntityPrevAnimIndex, 3);
    setD(0, 0xFFFFFFFF);
    EXPECT_EQ(block(entry::kCountActivationScript), 0xA05EEu);
    ASSERT_EQ(callsOf(entry::kRegisterActivation).size(), 1u);
    EXPECT_EQ(callsOf(entry::kRegisterActivation)[0].d[0], 0x81u);
    EXPECT_EQ(w(kEntityAnimIndex), 1);
    EXPECT_EQ(w(kEntityPrevAnimIndex), 3);

    // The second block starts animation 1, but the script goes on at its own continuation.
    const uint32_t table = 0x150000;
    // The table holds word offsets, so the entry for animation 1 lies at byte 2, and the script
    // address is the table address plus 0x40. D1 must survive the start.
    pokeWord(table + 2, 0x40);
    setL(kEntityAnimTablePtr, table);
    setW(kEntityAnimIndex, 6);
    setD(1, 0x11112222);
    EXPECT_EQ(block(entry::kActivationAnimScript), 0xA063Au);
    EXPECT_EQ(w(kEntityPrevAnimIndex), 6);
    EXPECT_EQ(w(kEntityAnimIndex), 1);
    EXPECT_EQ(l(kEntityScriptPtr), table + 0x40);  // replaced by the interpreter with A0
    EXPECT_EQ(d(1), 0x11112222u);
    // With no table the start does nothing: the previous animation stays 6 and the script pointer
    // 0, yet the continuation is the same.
    setL(kEntityAnimTablePtr, 0);
    setL(kEntityScriptPtr, 0);
    EXPECT_EQ(block(entry::kActivationAnimScript), 0xA063Au);
    EXPECT_EQ(w(kEntityPrevAnimIndex), 6);
    EXPECT_EQ(l(kEntityScriptPtr), 0u);
}

// One block works out the count, the other moves and repeats until it leaves by the second
// address. The final call moves too, so 81 steps of 3 lead from 1000 to 1243. Speed 0 and range 0
// both fall back to 6 steps, and range 255 ends after a single one.
TEST_F(ScriptBlocks, MoveAlongFacingCountsItsSteps) {
    eightWayVelocity();
    struct Case {
        uint8_t speed, range;
        uint16_t facing;
        int steps;
        int16_t dx, dy;  // one step
    };
    for (const Case& c : {Case{3, 10, 8, 81, 3, 0}, Case{3, 10, 9, 81, 2, -2}, Case{0, 10, 8, 6, 0, 0},
                          Case{5, 0, 4, 6, -5, 0}, Case{1, 255, 2, 1, 0, 1}}) {
        setB(kEntityShotSpeed, c.speed);
        setB(kEntityShotRange, c.range);
        setW(kEntityFacing, c.facing);
        setW(kEntityX, 1000);
        setW(kEntityY, 1000);
        ASSERT_EQ(block(entry::kMoveCountScript), 0xA0E40u);
        int steps = 0;
        uint32_t goOn = 0xA0E70;
        // The limit of 300 keeps a count that never ends from hanging the test; the check after
        // the loop then fails.
        while (goOn == 0xA0E70 && steps < 300) {
            goOn = block(entry::kMoveStepScript);
            ++steps;
        }
        EXPECT_EQ(goOn, 0xA0E7Cu);
        EXPECT_EQ(steps, c.steps) << int{c.speed} << " " << int{c.range};
        EXPECT_EQ(sw(kEntityStepX), c.dx);
        EXPECT_EQ(sw(kEntityX), 1000 + c.dx * c.steps);
        EXPECT_EQ(sw(kEntityY), 1000 + c.dy * c.steps);
    }
}

TEST_F(ScriptBlocks, SmallMovementBlocks) {
    fakeRoutine(entry::kPlaySound);
    setD(1, 0xABCD1234);
    EXPECT_EQ(block(entry::kSoundCueScript), 0xA1026u);
    ASSERT_FALSE(callsOf(entry::kPlaySound).empty());
    EXPECT_EQ(callsOf(entry::kPlaySound).back().d[1] & 0xFFFF, 97u);
    EXPECT_EQ(d(1), 0xABCD1234u);

    // The layer is taken from the tile level 3, not from the entity's own layer 1: lifting off
    // gives 5, two above the tile, and landing gives 3.
    levelUnderHotspot(3);
    setW(kEntityLayer, 1);
    EXPECT_EQ(block(entry::kLiftOffLayerScript), 0xA127Eu);
    EXPECT_EQ(w(kEntityLayer), 5);
    EXPECT_EQ(block(entry::kLandOnLayerScript), 0xA12A2u);
    EXPECT_EQ(w(kEntityLayer), 3);

    struct Case {
        uint16_t route;
        uint32_t goOn;
    };
    // Only 1, 3, 5 and 7 branch. 0x101 does not, so the whole word is compared and not just its
    // low byte. The number is cleared by the block, which makes a second run take the default way.
    for (const Case& c : {Case{1, 0xA139A}, Case{3, 0xA13A4}, Case{5, 0xA13AE}, Case{7, 0xA13B8}, Case{0, 0xA1390},
                          Case{2, 0xA1390}, Case{4, 0xA1390}, Case{0x101, 0xA1390}}) {
        setW(kEntityRouteNumber, c.route);
        EXPECT_EQ(block(entry::kBranchOnRouteNumberScript), c.goOn) << c.route;
        EXPECT_EQ(w(kEntityRouteNumber), 0);
        EXPECT_EQ(block(entry::kBranchOnRouteNumberScript), 0xA1390u);
    }
}

class Hops : public ScriptBlocks {
protected:
    void SetUp() override {
        ScriptBlocks::SetUp();
        eightWayVelocity();
        fakeRoutine(entry::kPlaySound);
        // Numbers the octants clockwise from up: up 0, right 2, down 4, and 6 for what remains,
        // which covers left.
        fakeRoutine(entry::kDirectionToOctant, [] {
            const uint16_t code = Sim68k::D(0).getWord() & 15;
            Sim68k::D(0).setWord(code == 1 ? 0 : code == 8 ? 2 : code == 2 ? 4 : 6);
        });
        // The airborne step: record the arc bytes it sees and move by the step.
        fakeRoutine(entry::kAirborneMotionBehaviour, [this] {
            seen_.push_back({static_cast<int8_t>(b(kEntityArcSpeed)), b(kEntityArcHeight)});
            setW(kEntityX, static_cast<uint16_t>(w(kEntityX) + w(kEntityStepX)));
        });
        setW(kEntitySpeed, 6);
        pokeWord(var(kRouteSpeed), 9);
    }
    struct Arc {
        int8_t speed;
        uint8_t height;
        bool operator==(const Arc&) const = default;
    };
    std::vector<Arc> seen_;
};

// Take-off sets the arc height to the 10 steps and the arc speed to half of that, 5. By the tenth
// step the airborne routine has seen height 1 and speed -4. Ten steps of 4 lead from 100 to 140,
// and the eleventh call only lands. The quiet variant plays no sound, keeps the motion bits and
// sets class 1 on landing; the other clears the motion bits and leaves the class at 0.
TEST_F(Hops, AHopTakesTenStepsAndLandsOnTheEleventh) {
    struct Case {
        bool quiet;
        uint32_t right, frame, takeOff, step;
        uint32_t goOnStart, goOnFrame, goOnTakeOff, goOnAirborne, goOnLanded;
        uint16_t firstFrame, changedFrame;
        int changeAt;  // step after which the frame changed
    };
    for (const Case& c : {Case{false, entry::kHopRightScript, entry::kHopFrameScript, entry::kHopTakeOffScript,
                               entry::kHopStepScript, 0xA169A, 0xA16BA, 0xA16FE, 0xA1770, 0xA171E, 8, 9, 4},
                          Case{true, entry::kQuietHopRightScript, entry::kQuietHopFrameScript,
                               entry::kQuietHopTakeOffScript, entry::kQuietHopStepScript, 0xA23F4, 0xA2416, 0xA2452,
                               0xA24DA, 0xA248C, 11, 10, 8}}) {
        seen_.clear();
        setB(kEntityClass, 0);
        setB(kEntityMotionBits, 0x0F);
        setW(kEntityX, 100);
        setW(kEntityStepX, 0);
        const size_t sounds = callsOf(entry::kPlaySound).size();
        EXPECT_EQ(block(c.right), c.goOnStart);
        EXPECT_EQ(w(kEntityFacing), 8);
        EXPECT_EQ(w(kHopSteps), 10);
        EXPECT_EQ(sw(kEntityStepX), 4);  // twoThirds(6)
        EXPECT_EQ(w(kEntityX), 100);
        EXPECT_EQ(block(c.frame), c.goOnFrame);
        EXPECT_EQ(w(kEntityFrame), c.firstFrame);
        setD(1, 0x0BADF00D);
        EXPECT_EQ(block(c.takeOff), c.goOnTakeOff);
        EXPECT_EQ(d(1), 0x0BADF00Du);
        EXPECT_EQ(callsOf(entry::kPlaySound).size(), sounds + (c.quiet ? 0 : 1));
        EXPECT_EQ(b(kEntityArcHeight), 10);
        EXPECT_EQ(b(kEntityArcSpeed), 5);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(block(c.step), c.goOnAirborne);
            EXPECT_EQ(w(kEntityFrame), i >= c.changeAt ? c.changedFrame : c.firstFrame) << i;
            EXPECT_EQ(b(kEntityMotionBits), c.quiet ? 0x0F : 0);
        }
        EXPECT_EQ(b(kEntityClass), 0);
        EXPECT_EQ(block(c.step), c.goOnLanded);
        EXPECT_EQ(b(kEntityClass), c.quiet ? 1 : 0);
        EXPECT_EQ(w(kEntityX), 140);
        ASSERT_EQ(seen_.size(), 10u);
        EXPECT_EQ(seen_.front(), (Arc{5, 10}));
        EXPECT_EQ(seen_.back(), (Arc{-4, 1}));
    }
}

// Flag 0x10 makes the step block recompute the step from the route speed: two thirds of 9 is 6, in
// place of the 4 chosen at the start. After three of ten steps 7 are left, so a take-off there
// gives height 7 and speed 7 / 2 = 3.
TEST_F(Hops, ARouteFollowerStepsAtTheRouteSpeedAndTakeOffReadsTheStepsLeft) {
    setB(kEntityBehaviourFlags, 0x10);
    block(entry::kHopDownScript);
    EXPECT_EQ(sw(kEntityStepY), 4);  // the start takes its own speed
    block(entry::kHopStepScript);
    EXPECT_EQ(sw(kEntityStepY), 6);  // twoThirds(9)
    block(entry::kHopStepScript);
    block(entry::kHopStepScript);
    EXPECT_EQ(w(kHopSteps), 7);
    block(entry::kHopTakeOffScript);
    EXPECT_EQ(b(kEntityArcHeight), 7);
    EXPECT_EQ(b(kEntityArcSpeed), 3);
    // The left entry runs straight into the common start.
    block(entry::kQuietHopLeftScript);
    EXPECT_EQ(w(kEntityFacing), 4);
    EXPECT_EQ(w(kHopSteps), 10);
    EXPECT_EQ(sw(kEntityStepX), -4);
}

class SpawnerBlocks : public ScriptBlocks {
protected:
    void SetUp() override {
        ScriptBlocks::SetUp();
        fakeRoutine(entry::kPlaySound);
        fakeRoutine(entry::kPlaceStaticShotAtOwner);
        fakeRoutine(entry::kFireWeapon);
        // spawnEnemy: the next enemy record at (D6, D7), layer 1; or the null record when full.
        fakeRoutine(entry::kSpawnEnemy, [this] {
            const uint32_t rec = full_ ? var(kNullEntity) : record(10 + spawned_++);
            Sim68k::writeWord(rec + kEntityX, Sim68k::D(6).getWord());
            Sim68k::writeWord(rec + kEntityPrevX, Sim68k::D(6).getWord());
            Sim68k::writeWord(rec + kEntityY, Sim68k::D(7).getWord());
            Sim68k::writeWord(rec + kEntityPrevY, Sim68k::D(7).getWord());
            Sim68k::writeWord(rec + kEntityLayer, 1);
            Sim68k::A(4).value = static_cast<int32_t>(rec);
            Sim68k::D(0).value = full_ ? -1 : 0;
            Sim68k::D(7).value = 0x7777;
        });
        // Random bytes in turn from a list.
        fakeRoutine(entry::kRandomByte, [this] { Sim68k::D(0).setWord(randoms_[draws_++ % randoms_.size()]); });
        setW(kEntityX, 200);
        setW(kEntityY, 300);
        setW(kEntityLayer, 2);
        setB(kEntityShotSpeed, 7);
    }
    int spawned_ = 0;
    bool full_ = false;
    std::vector<uint16_t> randoms_{0x017F, 0x0100};  // +31, -32: only the low six bits count
    size_t draws_ = 0;
};

// The weapon block enters through kFireWeaponKind with kind 25 in the whole of D0. The static shot
// blocks differ in the frame passed in D4 and each go on 0x12 bytes after their start.
TEST_F(SpawnerBlocks, FiringAndStaticShotBlocks) {
    EXPECT_EQ(block(entry::kFireWeaponKindScript), 0xA181Eu);
    ASSERT_FALSE(callsOf(entry::kFireWeapon).empty());
    EXPECT_EQ(callsOf(entry::kFireWeapon).back().address, entry::kFireWeaponKind);
    EXPECT_EQ(callsOf(entry::kFireWeapon).back().d[0], 25u);
    struct Case {
        uint32_t code, frame;
    };
    for (const Case& c : {Case{entry::kPlaceStaticShotScriptA, 14}, Case{entry::kPlaceStaticShotScriptB, 15},
                          Case{entry::kPlaceStaticShotScriptC, 16}}) {
        EXPECT_EQ(block(c.code), c.code + 0x12);
        ASSERT_FALSE(callsOf(entry::kPlaceStaticShotAtOwner).empty());
        EXPECT_EQ(callsOf(entry::kPlaceStaticShotAtOwner).back().d[4], c.frame);
    }
}

// Zero is not yet expired: the timer must be negative, here 0xFFFF, before it is loaded with the
// period of 40. The two outcomes lead to different script addresses.
TEST_F(SpawnerBlocks, TheReloadPieceReloadsOnlyANegativeTimer) {
    setW(kEntityReloadPeriod, 40);
    setW(kEntityReloadTimer, 0);
    EXPECT_EQ(block(entry::kSpawnerReloadScript), 0xA1F72u);
    EXPECT_EQ(w(kEntityReloadTimer), 0);
    setW(kEntityReloadTimer, 0xFFFF);
    EXPECT_EQ(block(entry::kSpawnerReloadScript), 0xA1F68u);
    EXPECT_EQ(w(kEntityReloadTimer), 40);
}

// The shot speed field of the spawner holds the value passed in D0, 7. The position is offset by 8
// and 20, so (200, 300) becomes (208, 320). A failed spawn still raises the counter and plays the
// sound, giving 2 of each.
TEST_F(SpawnerBlocks, OneEnemyIsSpawnedBelowTheSpawnerAndCountedEvenWhenThePoolIsFull) {
    setD(1, 0x5A5A5A5A);
    EXPECT_EQ(block(entry::kSpawnOneEnemyScript), 0xA2004u);
    ASSERT_FALSE(callsOf(entry::kSpawnEnemy).empty());
    const auto& call = callsOf(entry::kSpawnEnemy).back();
    EXPECT_EQ(call.d[0], 7u);
    EXPECT_EQ(call.d[6] & 0xFFFF, 208u);
    EXPECT_EQ(call.d[7] & 0xFFFF, 320u);
    EXPECT_EQ(d(1), 0x5A5A5A5Au);
    full_ = true;
    block(entry::kSpawnOneEnemyScript);
    EXPECT_EQ(peekWord(var(kEnemiesSpawnedCount)), 2);
    EXPECT_EQ(callsOf(entry::kPlaySound).size(), 2u);
}

// The weapon power field is the size of the group, and a size of 0 makes no sound. For a larger
// group the sound plays once, not once per enemy.
TEST_F(SpawnerBlocks, AGroupIsScatteredAndPutBackWhereItCannotStand) {
    setW(kEntityWeaponPower, 0);
    EXPECT_EQ(block(entry::kSpawnEnemyGroupScript), 0xA20DAu);
    EXPECT_EQ(spawned_, 0);
    EXPECT_EQ(callsOf(entry::kPlaySound).size(), 0u);

    // Per enemy: level and tile word under it after the scatter.
    struct Tile {
        uint16_t level, word;
        bool stays;
    };
    // An enemy keeps its scattered place only on the spawner's level 2 and with an accepted tile
    // word. 0x3000 is accepted although 0x1000 is not, so one bit alone does not decide.
    const Tile tiles[] = {{2, 0x0000, true}, {2, 0x3000, true}, {2, 0x0800, false}, {2, 0x1000, false}, {1, 0x0000, false}};
    size_t next = 0;
    fakeRoutine(entry::kTileAttrAtHotspot, [&] {
        const Tile& t = tiles[next++];
        Sim68k::D(0).value = static_cast<int32_t>((uint32_t{t.word} << 16) | t.level);
    });
    setW(kEntityWeaponPower, 5);
    setD(1, 0x5A5A5A5A);
    EXPECT_EQ(block(entry::kSpawnEnemyGroupScript), 0xA20DAu);
    EXPECT_EQ(spawned_, 5);
    EXPECT_EQ(draws_, 10u);
    ASSERT_EQ(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kPlaySound).back().d[1] & 0xFFFF, 36u);
    EXPECT_EQ(d(1), 0x5A5A5A5Au);
    EXPECT_EQ(peekWord(var(kEnemiesSpawnedCount)), 5);
    // Two draws are used per enemy, the first for X and the second for Y: 208 + 31 = 239 and 320 -
    // 32 = 288. A rejected enemy goes back to (208, 320). The layer follows the level separately,
    // so an enemy put back because of its tile word still gets layer 2.
    for (int i = 0; i < 5; ++i) {
        const uint32_t rec = record(10 + i);
        EXPECT_EQ(peekWord(rec + kEntityX), tiles[i].stays ? 208 + 31 : 208) << i;
        EXPECT_EQ(peekWord(rec + kEntityY), tiles[i].stays ? 320 - 32 : 320) << i;
        EXPECT_EQ(peekWord(rec + kEntityLayer), tiles[i].level == 2 ? 2 : 1) << i;
    }
    // The tile test ran on the new enemy, and A6 came back.
    ASSERT_GE(callsOf(entry::kTileAttrAtHotspot).size(), 1u);
    EXPECT_EQ(callsOf(entry::kTileAttrAtHotspot)[0].a[6], record(10));
}

class BossDefeat : public ScriptBlocks {
protected:
    void SetUp() override {
        ScriptBlocks::SetUp();
        fakeRoutine(entry::kBossExplosionSequence);
        // Overwrites A0 and D7, so the expected script address is reached only if the block keeps
        // its own A0 across the call.
        fakeRoutine(entry::kBossFinalDestructionSequence, [] {
            Sim68k::A(0).value = 0x1234;
            Sim68k::D(7).value = 0x1234;
        });
        pokeWord(var(kBossPhase2Energy), 0x0123);
        pokeWord(var(kBossEnergyMax), 99);
        pokeWord(var(kBossPointX), 40);
        pokeWord(var(kBossPointY), 50);
        setB(kEntityStateFlags, 0xC8);
        setB(kEntityEnergy, 0);
        setB(kEntityDrawFlags, 0);
    }
};

// Draw flag 1 tells the two defeats apart. The first sets it, clears the dying bit (0xC8 to 0xC0),
// installs the next behaviour and loads the second energy: the maximum takes the whole word
// 0x0123, the energy byte just 0x23. The second defeat sets both boss point words to 0xFFFF, marks
// the ending as ready and leaves the dying bit set.
TEST_F(BossDefeat, TheFirstDefeatBringsTheSecondPhaseTheSecondTheEnding) {
    EXPECT_EQ(block(entry::kBossDefeatScript), 0xA2678u);
    EXPECT_EQ(callsOf(entry::kBossExplosionSequence).size(), 1u);
    EXPECT_EQ(l(kEntityBehaviourPtr), entry::kBossSpinnerBehaviour);
    EXPECT_EQ(peekWord(var(kBossEnergyMax)), 0x0123);
    EXPECT_EQ(b(kEntityEnergy), 0x23);
    EXPECT_EQ(b(kEntityStateFlags), 0xC0);
    EXPECT_EQ(b(kEntityDrawFlags), 1);
    EXPECT_EQ(peekByte(var(kEndingReady)), 0);

    setB(kEntityStateFlags, 0xC8);
    EXPECT_EQ(block(entry::kBossDefeatScript), 0xA26D8u);
    EXPECT_EQ(callsOf(entry::kBossExplosionSequence).size(), 1u);
    EXPECT_EQ(callsOf(entry::kBossFinalDestructionSequence).size(), 1u);
    EXPECT_EQ(peekWord(var(kBossPointX)), 0xFFFF);
    EXPECT_EQ(peekWord(var(kBossPointY)), 0xFFFF);
    EXPECT_EQ(peekByte(var(kEndingReady)), 0xFF);
    EXPECT_EQ(b(kEntityStateFlags), 0xC8);  // left alone
}

// The energy piece alone refills the byte but changes neither the maximum nor the phase flag. The
// flag piece then sets the bit that the defeat block tests, so the following defeat skips the
// explosion sequence and goes to the final one.
TEST_F(BossDefeat, ThePhaseFlagAndEnergyPieces) {
    EXPECT_EQ(block(entry::kBossEnergyScript), 0xA26B4u);
    EXPECT_EQ(b(kEntityEnergy), 0x23);
    EXPECT_EQ(b(kEntityDrawFlags), 0);
    EXPECT_EQ(peekWord(var(kBossEnergyMax)), 99);
    EXPECT_EQ(block(entry::kBossPhaseFlagScript), 0xA2610u);
    EXPECT_EQ(b(kEntityDrawFlags), 1);
    // With the flag already set the first defeat is the final one.
    EXPECT_EQ(block(entry::kBossDefeatScript), 0xA26D8u);
    EXPECT_EQ(callsOf(entry::kBossExplosionSequence).size(), 0u);
}

}  // namespace
}  // namespace game::behaviours::shot_test
