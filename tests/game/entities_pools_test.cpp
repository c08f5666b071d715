/*
 * Checks how entity records are handed out, cleared and deactivated in one table of 119-byte
 * records. A pool keeps a cursor and a count of the records from there to the end of its range. An
 * allocator searches from the cursor first, then from the pool's start, and returns the null
 * entity with N set when both passes fail. The tests put the cursor, count and state bytes in a
 * chosen position, call a routine and check the registers along with the memory, since callers
 * receive the record in A4 and the outcome in the flags.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/entities_fixture.h"

namespace game::entities::test {
namespace {

class Pools : public EntitiesTest {
protected:
    // What resetPoolCursors leaves at the start of a frame.
    void resetCursors() {
        // Cursor and count must be set as a pair: a count too large for its cursor would carry the
        // search past the end of the pool.
        pokeLong(var(kShotPoolCursor), var(kShotPool));
        pokeWord(var(kShotPoolLeft), kShotPoolSize);
        pokeLong(var(kEffectPoolCursor), var(kEffectPool));
        pokeWord(var(kEffectPoolLeft), kEffectPoolSize);
        pokeLong(var(kEnemyPoolCursor), var(kEntityTable));
        pokeWord(var(kEnemyPoolLeft), kEnemyPoolSize);
    }
};

// Record numbers index the entity table, while cursor and left are offsets from A5 that go through
// var().
struct PoolCase {
    uint32_t allocator;
    int first, size;
    int32_t cursor, left;
};
// The enemy range stops before the player records 20 and 21, and the shot range starts after
// record 50.
constexpr PoolCase kPools[] = {
    {entry::kAllocEnemyEntity, 0, 20, kEnemyPoolCursor, kEnemyPoolLeft},
    {entry::kAllocEffectEntity, 22, 25, kEffectPoolCursor, kEffectPoolLeft},
    {entry::kAllocShotEntity, 51, 50, kShotPoolCursor, kShotPoolLeft},
};

TEST_F(Pools, FirstAllocationOfAFrameHandsOutTheFirstRecordCleared) {
    resetCursors();
    for (const PoolCase& p : kPools) {
        // A non-zero fill makes the later zero check prove that the allocator cleared the record.
        fillRecord(p.first, 0x5A);
        setState(p.first, 0x40);  // free: only the active bit counts
        setA(6, 0x00123456);
        call(p.allocator);
        EXPECT_EQ(a(4), record(p.first));
        EXPECT_TRUE(recordIsZero(record(p.first)));
        EXPECT_FALSE(flagN());
        EXPECT_EQ(d(7) & 0xFFFF, static_cast<uint32_t>(p.size - 1));
        EXPECT_EQ(peekLong(var(p.cursor)), record(p.first + 1));
        EXPECT_EQ(peekWord(var(p.left)), p.size - 1);
        EXPECT_EQ(a(6), 0x00123456u);
    }
    // The enemy cursor now addresses record 1 at an odd address.
    EXPECT_EQ(peekLong(var(kEnemyPoolCursor)), A5 + 0x3FAFu);
}

TEST_F(Pools, AFullPoolGivesTheClearedNullEntityWithNSet) {
    for (const PoolCase& p : kPools) {
        resetCursors();
        for (int i = 0; i < p.size; ++i) setState(p.first + i, 0x80);
        fillRecord(50, 0x77);
        // Starting three records in makes both passes necessary: the first runs from there to the
        // end, and the three skipped records are left for the second.
        pokeLong(var(p.cursor), record(p.first + 3));
        pokeWord(var(p.left), static_cast<uint16_t>(p.size - 3));
        call(p.allocator);
        EXPECT_EQ(a(4), var(kNullEntity));
        EXPECT_TRUE(recordIsZero(var(kNullEntity)));
        EXPECT_EQ(d(7), 0xFFFFFFFFu);
        EXPECT_TRUE(flagN());
        // A failed search rewinds the cursor and count to the whole pool, so the next allocation
        // examines it from the start.
        EXPECT_EQ(peekLong(var(p.cursor)), record(p.first));
        EXPECT_EQ(peekWord(var(p.left)), p.size);
        for (int i = 0; i < p.size; ++i) EXPECT_EQ(state(p.first + i), 0x80);
    }
}

TEST_F(Pools, TheLastShotRecordLeavesACountOfZeroAndTheNextAllocationRescans) {
    resetCursors();
    // Records 51-99 are in use, which leaves record 100 as the one the first pass can find.
    for (int i = 51; i < 100; ++i) setState(i, 0xC1);
    call(entry::kAllocShotEntity);
    EXPECT_EQ(a(4), record(100));
    EXPECT_EQ(peekLong(var(kShotPoolCursor)), var(kEntityTableEnd));
    EXPECT_EQ(peekWord(var(kShotPoolLeft)), 0);
    // Record 100 is handed out but not activated: a later allocation finds it again, through
    // the second pass over all 50 records.
    setState(60, 0);
    call(entry::kAllocShotEntity);
    EXPECT_EQ(a(4), record(60));
    EXPECT_EQ(peekWord(var(kShotPoolLeft)), 40);  // records 61-100 of the second pass
    EXPECT_EQ(peekLong(var(kShotPoolCursor)), record(61));
    setState(60, 0xC1);
    call(entry::kAllocShotEntity);  // the first pass reaches record 100 again
    EXPECT_EQ(a(4), record(100));
}

TEST_F(Pools, ASecondPassSuccessLimitsTheNextFirstPassToTheOldCursor) {
    resetCursors();
    for (int i = 0; i < 20; ++i) setState(i, 0xC1);
    setState(2, 0);
    pokeLong(var(kEnemyPoolCursor), record(10));
    pokeWord(var(kEnemyPoolLeft), 10);  // records 10-19 are in use
    call(entry::kAllocEnemyEntity);
    EXPECT_EQ(a(4), record(2));
    // The second pass covers the 10 records before the old cursor, 0-9. Finding record 2 leaves 10
    // - 3 = 7, records 3-9, for the next first pass.
    EXPECT_EQ(peekWord(var(kEnemyPoolLeft)), 7);
    // Record 15 frees up beyond both ranges: not examined, the allocation fails and resets.
    setState(2, 0xC1);
    setState(15, 0);
    call(entry::kAllocEnemyEntity);
    EXPECT_TRUE(flagN());
    EXPECT_EQ(peekLong(var(kEnemyPoolCursor)), record(0));
    call(entry::kAllocEnemyEntity);
    EXPECT_EQ(a(4), record(15));
}

TEST_F(Pools, FindFreeEntityWithNoRecordsToExamineGivesNull) {
    setA(4, record(5));
    // The count is the low word of D7. Zero drops to 0xFFFF, and the upper word 0xABCD must
    // survive.
    setD(7, 0xABCD0000);
    call(entry::kFindFreeEntity);
    EXPECT_EQ(a(4), var(kNullEntity));
    EXPECT_EQ(d(7), 0xABCDFFFFu);
    EXPECT_TRUE(flagN());
    // The last record of the range: a count of 0 behind it sets Z.
    setState(5, 0x80);
    setA(4, record(5));
    // Two records to examine: 5 is in use and 6 is free, so the count reaches 0 on a success.
    // Callers must therefore test N for failure, not Z.
    setD(7, 2);
    call(entry::kFindFreeEntity);
    EXPECT_EQ(a(4), record(6));
    EXPECT_EQ(d(7), 0u);
    EXPECT_TRUE(flagZ());
    EXPECT_FALSE(flagN());
}

TEST_F(Pools, ClearEntityRecordZeroesExactlyPlayerTwoAtItsOddAddress) {
    // Different fills on both neighbours expose a clear that runs one byte too far either way; the
    // record spans A5 + 0x48FB to A5 + 0x4971.
    fillRecord(20, 0x11);
    fillRecord(21, 0x22);
    fillRecord(22, 0x33);
    setA(6, var(kPlayer2Entity));
    setD(7, 0x12345678);
    call(entry::kClearEntityRecord);
    EXPECT_EQ(var(kPlayer2Entity), A5 + 0x48FBu);
    EXPECT_TRUE(recordIsZero(var(kPlayer2Entity)));
    EXPECT_EQ(peekByte(var(kPlayer2Entity) - 1), 0x11);
    EXPECT_EQ(peekByte(A5 + 0x4972u), 0x33);
    EXPECT_EQ(a(6), var(kPlayer2Entity));
    EXPECT_EQ(d(7), 0x12345678u);
}

TEST_F(Pools, DeactivationKeepsEveryOtherBitAndLeavesRecord100) {
    setState(5, 0xC1);
    setState(20, 0xB0);  // player 1 waiting to enter the next level
    setState(99, 0x81);
    setState(100, 0xC1);
    setD(7, 0xABCD0000);
    call(entry::kDeactivateEnemyPool);
    // Clearing bit 7 alone turns 0xC1 into 0x41. The range also takes in the player records, so a
    // waiting player's 0xB0 becomes 0x30.
    EXPECT_EQ(state(5), 0x41);
    EXPECT_EQ(state(20), 0x30);
    EXPECT_EQ(state(99), 0x01);
    EXPECT_EQ(state(100), 0xC1);
    // A6 stops at the start of record 100, which is why that record keeps its state.
    EXPECT_EQ(a(6), A5 + 0x6DB4u);
    EXPECT_EQ(d(7), 0xABCDFFFFu);
}

TEST_F(Pools, PoolClearsZeroTheStateByteOfTheirRecordsOnly) {
    struct Case {
        uint32_t routine;
        int first, last;
        uint32_t endA6;
    };
    // The effect clear runs over records 22-49, three more than the effect allocator hands out,
    // and ends where record 50 begins.
    for (const Case& c : {Case{entry::kClearEnemyPool, 0, 19, A5 + 0x4884u},
                          Case{entry::kClearEffectPools, 22, 49, A5 + 0x5676u},
                          Case{entry::kClearShotPool, 51, 100, A5 + 0x6E2Bu}}) {
        for (int i = 0; i <= 100; ++i) {
            setState(i, 0xC1);
            // The marker in a second field shows that these routines write the state byte and
            // leave the rest of the record as it was.
            pokeByte(field(i, kEntityDrawFlags), 0x44);
        }
        setD(7, 0xABCD1234);
        call(c.routine);
        for (int i = 0; i <= 100; ++i) {
            const bool cleared = i >= c.first && i <= c.last;
            EXPECT_EQ(state(i), cleared ? 0 : 0xC1) << "record " << i;
            EXPECT_EQ(peekByte(field(i, kEntityDrawFlags)), 0x44);
        }
        EXPECT_EQ(a(6), c.endA6);
        // The whole of D7 is overwritten here, so 0xABCD is lost, unlike in kDeactivateEnemyPool,
        // which keeps the upper word.
        EXPECT_EQ(d(7), 0x0000FFFFu);
    }
}

}  // namespace
}  // namespace game::entities::test
