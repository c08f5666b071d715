/*
 * Checks the two routines a shot's ending relies on: the one that picks an effect from the impact
 * kind, and the one that takes out the first of the parts linked to the shot. Both work on the
 * record in A6, so the tests seed that record, make the call and look at the logged effects or at
 * the records along the chain.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/behaviours_shot_fixture.h"

namespace game::behaviours::shot_test {
namespace {

using ShotImpact = ShotsAndBlocksTest;

TEST_F(ShotImpact, TheSelectorBitsChooseTheEffect) {
    fakeRoutine(0x9830A);  // hotspotPosition, before effect B
    struct Case {
        uint16_t kind;
        uint32_t effect;  // 0 = none
    };
    // Only bits 1 to 3 count. 0x13 and 2 both give effect C, 16 behaves like 0, and 0xFFFA acts as
    // 10; 14 and 15, with all three bits set, give no effect.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{14, 0}, Case{15, 0}, Case{16, 0}, Case{0x13, entry::kSpawnEffectC},
                          Case{2, entry::kSpawnEffectC}, Case{5, entry::kSpawnEffectB}, Case{6, entry::kSpawnEffectH},
                          Case{8, entry::kSpawnEffectAAtHotspot}, Case{0xFFFA, entry::kSpawnEffectAOrB},
                          Case{12, entry::kSpawnEffectCOrH}}) {
        // The sum over all effect routines is taken as well as the one expected, so an extra
        // effect beside the right one would also be noticed.
        const size_t before = effects();
        const size_t calls = c.effect != 0 ? callsOf(c.effect).size() : 0;
        setW(kEntityImpactKind, c.kind);
        run(entry::kShotImpactDispatch);
        if (c.effect == 0) {
            EXPECT_EQ(effects(), before) << c.kind;
        } else {
            EXPECT_EQ(effects(), before + 1) << c.kind;
            ASSERT_EQ(callsOf(c.effect).size(), calls + 1) << c.kind;
            EXPECT_EQ(callsOf(c.effect).back().a[6], record(kShot));
        }
    }
}

TEST_F(ShotImpact, EndShotChainTakesOutOnlyTheFirstPart) {
    // A chain shot -> 30 -> 31 -> 32 -> 33.
    for (int n = 30; n < 34; ++n) {
        pokeByte(record(n) + kEntityStateFlags, 0xC1);
        pokeLong(record(n) + kEntityNextPart, n < 33 ? record(n + 1) : 0);
    }
    setB(kEntityStateFlags, 0x41);
    setL(kEntityNextPart, record(30));
    // D0 holds a marker because the routine must preserve it, both with parts and, further down,
    // without.
    setD(0, 0x12345678);
    run(entry::kEndShotChain);
    EXPECT_EQ(d(0), 0x12345678u);
    EXPECT_EQ(peekByte(record(30) + kEntityStateFlags), 0);
    EXPECT_EQ(peekLong(record(30) + kEntityNextPart), 0u);
    for (int n = 31; n < 34; ++n) {
        EXPECT_EQ(peekByte(record(n) + kEntityStateFlags), 0xC1) << n;
        EXPECT_EQ(peekLong(record(n) + kEntityNextPart), n < 33 ? record(n + 1) : 0u) << n;
    }
    EXPECT_EQ(b(kEntityStateFlags), 0x41);
    // The shot itself is left alone, its link included, which still names record 30 after that
    // record was cleared.
    EXPECT_EQ(l(kEntityNextPart), record(30));
    // No parts: nothing changes.
    setL(kEntityNextPart, 0);
    setD(0, 0xCAFEF00D);
    run(entry::kEndShotChain);
    EXPECT_EQ(d(0), 0xCAFEF00Du);
    EXPECT_EQ(peekByte(record(31) + kEntityStateFlags), 0xC1);
}

}  // namespace
}  // namespace game::behaviours::shot_test
