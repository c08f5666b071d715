/*
 * Runs the player respawn routine against hand-built entity records and checks what it changes.
 * SetUp gives both players a pending respawn, lives, a respawn point and fake helpers, and each
 * test alters one condition before run() calls the routine. Results are read back from the record
 * and from variables both players share, such as the lives words and the invulnerability timer, so
 * a second run within a test starts from what the first one left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/players_fixture.h"

namespace game::players::test {
namespace {

class Respawn : public PlayersTest {
protected:
    static constexpr uint32_t kAnims = 0x149000;
    void SetUp() override {
        PlayersTest::SetUp();
        fakeHostService(31);
        // The high word is filler: the layer is expected to be 2, so only the low word of D0 may
        // reach it.
        fakeRoutine(entry::kTileAttrAtHotspot, [] { setD(0, 0x3A000002); });
        setHotspot(4, 8, 14);
        pokeWord(var(kRespawnPointX), 300);
        pokeWord(var(kRespawnPointY), 400);
        pokeWord(var(kRespawnInvulnerabilityDuration), 203);
        pokeWord(var(kRespawnInvulnerabilityTimer), 0xFFFF);
        pokeByte(var(kPlayer1Profile + 5), 40);
        pokeByte(var(kPlayer2Profile + 5), 60);
        pokeWord(var(kPlayerLives), 3);
        pokeWord(var(kPlayerLives + 2), 2);
        pokeWord(kAnims, 0x20);
        // Bit 0 of the draw flags marks the respawn as pending. The animation index and both
        // directions start nonzero so that a reset shows up.
        for (int n : {kP1, kP2}) {
            pokeByte(field(n, kEntitySide), n == kP1 ? 0x80 : 0x81);
            pokeWord(field(n, kEntitySizeClass), 4);
            pokeByte(field(n, kEntityDrawFlags), 0x01);
            pokeByte(field(n, kEntityStateFlags), 0x48);
            pokeByte(field(n, kEntityRefreshFlags), 0x90);
            pokeLong(field(n, kEntityAnimTablePtr), kAnims);
            pokeWord(field(n, kEntityAnimIndex), 4);
            pokeWord(field(n, kEntityFacing), 8);
            pokeWord(field(n, kEntityRequestedDir), 8);
        }
    }
    // A4 and A0 carry marker values because the routine must hand back these registers, and A6,
    // unchanged.
    void run(int n) {
        setA(6, record(n));
        setA(4, 0x4444);
        setA(0, 0x4040);
        call(entry::kRespawnPlayer);
        EXPECT_EQ(a(6), record(n));
        EXPECT_EQ(a(4), 0x4444u);
        EXPECT_EQ(a(0), 0x4040u);
    }
    // Covers the whole record plus both players' lives words, so a stray write to either player's
    // count is noticed too.
    std::vector<uint8_t> snapshot(int n) const {
        std::vector<uint8_t> bytes;
        for (int32_t i = 0; i < kEntityRecordSize; ++i) bytes.push_back(peekByte(field(n, i)));
        for (uint32_t i = 0; i < 4; ++i) bytes.push_back(peekByte(var(kPlayerLives) + i));
        return bytes;
    }
};

TEST_F(Respawn, ARecordNotPendingIsLeftExactlyAsItWas) {
    // Other draw flag bits are set, but bit 0 is clear, so nothing is pending.
    pokeByte(field(kP1, kEntityDrawFlags), 0x84);
    const std::vector<uint8_t> before = snapshot(kP1);
    run(kP1);
    EXPECT_EQ(snapshot(kP1), before);
    EXPECT_TRUE(serviceCalls(31).empty());
}

TEST_F(Respawn, APendingPlayerWithoutLivesOnlyLosesThePendingBit) {
    pokeWord(var(kPlayerLives + 2), 0);
    run(kP2);
    EXPECT_EQ(peekByte(field(kP2, kEntityDrawFlags)), 0x00);
    EXPECT_EQ(peekByte(field(kP2, kEntityRefreshFlags)), 0x90 | 0x2B);
    EXPECT_EQ(peekByte(field(kP2, kEntityStateFlags)), 0x48);
    EXPECT_EQ(peekWord(var(kPlayerLives + 2)), 0);
    EXPECT_EQ(peekWord(field(kP2, kEntityFacing)), 8);
    EXPECT_TRUE(serviceCalls(31).empty());
}

TEST_F(Respawn, ARevivalTakesALifeTellsTheHostAndPlacesTheHotspot) {
    pokeWord(var(kPlayerLives + 2), 1);
    run(kP2);
    // The count drops from 1 to 0 and bit 15 is set, giving 0x8000.
    EXPECT_EQ(peekWord(var(kPlayerLives + 2)), 0x8000);
    // Must be an ASSERT, since the next line indexes the first call.
    ASSERT_EQ(serviceCalls(31).size(), 1u);
    EXPECT_EQ(serviceCalls(31)[0].a[6], record(kP2));
    EXPECT_EQ(peekByte(field(kP2, kEntityRefreshFlags)), 0x4F);
    EXPECT_EQ(peekByte(field(kP2, kEntityStateFlags)), 0x80);
    EXPECT_EQ(peekByte(field(kP2, kEntityBehaviourFlags)), 0x01);
    EXPECT_EQ(peekWord(field(kP2, kEntityRequestedDir)), 0);
    EXPECT_EQ(peekWord(field(kP2, kEntityFacing)), 1);
    EXPECT_EQ(peekByte(field(kP2, kEntityEnergy)), 60);   // player 2's profile
    EXPECT_EQ(peekWord(var(kRespawnInvulnerabilityTimer)), 50);  // a quarter of 203
    // The respawn point minus the hotspot: 300 - 8 = 292, and 400 - 14 = 386 for y.
    EXPECT_EQ(peekWord(field(kP2, kEntityX)), 292);
    EXPECT_EQ(peekWord(field(kP2, kEntityPrevX)), 292);
    EXPECT_EQ(peekWord(field(kP2, kEntityY)), 386);
    EXPECT_EQ(peekWord(field(kP2, kEntityPrevY)), 386);
    EXPECT_EQ(peekWord(field(kP2, kEntityLayer)), 2);
    EXPECT_EQ(peekWord(field(kP2, kEntityAnimIndex)), 0);
    EXPECT_EQ(peekWord(field(kP2, kEntityPrevAnimIndex)), 4);
    // The table's first word, 0x20, is an offset from the table's own start.
    EXPECT_EQ(peekLong(field(kP2, kEntityScriptPtr)), kAnims + 0x20);
    EXPECT_EQ(dw(0), 0);
    EXPECT_EQ(dw(3), 2);
}

TEST_F(Respawn, ALifeAlreadyTakenIsNotTakenAgain) {
    // With bit 7 set beside the pending bit, the count stays 3 and only gains bit 15, and the host
    // is not called.
    pokeByte(field(kP1, kEntityDrawFlags), 0x81);
    run(kP1);
    EXPECT_EQ(peekWord(var(kPlayerLives)), 0x8003);
    EXPECT_TRUE(serviceCalls(31).empty());
    EXPECT_EQ(peekByte(field(kP1, kEntityDrawFlags)), 0x00);
}

TEST_F(Respawn, EnergyLeftIsKeptAndTheFinalStageProtectsFully) {
    pokeByte(field(kP1, kEntityEnergy), 7);
    run(kP1);
    EXPECT_EQ(peekByte(field(kP1, kEntityEnergy)), 7);
    // Protection comes with the energy refill, so keeping 7 energy leaves the timer alone.
    EXPECT_EQ(peekWord(var(kRespawnInvulnerabilityTimer)), 0xFFFF);
    pokeByte(var(kFinalBattleFlag), 0xFF);
    pokeByte(field(kP2, kEntityEnergy), 0);
    run(kP2);
    EXPECT_EQ(peekWord(var(kRespawnInvulnerabilityTimer)), 203);
    EXPECT_EQ(peekByte(field(kP2, kEntityEnergy)), 60);
    // A record without a player's side bit refills without the protection.
    pokeByte(field(kP1, kEntitySide), 0x00);
    pokeByte(field(kP1, kEntityEnergy), 0);
    // The first run cleared the pending bit, so it must be set again or this run would do nothing.
    pokeByte(field(kP1, kEntityDrawFlags), 0x01);
    pokeWord(var(kRespawnInvulnerabilityTimer), 5);
    run(kP1);
    EXPECT_EQ(peekWord(var(kRespawnInvulnerabilityTimer)), 5);
    EXPECT_EQ(peekByte(field(kP1, kEntityEnergy)), 40);
}

TEST_F(Respawn, WithoutAnAnimationTableTheAnimationFieldsStay) {
    pokeLong(field(kP1, kEntityAnimTablePtr), 0);
    pokeLong(field(kP1, kEntityScriptPtr), 0x1234);
    run(kP1);
    EXPECT_EQ(peekWord(field(kP1, kEntityAnimIndex)), 4);
    EXPECT_EQ(peekLong(field(kP1, kEntityScriptPtr)), 0x1234u);
    // The revival still completes; only the animation restart is skipped.
    EXPECT_EQ(peekByte(field(kP1, kEntityStateFlags)), 0x80);
}

}  // namespace
}  // namespace game::players::test
