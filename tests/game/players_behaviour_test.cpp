/*
 * Checks the routine that runs a player's behaviour once per frame. The control mode in the record
 * picks a handler: modes 1 to 5 feed a human's control byte to the apply routine, while mode 6
 * lets the computer partner ask a fixed list of decision routines until one gives an answer it can
 * use. The fakes script those answers and log the order of questions, the bytes applied and the
 * sounds. The exit countdown is followed as well, along with the timers that make the partner hold
 * a course or return to player 1.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/game/players_fixture.h"

namespace game::players::test {
namespace {

// Indexed by control mode; mode 0 has no handler, which is why its slot is 0.
constexpr uint32_t kHandlers[] = {0, entry::kControlModeHandler1, entry::kControlModeHandler2,
                                  entry::kControlModeHandler3, entry::kControlModeHandler4,
                                  entry::kControlModeHandler5, entry::kControlModeHandler6};

// Every routine the behaviour calls is scripted; applyControlByte records the byte it gets.
class Behaviour : public PlayersTest {
protected:
    static constexpr uint32_t kAnims = 0x148000;

    void SetUp() override {
        PlayersTest::SetUp();
        for (uint32_t m = 0; m < 7; ++m) pokeLong(kControlModeHandlers + 4 * m, kHandlers[m]);
        for (uint32_t n = 1; n <= 5; ++n) {
            pokeWord(kExitCountdownSounds + 2 * n, static_cast<uint16_t>(100 + n));
        }
        for (uint32_t code = 0; code < 16; ++code) {
            pokeWord(kPartnerStandAnimations + 2 * code, static_cast<uint16_t>(0x30 + code));
        }
        // Animation n has its script at kAnims + 0x200 + 8 * n, which lets a test work the
        // animation number back out of a script pointer.
        for (uint32_t n = 0; n < 0x40; ++n) pokeWord(kAnims + 2 * n, static_cast<uint16_t>(0x200 + 8 * n));
        for (uint32_t i = 0; i < 512; ++i) pokeByte(0x80F24 + i, 2);
        // 0xFFFF stands for no exit and no running countdown; a countdown of 0 is already running.
        pokeWord(var(kPendingExit), 0xFFFF);
        pokeWord(var(kExitCountdown), 0xFFFF);
        pokeWord(var(kPartnerTargetFrames), 0xFFFF);
        pokeByte(var(kControlByteP1), 0x11);
        pokeByte(var(kControlByteP2), 0x22);
        pokeByte(var(kControlByteAlt), 0x33);
        for (int n : {kP1, kP2}) {
            activate(n, 0x81);
            pokeLong(field(n, kEntityAnimTablePtr), kAnims);
            pokeWord(field(n, kEntityFacing), 1);
        }
        pokeWord(field(kP1, kEntityControlMode), 1);
        pokeWord(field(kP2, kEntityControlMode), 6);
        pokeWord(field(kP2, kEntityAiLevel), 2);
        // The delay is looked up by AI level, here 2. With 0 the later items of the decision list
        // run at each decision.
        pokeByte(var(kAiThinkDelayTable) + 2, 0);
        pokeWord(var(kPlayer2BaseSpeed), 3);
        fakeRoutine(entry::kApplyControlByte, [this] {
            // The address comes from the call record because the direct entry is answered here
            // too; it tells the two entries apart.
            const uint32_t at = callsOf(entry::kApplyControlByte).back().address;
            applied_.push_back(Applied{at, static_cast<uint8_t>(d(0))});
        });
        fakeRoutine(entry::kPlaySound, [this] {
            // Packs the moment and the sound into one number: 90105 is sound 105 at count 90.
            sounds_.push_back(peekWord(var(kExitCountdown)) * 1000u + dw(1));
        });
        fakeRoutine(entry::kReplaceWithDitheredCopy);
        fakeRoutine(entry::kSpawnEffectG, [] { setA(4, record(30)); });
        for (uint32_t routine :
             {entry::kPartnerFollowPlayer1, entry::kPartnerEvadeEnemy, entry::kPartnerDodgeShots,
              entry::kPartnerUnstick, entry::kPartnerChaseTarget, entry::kPartnerChooseShootTarget,
              entry::kPartnerSeekGoals, entry::kPartnerFollowLeader, entry::kPartnerAttackBossPoint}) {
            fakeRoutine(routine, [this, routine] {
                asked_.push_back(routine);
                const auto it = answers_.find(routine);
                // An unscripted routine answers -1 in D0, meaning no decision, and the list moves
                // on. A scripted one gives the control byte in D0, a distance in D1 and a target
                // record in D2.
                setD(0, it == answers_.end() ? 0xFFFFFFFF : it->second[0]);
                setD(1, it == answers_.end() ? 0 : it->second[1]);
                setD(2, it == answers_.end() ? 0 : it->second[2]);
            });
        }
    }
    struct Applied {
        uint32_t at;  // the entry the byte went to
        uint8_t control;
    };
    void frame(int n) {
        // These two logs start afresh each frame, while sounds_ and the recorded calls grow over a
        // whole test.
        applied_.clear();
        asked_.clear();
        setA(6, record(n));
        call(entry::kPlayerBehaviour);
        EXPECT_EQ(a(6), record(n));
    }
    void answer(uint32_t routine, uint32_t d0, uint32_t d1 = 0, uint32_t d2 = 0) {
        // Stays in force for later frames until the same routine is given another answer.
        answers_[routine] = {d0, d1, d2};
    }
    std::vector<Applied> applied_;
    std::vector<uint32_t> asked_;
    std::vector<uint32_t> sounds_;
    std::map<uint32_t, std::vector<uint32_t>> answers_;
};

TEST_F(Behaviour, ControlMode0ChangesNothing) {
    pokeWord(field(kP1, kEntityControlMode), 0);
    pokeWord(var(kPendingExit), 1);
    pokeWord(var(kExitCountdown), 5);
    pokeWord(field(kP1, kEntityReloadTimer), 3);
    std::vector<uint8_t> before;
    for (uint32_t i = 0; i < 0x7000; ++i) before.push_back(peekByte(A5 + i));
    frame(kP1);
    for (uint32_t i = 0; i < 0x7000; ++i) ASSERT_EQ(peekByte(A5 + i), before[i]) << std::hex << i;
    EXPECT_TRUE(applied_.empty());
}

TEST_F(Behaviour, HumansReadTheirPortsAndClearTheComputerBit) {
    // Indexed by mode, with slot 0 unused: modes 1 and 3 read the first byte, 2 and 4 the second,
    // 5 the alternative one.
    const uint8_t expected[] = {0, 0x11, 0x22, 0x11, 0x22, 0x33};
    for (uint16_t mode = 1; mode <= 5; ++mode) {
        pokeWord(field(kP1, kEntityControlMode), mode);
        // Bit 5 is the computer bit; bit 0 is there to show that the handler leaves it alone.
        pokeByte(field(kP1, kEntityBehaviourFlags), 0x21);
        frame(kP1);
        ASSERT_EQ(applied_.size(), 1u);
        EXPECT_EQ(applied_[0].at, entry::kApplyControlByte);
        EXPECT_EQ(applied_[0].control, expected[mode]) << mode;
        EXPECT_EQ(peekByte(field(kP1, kEntityBehaviourFlags)), 0x01);
    }
}

TEST_F(Behaviour, AHumanLeftBehindHearsTheCountdownAndGoesAt250) {
    pokeWord(field(kP2, kEntityControlMode), 2);
    pokeWord(var(kPendingExit), 0);
    pokeWord(var(kExitCountdown), 0);
    for (int f = 1; f < 250; ++f) frame(kP2);
    // The sounds run from 105 down to 101, 32 frames apart; 218 + 32 is 250, the frame in which
    // the player is taken out.
    EXPECT_EQ(sounds_, (std::vector<uint32_t>{90105, 122104, 154103, 186102, 218101}));
    EXPECT_TRUE(callsOf(entry::kReplaceWithDitheredCopy).empty());
    frame(kP2);
    EXPECT_EQ(peekWord(var(kExitCountdown)), 250);
    // 0x81 has lost bit 7, which marks the record active, and gained bit 4.
    EXPECT_EQ(peekByte(field(kP2, kEntityStateFlags)), 0x11);
    EXPECT_EQ(peekByte(var(kLevelState)), 1);
    EXPECT_EQ(callsOf(entry::kReplaceWithDitheredCopy).size(), 1u);
    EXPECT_EQ(applied_.size(), 1u);  // this frame's byte is still applied
}

TEST_F(Behaviour, NoCountWithoutARunningCountdownOrForARecordThatWasComputerControlled) {
    pokeWord(var(kPendingExit), 0);
    frame(kP1);
    EXPECT_EQ(peekWord(var(kExitCountdown)), 0xFFFF);
    pokeWord(var(kExitCountdown), 10);
    pokeByte(field(kP1, kEntityBehaviourFlags), 0x20);
    frame(kP1);
    // The count is decided on the flag left by the previous frame, before the handler clears it.
    // This frame therefore stays at 10 and the next one counts.
    EXPECT_EQ(peekWord(var(kExitCountdown)), 10);
    frame(kP1);
    EXPECT_EQ(peekWord(var(kExitCountdown)), 11);
}

TEST_F(Behaviour, ThePartnerLeftBehindGoesAt30) {
    pokeByte(field(kP2, kEntityBehaviourFlags), 0x20);  // computer controlled last frame too
    pokeWord(var(kPendingExit), 0);
    pokeWord(var(kExitCountdown), 28);
    frame(kP2);
    EXPECT_EQ(peekByte(field(kP2, kEntityStateFlags)) & 0x80, 0x80);
    frame(kP2);
    EXPECT_EQ(peekWord(var(kExitCountdown)), 30);
    EXPECT_EQ(peekByte(field(kP2, kEntityStateFlags)) & 0x90, 0x10);
    EXPECT_EQ(peekByte(var(kLevelState)), 1);
}

// The computer bit is rewritten by the handler, so in the first frame under mode 6 the human rule
// still counts too.
TEST_F(Behaviour, TheFirstPartnerFrameAfterAHumanOneCountsTwice) {
    pokeWord(var(kPendingExit), 0);
    pokeWord(var(kExitCountdown), 28);
    frame(kP2);
    // 28, plus 1 from the human rule, plus 1 from the partner rule.
    EXPECT_EQ(peekWord(var(kExitCountdown)), 30);
    EXPECT_EQ(peekByte(field(kP2, kEntityStateFlags)) & 0x90, 0x10);
    EXPECT_EQ(peekByte(field(kP2, kEntityBehaviourFlags)), 0x20);
}

TEST_F(Behaviour, ThirtyUnseenFramesBringThePartnerBack) {
    activate(kP2, 0x80);
    for (int f = 1; f < 30; ++f) frame(kP2);
    EXPECT_EQ(peekWord(field(kP2, kEntityOffscreenFrames)), 29);
    EXPECT_TRUE(callsOf(entry::kSpawnEffectG).empty());
    frame(kP2);
    ASSERT_EQ(callsOf(entry::kSpawnEffectG).size(), 1u);
    // The effect is started with player 1 in A6, and its own record then points to the partner as
    // the one to bring back.
    EXPECT_EQ(callsOf(entry::kSpawnEffectG)[0].a[6], record(kP1));
    EXPECT_EQ(peekLong(field(30, kEntityRoutePtr)), record(kP2));
    EXPECT_EQ(peekWord(field(kP2, kEntityOffscreenFrames)), 0);
    // Drawn, or player 1 inactive: the count starts again.
    frame(kP2);
    activate(kP2, 0x81);
    frame(kP2);
    EXPECT_EQ(peekWord(field(kP2, kEntityOffscreenFrames)), 0);
    activate(kP2, 0x80);
    activate(kP1, 0x00);
    frame(kP2);
    EXPECT_EQ(peekWord(field(kP2, kEntityOffscreenFrames)), 0);
}

TEST_F(Behaviour, OnARampSomeAnimationsRunUntouched) {
    struct Case {
        uint16_t anim;
        int started;
        bool decides;
    };
    // Animations 7 and 11 run on with no new script, 10 and 12 lead to 11, 8 and 14 lead to 7.
    // Animation 9 does not hold the partner, so it goes on to decide and ends standing with 0x30 +
    // facing 1.
    for (const Case& c : {Case{7, -1, false}, Case{11, -1, false}, Case{12, 11, false}, Case{10, 11, false},
                          Case{14, 7, false}, Case{8, 7, false}, Case{9, 0x31, true}}) {
        activate(kP2, 0xA1);
        pokeWord(field(kP2, kEntityAnimIndex), c.anim);
        pokeLong(field(kP2, kEntityScriptPtr), 0);
        pokeWord(var(kPartnerHoldFrames), 5);
        frame(kP2);
        const uint32_t script = peekLong(field(kP2, kEntityScriptPtr));
        // For animation 11 the pointer is kAnims + 0x258, and 0x58 / 8 gives 11; a pointer of 0
        // means no script was started.
        EXPECT_EQ(script == 0 ? -1 : static_cast<int>((script - kAnims - 0x200) / 8), c.started) << c.anim;
        EXPECT_EQ(!asked_.empty(), c.decides) << c.anim;
        if (!c.decides) {
            EXPECT_EQ(peekWord(var(kPartnerHoldFrames)), 5);
        }
    }
}

TEST_F(Behaviour, TheDecisionListOrder) {
    pokeByte(field(kP2, kEntityRethinkTimer), 0);
    frame(kP2);
    // Without an answer the list is asked to its end; the boss point is missing because this is no
    // final battle.
    EXPECT_EQ(asked_, (std::vector<uint32_t>{entry::kPartnerFollowPlayer1, entry::kPartnerEvadeEnemy,
                                             entry::kPartnerDodgeShots, entry::kPartnerUnstick,
                                             entry::kPartnerChaseTarget, entry::kPartnerChooseShootTarget,
                                             entry::kPartnerSeekGoals, entry::kPartnerFollowLeader}));
    // Nothing applied: the partner stands, and the hold ends as 0.
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(applied_[0].at, entry::kApplyControlByteDirect);
    EXPECT_EQ(applied_[0].control, 0);
    EXPECT_EQ(peekWord(var(kPartnerHoldFrames)), 0);
    EXPECT_EQ(peekWord(field(kP2, kEntityAnimIndex)), 0x31);
    EXPECT_EQ(peekByte(field(kP2, kEntityBehaviourFlags)), 0x20);
    EXPECT_EQ(peekByte(field(kP2, kEntityThinkTimer)), 8);
}

TEST_F(Behaviour, AnOutOfRangeTargetIsRememberedAndTheListGoesOn) {
    // The byte 0x08 is not applied at a distance of 64; the record in D2 is kept as the target for
    // 30 frames instead.
    answer(entry::kPartnerChooseShootTarget, 0x08, 64, record(5));
    answer(entry::kPartnerSeekGoals, 0x02, 20);
    frame(kP2);
    EXPECT_EQ(peekLong(var(kPartnerTarget)), record(5));
    EXPECT_EQ(peekWord(var(kPartnerTargetFrames)), 30);
    EXPECT_EQ(asked_.back(), entry::kPartnerSeekGoals);
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(applied_[0].control, 0x02);
    EXPECT_EQ(peekWord(var(kPartnerHoldFrames)), 10);  // 20 / two thirds of 3
}

TEST_F(Behaviour, TheFinalBattleSkipsTheGoalsAndAttacksTheBossPoint) {
    pokeByte(var(kFinalBattleFlag), 0xFF);
    answer(entry::kPartnerAttackBossPoint, 0x81, 16);
    frame(kP2);
    // Goals drop out of the list and the boss point comes last, asked after the follow routine has
    // passed.
    EXPECT_EQ(asked_, (std::vector<uint32_t>{entry::kPartnerFollowPlayer1, entry::kPartnerEvadeEnemy,
                                             entry::kPartnerDodgeShots, entry::kPartnerUnstick,
                                             entry::kPartnerChaseTarget, entry::kPartnerChooseShootTarget,
                                             entry::kPartnerFollowLeader, entry::kPartnerAttackBossPoint}));
    EXPECT_EQ(applied_.at(0).control, 0x81);
    // The follow answer keeps player 1's speed.
    pokeWord(field(kP1, kEntitySpeed), 6);
    answer(entry::kPartnerFollowLeader, 0x04, 40);
    pokeWord(field(kP2, kEntityFacing), 4);
    frame(kP2);
    EXPECT_EQ(peekWord(field(kP2, kEntitySpeed)), 6);
    EXPECT_EQ(peekWord(var(kPartnerHoldFrames)), 10);  // 40 / two thirds of 6
}

TEST_F(Behaviour, AUTurnThatFiresIsTurnedAtRandom) {
    pokeWord(field(kP2, kEntityFacing), 8);
    // Direction 4 against facing 8 is a reversal, and bit 7 is fire. With speed 3 the hold is 32 /
    // 2 = 16.
    answer(entry::kPartnerEvadeEnemy, 0x84, 32);
    nextRandom(0x00);
    frame(kP2);
    EXPECT_EQ(peekWord(var(kPartnerHoldFrames)), 16);
    EXPECT_EQ(applied_.at(0).control, 0x85);  // left turned by table A, fire kept
    // Without the fire bit the direction stays and bits 4-6 are dropped.
    answer(entry::kPartnerEvadeEnemy, 0x74, 32);
    const uint16_t random = peekWord(var(0xC70));
    frame(kP2);
    EXPECT_EQ(applied_.at(0).control, 0x04);
    EXPECT_EQ(peekWord(var(0xC70)), random);
}

TEST_F(Behaviour, KeepCourseFramesRefireAndCountTheHoldDown) {
    // With the probe bits set, the partner decides again once the think timer has run out; without
    // them it decides in each frame, as in the tests above.
    pokeByte(field(kP2, kEntityWallProbeBits), 1);
    pokeByte(field(kP2, kEntityThinkTimer), 3);
    pokeWord(var(kPartnerHoldFrames), 1);
    pokeByte(field(kP2, kEntityLastControl), 0x82);
    for (int f = 0; f < 3; ++f) {
        frame(kP2);
        EXPECT_TRUE(asked_.empty());
        ASSERT_EQ(applied_.size(), 1u);
        // Fire in the last control byte, bit 7, gets it applied again each frame, even while the
        // hold drops from 1 through 0 to -2.
        EXPECT_EQ(applied_[0].control, 0x82);
    }
    EXPECT_EQ(static_cast<int16_t>(peekWord(var(kPartnerHoldFrames))), -2);
    // The timer ran out: a decision, then eight frames of course again.
    frame(kP2);
    EXPECT_FALSE(asked_.empty());
    pokeByte(field(kP2, kEntityLastControl), 0x02);
    // Without fire nothing is applied while the hold lasts. It goes 2, 1, 0, -1, and the -1 brings
    // the stand.
    pokeWord(var(kPartnerHoldFrames), 2);
    frame(kP2);
    EXPECT_TRUE(applied_.empty());
    frame(kP2);
    EXPECT_TRUE(applied_.empty());
    frame(kP2);  // the hold went negative: stand
    EXPECT_EQ(applied_.at(0).control, 0);
}

TEST_F(Behaviour, TheLaterItemsRunOnEveryDelayPlusOnethDecision) {
    pokeByte(var(kAiThinkDelayTable) + 2, 2);
    pokeWord(field(kP2, kEntityRethinkTimer), 0);
    std::string seen;
    for (int f = 0; f < 7; ++f) {
        frame(kP2);
        // The first four routines are asked at each decision; a fifth question means the chase and
        // what follows it were reached.
        seen += asked_.size() > 4 ? 'T' : '-';
    }
    EXPECT_EQ(seen, "T--T--T");
}

}  // namespace
}  // namespace game::players::test
