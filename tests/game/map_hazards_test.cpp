/*
 * Runs the hazard script interpreter over hand-built records in simulated memory and checks which
 * routines it calls and what it leaves in the records and the map. The fixture lays out the list,
 * the op table and the lookup tables, and puts recording fakes in place of the routines the ops
 * call. A test adds records with addRecord, fills further script blocks with block, calls run for
 * one frame, then reads the recorded calls and the record's fields. Memory and recorded calls
 * carry over from run to run within a test, so later expectations build on earlier ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/game/map_collision_fixture.h"

namespace game::map::collision_test {
namespace {

// These areas lie 0x10000 bytes apart, so what a test builds in one does not run into the next.
// The parked list needs the most room: 501 entries of 20 bytes, 10020 bytes.
inline constexpr uint32_t kList = 0x220000;
inline constexpr uint16_t kRecordSize = 0x40;
inline constexpr uint32_t kScripts = 0x230000;
inline constexpr uint32_t kStamps = 0x240000;
inline constexpr uint32_t kParked = 0x250000;
inline constexpr uint32_t kEnemyDefs = 0x260000;
inline constexpr uint32_t kNewEnemy = 0x270000;

// The op values of these tests' hazardOpTable: the handlers in address order.
enum Op : uint8_t {
    // An op value is the byte offset of its word in the op table, so the values go up by two:
    // kDelay = 14 picks entry 7 of kOpHandlers. A new handler has to go into both lists at the
    // same place, and the loop bound of 13 in SetUp has to follow.
    kUseTarget = 0, kSound = 2, kCellEffect = 4, kAppear = 6, kFireTrigger = 8, kSpawnGate = 10,
    kRemove = 12, kDelay = 14, kSpawnEnemy = 16, kBackToStart = 18, kRestart = 20, kStampDissolve = 22,
    kStamp = 24,
};
constexpr uint32_t kOpHandlers[] = {
    entry::kHazardOpUseActivationTarget, entry::kHazardOpSound, entry::kHazardOpCellEffect,
    entry::kHazardOpAppearEffect, entry::kHazardOpFirePendingTrigger, entry::kHazardOpSpawnGate,
    entry::kHazardOpRemove, entry::kHazardOpDelay, entry::kHazardOpSpawnEnemy, entry::kHazardOpBackToStart,
    entry::kHazardOpRestartBlock, entry::kHazardOpStampDissolve, entry::kHazardOpStamp,
};

// Starts from a 40 by 30 map, the camera at the top left corner and an empty list. The fakes do
// just enough for the interpreter to carry on after a call; playerNear and poolFull choose the
// answers of those that report something.
class Hazards : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        setMap(40, 30);
        for (uint32_t k = 0; k < 13; ++k) {
            // The table holds 16-bit distances from its own start, not addresses. The cast lets a
            // handler that lies below the table be stored as a wrapped, negative distance.
            pokeWord(kHazardOpTable + 2 * k, static_cast<uint16_t>(kOpHandlers[k] - kHazardOpTable));
        }
        pokeLong(var(kHazardListPtr), kList);
        pokeLong(var(kTileStampTable), kStamps);
        pokeLong(var(kParkedListPtr), kParked);
        pokeLong(var(kEnemyDefsPtr), kEnemyDefs);
        // Frames whose count is a multiple of four are skipped, so a count of 1 lets run do its
        // work without the test touching the counter.
        pokeWord(var(kFrameCount), 1);
        pokeWord(var(kCameraX), 0);
        pokeWord(var(kCameraY), 0);
        // The list opens with a word for the record count and a word for the record size. The
        // records follow from kList + 4, where addRecord puts them.
        pokeWord(kList, 0);
        pokeWord(kList + 2, kRecordSize);
        for (uint32_t e : {entry::kPlaySound, entry::kSpawnEffectB, entry::kSpawnEffectCAtPoint, entry::kSpawnEffectDAtPoint,
                           entry::kSpawnEffectE, entry::kKillGroupMembers, entry::kRegisterActivation,
                           entry::kDissolveTileStamp, entry::kMarkTilesDirty}) {
            fakeRoutine(e);
        }
        fakeRoutine(entry::kFireMapTrigger);
        // The flag is read when the fake is called, not here, so a test can change it between two
        // runs.
        fakeRoutine(entry::kIsPlayerInBox, [this] { setD(0, playerNear ? 0xFFFFFFFF : 0); });
        fakeRoutine(entry::kReserveEnemyOfKind, [this] {
            setD(0, poolFull ? 0xFFFFFFFF : 0);
            // The answer is given twice, in D0 and in the N flag, so it holds for a caller that
            // branches on the flag without testing D0.
            Sim68k::statusRegister = (Sim68k::statusRegister & ~Sim68k::kFlagN) | (poolFull ? Sim68k::kFlagN : 0);
        });
        // Hands back the new enemy in A4 and, in A0, entry 0 of the type table, from which the
        // spawn offsets are read. A1 and A2 return with values that point at nothing the tests set
        // up, so an op that went on using an address kept there would go astray.
        fakeRoutine(entry::kSpawnEnemy, [this] {
            setD(0, poolFull ? 0xFFFFFFFF : 0);
            setA(4, kNewEnemy);
            setA(0, kEnemyTypeTable);
            setA(1, 0x00DEAD00);
            setA(2, 0x00BEEF00);
        });
        // applyTileStamp marks the anchor, as it does.
        fakeRoutine(entry::kApplyTileStamp, [this] { Sim68k::writeByte(a(1), peekByte(a(1)) | 0x80); });
    }

    // Record n of the list: anchor (x, y), script bytes from `ops` (block 0; blocks 1-3 follow
    // at +0x40, +0x80 and +0xC0 of its script space).
    uint32_t addRecord(uint16_t x, uint16_t y, std::initializer_list<uint8_t> ops, int16_t delay = 0) {
        // The old count is the index of the new record, so records stand in the order they are
        // added. The walk ends at the first record left of the window, so when some lie there the
        // order of the calls matters.
        const uint16_t n = peekWord(kList);
        pokeWord(kList, static_cast<uint16_t>(n + 1));
        const uint32_t r = kList + 4 + static_cast<uint32_t>(n) * kRecordSize;
        // Tests empty the list by setting its count to 0, which leaves the old bytes in place.
        // Without this loop a reused slot would keep the delay, stamp or pc of the record before
        // it.
        for (uint32_t i = 0; i < kRecordSize; ++i) Sim68k::writeByte(r + i, 0);
        // Four blocks of 0x40 bytes fill the 0x100 bytes of a record, so a block's script must fit
        // in 64 bytes. Script space is not cleared on reuse: ops of an earlier script may still
        // stand behind a shorter new one.
        const uint32_t script = kScripts + 0x100u * n;
        uint32_t i = 0;
        for (uint8_t op : ops) Sim68k::writeByte(script + i++, op);
        pokeWord(r + kHazardX, x);
        pokeWord(r + kHazardY, y);
        pokeLong(r + kHazardScriptBase, script);
        pokeLong(r + kHazardScript, script);
        pokeWord(r + kHazardBlock1Offset, 0x40);
        pokeWord(r + kHazardBlock2Offset, 0x80);
        pokeWord(r + kHazardBlock3Offset, 0xC0);
        // A negative delay is stored as its 16-bit pattern, -5 as 0xFFFB, and tests cast it back
        // to int16_t to compare.
        pokeWord(r + kHazardDelay, static_cast<uint16_t>(delay));
        return r;
    }
    // Writes block n relative to the record's script base, so it works after addRecord and does
    // not change which block the record is running.
    void block(uint32_t r, int n, std::initializer_list<uint8_t> ops) {
        uint32_t at = peekLong(r + kHazardScriptBase) + 0x40u * static_cast<uint32_t>(n);
        for (uint8_t op : ops) Sim68k::writeByte(at++, op);
    }
    // One frame of the interpreter. The stack pointer must come back unchanged, which also covers
    // the paths that give up on a bad script.
    void run() {
        const uint32_t stack = a(7);
        call(entry::kRunHazardScripts);
        EXPECT_EQ(a(7), stack);
    }
    // The low byte of D1 in the recorded sound calls, oldest first. Nothing empties it between
    // runs, so tests compare the whole history or a size taken before the run. The scripts use
    // sound numbers as markers for which ops were reached.
    std::vector<uint32_t> sounds() {
        std::vector<uint32_t> v;
        for (const auto& c : callsOf(entry::kPlaySound)) v.push_back(c.d[1] & 0xFF);
        return v;
    }
    // The pc is an offset into the current block, not into the whole script space: after a move to
    // block 3 it counts from 0 again.
    uint16_t pcOf(uint32_t r) const { return peekWord(r + kHazardPc); }

    bool playerNear = false;
    bool poolFull = false;
};

// The delay makes a turn visible even though no op runs: frame 8 leaves it at 3, frame 9 takes it
// down to 2.
TEST_F(Hazards, NothingRunsOnEveryFourthFrame) {
    const uint32_t r = addRecord(5, 5, {kSound, 7, kDelay, 0}, 3);
    pokeWord(var(kFrameCount), 8);
    run();
    EXPECT_EQ(peekWord(r + kHazardDelay), 3);
    pokeWord(var(kFrameCount), 9);
    run();
    EXPECT_EQ(peekWord(r + kHazardDelay), 2);
}

// The window starts three cells before the camera's cell, but not below 0, and spans 23 columns
// and 15 rows. Camera x 160 is column 10, giving columns 7 to 29; camera x 32 is column 2, whose
// start is held at 0, giving 0 to 22. Camera y 80 is row 5, giving rows 2 to 16.
TEST_F(Hazards, TheWindowReachesThreeCellsBeyondTheViewsLeftAndTopEdges) {
    struct Case {
        uint16_t cameraX, cameraY;
        uint16_t x, y;
        bool runs;
    };
    for (const Case& c : {Case{160, 0, 29, 3, true}, Case{160, 0, 30, 3, false}, Case{160, 0, 7, 3, true},
                          Case{32, 0, 22, 3, true}, Case{32, 0, 23, 3, false}, Case{32, 0, 1, 14, true},
                          Case{32, 0, 1, 15, false}, Case{0, 64, 1, 1, true}, Case{0, 64, 1, 0, false},
                          Case{0, 80, 1, 16, true}, Case{0, 80, 1, 17, false}}) {
        // Each case reuses record 0, so a record from the previous case cannot add a sound of its
        // own.
        pokeWord(kList, 0);
        const uint32_t r = addRecord(c.x, c.y, {kSound, 9, kDelay, 0});
        pokeWord(var(kCameraX), c.cameraX);
        pokeWord(var(kCameraY), c.cameraY);
        const size_t before = sounds().size();
        run();
        EXPECT_EQ(sounds().size(), before + (c.runs ? 1 : 0)) << c.cameraX << "," << c.cameraY << ": " << c.x << "," << c.y;
        // A record that ran has passed two ops with one operand each, 2 + 2 = 4 bytes. One outside
        // the window keeps its pc.
        EXPECT_EQ(pcOf(r), c.runs ? 4 : 0);
    }
}

// With the camera at 160 the window covers columns 7 to 29. Column 30 is passed over, 29 runs, the
// free record is passed over although its x is 0, and 6 ends the walk before 10 is reached. The
// list therefore has to be sorted by falling x for records in view to get their turn.
TEST_F(Hazards, ARecordLeftOfTheWindowEndsTheWalk) {
    pokeWord(var(kCameraX), 160);
    addRecord(30, 3, {kSound, 1, kDelay, 0});
    addRecord(29, 3, {kSound, 2, kDelay, 0});
    addRecord(0, 0, {kSound, 3, kDelay, 0});   // free
    addRecord(6, 3, {kSound, 4, kDelay, 0});
    addRecord(10, 3, {kSound, 5, kDelay, 0});  // inside, but after the record left of the window
    run();
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{2}));
}

TEST_F(Hazards, DelaysSkipTurnsAndANegativeDelayWaitsForItsGroup) {
    const uint32_t r = addRecord(5, 5, {kSound, 1, kDelay, 0}, 3);
    // Three turns count the delay from 3 to 0 without running an op; the script starts on the
    // fourth.
    for (int frame = 0; frame < 3; ++frame) run();
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(peekWord(r + kHazardDelay), 0);
    run();
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{1}));

    // Suspended until group 5 fires: another record's pending trigger fires it.
    pokeWord(kList, 0);
    const uint32_t waiting = addRecord(6, 5, {kSound, 2, kDelay, 0}, -5);
    // No trigger is pending yet, so in the first three frames kFireTrigger passes without waking
    // the other record.
    const uint32_t firing = addRecord(5, 5, {kFireTrigger, kDelay, 0});
    // Stands in for the part of the trigger routine this test needs: group 5 in D0 matches a delay
    // of -5, which becomes 0 so that the record can run again.
    fakeRoutine(entry::kFireMapTrigger, [waiting, this] {
        if (static_cast<int16_t>(peekWord(waiting + kHazardDelay)) == -static_cast<int16_t>(d(0) & 0xFFFF)) {
            pokeWord(waiting + kHazardDelay, 0);
        }
    });
    for (int frame = 0; frame < 3; ++frame) run();
    EXPECT_EQ(sounds().size(), 1u);
    EXPECT_EQ(static_cast<int16_t>(peekWord(waiting + kHazardDelay)), -5);
    pokeWord(firing + kHazardPendingTrigger, 5);
    // The earlier frames moved the pc past kFireTrigger, so it is put back for the op to see the
    // pending trigger.
    pokeWord(firing + kHazardPc, 0);
    run();  // the waiting record comes first in the list: it runs on the next frame
    EXPECT_EQ(sounds().size(), 1u);
    ASSERT_EQ(callsOf(entry::kKillGroupMembers).size(), 1u);
    EXPECT_EQ(callsOf(entry::kKillGroupMembers)[0].d[0] & 0xFFFF, 5u);
    EXPECT_EQ(peekWord(firing + kHazardPendingTrigger), 0);
    run();
    EXPECT_EQ(sounds().size(), 2u);
}

// A record counts as free when both anchor words are 0, so cell (0, 0) cannot carry a hazard.
TEST_F(Hazards, AnAnchorAtTheMapsFirstCellIsAFreeRecord) {
    addRecord(0, 0, {kSound, 1, kDelay, 0});
    run();
    EXPECT_TRUE(sounds().empty());
}

// Follows one stamp through lookup, writing and redraw. A stamp op ends the turn even when it has
// nothing to write, so the sound behind it stays silent and the pc stops at 2.
TEST_F(Hazards, StampOpsWriteANewStampAndEndTheTurn) {
    pokeWord(var(kCameraX), 0);
    const uint32_t r = addRecord(4, 6, {kStamp, 3, kSound, 1});
    pokeWord(r + kHazardScriptNumber, 0x0102);
    Sim68k::writeByte(kHazardRedrawSizes + 0x102, 0x37);
    run();
    ASSERT_EQ(callsOf(entry::kApplyTileStamp).size(), 1u);
    // Stamps are 18 bytes long, so stamp 3 starts 54 bytes into the table.
    EXPECT_EQ(callsOf(entry::kApplyTileStamp)[0].a[0], kStamps + 3 * 18);
    EXPECT_EQ(callsOf(entry::kApplyTileStamp)[0].a[1], cell(4, 6));
    ASSERT_EQ(callsOf(entry::kMarkTilesDirty).size(), 1u);
    const auto& dirty = callsOf(entry::kMarkTilesDirty)[0];
    // The redraw takes the anchor in cells, unlike the dissolve further down, which takes pixels.
    EXPECT_EQ(dirty.d[6] & 0xFFFF, 4u);
    EXPECT_EQ(dirty.d[7] & 0xFFFF, 6u);
    // The low byte is the 0x37 stored for script number 0x102. Comparing the whole word pins the
    // 0x01 above it as well.
    EXPECT_EQ(dirty.d[0] & 0xFFFF, 0x0137u);
    EXPECT_TRUE(callsOf(entry::kDissolveTileStamp).empty());
    EXPECT_EQ(peekWord(r + kHazardStamp), 3);
    EXPECT_EQ(pcOf(r), 2);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(cellWord(4, 6), 0x8000);

    // The same stamp again, and stamp 0: pc moves on, nothing is written.
    for (uint8_t operand : {uint8_t{3}, uint8_t{0}}) {
        pokeWord(r + kHazardPc, 0);
        // Overwrites the operand in the script itself. With 3 the record already holds that stamp;
        // with 0 the record's stamp becomes 0 but the map is left alone. The call count staying at
        // 1 shows both.
        Sim68k::writeByte(peekLong(r + kHazardScript) + 1, operand);
        run();
        EXPECT_EQ(callsOf(entry::kApplyTileStamp).size(), 1u);
        EXPECT_EQ(peekWord(r + kHazardStamp), operand);
        EXPECT_EQ(pcOf(r), 2);
    }
}

// Operand 0x81 takes the cells saved in the record instead of an entry of the stamp table. The
// plain op then clears the anchor mark that the fake has just set; the dissolving op leaves the
// anchor marked.
TEST_F(Hazards, SavedCellsTakeBackTheMarkOnlyWithoutTheDissolve) {
    const uint32_t r = addRecord(4, 6, {kStamp, 0x81});
    run();
    ASSERT_EQ(callsOf(entry::kApplyTileStamp).size(), 1u);
    EXPECT_EQ(callsOf(entry::kApplyTileStamp)[0].a[0], r + kHazardSavedCells);
    EXPECT_EQ(cellWord(4, 6), 0);

    const uint32_t s = addRecord(8, 9, {kStampDissolve, 0x81});
    run();
    ASSERT_EQ(callsOf(entry::kDissolveTileStamp).size(), 1u);
    const auto& dissolve = callsOf(entry::kDissolveTileStamp)[0];
    EXPECT_EQ(dissolve.a[0], s + kHazardSavedCells);
    EXPECT_EQ(dissolve.a[1], cell(8, 9));
    // Anchor (8, 9) is passed in pixels, as 128 and 144.
    EXPECT_EQ(dissolve.d[0] & 0xFFFF, 8u * 16);
    EXPECT_EQ(dissolve.d[1] & 0xFFFF, 9u * 16);
    EXPECT_EQ(cellWord(8, 9), 0x8000);
}

// The mark is bit 15 of the anchor cell: 0x9234 becomes 0x1234, with the tile bits kept. Clearing
// the first long of the record, its anchor, makes it free, and the sound behind the op is not
// reached.
TEST_F(Hazards, RemoveClearsOnlyTheAnchorMarkAndTheRecord) {
    setCell(4, 6, 0x9234);
    setCell(5, 6, 0x1234);
    const uint32_t r = addRecord(4, 6, {kRemove, kSound, 1});
    run();
    EXPECT_EQ(cellWord(4, 6), 0x1234);
    EXPECT_EQ(cellWord(5, 6), 0x1234);
    EXPECT_EQ(peekLong(r), 0u);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Hazards, OffTheMapAnAnchorIsNeverWritten) {
    setMap(10, 8);
    // On a map 10 cells wide, (10, 7) and (0, 8) both come to cell 80, the first one past the 80
    // cells of the map. A change here would mean an anchor was used without a range check.
    pokeWord(cell(0, 8), 0x8123);  // where flat addressing puts the anchor (10, 7)... and beyond
    const uint32_t r = addRecord(12, 3, {kStamp, 3});
    const uint32_t q = addRecord(10, 7, {kRemove});
    run();
    EXPECT_TRUE(callsOf(entry::kApplyTileStamp).empty());
    // The record's own state still moves on: the stamp number is stored and the other record is
    // freed, though no cell is written.
    EXPECT_EQ(peekWord(r + kHazardStamp), 3);
    EXPECT_EQ(peekWord(cell(0, 8)), 0x8123);
    EXPECT_EQ(peekLong(q), 0u);
}

// A wait above 0 is counted down and the script falls through. At 0 the gate reserves an enemy,
// takes one from the repeat count and goes to block 1 in the same turn. Wait 2 thus gives sounds
// 1, 1, 2 and leaves repeat 2 at 1.
TEST_F(Hazards, TheSpawnGateCountsDownThenMovesToBlock1) {
    const uint32_t r = addRecord(5, 5, {kSpawnGate, kSound, 1, kDelay, 0});
    block(r, 1, {kSound, 2, kDelay, 0});
    pokeWord(r + kHazardWait, 2);
    Sim68k::writeByte(r + kHazardRepeat, 2);
    for (int k = 0; k < 3; ++k) {
        // Puts the record back at the gate, since the turn before ended behind it or in block 1.
        pokeWord(r + kHazardPc, 0);
        pokeLong(r + kHazardScript, peekLong(r + kHazardScriptBase));
        run();
    }
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{1, 1, 2}));
    EXPECT_EQ(callsOf(entry::kReserveEnemyOfKind).size(), 1u);
    EXPECT_EQ(peekByte(r + kHazardRepeat), 1);
    EXPECT_EQ(peekLong(r + kHazardScript), peekLong(r + kHazardScriptBase) + 0x40);

    // No spawns left: it only ever falls through. Negative: block 1 without reserving anything.
    for (uint8_t repeat : {uint8_t{0}, uint8_t{0x80}}) {
        Sim68k::writeByte(r + kHazardRepeat, repeat);
        // Wait is 0 so that the repeat count alone decides. The byte is signed: 0x80 is negative
        // and goes to block 1 again and again without being counted down.
        pokeWord(r + kHazardWait, 0);
        pokeWord(r + kHazardPc, 0);
        pokeLong(r + kHazardScript, peekLong(r + kHazardScriptBase));
        const size_t before = sounds().size();
        run();
        ASSERT_EQ(sounds().size(), before + 1);
        EXPECT_EQ(sounds().back(), repeat == 0 ? 1u : 2u);
        EXPECT_EQ(peekByte(r + kHazardRepeat), repeat);
    }
    EXPECT_EQ(callsOf(entry::kReserveEnemyOfKind).size(), 1u);
}

TEST_F(Hazards, AFullEnemyPoolSendsTheGateBackToBlock0) {
    const uint32_t r = addRecord(5, 5, {kSpawnGate, kSound, 1, kDelay, 0});
    pokeWord(r + kHazardWait, 0);
    Sim68k::writeByte(r + kHazardRepeat, 2);
    // 0xC8 has its top bit set, so this also shows that the reload byte is widened without sign:
    // the wait becomes 200 and not a negative number.
    Sim68k::writeByte(r + kHazardWaitReload, 0xC8);
    poolFull = true;
    run();
    // Back at the start of block 0 with wait reloaded, the gate's op runs again at once.
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{1}));
    EXPECT_EQ(callsOf(entry::kReserveEnemyOfKind).size(), 1u);
    // After the reload the gate runs a second time in the same turn and takes 200 down to 199. It
    // then falls through to the sound, which is why there is one reservation and the pc stands at
    // 5.
    EXPECT_EQ(peekWord(r + kHazardWait), 0xC7);
    EXPECT_EQ(peekByte(r + kHazardRepeat), 2);
    EXPECT_EQ(peekLong(r + kHazardScript), peekLong(r + kHazardScriptBase));
    EXPECT_EQ(pcOf(r), 5);
}

// Follows a spawn from the player check to the counters. The new enemy gets the type's offsets
// added to its position, 100 - 8 = 92 and 200 + 12 = 212, and the low byte of the spawn group,
// 0x33 of 0x0433.
TEST_F(Hazards, SpawningAnEnemy) {
    for (uint32_t i = 0; i < kEntityRecordSize; ++i) Sim68k::writeByte(kNewEnemy + i, 0);
    pokeWord(kNewEnemy + kEntityX, 100);
    pokeWord(kNewEnemy + kEntityY, 200);
    // This class is what makes the spawn also raise the total of activation targets, from 2 to 3.
    Sim68k::writeByte(kNewEnemy + kEntityClass, kActivationTargetClass);
    pokeWord(kEnemyTypeTable + kEnemyTypeSpawnOffsetX, 0xFFF8);
    pokeWord(kEnemyTypeTable + kEnemyTypeSpawnOffsetY, 12);
    const uint32_t r = addRecord(5, 7, {kSpawnEnemy, kSound, 1, kDelay, 0});
    pokeWord(r + kHazardEnemyDefinition, 9);
    pokeWord(r + kHazardSpawnGroup, 0x0433);
    Sim68k::writeByte(r + kHazardRepeat, 1);
    pokeWord(var(kEnemiesSpawnedCount), 4);
    pokeWord(var(kActivationTargetTotal), 2);

    playerNear = true;
    run();
    // A player near the spot holds the record at the op, so the spawn is tried again on a later
    // turn.
    EXPECT_EQ(pcOf(r), 0);
    EXPECT_TRUE(callsOf(entry::kSpawnEnemy).empty());

    playerNear = false;
    run();
    ASSERT_EQ(callsOf(entry::kSpawnEnemy).size(), 1u);
    const auto& spawn = callsOf(entry::kSpawnEnemy)[0];
    EXPECT_EQ(spawn.d[0] & 0xFFFF, 9u);
    // The spawn position is the anchor in pixels: 5 * 16 = 80 and 7 * 16 = 112.
    EXPECT_EQ(spawn.d[6] & 0xFFFF, 80u);
    EXPECT_EQ(spawn.d[7] & 0xFFFF, 112u);
    EXPECT_EQ(peekWord(kNewEnemy + kEntityX), 92);
    EXPECT_EQ(peekWord(kNewEnemy + kEntityY), 212);
    EXPECT_EQ(peekByte(kNewEnemy + kEntityGroupTrigger), 0x33);
    EXPECT_EQ(peekWord(var(kEnemiesSpawnedCount)), 5);
    EXPECT_EQ(peekWord(var(kActivationTargetTotal)), 3);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{kHazardSpawnSound, 1}));

    // A full pool: still counted, still heard.
    poolFull = true;
    pokeWord(r + kHazardPc, 0);
    run();
    // The target total stays at 3, as there is no new enemy whose class could be checked.
    EXPECT_EQ(peekWord(var(kEnemiesSpawnedCount)), 6);
    EXPECT_EQ(peekWord(var(kActivationTargetTotal)), 3);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{kHazardSpawnSound, 1, kHazardSpawnSound, 1}));
}

// With the repeat count at 0 the spawn op clears the energy and switches to block 3, 0xC0 bytes
// into the script space. Sound 3 instead of 1 shows that the rest of block 0 is skipped.
TEST_F(Hazards, TheLastSpawnMovesOnToBlock3InTheSameTurn) {
    const uint32_t r = addRecord(5, 7, {kSpawnEnemy, kSound, 1, kDelay, 0});
    block(r, 3, {kSound, 3, kDelay, 0});
    pokeWord(r + kHazardEnergy, 40);
    pokeWord(r + kHazardDelay, 0);
    Sim68k::writeByte(r + kHazardRepeat, 0);
    run();
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{kHazardSpawnSound, 3}));
    EXPECT_EQ(peekWord(r + kHazardEnergy), 0);
    EXPECT_EQ(peekLong(r + kHazardScript), peekLong(r + kHazardScriptBase) + 0xC0);
    EXPECT_EQ(pcOf(r), 4);
}

TEST_F(Hazards, CellEffectsByOperand) {
    // Entry 5 of a table with two words per entry shifts the effect by 2 columns and 1 row, from
    // anchor (5, 7) to cell (7, 8).
    pokeWord(kCellEffectOffsets + 4 * 5, 2);
    pokeWord(kCellEffectOffsets + 4 * 5 + 2, 1);
    const uint32_t r = addRecord(5, 7, {kCellEffect, 0x15, kCellEffect, 0x05, kCellEffect, 0, kDelay, 0});
    run();
    ASSERT_EQ(callsOf(entry::kSpawnEffectCAtPoint).size(), 1u);
    // Operands 0x15 and 0x05 share entry 5; the 0x10 picks effect C instead of B, and each has its
    // own offset inside the cell. Effect C lands at 122, 141 and effect B at 118, 138. Operand 0
    // spawns nothing, but its two bytes are still passed.
    EXPECT_EQ(callsOf(entry::kSpawnEffectCAtPoint)[0].d[0] & 0xFFFF, 7u * 16 + 10);
    EXPECT_EQ(callsOf(entry::kSpawnEffectCAtPoint)[0].d[1] & 0xFFFF, 8u * 16 + 13);
    ASSERT_EQ(callsOf(entry::kSpawnEffectB).size(), 1u);
    EXPECT_EQ(callsOf(entry::kSpawnEffectB)[0].d[0] & 0xFFFF, 7u * 16 + 6);
    EXPECT_EQ(callsOf(entry::kSpawnEffectB)[0].d[1] & 0xFFFF, 8u * 16 + 10);
    EXPECT_EQ(pcOf(r), 8);
}

// The size is found through a chain: the record's definition 2 gives type 3, the type gives a
// sprite slot, and the slot's descriptor gives size class 4. A break in any link would pick
// another entry of the offset table.
TEST_F(Hazards, TheAppearEffectFitsTheSizeOfTheObjectsEnemies) {
    pokeWord(kEnemyDefs + 20 * 2, 3);                                  // definition 2: type 3
    pokeWord(kEnemyTypeTable + 30 * 3 + kEnemyTypeSpriteSlot, 0xB4E);  // its sprite slot
    pokeWord(var(0xB4E + kSpriteDescriptorSizeClass), 4);
    for (uint16_t kind : {uint16_t{0}, uint16_t{1}}) {
        // Entries are three words: a signed x offset, a y offset and the kind of effect. 0xFFFC is
        // -4, so the effect appears at 80 - 4 = 76 and 112 + 20 = 132.
        pokeWord(kAppearEffectOffsets + 6 * 4, 0xFFFC);
        pokeWord(kAppearEffectOffsets + 6 * 4 + 2, 20);
        pokeWord(kAppearEffectOffsets + 6 * 4 + 4, kind);
        pokeWord(kList, 0);
        const uint32_t r = addRecord(5, 7, {kAppear, kDelay, 0});
        pokeWord(r + kHazardEnemyDefinition, 2);
        run();
        const uint32_t effect = kind == 0 ? entry::kSpawnEffectE : entry::kSpawnEffectDAtPoint;
        // Each kind calls a different routine, so one call is expected in both passes although the
        // record of calls is not cleared.
        ASSERT_EQ(callsOf(effect).size(), 1u);
        EXPECT_EQ(callsOf(effect)[0].d[0] & 0xFFFF, 5u * 16 - 4);
        EXPECT_EQ(callsOf(effect)[0].d[1] & 0xFFFF, 7u * 16 + 20);
    }
}

TEST_F(Hazards, TheFirstParkedActivationTargetIsUsedUp) {
    auto parked = [](uint32_t n) { return kParked + 20 * n; };
    pokeWord(kEnemyDefs + 20 * 1, 3);
    pokeWord(kEnemyDefs + 20 * 2, kActivationTargetType);
    pokeLong(parked(1), 0x00050006);
    // Without its top bit this would be definition 2, a real target, so the entry must be rejected
    // for the sign of the byte.
    Sim68k::writeByte(parked(1) + kParkedDefinition, 0x82);   // no definition
    pokeLong(parked(2), 0x00050006);
    Sim68k::writeByte(parked(2) + kParkedDefinition, 1);      // not a target
    pokeLong(parked(3), 0x00050006);
    Sim68k::writeByte(parked(3) + kParkedDefinition, 2);
    Sim68k::writeByte(parked(3) + kParkedGroupTrigger, 9);
    pokeLong(parked(4), 0x00050006);
    // A second valid target behind the first: it must survive, since one op uses up one entry.
    Sim68k::writeByte(parked(4) + kParkedDefinition, 2);
    pokeWord(var(kParkedListCount), 3);  // entries 0-3 are walked
    const uint32_t r = addRecord(5, 7, {kUseTarget, kDelay, 0});
    run();
    EXPECT_EQ(peekLong(parked(3)), 0u);
    EXPECT_NE(peekLong(parked(4)), 0u);
    ASSERT_EQ(callsOf(entry::kFireMapTrigger).size(), 1u);
    EXPECT_EQ(callsOf(entry::kFireMapTrigger)[0].d[0], 9u);
    ASSERT_EQ(callsOf(entry::kRegisterActivation).size(), 1u);
    EXPECT_EQ(callsOf(entry::kRegisterActivation)[0].d[0], 0xFFFFFFFFu);
    EXPECT_EQ(pcOf(r), 3);

    // Entry 4 lies beyond the walk of count + 1 entries; an empty list does nothing.
    pokeWord(r + kHazardPc, 0);
    run();
    EXPECT_NE(peekLong(parked(4)), 0u);
    pokeWord(var(kParkedListCount), 0);
    pokeWord(r + kHazardPc, 0);
    run();
    EXPECT_EQ(callsOf(entry::kRegisterActivation).size(), 1u);
    EXPECT_EQ(pcOf(r), 3);
}

// The walk covers count + 1 entries but not more than 500. A count of 500 would reach entry 500,
// where a valid target waits to show an overrun; a count of 0xFFFF must still find entry 499, the
// last one inside.
TEST_F(Hazards, TheParkedWalkStopsAtTheListsEnd) {
    pokeWord(kEnemyDefs + 20 * 2, kActivationTargetType);
    pokeLong(kParked + 20 * 500, 0x00050006);  // just past the 500 entries
    Sim68k::writeByte(kParked + 20 * 500 + kParkedDefinition, 2);
    pokeWord(var(kParkedListCount), 500);
    addRecord(5, 7, {kUseTarget, kDelay, 0});
    run();
    EXPECT_TRUE(callsOf(entry::kRegisterActivation).empty());
    pokeLong(kParked + 20 * 499, 0x00050006);
    Sim68k::writeByte(kParked + 20 * 499 + kParkedDefinition, 2);
    pokeWord(var(kParkedListCount), 0xFFFF);
    // This is record 0, whose address addRecord returned; its pc goes back to the op for the
    // second walk.
    pokeWord(kList + 4 + kHazardPc, 0);
    run();
    EXPECT_EQ(callsOf(entry::kRegisterActivation).size(), 1u);
    EXPECT_EQ(peekLong(kParked + 20 * 499), 0u);
}

// Both ops jump and let the turn go on. Going back to the start leaves block 1 for block 0, so
// sound 1 follows sound 2 at once, and reloads the wait from its byte, 0x90 unsigned.
TEST_F(Hazards, BackToStartAndRestart) {
    const uint32_t r = addRecord(5, 7, {kSound, 1, kDelay, 0});
    block(r, 1, {kSound, 2, kBackToStart});
    pokeLong(r + kHazardScript, peekLong(r + kHazardScriptBase) + 0x40);
    Sim68k::writeByte(r + kHazardWaitReload, 0x90);
    run();
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(peekWord(r + kHazardWait), 0x90);
    EXPECT_EQ(peekLong(r + kHazardScript), peekLong(r + kHazardScriptBase));
    // Restart: the current block from its start.
    block(r, 2, {kSound, 3, kDelay, 0, kRestart});
    pokeLong(r + kHazardScript, peekLong(r + kHazardScriptBase) + 0x80);
    // Starts at the restart op at offset 4. The jump to offset 0 plays sound 3 and the delay ends
    // the turn at 4 again; had the op gone to block 0, sound 1 would be heard.
    pokeWord(r + kHazardPc, 4);
    run();
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{2, 1, 3}));
    EXPECT_EQ(pcOf(r), 4);
}

TEST_F(Hazards, BadScriptsEndTheirTurnOrTheCall) {
    // A block that restarts itself for ever: the turn ends and the next record still runs.
    addRecord(9, 7, {kRestart});
    addRecord(5, 7, {kSound, 1, kDelay, 0});
    run();
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{1}));

    // An op that leads to no handler: nothing more runs this frame.
    pokeWord(kList, 0);
    addRecord(9, 7, {kSound, 2, 26});
    addRecord(5, 7, {kSound, 3, kDelay, 0});
    // Op 26 reads the word just behind the 13 real entries, so a distance that matches no handler
    // is planted there. Sound 2 comes before the bad op and is heard; the next record's sound 3 is
    // not.
    pokeWord(kHazardOpTable + 26, 0x0007);
    run();
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{1, 2}));
}

}  // namespace
}  // namespace game::map::collision_test
