/*
 * Runs the routine at 0x9FEBA for a player who has gone down and checks where it continues (A0),
 * what it writes to both player records, and which level variables it changes. The respawn,
 * dithered-copy and freeze routines are replaced by fakes that leave visible marks, so the tests
 * can tell their work from that of the code under test. A table drives one run per combination of
 * own lives, other player's state and final battle. A second test runs the routine twice on one
 * record to show the step from two lives to one to none.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/behaviours_shot_fixture.h"

namespace game::behaviours::shot_test {
namespace {

class PlayerDown : public ShotsAndBlocksTest {
protected:
    void SetUp() override {
        ShotsAndBlocksTest::SetUp();
        // The fake clears the active bit of the record in A6, so a caller that wants that entity
        // to stay in play has to set bit 7 again after the call.
        fakeRoutine(entry::kReplaceWithDitheredCopy, [] {
            Sim68k::writeByte(Sim68k::A(6).getLong() + kEntityStateFlags,
                              Sim68k::readByte(Sim68k::A(6).getLong() + kEntityStateFlags) & 0x7F);
            // A4 comes back holding another record's address, so a caller can't count on A4
            // surviving the call.
            Sim68k::A(4).value = static_cast<int32_t>(record(40));
        });
        // respawnPlayer: revived at the respawn point, one life taken, animation 0 started.
        fakeRoutine(entry::kRespawnPlayer, [] {
            // The player to revive is passed in A6; its address also decides whose lives byte is
            // reduced below.
            const uint32_t p = Sim68k::A(6).getLong();
            Sim68k::writeByte(p + kEntityDrawFlags, Sim68k::readByte(p + kEntityDrawFlags) & 0xFE);
            Sim68k::writeByte(p + kEntityStateFlags, 0x80);
            // 500 and 600 lie far from the 40 and 70 where the table test lets the player fall, so
            // a missing move back to that spot shows up. Previous Y is left unwritten here.
            Sim68k::writeWord(p + kEntityX, 500);
            Sim68k::writeWord(p + kEntityY, 600);
            Sim68k::writeWord(p + kEntityPrevX, 500);
            Sim68k::writeWord(p + kEntityLayer, 2);
            Sim68k::writeLong(p + kEntityScriptPtr, 0xBEEF0);
            const uint32_t lives = var(p == record(kPlayer1) ? kPlayerLivesP1 : kPlayerLivesP2);
            Sim68k::writeByte(lives, static_cast<uint8_t>(Sim68k::readByte(lives) - 1));
            // D4 and A4 are overwritten on purpose: a position or pointer kept in either across
            // the call would come back as 0x5555.
            Sim68k::D(4).value = 0x5555;
            Sim68k::A(4).value = 0x5555;
        });
        // No body is needed, as the tests only count the calls.
        fakeRoutine(entry::kStartDitherFreeze);
    }
};

TEST_F(PlayerDown, EveryRoadGivesItsContinuationAndState) {
    // One row of input and expected result. The fields up to finalBattle are seeded, those from a0
    // on are compared after the run.
    struct Road {
        const char* name;
        bool partner;        // this player is the computer partner (player 2)
        uint8_t lives;
        uint8_t otherState;  // bit 7 active, bit 4 left the level
        bool otherPartner;
        uint8_t otherDraw;   // bit 0 awaiting a respawn
        bool finalBattle;
        uint32_t a0;
        // A last life drops from 1 to 0 without a respawn. With 3 lives the count falls to 2 only
        // when the respawn fake ran; a player left waiting keeps all 3.
        uint8_t livesAfter;
        // In order: draw flag bit 0, state bit 4, state bit 7 still set after the run, and a
        // dithered copy requested for the other player's record.
        bool awaiting, left, revived, copy;
        uint8_t levelState;
        // 0xFFFF is the seeded value, so it means that no camera request was written.
        uint16_t camera;
    };
    const Road roads[] = {
        {"last, other human active", false, 1, 0x80, false, 0, false, 0x9FFC4, 0, false, false, false, false, 0, 0xFFFF},
        {"last, other active partner", false, 1, 0x80, true, 0, false, 0x9FFC4, 0, false, false, false, false, 0xFB, 0xFFFF},
        {"last, other left", false, 1, 0x10, true, 0, false, 0x9FFC4, 0, false, false, false, false, 0, 0xFFFF},
        {"last, other partner inactive", false, 1, 0x00, true, 0, false, 0x9FFC4, 0, false, false, false, false, 0xFB, 0xFFFF},
        {"last, other human awaits", false, 1, 0x00, false, 1, false, 0x9FFD2, 0, false, false, false, false, 0, 20},
        {"last, other human out", false, 1, 0x00, false, 0, false, 0x9FFC4, 0, false, false, false, false, 0xFB, 0xFFFF},
        {"life, other left", false, 3, 0x10, false, 0, false, 0x9FFC4, 3, true, true, false, false, 1, 0xFFFF},
        {"life, active partner, final", false, 3, 0x80, true, 0, true, 0x9FFD2, 2, false, false, true, true, 0, 0xFFFF},
        {"life, active partner", false, 3, 0x80, true, 0, false, 0x9FFD2, 3, true, false, false, true, 0, 20},
        {"life, final battle", false, 3, 0x80, false, 0, true, 0x9FFD2, 2, false, false, true, false, 0, 0xFFFF},
        {"life, other human active", false, 3, 0x80, false, 0, false, 0x9FFC4, 3, true, false, false, false, 0, 0xFFFF},
        {"life, other not active", false, 3, 0x00, false, 0, false, 0x9FFD2, 3, true, false, false, false, 0, 20},
        {"partner, last life", true, 1, 0x80, false, 0, true, 0xA003A, 0, false, false, false, false, 0, 0xFFFF},
        {"partner, player 1 left", true, 3, 0x10, false, 0, false, 0xA003A, 3, true, true, false, false, 1, 0xFFFF},
        {"partner, otherwise", true, 3, 0x80, false, 0, false, 0xA003A, 3, true, false, false, false, 0, 0xFFFF},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        const int self = r.partner ? kPlayer2 : kPlayer1;
        const int otherPlayer = r.partner ? kPlayer1 : kPlayer2;
        for (int n : {kPlayer1, kPlayer2}) {
            // All rows share one memory image, so both records are wiped first; otherwise a
            // waiting or left bit from one row would carry over into the next.
            for (int32_t i = 0; i < kEntityRecordSize; ++i) pokeByte(record(n) + static_cast<uint32_t>(i), 0);
        }
        pokeByte(record(kPlayer1) + kEntitySide, 0x80);
        pokeByte(record(kPlayer2) + kEntitySide, 0x81);
        useRecord(self);
        // 0xC9 has bit 7 set and bit 4 clear, so an inactive player or a left mark after the run
        // must come from the routine.
        setB(kEntityStateFlags, 0xC9);
        setW(kEntityX, 40);
        setW(kEntityY, 70);
        // Frame and energy start nonzero so that the zeros expected later prove they were reset.
        setW(kEntityFrame, 9);
        setB(kEntityEnergy, 3);
        if (r.partner) setB(kEntityBehaviourFlags, 0x21);
        const uint32_t o = record(otherPlayer);
        pokeByte(o + kEntityStateFlags, r.otherState);
        pokeByte(o + kEntityBehaviourFlags, r.otherPartner ? 0x20 : 0);
        pokeByte(o + kEntityDrawFlags, r.otherDraw);
        pokeByte(var(r.partner ? kPlayerLivesP2 : kPlayerLivesP1), r.lives);
        pokeByte(var(kLevelState), 0);
        pokeWord(var(kRespawnCameraRequest), 0xFFFF);
        pokeByte(var(kFinalBattleFlag), r.finalBattle ? 1 : 0);
        pokeWord(var(kLoadedLevel), 7);
        pokeWord(var(kPlayerLevelReached), 0);
        pokeWord(var(kPlayerLevelReached + 2), 0);
        // Two words in one long: the high word 3 is expected in player 1's profile and the low
        // word 4 in player 2's. Both profiles start at 9, so an unchanged value is noticed.
        pokeLong(var(kLevelStartSpecials), 0x00030004);
        pokeWord(var(kPlayer1Profile + kProfileSelectedSpecial), 9);
        pokeWord(var(kPlayer2Profile + kProfileSelectedSpecial), 9);
        pokeLong(var(kPlayer1Profile + kProfileSpecialSlots), 0x01020304);
        pokeLong(var(kPlayer2Profile + kProfileSpecialSlots), 0x05060708);
        pokeLong(var(kSpecialSlotsP1), 0);
        // The call log keeps growing from row to row, so each row compares against the counts
        // taken just before its run.
        const size_t copies = callsOf(entry::kReplaceWithDitheredCopy).size();
        const size_t respawns = callsOf(entry::kRespawnPlayer).size();
        const size_t freezes = callsOf(entry::kStartDitherFreeze).size();
        // The start value differs from all three expected continuations, so a run that leaves A0
        // alone fails in every row.
        setA(0, 0x9FEB8);
        run(0x9FEBA);
        EXPECT_EQ(a(0), r.a0);
        EXPECT_EQ(peekByte(var(r.partner ? kPlayerLivesP2 : kPlayerLivesP1)), r.livesAfter);
        EXPECT_EQ(b(kEntityDrawFlags) & 1, r.awaiting ? 1 : 0);
        EXPECT_EQ((b(kEntityStateFlags) & 0x80) != 0, r.revived);
        EXPECT_EQ((b(kEntityStateFlags) & 0x10) != 0, r.left);
        EXPECT_EQ(peekByte(var(kLevelState)), r.levelState);
        EXPECT_EQ(peekWord(var(kRespawnCameraRequest)), r.camera);
        EXPECT_EQ(callsOf(entry::kReplaceWithDitheredCopy).size(), copies + (r.copy ? 1 : 0));
        EXPECT_EQ(callsOf(entry::kRespawnPlayer).size(), respawns + (r.revived ? 1 : 0));
        EXPECT_EQ(callsOf(entry::kStartDitherFreeze).size(), freezes + (r.revived ? 1 : 0));
        EXPECT_EQ(w(kEntityFrame), 0);
        EXPECT_EQ(b(kEntityEnergy), 0);
        // The level reached is a pair of words, player 1's first. Only the fallen player's word
        // takes the loaded level 7.
        EXPECT_EQ(peekWord(var(kPlayerLevelReached + (self == kPlayer1 ? 0 : 2))), 7);
        EXPECT_EQ(peekWord(var(kPlayerLevelReached + (self == kPlayer1 ? 2 : 0))), 0);
        if (r.copy) {
            EXPECT_EQ(callsOf(entry::kReplaceWithDitheredCopy).back().a[6], o);
            EXPECT_EQ(peekByte(o + kEntityStateFlags) & 0x80, 0x80);  // the partner stays in play
        }
        if (r.revived) {
            // Put back where it fell; the layer is the respawn point's.
            EXPECT_EQ(w(kEntityX), 40);
            EXPECT_EQ(w(kEntityPrevX), 40);
            EXPECT_EQ(w(kEntityY), 70);
            // The respawn fake never writes previous Y and the record was zeroed, so 70 here shows
            // that the routine restores it itself.
            EXPECT_EQ(w(kEntityPrevY), 70);
            EXPECT_EQ(w(kEntityLayer), 2);
        }
        // Only the rows in which the computer partner falls reload the specials and flag player
        // 1's record for a refresh as well.
        if (r.partner) {
            EXPECT_EQ(peekWord(var(kPlayer1Profile + kProfileSelectedSpecial)), 3);
            EXPECT_EQ(peekWord(var(kPlayer2Profile + kProfileSelectedSpecial)), 4);
            EXPECT_EQ(peekLong(var(kSpecialSlotsP1)), 0x01020304u);
            EXPECT_EQ(peekLong(var(kSpecialSlotsP2)), 0x05060708u);
            EXPECT_EQ(b(kEntityRefreshFlags), 0x2B);
            EXPECT_EQ(peekByte(record(kPlayer1) + kEntityRefreshFlags), 0x08);
        } else {
            EXPECT_EQ(b(kEntityRefreshFlags), 0x23);
        }
    }
}

// The final battle flag stays set for both runs, so the number of lives alone decides between
// revival and the end.
TEST_F(PlayerDown, APartnerOnItsLastLifeIsNotRevivedInTheFinalBattle) {
    useRecord(kPlayer2);
    setB(kEntityBehaviourFlags, 0x20);
    setB(kEntityStateFlags, 0xC0);
    setB(kEntityDrawFlags, 1);
    pokeByte(var(kPlayerLivesP2), 2);
    pokeByte(var(kFinalBattleFlag), 1);
    run(0x9FEBA);
    EXPECT_EQ(a(0), 0xA003Au);
    EXPECT_EQ(callsOf(entry::kRespawnPlayer).size(), 1u);  // a life was left: revived
    EXPECT_EQ(peekByte(var(kPlayerLivesP2)), 1);
    pokeByte(var(kPlayerLivesP2), 1);
    // The first run left the revived state 0x80 behind; the record is made a falling player again
    // before the second run.
    setB(kEntityStateFlags, 0xC0);
    run(0x9FEBA);
    EXPECT_EQ(callsOf(entry::kRespawnPlayer).size(), 1u);
    EXPECT_EQ(peekByte(var(kPlayerLivesP2)), 0);
    EXPECT_FALSE(active());
}

}  // namespace
}  // namespace game::behaviours::shot_test
