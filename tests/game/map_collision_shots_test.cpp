/*
 * Fires shots at tiles by laying out cells and records in simulated memory, calling the shot
 * collision entry and reading back memory and recorded calls. Sounds, effects, stamping, object
 * lookup and gate breaking are replaced by fakes, so results come from the collision code and the
 * short answers those fakes give. A shot that ends has its state flags cleared, so a test that
 * fires again first writes 0xC1 back. Recorded calls pile up within a test, so counts are running
 * totals or differences. The last two tests call the anchor search directly.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/map_collision_fixture.h"

namespace game::map::collision_test {
namespace {

inline constexpr uint32_t kHazards = 0x210000;   // one HazardRecord
inline constexpr uint32_t kGates = 0x211000;     // one GateRecord
inline constexpr uint32_t kBurst = 0x212000;     // the record breakGate hands back in A4
inline constexpr uint32_t kScriptBase = 0x213000;

class ShotsAgainstTheMap : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Must come before the field writes: setB and setW go through the record chosen here, and
        // the base set-up leaves the enemy record selected.
        useRecord(kShot);
        setB(kEntityClass, kShotClass);
        setB(kEntitySide, 0x80);
        setB(kEntityStateFlags, 0xC1);
        setB(kEntityEnergy, 5);
        setW(kEntitySizeClass, 2);
        // Size class 2 has its foot 8 right and 8 down of the position.
        pokeWord(kFootOffsets + 8, 8);
        pokeWord(kFootOffsets + 10, 8);
        for (uint32_t e : {entry::kPlaySound, entry::kEndShotChain, entry::kSpawnEffectAAtHotspot,
                           entry::kApplyTileStamp}) {
            fakeRoutine(e);
        }
        fakeRoutine(entry::kBreakGate, [] { Sim68k::A(4).value = static_cast<int32_t>(kBurst); });
        // The record lists hold one object each; the lookup goes by the anchor's cell.
        fakeRoutine(entry::kFindMapObjectAt, [this] {
            // The anchor's address arrives as A0 plus a signed word in D4. Its byte offset becomes
            // column in the high word and row in the low word, the layout of a record's first
            // long: for (3, 2) the offset is 2 * 20 + 6 = 46, giving 46 % 20 / 2 = 3 and 46 / 20 =
            // 2, key 0x00030002.
            const uint32_t offset = a(0) + static_cast<uint32_t>(static_cast<int16_t>(d(4))) - kMap;
            const uint32_t key = ((offset % (2u * width_)) / 2) << 16 | offset / (2u * width_);
            const uint32_t list = (d(0) & 0x38) == kHazardClass ? kHazards : kGates;
            // An anchor at (0, 0) would give key 0 and match an emptied record, so key 0 counts as
            // not found.
            if (peekLong(list) == key && key != 0) {
                setA(1, list);
            } else {
                setA(1, var(kNullEntity));
                pokeLong(var(kNullEntity), 0);
            }
        });
    }
    // Shot foot on cell (column, row).
    void footOn(int column, int row) {
        // With the foot 8 right and 8 down, it lands 3 and 5 pixels inside the cell: column 4
        // gives x 59, foot 67, and 67 / 16 = 4.
        setW(kEntityX, static_cast<uint16_t>(16 * column - 8 + 3));
        setW(kEntityY, static_cast<uint16_t>(16 * row - 8 + 5));
    }
    bool ended() const { return b(kEntityStateFlags) == 0 && b(kEntityContactBits) == kAllSidesBlocked; }
    size_t sounds() { return callsOf(entry::kPlaySound).size(); }
    uint32_t lastSound() { return lastOf(callsOf(entry::kPlaySound)).d[1]; }
    size_t puffs() { return callsOf(entry::kSpawnEffectAAtHotspot).size(); }

    // A 3 x 3 object anchored at (column, row) whose cells are of `cls`.
    void placeObject(int column, int row, uint16_t cls) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) setCell(column + c, row + r, static_cast<uint16_t>(cls << 8));
        }
        // Written after the loop, which would otherwise overwrite the anchor bit 0x8000.
        setCell(column, row, static_cast<uint16_t>((cls | 0x80) << 8));
    }
    // Script pointer, Pc and delay start at values unlike those of a restart, so an untouched
    // record can be told from a reset one. The offset 0xFFF0 is -16 as a signed word, which puts
    // the restarted script at kScriptBase - 16.
    void hazardAt(int column, int row, int16_t energy) {
        placeObject(column, row, kHazardClass);
        pokeWord(kHazards + kHazardX, static_cast<uint16_t>(column));
        pokeWord(kHazards + kHazardY, static_cast<uint16_t>(row));
        pokeWord(kHazards + kHazardEnergy, static_cast<uint16_t>(energy));
        pokeLong(kHazards + kHazardScriptBase, kScriptBase);
        pokeLong(kHazards + kHazardScript, kScriptBase + 7);
        pokeWord(kHazards + kHazardBlock2Offset, 0xFFF0);
        pokeWord(kHazards + kHazardPc, 5);
        pokeWord(kHazards + kHazardDelay, 9);
    }
    // Rewrites the position words too, because a broken gate leaves its first long zero and the
    // lookup would no longer find it.
    void gateAt(int column, int row, uint16_t flags, uint8_t burst) {
        placeObject(column, row, kGateClass);
        pokeWord(kGates + kHazardX, static_cast<uint16_t>(column));
        pokeWord(kGates + kHazardY, static_cast<uint16_t>(row));
        pokeWord(kGates + kGateFlags, flags);
        Sim68k::writeByte(kGates + kGateBurstDirection, burst);
    }
};

TEST_F(ShotsAgainstTheMap, HeightDecidesBeforeTheCellsClass) {
    struct Case {
        uint16_t layer, cellWord;
        bool ends;
    };
    // The cell's layer sits in bits 9 and 10. 0x0400 is layer 2, above a shot on layer 1, and ends
    // it though its class is 0; 0x0A00 is a wall on layer 1 and is passed over from layer 2.
    for (const Case& c : {Case{1, 0x0400, true}, Case{1, 0x0800, false}, Case{4, 0x0E00, false},
                          Case{0, 0x0200, true}, Case{2, 0x0A00, false}}) {
        setB(kEntityStateFlags, 0xC1);
        setB(kEntityContactBits, 0);
        setW(kEntityLayer, c.layer);
        setCell(4, 3, c.cellWord);
        footOn(4, 3);
        const size_t puffsBefore = puffs();
        call(entry::kCollideShotWithMap);
        EXPECT_EQ(ended(), c.ends) << c.layer << " " << std::hex << c.cellWord;
        EXPECT_EQ(puffs(), puffsBefore + (c.ends ? 1 : 0));
        if (!c.ends) {
            EXPECT_EQ(b(kEntityStateFlags), 0xC1);
        }
    }
    EXPECT_EQ(sounds(), 0u);
}

TEST_F(ShotsAgainstTheMap, OnItsOwnLayerOnlyWallsAndObjectsStopAShot) {
    setW(kEntityLayer, 1);
    // Adding 0x02 puts the cell on the shot's own layer 1, so height decides nothing and the class
    // must. The wall class 0x08 follows below; 0x18 and 0x28 are left out.
    for (int cls : {0x00, 0x10, 0x20, 0x30, 0x38}) {
        setCell(2, 2, static_cast<uint16_t>((cls | 0x02) << 8));
        footOn(2, 2);
        call(entry::kCollideShotWithMap);
        EXPECT_EQ(b(kEntityStateFlags), 0xC1) << std::hex << cls;
    }
    setCell(2, 2, 0x0A00);
    call(entry::kCollideShotWithMap);
    EXPECT_TRUE(ended());
    ASSERT_EQ(sounds(), 1u);
    EXPECT_EQ(lastSound() & 0xFFFF, kWallHitSound);
    EXPECT_EQ(callsOf(entry::kEndShotChain).size(), 1u);
    EXPECT_EQ(puffs(), 1u);
    // An entity that is no shot vanishes without a puff.
    setB(kEntityClass, 0x01);
    setB(kEntityStateFlags, 0xC1);
    call(entry::kCollideShotWithMap);
    EXPECT_TRUE(ended());
    EXPECT_EQ(puffs(), 1u);
}

TEST_F(ShotsAgainstTheMap, AFootOffTheMapMeetsAWallOnTheHighestLayer) {
    setCell(0, 4, 0);  // the next row's first cell, which flat addressing would read
    // The foot is at 152 + 8 = 160, column 10 of a map with columns 0 to 9. In flat addressing
    // that is cell (0, 4), a floor cell that would let the shot through.
    setW(kEntityX, 10 * 16 - 8);
    setW(kEntityY, 3 * 16);
    setW(kEntityLayer, 1);
    call(entry::kCollideShotWithMap);
    EXPECT_TRUE(ended());
    EXPECT_EQ(sounds(), 0u);
    setB(kEntityStateFlags, 0xC1);
    // The outside acts as a wall of layer 3: a shot on layer 1 ends by height without a sound, one
    // on layer 3 hits the wall and sounds, one on layer 4 flies over.
    setW(kEntityLayer, 3);
    call(entry::kCollideShotWithMap);
    EXPECT_TRUE(ended());
    EXPECT_EQ(sounds(), 1u);
    setB(kEntityStateFlags, 0xC1);
    setW(kEntityLayer, 4);
    call(entry::kCollideShotWithMap);
    EXPECT_EQ(b(kEntityStateFlags), 0xC1);
}

TEST_F(ShotsAgainstTheMap, PlayerShotsWearHazardObjectsDown) {
    struct Case {
        int16_t energy;
        uint8_t shot;
        int16_t after;
        bool destroyed;
    };
    // Damage is the shot's energy read as an unsigned byte, 300 - 255 = 45, and a result of zero
    // or less is stored as 0: -3 - 0 gives 0, not -3.
    for (const Case& c : {Case{5, 5, 0, true}, Case{5, 4, 1, false}, Case{-3, 0, 0, true},
                          Case{0, 0, 0, true}, Case{300, 255, 45, false}}) {
        hazardAt(3, 2, c.energy);
        setB(kEntityEnergy, c.shot);
        setB(kEntityStateFlags, 0xC1);
        footOn(4, 4);  // the object's bottom middle cell
        const size_t before = sounds();
        call(entry::kCollideShotWithMap);
        EXPECT_TRUE(ended());
        ASSERT_EQ(sounds(), before + 1);
        EXPECT_EQ(lastSound() & 0xFFFF, kHazardHitSound);
        EXPECT_EQ(static_cast<int16_t>(peekWord(kHazards + kHazardEnergy)), c.after) << c.energy;
        EXPECT_EQ(peekLong(kHazards + kHazardScript), c.destroyed ? kScriptBase - 16 : kScriptBase + 7);
        EXPECT_EQ(peekWord(kHazards + kHazardPc), c.destroyed ? 0 : 5);
        EXPECT_EQ(peekWord(kHazards + kHazardDelay), c.destroyed ? 0 : 9);
    }
}

TEST_F(ShotsAgainstTheMap, EnemyShotsAndUnknownObjectsDoNoDamage) {
    hazardAt(3, 2, 5);
    // The side's top bit marks a player. With it clear the shot still ends, but no lookup is made.
    setB(kEntitySide, 0x05);
    footOn(3, 2);
    call(entry::kCollideShotWithMap);
    EXPECT_TRUE(ended());
    EXPECT_EQ(callsOf(entry::kFindMapObjectAt).size(), 0u);
    // A player's shot on an object the list does not hold: no damage, no sound.
    setB(kEntitySide, 0x81);
    setB(kEntityStateFlags, 0xC1);
    // Moves the record, not the cells: the search still finds the anchor at (3, 2), but key
    // 0x00030002 no longer matches the record.
    pokeWord(kHazards + kHazardX, 7);
    call(entry::kCollideShotWithMap);
    EXPECT_TRUE(ended());
    EXPECT_EQ(sounds(), 0u);
    EXPECT_EQ(peekWord(kHazards + kHazardEnergy), 5);
    // No anchor among the nine cells.
    setCell(3, 2, static_cast<uint16_t>(kHazardClass << 8));
    setB(kEntityStateFlags, 0xC1);
    call(entry::kCollideShotWithMap);
    EXPECT_TRUE(ended());
    EXPECT_EQ(callsOf(entry::kFindMapObjectAt).size(), 1u);
}

TEST_F(ShotsAgainstTheMap, GatesBreakWhenTheirStrengthRunsOut) {
    // Each word has at least one of its top three bits set, and such a gate stops the shot without
    // losing strength.
    for (uint16_t flags : {uint16_t{0x8000}, uint16_t{0x2003}, uint16_t{0xC001}}) {
        gateAt(5, 3, flags, 0);
        setB(kEntityStateFlags, 0xC1);
        footOn(6, 4);
        call(entry::kCollideShotWithMap);
        EXPECT_TRUE(ended());
        EXPECT_EQ(peekWord(kGates + kGateFlags), flags);
    }
    // A plain flags word is the strength left: 3 - 2 = 1 keeps the gate closed, then 1 - 2 falls
    // below zero, which is stored as 0 and breaks it.
    gateAt(5, 3, 3, 0x03);
    setB(kEntityEnergy, 2);
    setB(kEntityStateFlags, 0xC1);
    call(entry::kCollideShotWithMap);
    EXPECT_EQ(peekWord(kGates + kGateFlags), 1);
    EXPECT_EQ(sounds(), 0u);
    EXPECT_EQ(callsOf(entry::kBreakGate).size(), 0u);
    setB(kEntityStateFlags, 0xC1);
    call(entry::kCollideShotWithMap);
    EXPECT_TRUE(ended());
    EXPECT_EQ(puffs(), 5u);
    EXPECT_EQ(peekWord(kGates + kGateFlags), 0);
    ASSERT_EQ(callsOf(entry::kBreakGate).size(), 1u);
    const auto& brk = callsOf(entry::kBreakGate)[0];
    EXPECT_EQ(brk.a[2], kGates);
    EXPECT_EQ(brk.a[0], kGates + kGateSavedCells);
    EXPECT_EQ(brk.a[1], cell(5, 3));
    ASSERT_EQ(callsOf(entry::kApplyTileStamp).size(), 1u);
    EXPECT_EQ(callsOf(entry::kApplyTileStamp)[0].a[0], kGates + kGateSavedCells);
    EXPECT_EQ(callsOf(entry::kApplyTileStamp)[0].a[1], cell(5, 3));
    EXPECT_EQ(peekLong(kGates), 0u);
    EXPECT_EQ(peekLong(kBurst + kEntityScriptPtr), kBurstScriptB);
    ASSERT_EQ(sounds(), 1u);
    EXPECT_EQ(lastSound() & 0xFFFF, kBurstSoundB);
}

TEST_F(ShotsAgainstTheMap, TheBurstDirectionChoosesTheBurstsScriptAndSound) {
    struct Case {
        uint8_t burst;
        uint32_t script;
        uint16_t sound;
    };
    // Zero and 0x80, negative as a signed byte, start no burst. Low positive values take B and
    // larger ones C; together with the 0x03 of the previous test, these cases place the change
    // between 0x04 and 0x13.
    for (const Case& c : {Case{0x13, kBurstScriptC, kBurstSoundC}, Case{0x7F, kBurstScriptC, kBurstSoundC},
                          Case{0x01, kBurstScriptB, kBurstSoundB}, Case{0x00, 0, 0}, Case{0x80, 0, 0}}) {
        pokeLong(kBurst + kEntityScriptPtr, 0);
        gateAt(5, 3, 1, c.burst);
        setB(kEntityStateFlags, 0xC1);
        footOn(5, 3);
        const size_t before = sounds();
        call(entry::kCollideShotWithMap);
        EXPECT_EQ(peekLong(kBurst + kEntityScriptPtr), c.script) << int{c.burst};
        EXPECT_EQ(sounds(), before + (c.sound != 0 ? 1 : 0));
        if (c.sound != 0) {
            EXPECT_EQ(lastSound() & 0xFFFF, c.sound);
        }
        EXPECT_EQ(peekLong(kGates), 0u);
    }
}

class MarkerSearch : public MapTest {};

TEST_F(MarkerSearch, TheNineCornersAreTriedInTheirOrder) {
    // Rows down, columns right from the cell (4, 4), in the search order.
    const int order[9][2] = {{-1, 0}, {-1, -1}, {0, 0}, {0, -1}, {-2, -2}, {-2, -1}, {-2, 0}, {-1, -2}, {0, -2}};
    // Runs backwards so that each round adds one marker ahead of those already set; the search
    // must stop at the first of them in its order.
    for (int first = 8; first >= 0; --first) {
        for (int k = first; k < 9; ++k) setCell(4 + order[k][1], 4 + order[k][0], 0x8000);
        // The start cell is the sum of A0 and D4, so it is split here to prove that both count,
        // and both must come back unchanged.
        setA(0, cell(4, 4) - 6);
        setD(4, 6);
        setD(5, 0x5555);
        call(entry::kFindMarkerNear);
        EXPECT_EQ(d(0), 0u);
        EXPECT_EQ(a(1), cell(4 + order[first][1], 4 + order[first][0])) << first;
        EXPECT_EQ(a(0), cell(4, 4) - 6);
        EXPECT_EQ(d(4), 6u);
        EXPECT_EQ(d(5), 0x5555u);
        EXPECT_FALSE(flagZ());  // the flags of restoring D4
    }
    setMap(10, 8);
    setA(0, cell(4, 4));
    setD(4, 0);
    call(entry::kFindMarkerNear);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(a(1), cell(2, 4));
    EXPECT_TRUE(flagZ());
}

TEST_F(MarkerSearch, CellsAboveTheFirstRowAreTheBytesBeforeTheMap) {
    // Row -1 starts 20 bytes before the map, so its column 1 lies at kMap - 18. The corner
    // straight above is tried first, with no check against the map's top edge.
    pokeWord(kMap - 20 + 2, 0x8000);  // (1, -1)
    setA(0, cell(1, 0));
    setD(4, 0);
    call(entry::kFindMarkerNear);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(a(1), kMap - 18);
}

}  // namespace
}  // namespace game::map::collision_test
