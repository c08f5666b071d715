// New-game and level resets, the pool cursors and the random generators.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/flow_fixture.h"

namespace flowtest {
namespace {

using namespace Sim68k;

// Runs the reset routines and the two random generators on the simulated machine and compares the
// globals they leave. The new-game reset clears the party's data and then goes through the level
// reset, which places the camera, prepares the grids and dissolves, and rewinds the pool cursors.
// Camera, grid and dissolve routines are faked, and the journal keeps the order in which they were
// called. Memory is filled with marker values beforehand, so a field that was not written can be
// told from one that was. The random tests start from the seed the level reset stores and then try
// states of their own.
class FlowResets : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Notes the mode in force during the call and then answers with a position whose low four
        // bits are not zero, so the later rounding can be seen.
        fake(entry::kUpdateCamera, [this] {
            cameraModeSeen = readWord(var(kCameraMode));
            writeWord(var(kCameraX), 0x1237);
            writeWord(var(kCameraY), 0x0105);
        });
        fakeAll({entry::kInitNavGrids, entry::kClearTileDissolves});
    }
    // A value the tests don't use as a mode, so a camera routine that was not called can't pass
    // for one called with mode 0.
    uint16_t cameraModeSeen = 0xEEEE;
};

TEST_F(FlowResets, ResetLevelStatePutsTheStartOfLevelValues) {
    // 0xAA is neither 0 nor 0xFF, the two commonest reset values, so an untouched byte stands out.
    for (uint32_t a = var(0); a < var(0x1200); ++a) writeByte(a, 0xAA);
    // The mode must read 0 during the camera update and 2 again afterwards, so the reset has to
    // save it and put it back.
    writeWord(var(kCameraMode), 2);

    run(entry::kResetLevelState);

    EXPECT_EQ(journal, (Journal{"updateCamera", "initNavGrids", "clearTileDissolves"}));
    struct Value {
        int32_t offset;
        int width;
        uint32_t value;
    };
    // Offset from A5, size in bytes and expected value. The camera rows show the rounding down to
    // a multiple of 16: 0x1237 becomes 0x1230 and 0x0105 becomes 0x0100. The score and lives rows
    // keep 0xAA because bit 7 is already set in it; that the bit gets set is shown by the new-game
    // test, where the scores start from zero.
    const Value values[] = {
        {kFramesPerFlip, 2, 2}, {kVblanksSinceFlip, 1, 0}, {kFrameCount, 2, 0},
        {kFrameCountHigh, 2, 0}, {kElapsedTime, 4, 0}, {kPanelDirty, 1, 0xFF},
        {kLevelState, 1, 0}, {kLevelWordE4A, 2, 0}, {kLevelWordE4C, 2, 0},
        {kRandomState, 4, 0x31415926}, {kRandomStateLow, 4, 0x53589793}, {kRandomTableIndex, 2, 0},
        {kEnemiesParkedCount, 2, 0}, {kEnemiesRevivedCount, 2, 0}, {kEnemiesSpawnedCount, 2, 0},
        {kLevelWordE06, 2, 0}, {kScreenFlashTimer, 1, 0xFF}, {kShakeTimer, 2, 0xFFFF},
        {kBoostTimer, 2, 0xFFFF}, {kFlipTimerByte, 1, 0}, {kPartnerTargetFrames, 2, 0xFFFF},
        {kFollowIdleCounter, 2, 10}, {kPartnerGoalOptionIndex, 2, 0}, {kPartnerTarget, 4, 0},
        {kEvadeCooldown, 2, 3}, {kDodgeCooldown, 2, 3}, {kHazardCooldown, 2, 3},
        {kPartnerGoalTimer, 2, 20}, {kPartnerGoalCellX, 2, 0xFFFF}, {kPartnerGoalCellY, 2, 0xFFFF},
        {kStuckDetectors, 4, 0}, {kStuckDetectors + 4, 4, 0}, {kStuckDetectors + 8, 4, 0},
        {kFreezeTimer, 2, 0xFFFF}, {kTimedObjectTimer, 2, 0xFFFF}, {kCeaseFireTimer, 2, 0xFFFF},
        {kInvulnerabilityTimer, 2, 0xFFFF}, {kRespawnInvulnerabilityTimer, 2, 0xFFFF},
        {kTimedObjectPtr, 4, 0xFFFFFFFF}, {kPendingExit, 2, 0xFFFF}, {kExitCountdown, 2, 0xFFFF},
        {kCameraMode, 2, 2}, {kCameraX, 2, 0x1230}, {kCameraY, 2, 0x0100},
        {kRespawnCameraRequest, 2, 0xFFFF},
        // Redraw requests: bit 7 of the first byte of each score and lives field, nothing else.
        {kPlayerScore, 4, 0xAAAAAAAA}, {kPlayerScore + 4, 4, 0xAAAAAAAA},
        {kPlayerLives, 2, 0xAAAA}, {kPlayerLives + 2, 2, 0xAAAA},
        // The pool cursors, rewound last.
        {kShotPoolLeft, 2, 50}, {kEffectPoolLeft, 2, 25}, {kEnemyPoolLeft, 2, 20},
    };
    for (const Value& v : values) {
        const uint32_t a = var(v.offset);
        const uint32_t got = v.width == 1 ? readByte(a) : v.width == 2 ? readWord(a) : readLong(a);
        EXPECT_EQ(got, v.value) << std::hex << "A5+0x" << v.offset;
    }
    EXPECT_EQ(cameraModeSeen, 0);  // mode 0 places the camera on the first live player at once
    // Both arrays are 32 bytes long and must be zero throughout.
    for (int32_t i = 0; i < 32; ++i) {
        EXPECT_EQ(readByte(var(kRecentFacings + i)), 0) << i;
        EXPECT_EQ(readByte(var(kHiddenTriggerDoneBits + i)), 0) << i;
    }
    // The first byte after each cleared area still holds the marker, so a clearing loop that runs
    // too far is caught. The stuck detectors take three longs, hence offset 12.
    EXPECT_EQ(readByte(var(kRecentFacings + 32)), 0xAA);
    EXPECT_EQ(readByte(var(kHiddenTriggerDoneBits + 32)), 0xAA);
    EXPECT_EQ(readByte(var(kStuckDetectors + 12)), 0xAA);
}

TEST_F(FlowResets, ResetPoolCursorsRewindsTheThreePools) {
    run(entry::kResetPoolCursors);
    EXPECT_EQ(readLong(var(kShotPoolCursor)), var(kShotPool));
    EXPECT_EQ(readWord(var(kShotPoolLeft)), 50);
    EXPECT_EQ(readLong(var(kEffectPoolCursor)), var(kEffectPool));
    EXPECT_EQ(readWord(var(kEffectPoolLeft)), 25);
    EXPECT_EQ(readLong(var(kEnemyPoolCursor)), var(kEntityTable));
    EXPECT_EQ(readWord(var(kEnemyPoolLeft)), 20);
    // A4 and D7 come back holding the start and the size of the enemy pool, so a change to the
    // order or the registers used would show here.
    EXPECT_EQ(A(4).getLong(), var(kEntityTable));
    EXPECT_EQ(D(7).getLong(), 20u);
}

// The players' records are empty before the level reset places the camera, so it sees no live
// player.
TEST_F(FlowResets, ResetForNewGameClearsThePartyThenResetsTheLevel) {
    // Stale values from an earlier game, non-zero so that the clearing can be seen.
    writeLong(var(kPartyFunds), 99);
    writeLong(var(kPlayerScore), 0x1234);
    writeLong(var(kPlayerScore + 4), 0x5678);
    writeWord(var(kExtraLifeIndex), 3);
    writeWord(var(kExtraLifeIndex + 2), 4);
    writeLong(var(kPlayer1SpriteGraphics), 0x111);
    writeLong(var(kPlayer2SpriteGraphics), 0x222);
    writeWord(var(kStartingLives), 3);
    writeByte(var(kFinalBattleFlag), 0xFF);
    writeByte(var(kEndingReady), 0xFF);
    for (int32_t i = 0; i < kEntityRecordSize; ++i) {
        writeByte(var(kPlayer1Entity + i), 0xAA);
        writeByte(var(kPlayer2Entity + i), 0xAA);
    }
    // Really clears the record at A6. A fake that merely logged the call would leave the 0xAA
    // bytes for the camera check below.
    fake(entry::kClearEntityRecord, [] {
        for (uint32_t i = 0; i < static_cast<uint32_t>(kEntityRecordSize); ++i) writeByte(A(6).getLong() + i, 0);
    });
    bool recordsClearAtCamera = false;
    // Takes the place of the fixture's camera fake and looks at the players' state flags at the
    // moment of the call; afterwards it would be too late to prove the order.
    fake(entry::kUpdateCamera, [&] {
        recordsClearAtCamera = readByte(var(kPlayer1Entity + kEntityStateFlags)) == 0 &&
                               readByte(var(kPlayer2Entity + kEntityStateFlags)) == 0;
    });

    run(entry::kResetForNewGame);

    EXPECT_EQ(journal, (Journal{"clearEntityRecord", "clearEntityRecord", "updateCamera",
                                "initNavGrids", "clearTileDissolves"}));
    ASSERT_GE(callsOf(entry::kClearEntityRecord).size(), 2u);
    EXPECT_EQ(callsOf(entry::kClearEntityRecord)[0].a[6], var(kPlayer1Entity));
    EXPECT_EQ(callsOf(entry::kClearEntityRecord)[1].a[6], var(kPlayer2Entity));
    EXPECT_TRUE(recordsClearAtCamera);
    EXPECT_EQ(readLong(var(kPartyFunds)), 0u);
    // The level reset then asks for a redraw of the zeroed scores.
    EXPECT_EQ(readLong(var(kPlayerScore)), 0x80000000u);
    EXPECT_EQ(readLong(var(kPlayerScore + 4)), 0x80000000u);
    // Three starting lives with the redraw request in the top bit: 0x0003 becomes 0x8003 for both
    // players.
    EXPECT_EQ(readWord(var(kPlayerLives)), 0x8003);
    EXPECT_EQ(readWord(var(kPlayerLives + 2)), 0x8003);
    // One long covers the two players' index words, which were 3 and 4.
    EXPECT_EQ(readLong(var(kExtraLifeIndex)), 0u);
    EXPECT_EQ(readWord(var(kBossPointX)), 0xFFFF);
    EXPECT_EQ(readWord(var(kBossPointY)), 0xFFFF);
    EXPECT_EQ(readLong(var(kPlayer1SpriteGraphics)), 0u);
    EXPECT_EQ(readLong(var(kPlayer2SpriteGraphics)), 0u);
    EXPECT_EQ(readByte(var(kFinalBattleFlag)), 0);
    EXPECT_EQ(readByte(var(kEndingReady)), 0);
}

// The generator as the arithmetic describes it: a is twice the low word of H with x1 its carry,
// b = a + low word of L + x1, then the high words with the carry of b.
std::pair<uint32_t, uint32_t> nextState(uint32_t h, uint32_t l) {
    // Worked on the seed 0x31415926, 0x53589793: a is 0xB24C and x1 is 0. 0xB24C + 0x9793 is
    // 0x149DF, so the low word is 0x49DF with a carry of 1, and 0x3141 + 0x5358 + 1 is 0x849A. The
    // new H is 0x849A49DF.
    const uint32_t a = (h << 1) & 0xFFFF, x1 = (h >> 15) & 1;
    const uint32_t bSum = a + (l & 0xFFFF) + x1;
    const uint32_t c = ((h >> 16) + (l >> 16) + (bSum >> 16)) & 0xFFFF;
    // The new low long keeps the high word of the old H and takes a as its low word, 0x3141B24C
    // for the seed.
    return {(c << 16) | (bSum & 0xFFFF), (h & 0xFFFF0000) | a};
}

TEST_F(FlowResets, RandomNextAfterAResetAndOnAnyState) {
    fakeAll({entry::kResetPoolCursors});
    run(entry::kResetLevelState);
    // D1 and D2 hold markers because the generator must hand them back unchanged; D0 alone carries
    // the result.
    D(1).value = 0x11111111;
    D(2).value = 0x22222222;
    run(entry::kRandomNext);
    EXPECT_EQ(D(0).getLong(), 0x849A49DFu);
    EXPECT_EQ(readLong(var(kRandomState)), 0x849A49DFu);
    EXPECT_EQ(readLong(var(kRandomStateLow)), 0x3141B24Cu);
    EXPECT_EQ(D(1).getLong(), 0x11111111u);
    EXPECT_EQ(D(2).getLong(), 0x22222222u);

    // Carries between the halves, with the extend bit set or clear on entry.
    const std::pair<uint32_t, uint32_t> states[] = {
        {0x00008000, 0x0000FFFF}, {0xFFFFFFFF, 0xFFFFFFFF}, {0x0000FFFF, 0x00000000},
        {0x12347FFF, 0xEDCB8001}, {0, 0},
    };
    for (const auto& [h, l] : states) {
        for (uint32_t x : {0u, kFlagX}) {
            writeLong(var(kRandomState), h);
            writeLong(var(kRandomStateLow), l);
            // Add-with-extend instructions take in the X flag, so a value left over from the
            // caller must not reach the sum. Both settings have to give the same state.
            statusRegister = x;
            run(entry::kRandomNext);
            const auto [nh, nl] = nextState(h, l);
            EXPECT_EQ(D(0).getLong(), nh) << std::hex << h << " " << l;
            EXPECT_EQ(readLong(var(kRandomState)), nh);
            EXPECT_EQ(readLong(var(kRandomStateLow)), nl);
        }
    }
}

TEST_F(FlowResets, RandomByteWalksTheTableFromItsSecondByte) {
    // The pattern repeats after 256 entries, since 256 x 37 is a multiple of 256. The byte alone
    // can't tell the two halves of the table apart, which is why the index bits in D0 are checked
    // as well.
    for (uint32_t i = 0; i < 512; ++i) writeByte(kRandomTable + i, static_cast<uint8_t>(i * 37 + 11));
    writeWord(var(kRandomTableIndex), 0);
    D(0).value = static_cast<int32_t>(0xABCD0000u);
    // 1024 calls go round the 512 entries twice, so the wrap is crossed.
    for (uint32_t call = 1; call <= 1024; ++call) {
        run(entry::kRandomByte);
        // The index is advanced before the read: call 1 gives entry 1, which is 37 + 11 = 48, and
        // call 512 comes round to entry 0.
        const uint32_t index = call & 0x1FF;
        ASSERT_EQ(D(0).getByte(), static_cast<uint8_t>(index * 37 + 11)) << call;
        // Bits 8 to 15 of D0 hold the upper part of the masked index, 0 or 1, while the upper word
        // must keep its 0xABCD.
        ASSERT_EQ((D(0).getLong() >> 8) & 0xFF, index >> 8) << call;
        ASSERT_EQ(D(0).getLong() >> 16, 0xABCDu) << call;
    }
    // The stored index keeps counting and is masked to nine bits only for the lookup, so it reads
    // 1024 here and not 0.
    EXPECT_EQ(readWord(var(kRandomTableIndex)), 1024);
}

}  // namespace
}  // namespace flowtest
