/*
 * Checks the routine that leaves a pickup where a record was killed. The victim's type decides
 * whether anything drops, its size class gives the value and the foot offset, and the ground under
 * the new spot decides whether the pickup stays. The tile lookup is faked: it returns the tile a
 * test has chosen and notes the position it was asked about. Each drop starts from the pool
 * cursor, which a test has to put back before it expects record 0 again.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/update_fixture.h"
#include "tests/harness/registers.h"

namespace game::update::test {
namespace {

constexpr uint32_t kDropTable = 0x140000;
constexpr uint32_t kPickupGraphics = 0x141000;
constexpr uint32_t kFootOffsets = 0x9C1EE;
constexpr int kVictim = 22;  // any record will do as the killed one

class Drops : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        for (int n = 0; n < 101; ++n) clearRecord(n);
        pokeLong(var(kDropTablePtr), kDropTable);
        for (uint32_t t = 0; t < 48; ++t) pokeByte(kDropTable + t, 1);
        // Type 6 has a table entry that is neither empty nor the 1 that allows a drop.
        pokeByte(kDropTable + 6, 2);
        pokeByte(kPickupValueBySize + 2, 5);
        pokeByte(kPickupValueBySize + 3, 12);
        // Each size class takes two words, x then y, so class 2 starts at byte 8. The hotspot
        // offsets below hold other numbers, so mixing up the two tables would show in the
        // position.
        words(kFootOffsets + 8, {8, 30});    // size class 2
        words(kFootOffsets + 12, {9, 40});   // size class 3
        words(kHotspotOffsets + 4, {4, 6});  // size class 1, the pickup's
        pokeLong(var(kPickupSprite), kPickupGraphics);
        pokeWord(var(kPickupSprite + 4), 1);
        pokeWord(var(kPickupLifetime), 250);
        pokeWord(var(kLevelTotals), 100);
        pokeLong(var(kEnemyPoolCursor), record(0));
        pokeWord(var(kEnemyPoolLeft), kEnemyPoolSize);
        fakeRoutine(entry::kTileAttrAtHotspot, [this] {
            tileAt_ = {peekWord(a(6) + kEntityX), peekWord(a(6) + kEntityY)};
            // The fake puts the tile word in the upper half of D0 and its level, bits 9 and 10, in
            // the lower: 0x0400 gives level 2.
            setD(0, static_cast<uint32_t>(tile_) << 16 | ((tile_ >> 9) & 3u));
        });
        place(kVictim, 200, 100);
        setWord(kVictim, kEntitySizeClass, 2);
        setByte(kVictim, kEntityType, 5);
        setWord(kVictim, kEntityLayer, 2);
        tile_ = 0x0400;  // floor on level 2
    }
    void drop() {
        setA(3, record(kVictim));
        call(entry::kDropPickup);
    }
    uint16_t tile_ = 0;
    std::pair<uint16_t, uint16_t> tileAt_{};
};

TEST_F(Drops, AKeptPickupLiesAtTheKilledRecordsFeet) {
    vxtest::fillRegisters(A5);
    // A3 is set after the registers are filled and before the snapshot, so the snapshot holds the
    // real input. D7 and all the address registers have to survive the call.
    setA(3, record(kVictim));
    const vxtest::Registers before = vxtest::registers();
    call(entry::kDropPickup);
    const vxtest::Registers after = vxtest::registers();
    EXPECT_EQ(after.d[7], before.d[7]);
    EXPECT_EQ(after.a, before.a);
    const int p = 0;
    EXPECT_EQ(byteOf(p, kEntityStateFlags), 0x81);
    // The foot offset of size class 2 is added to the victim's place: 200 + 8 and 100 + 30.
    EXPECT_EQ(wordOf(p, kEntityX), 208);
    EXPECT_EQ(wordOf(p, kEntityY), 130);
    EXPECT_EQ(wordOf(p, kEntityPrevX), 208);
    EXPECT_EQ(wordOf(p, kEntityPrevY), 130);
    EXPECT_EQ(tileAt_, (std::pair<uint16_t, uint16_t>{208, 130}));  // the pickup's own hotspot is asked
    EXPECT_EQ(wordOf(p, kEntityLayer), 2);
    EXPECT_EQ(wordOf(p, kEntityRange), 250);
    EXPECT_EQ(byteOf(p, kEntityEnergy), 5);
    EXPECT_EQ(wordOf(p, kEntityFrame), 120);
    EXPECT_EQ(wordOf(p, kEntityImpactKind), 120);
    EXPECT_EQ(longOf(p, kEntityBehaviourPtr), entry::kPickupLifetimeBehaviour);
    EXPECT_EQ(byteOf(p, kEntityBehaviourFlags), 1);
    EXPECT_EQ(byteOf(p, kEntityClass), kPickupClass);
    EXPECT_EQ(byteOf(p, kEntitySide), 0xFF);
    EXPECT_EQ(byteOf(p, kEntityColour), 9);
    EXPECT_EQ(byteOf(p, kEntityType), 0);
    EXPECT_EQ(longOf(p, kEntityGraphicsPtr), kPickupGraphics);
    EXPECT_EQ(wordOf(p, kEntitySizeClass), 1);
    EXPECT_EQ(peekWord(var(kLevelTotals)), 105);
}

TEST_F(Drops, TheValueChoosesTheFramesAndTheGroundDecides) {
    struct Case {
        uint16_t sizeClass, layer, tile;
        bool kept;
        uint16_t frame;
    };
    // 0x0C00 also reads as level 2, so the wall is refused for its other bits and not for its
    // level. Layer 4 cannot match, since two bits give levels 0 to 3.
    const Case cases[] = {
        {3, 2, 0x3400, true, 128},   // special tile on level 2, value 12
        {3, 2, 0x0C00, false, 128},  // a wall
        {3, 1, 0x0400, false, 128},  // another level
        {3, 4, 0x0400, false, 128},  // above every level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << std::hex << c.tile << " layer " << c.layer);
        clearRecord(0);
        pokeLong(var(kEnemyPoolCursor), record(0));
        pokeWord(var(kLevelTotals), 100);
        setWord(kVictim, kEntitySizeClass, c.sizeClass);
        setWord(kVictim, kEntityLayer, c.layer);
        tile_ = c.tile;
        drop();
        EXPECT_EQ(byteOf(0, kEntityStateFlags), c.kept ? 0x81 : 0);
        // A refused pickup still leaves its frame behind and moves the cursor on; just the state
        // flags and the total show that it was dropped again. Thus the record, the cursor and the
        // total are reset for each case.
        EXPECT_EQ(wordOf(0, kEntityFrame), c.frame);
        EXPECT_EQ(peekWord(var(kLevelTotals)), c.kept ? 112 : 100);
        EXPECT_EQ(peekLong(var(kEnemyPoolCursor)), record(1));
    }
}

TEST_F(Drops, OnlyTypesMarkedOneDropWhileThePoolHasRoom) {
    // Type 43 is refused although its table entry is 1, and 0x85 lies beyond the 48 entries filled
    // in. None of the three moves the cursor, so they are turned away before a record is taken.
    for (uint8_t type : {uint8_t{6}, uint8_t{43}, uint8_t{0x85}}) {
        setByte(kVictim, kEntityType, type);
        drop();
        EXPECT_EQ(byteOf(0, kEntityStateFlags), 0) << int(type);
        EXPECT_EQ(peekLong(var(kEnemyPoolCursor)), record(0));
    }
    for (int n = 0; n < 20; ++n) place(n, 1, 1);
    // The type that may drop is restored, so the full pool is the only thing left to stop it.
    setByte(kVictim, kEntityType, 5);
    drop();
    EXPECT_EQ(peekWord(var(kLevelTotals)), 100);
    EXPECT_EQ(byteOf(50, kEntityStateFlags), 0);
}

}  // namespace
}  // namespace game::update::test
