/*
 * Tests gates and map triggers by writing gate and hazard lists, tile stamps and counters into
 * simulated memory, calling an entry and checking flags, cells, overlay entries and sounds. A
 * threshold gate opens when the count of activations reaches its number, and a distance routine
 * reports how far off the nearest one is. A group trigger instead opens gates and releases hazard
 * objects linked to a group number. The gate's flags word in the list carries its state between
 * calls: an opened threshold gate gains bit 0x4000, while a gate opened by its group is zeroed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/map_tiles_fixture.h"

namespace game::map::test {
namespace {

uint32_t gateAt(int n) { return 0x214000u + 4 + kGateSize * static_cast<uint32_t>(n); }
uint32_t hazardAt(int n) { return 0x210000u + 4 + kHazardSize * static_cast<uint32_t>(n); }
uint32_t overlay(int n) { return var(kMapObjects) + 8u * static_cast<uint32_t>(n); }

class Gates : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        useMap(16, 12, 0x0101);
        fakeSounds();
        fakeRoutine(entry::kDissolveTileStamp);
        fakeRoutine(entry::kMarkTilesDirty);
        // 0xFFFFFFFF marks a free overlay entry; one test fills the entries with another value so
        // that no marker can be placed.
        for (int n = 0; n < 10; ++n) pokeLong(overlay(n), 0xFFFFFFFF);
        pokeLong(var(kSpriteSlot1), 0x00300000);
        poke(kExitOpenSounds, {0x30, 0x31, 0x32, 0x33});
        pokeWord(var(kLevelIndex), 1);
        pokeWord(var(kLoadedLevel), 1);  // level 'B'
        writeExit(0, 'C');
        // The letter's case does not matter: 'b' leads to the loaded level 'B', so exit 1 is the
        // one that goes back.
        writeExit(1, 'b');
        writeExit(2, 'D');
    }
    // Threshold gate of `threshold` activations leading through exit `exit`.
    static Words threshold(uint16_t x, uint16_t y, uint16_t exit, uint16_t threshold) {
        // Bit 15 makes it a threshold gate, the exit goes in the bits from 8 up and the threshold
        // in the low byte: exit 2 with 30 gives 0x821E.
        Words g = gate(x, y, static_cast<uint16_t>(0x8000 | exit << 8 | threshold), 0);
        for (int k = 0; k < 9; ++k) g[4 + static_cast<size_t>(k)] = static_cast<uint16_t>(0x0200 + k);
        // A saved cell of -1 is a hole: the map cell under it keeps what it holds.
        g[5] = 0xFFFF;
        return g;
    }
    uint16_t distance() {
        // Preset so that a routine that writes nothing can be told from one that writes 0.
        pokeWord(var(kGateDistance), 0x7777);
        pokeByte(var(kPanelDirty), 0);
        call(entry::kUpdateGateDistance);
        return peekWord(var(kGateDistance));
    }
};

TEST_F(Gates, ThresholdGatesOpenOnEqualityAndTheDistanceFollows) {
    writeList(kGateList, kGateSize, {threshold(2, 2, 0, 12), threshold(8, 2, 2, 30), threshold(5, 6, 1, 3)});
    pokeWord(gateAt(2) + kGateFlags, 0xC103);  // already open
    pokeWord(var(kActivationsDone), 5);
    // The nearest pending threshold is 12, so 12 - 5 = 7; the open gate with threshold 3 is passed
    // over.
    EXPECT_EQ(distance(), 7);
    EXPECT_EQ(peekByte(var(kPanelDirty)), 0x02);

    pokeWord(var(kActivationsDone), 11);
    call(entry::kOpenReachedGates);
    EXPECT_EQ(d(4), 0u);
    EXPECT_EQ(peekWord(gateAt(0) + kGateFlags), 0x800C);

    pokeWord(var(kActivationsDone), 12);
    call(entry::kOpenReachedGates);
    // The high word counts the gates opened by this call and the low word is 1; one activation
    // earlier, with nothing to open, the result was 0.
    EXPECT_EQ(d(4), 0x00010001u);
    EXPECT_EQ(d(0) & 0xFFFF, 12u);
    EXPECT_EQ(peekWord(gateAt(0) + kGateFlags), 0xC00C);
    EXPECT_EQ(peekWord(gateAt(1) + kGateFlags), 0x821E);
    // The saved cells come back (not the -1 one) and their dissolves were asked for first.
    EXPECT_EQ(cellAt(2, 2), 0x0200);
    EXPECT_EQ(cellAt(3, 2), 0x0101);
    EXPECT_EQ(cellAt(4, 4), 0x0208);
    ASSERT_EQ(callsOf(entry::kDissolveTileStamp).size(), 1u);
    const vxtest::RecordedCall& dissolve = callsOf(entry::kDissolveTileStamp)[0];
    EXPECT_EQ(dissolve.a[0], gateAt(0) + kGateSavedCells);
    EXPECT_EQ(dissolve.a[1], cell(2, 2));
    EXPECT_EQ(dissolve.d[0] & 0xFFFF, 0x20u);
    EXPECT_EQ(dissolve.d[1] & 0xFFFF, 0x20u);
    // An exit toward another level: its bit, its marker and its sound.
    EXPECT_EQ(peekByte(var(kOpenExitBits)), 0x01);
    // The marker sits 8 pixels right of the gate's left edge, 2 * 16 + 8 = 0x28, and its second
    // long is the sprite slot value plus 0x3200.
    EXPECT_EQ(peekWord(overlay(0)), 0x28);
    EXPECT_EQ(peekWord(overlay(0) + 2), 0x20);
    EXPECT_EQ(peekLong(overlay(0) + 4), 0x00303200u);
    EXPECT_EQ(sounds_, (std::vector<uint16_t>{0x30}));
    EXPECT_EQ(distance(), 18);
}

TEST_F(Gates, AnExitBackIntoTheLoadedLevelOnlySoundsAndAFullOverlayTableLeavesNoMarker) {
    writeList(kGateList, kGateSize, {threshold(2, 2, 1, 0), threshold(8, 2, 2, 0)});
    for (int n = 0; n < 10; ++n) pokeLong(overlay(n), 0x00100010);
    pokeWord(var(kActivationsDone), 0);
    call(entry::kOpenReachedGates);
    EXPECT_EQ(d(4), 0x00020001u);
    // Bit 2 stands for exit 2; exit 1 returns to the loaded level and sets no bit, though its gate
    // opens as well.
    EXPECT_EQ(peekByte(var(kOpenExitBits)), 0x04);
    EXPECT_EQ(sounds_, (std::vector<uint16_t>{kSoundGateBack, 0x32}));
    for (int n = 0; n < 10; ++n) EXPECT_EQ(peekLong(overlay(n)), 0x00100010u);
}

TEST_F(Gates, AtLevelSetUpAGateOfThresholdZeroIsStampedThenOpensBackToTheSavedCells) {
    setCell(2, 2, 0x8105);  // an anchor bit under the gate is not saved
    writeStamp(4, {0x0C00, 0xFFFF, 0x0C02, 0x0C03, 0x0C04, 0x0C05, 0x0C06, 0x0C07, 0xFFFF});
    writeList(kGateList, kGateSize, {gate(2, 2, 0x8000, 4), gate(8, 2, 0x8201, 4)});
    pokeWord(var(kActivationsDone), 0);
    call(entry::kUpdateGateDistance);
    call(entry::kInitMapObjects);
    // The stamp's first word 0x0C00 gains the anchor bit 0x8000 when it is written.
    EXPECT_EQ(cellAt(2, 2), 0x8C00);
    EXPECT_EQ(cellAt(8, 2), 0x8C00);
    call(entry::kOpenReachedGates);
    EXPECT_EQ(d(4), 0x00010001u);
    EXPECT_EQ(cellAt(2, 2), 0x0105);  // saved without its anchor bit, written back without one
    EXPECT_EQ(cellAt(3, 2), 0x0101);
    EXPECT_EQ(cellAt(4, 4), 0x0101);
    EXPECT_EQ(cellAt(8, 2), 0x8C00);  // threshold 1: still closed
    EXPECT_EQ(peekWord(gateAt(0) + kGateFlags), 0xC000);
    call(entry::kUpdateGateDistance);
    EXPECT_EQ(peekWord(var(kGateDistance)), 1);
}

TEST_F(Gates, TheDistanceCountsOnlyPendingGatesTowardOtherLevels) {
    struct Case {
        uint16_t threshold;
        uint16_t exit;
        uint16_t done;
        uint16_t expected;
    };
    // Without a pending gate below 100 toward another level, 100 itself is the target. A distance
    // too large is written as 0, and the cases put that limit between 49 and 55.
    for (const Case& c : {Case{60, 0, 5, 0},      // 55 away: too far to show
                          Case{54, 0, 5, 49},
                          Case{20, 1, 60, 40},    // only a gate back into this level: 100 - 60
                          Case{20, 1, 40, 0},     // 60 away
                          Case{120, 0, 80, 20},   // a threshold of 100 or more is never the nearest
                          Case{9, 0, 9, 0}}) {    // reached: 100 - 9 is too far
        writeList(kGateList, kGateSize, {threshold(2, 2, c.exit, c.threshold)});
        pokeWord(var(kActivationsDone), c.done);
        EXPECT_EQ(distance(), c.expected) << c.threshold << " " << c.done;
    }
    writeList(kGateList, kGateSize, {});
    // An empty list leaves both the distance and the dirty flag untouched.
    EXPECT_EQ(distance(), 0x7777);
    EXPECT_EQ(peekByte(var(kPanelDirty)), 0);
}

class GroupTriggers : public Gates {
protected:
    void SetUp() override {
        Gates::SetUp();
        // Burst offsets by direction: entry 3 is one cell left and two down.
        pokeWord(kGateBurstOffsets + 12, 0xFFFF);
        pokeWord(kGateBurstOffsets + 14, 2);
        writeStamp(3, {0x0A01, 0xFFFF, 0x0A03, 0x0A04, 0x0A05, 0x0A06, 0x0A07, 0x0A08, 0x0A09});
        fakeRoutine(entry::kKillEnemiesInBox, [this] {
            // The n-th kill is paired with the n-th gate, which holds because the gates opened in
            // the group test lead the list in order. Reading the first long at this moment shows
            // whether the record was already emptied when the routine was called.
            kills_.push_back({d(6) & 0xFFFF, d(7) & 0xFFFF, peekLong(gateAt(static_cast<int>(kills_.size())))});
        });
    }
    void fire(uint16_t group) {
        setD(0, group);
        // Recognisable values in registers the trigger must preserve for its caller.
        setD(5, 0x55555555);
        setA(0, 0x00A0A0A0);
        setA(1, 0x00A1A1A1);
        setA(3, 0x00A3A3A3);
        call(entry::kFireMapTrigger);
        EXPECT_EQ(d(5), 0x55555555u);
        EXPECT_EQ(a(0), 0x00A0A0A0u);
        EXPECT_EQ(a(1), 0x00A1A1A1u);
        EXPECT_EQ(a(3), 0x00A3A3A3u);
    }
    struct Kill {
        uint32_t x, y, firstLong;
    };
    std::vector<Kill> kills_;
};

TEST_F(GroupTriggers, AGroupOpensEachLinkedGateOnce) {
    Words restoring = gate(8, 2, 0x3FFB, 0);  // group 5, stamp 0: its saved cells come back
    restoring[4] = 0x0333;
    restoring[5] = 0xFFFF;
    // A group is stored negated in 14 bits: 0x4000 - 5 = 0x3FFB. The third gate's 0x3FFA is group
    // 6 and stays closed. Stamp byte 0xFD is -3 and selects stamp 3.
    writeList(kGateList, kGateSize, {gate(2, 2, 0x3FFB, 0xFD), restoring, gate(5, 6, 0x3FFA, 0xFD)});
    setCell(9, 2, 0x0444);
    fire(5);
    ASSERT_EQ(kills_.size(), 2u);
    // Removed from the list before its area is cleared.
    EXPECT_EQ(kills_[0].x, 2u);
    EXPECT_EQ(kills_[0].y, 2u);
    EXPECT_EQ(kills_[0].firstLong, 0u);
    EXPECT_EQ(kills_[1].x, 8u);
    EXPECT_EQ(kills_[1].firstLong, 0u);
    // Stamp -3 is written over the first gate, with its anchor.
    EXPECT_EQ(cellAt(2, 2), 0x8A01);
    EXPECT_EQ(cellAt(3, 2), 0x0101);
    EXPECT_EQ(cellAt(4, 4), 0x0A09);
    // The second gets its saved cells back, without an anchor.
    EXPECT_EQ(cellAt(8, 2), 0x0333);
    EXPECT_EQ(cellAt(9, 2), 0x0444);
    EXPECT_EQ(sounds_, (std::vector<uint16_t>{kSoundGateBack, kSoundGateRestored}));
    EXPECT_EQ(peekWord(gateAt(0) + kGateFlags), 0);
    EXPECT_EQ(peekWord(gateAt(1) + kGateFlags), 0);
    EXPECT_EQ(peekWord(gateAt(2) + kGateFlags), 0x3FFA);
    // Fired again, the group finds no gate.
    fire(5);
    EXPECT_EQ(kills_.size(), 2u);
    EXPECT_EQ(sounds_.size(), 2u);
}

TEST_F(GroupTriggers, WaitingHazardObjectsRestartOrStopWaiting) {
    Words waiting = hazard(9, 1, 0, 0xFFFB);  // waits for group 5 and restarts on it
    // Fields are set by word index. The script base fills words 22 and 23 and the signed trigger
    // entry word 26, so the restart is at 0x123400 - 0x10 = 0x1233F0.
    waiting[9] = 5;      // waitGroup
    waiting[4] = 7;      // hitPoints
    waiting[22] = 0x0012;  // scriptBase 0x123400
    waiting[23] = 0x3400;
    waiting[26] = 0xFFF0;  // trigger entry -0x10
    // A delay of 0xFFFB is -5, a wait for group 5. With no waitGroup set the object is merely
    // released: its delay goes to 0 and its Pc stays.
    Words delayed = hazard(7, 1, 0, 0xFFFB);
    Words other = hazard(5, 1, 0, 0xFFFA);
    Words idle = hazard(3, 1, 0, 0);  // waitGroup 0, delay 0: group 0 must not touch it
    idle[4] = 9;
    writeList(kHazardListPtr, kHazardSize, {waiting, delayed, other, idle});
    // Group 0 equals the zero fields of an idle record, negated or not, so it has to be kept from
    // matching.
    fire(0);
    EXPECT_EQ(peekWord(hazardAt(3) + kHazardHitPoints), 9);
    EXPECT_EQ(peekWord(hazardAt(3) + kHazardPc), 0x5555);

    fire(5);
    EXPECT_EQ(peekWord(hazardAt(0) + kHazardHitPoints), 0);
    EXPECT_EQ(peekLong(hazardAt(0) + kHazardScript), 0x1233F0u);
    EXPECT_EQ(peekWord(hazardAt(0) + kHazardPc), 0);
    EXPECT_EQ(peekWord(hazardAt(0) + kHazardDelay), 0);
    EXPECT_EQ(peekWord(hazardAt(0) + kHazardWaitGroup), 0);
    EXPECT_EQ(peekWord(hazardAt(1) + kHazardDelay), 0);
    EXPECT_EQ(peekWord(hazardAt(1) + kHazardPc), 0x5555);  // only released, not restarted
    EXPECT_EQ(peekWord(hazardAt(2) + kHazardDelay), 0xFFFA);
    EXPECT_EQ(peekWord(hazardAt(3) + kHazardHitPoints), 9);
}

TEST_F(GroupTriggers, TheBurstDirectionChoosesTheEffect) {
    fakeRoutine(entry::kSpawnEffectDAtPoint, [] { Sim68k::A(4).value = 0x00D0D0D0; });
    fakeRoutine(entry::kSpawnEffectE, [] { Sim68k::A(4).value = 0x00E0E0E0; });
    struct Case {
        uint8_t burst;
        uint32_t effect;    // routine expected, 0 none
        uint32_t x, y;      // its point, or the dissolve's
        uint16_t sound;
    };
    // The upper part of the byte picks the effect and the low digit the offset entry: for a gate
    // at (4, 3) and entry 3 the point is (4 - 1) * 16 = 0x30 and (3 + 2) * 16 = 0x50, plus a few
    // pixels that depend on the effect. With the top bit set the cells dissolve at the gate
    // itself, 0x40 and 0x30, so the low digit of 0xF3 moves nothing.
    const Case cases[] = {{0x00, 0, 0, 0, 0},
                          {0x80, entry::kDissolveTileStamp, 0x40, 0x30, kSoundDissolve},
                          {0xF3, entry::kDissolveTileStamp, 0x40, 0x30, kSoundDissolve},
                          {0x13, entry::kSpawnEffectDAtPoint, 0x30 + 0xA, 0x50 + 0xD, 0},
                          {0x63, entry::kSpawnEffectE, 0x30 + 6, 0x50 + 0xA, 0}};
    for (const Case& c : cases) {
        writeList(kGateList, kGateSize, {gate(4, 3, 0x3FFB, 0xFD, c.burst)});
        const size_t marks = callsOf(entry::kMarkTilesDirty).size();
        const size_t dissolves = callsOf(entry::kDissolveTileStamp).size();
        const size_t dEffects = callsOf(entry::kSpawnEffectDAtPoint).size();
        const size_t eEffects = callsOf(entry::kSpawnEffectE).size();
        sounds_.clear();
        setA(4, 0x00A4A4A4);
        setA(2, gateAt(0));
        // 54 bytes are three stamps of nine words, hence stamp 3. A0 and A1 must be intact after
        // the call, while A4 may change with the effect.
        setA(0, kStampsAddress + 54);
        setA(1, cell(4, 3));
        call(entry::kBreakGate);
        EXPECT_EQ(a(0), kStampsAddress + 54);
        EXPECT_EQ(a(1), cell(4, 3));
        ASSERT_EQ(callsOf(entry::kMarkTilesDirty).size(), marks + 1);
        const vxtest::RecordedCall& mark = callsOf(entry::kMarkTilesDirty).back();
        EXPECT_EQ(mark.d[6] & 0xFFFF, 4u);
        EXPECT_EQ(mark.d[7] & 0xFFFF, 3u);
        EXPECT_EQ(mark.d[0] & 0xFFFF, 9u);
        EXPECT_EQ(callsOf(entry::kDissolveTileStamp).size(), dissolves + (c.effect == entry::kDissolveTileStamp));
        EXPECT_EQ(callsOf(entry::kSpawnEffectDAtPoint).size(), dEffects + (c.effect == entry::kSpawnEffectDAtPoint));
        EXPECT_EQ(callsOf(entry::kSpawnEffectE).size(), eEffects + (c.effect == entry::kSpawnEffectE));
        if (c.effect != 0) {
            ASSERT_FALSE(callsOf(c.effect).empty());
            const vxtest::RecordedCall& effect = callsOf(c.effect).back();
            EXPECT_EQ(effect.d[0] & 0xFFFF, c.x) << std::hex << int{c.burst};
            EXPECT_EQ(effect.d[1] & 0xFFFF, c.y) << std::hex << int{c.burst};
            if (c.effect == entry::kDissolveTileStamp) {
                EXPECT_EQ(effect.a[0], kStampsAddress + 54);
                EXPECT_EQ(effect.a[1], cell(4, 3));
            }
        }
        EXPECT_EQ(sounds_, c.sound != 0 ? std::vector<uint16_t>{c.sound} : std::vector<uint16_t>{});
        // A spawned effect's record is returned in A4; a dissolve or no effect leaves the caller's
        // value there.
        const uint32_t a4 = c.effect == entry::kSpawnEffectDAtPoint ? 0x00D0D0D0u
                            : c.effect == entry::kSpawnEffectE     ? 0x00E0E0E0u
                                                                   : 0x00A4A4A4u;
        EXPECT_EQ(a(4), a4) << std::hex << int{c.burst};
    }
}

}  // namespace
}  // namespace game::map::test
