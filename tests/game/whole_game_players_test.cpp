// Both players in the synthetic level 1 with every routine real: player 2 as the computer partner,
// which chooses targets, shoots and follows player 1, or as a second human on the joystick in
// port 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace vxtest::whole_game;

class WholeGamePlayers : public vxtest::WholeGameLevelOne {
protected:
    // As the front end leaves a new game of player 1 on the joystick with character 1 and player 2
    // with character 2 in control mode `mode2` (the computer partner unless told otherwise); then
    // level 1 until `frame`.
    void playWithPartner(uint64_t frame, uint16_t mode2 = game::frontend::kComputerPartnerMode) {
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame, [&] { return run_.enterLevelOneWithPartner(mode2); }));
        ASSERT_EQ(run_.frames, frame);
    }
};

// The partner, standing right of player 1 as the level starts, chooses the enemy parked right of
// them as its target and shoots it before player 1 fires at all: the kill scores for player 2.
// When player 1 then walks down through the exit gate, the partner follows it out, and with no
// player left the level ends toward level 2.
TEST_F(WholeGamePlayers, ThePartnerShootsTheEnemyAndFollowsPlayerOneOut) {
    const uint32_t p1 = var(flow::kPlayer1Entity), p2 = var(flow::kPlayer2Entity);
    run_.script.push_back({460, false, 1 /* down */});
    std::map<uint64_t, uint32_t> score1, score2;
    std::map<uint64_t, int> enemies;
    std::map<uint64_t, uint8_t> state2;
    std::map<uint64_t, uint16_t> levelIndex;
    run_.onFrame = [&](uint64_t f) {
        if (f == 380) {
            // The navigation's tables, which the partner's scan for a line of fire reads.
            std::string error;
            EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
        }
        score1[f] = readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF;
        score2[f] = readLong(var(flow::kPlayerScore + 4)) & 0x7FFFFFFF;
        int n = 0;
        for (int i = 0; i < 20; ++i) {
            const uint32_t e = vxtest::enemyPoolRecord(i);
            n += (readByte(e + vars::kEntityStateFlags) & 0x80) != 0 && readByte(e + vars::kEntityClass) != 0x30;
        }
        enemies[f] = n;
        state2[f] = readByte(p2 + vars::kEntityStateFlags);
        levelIndex[f] = readWord(var(flow::kLevelIndex));
    };
    playWithPartner(700);
    EXPECT_EQ(enemies[380], 1);
    EXPECT_EQ(score2[380], 0u);
    EXPECT_EQ(enemies[450], 0) << "the partner's shots killed the enemy";
    EXPECT_EQ(score2[450], 0x101u) << "the kill is player 2's";
    EXPECT_EQ(score1[450], 0u);
    uint64_t p2Out = 0;
    for (uint64_t f = 460; f <= 700 && p2Out == 0; ++f) {
        if ((state2[f] & 0x90) == 0x10) p2Out = f;
    }
    ASSERT_NE(p2Out, 0u) << "the partner left through the exit";
    EXPECT_EQ((state2[p2Out - 1] & 0x80), 0x80);
    EXPECT_EQ(readByte(p1 + vars::kEntityStateFlags) & 0x90, 0x10) << "player 1 left first";
    EXPECT_EQ(levelIndex[700], 1) << "the level ends toward level 2";
}

// Two players at one machine: player 2 on the joystick in port 0 (control mode 1). Each moves by
// its own stick only: player 2 walks left while player 1 stands, then player 1 walks right while
// player 2 stands; player 1's shot kills the level's enemy and the kill is player 1's alone.
TEST_F(WholeGamePlayers, TwoPlayersAtOneMachineMoveAndScoreApart) {
    constexpr uint32_t kJoy0Dat = 0xDFF00A;
    constexpr uint16_t kPort0Joystick = 1;
    const uint32_t p1 = var(flow::kPlayer1Entity), p2 = var(flow::kPlayer2Entity);
    // Player 1: right from frame 440 for 10 frames, then fire.
    run_.script.push_back({440, false, 3 /* right */});
    run_.script.push_back({450, false, 0});
    run_.script.push_back({460, true, 0});
    run_.script.push_back({464, false, 0});
    std::map<uint64_t, std::pair<int, int>> x;
    run_.onFrame = [&](uint64_t f) {
        // Player 2's stick: left from frame 400 to 430 (the counters of port 0, left = 0x0300).
        writeWord(kJoy0Dat, f >= 400 && f < 430 ? 0x0300 : 0);
        x[f] = {readWord(p1), readWord(p2)};
    };
    playWithPartner(560, kPort0Joystick);
    EXPECT_EQ(x[430].first, x[399].first) << "player 1 stood while player 2's stick was pushed";
    EXPECT_LT(x[430].second, x[399].second - 16) << "player 2 walked left";
    EXPECT_GT(x[452].first, x[439].first) << "player 1 walked right";
    EXPECT_EQ(x[452].second, x[431].second) << "player 2 stood";
    EXPECT_EQ(readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF, 0x101u) << "player 1's shot killed the enemy";
    EXPECT_EQ(readLong(var(flow::kPlayerScore + 4)) & 0x7FFFFFFF, 0u);
}

// The partner, carried far out of view at frame 400 while player 1 stands, counts the runs of its
// behaviour it goes unseen (one each two frames); at thirty, and not before, the effect that calls
// the partner back appears at player 1.
TEST_F(WholeGamePlayers, ThePartnerLeftOutOfViewIsBroughtBackToPlayerOne) {
    const uint32_t p1 = var(flow::kPlayer1Entity), p2 = var(flow::kPlayer2Entity);
    std::map<uint64_t, int> distance;
    uint64_t effectAt = 0;
    run_.onFrame = [&](uint64_t f) {
        if (f == 380) {
            std::string error;
            EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
        }
        if (f == 400) {
            writeWord(p2 + vars::kEntityX, static_cast<uint16_t>(readWord(p1 + vars::kEntityX) + 600));
            writeWord(p2 + vars::kEntityPrevX, readWord(p2 + vars::kEntityX));
        }
        const int dx = std::abs(readWord(p2 + vars::kEntityX) - readWord(p1 + vars::kEntityX));
        const int dy = std::abs(readWord(p2 + vars::kEntityY) - readWord(p1 + vars::kEntityY));
        distance[f] = std::max(dx, dy);
        for (int i = 0; i < 25; ++i) {
            const uint32_t e = var(vars::kEffectPool + i * vars::kEntityRecordSize);
            if ((readByte(e + vars::kEntityStateFlags) & 0x80) == 0) continue;
            const bool atPlayerOne = std::abs(readWord(e + vars::kEntityX) - readWord(p1 + vars::kEntityX)) < 16 &&
                                     std::abs(readWord(e + vars::kEntityY) - readWord(p1 + vars::kEntityY)) < 16;
            if (atPlayerOne && f > 400 && effectAt == 0) effectAt = f;
        }
    };
    playWithPartner(480);
    EXPECT_GE(distance[401], 600) << "carried off";
    ASSERT_NE(effectAt, 0u) << "an effect at player 1";
    EXPECT_GE(effectAt, 400u + 2 * 29) << "after thirty runs unseen";
    EXPECT_LE(effectAt, 400u + 2 * 31 + 2);
}

}  // namespace
