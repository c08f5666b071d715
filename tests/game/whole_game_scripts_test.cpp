// The animation scripts' inline blocks in whole-game runs: an enemy whose script faces, hops,
// moves, fires and spawns, and dies through its dying script; a player who loses the last life
// and the game that ends with it; a boss defeated twice through its defeat script.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "game/registry.h"
#include "game/update/update.h"
#include "game/update/update_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_common.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/synthetic_scripts.h"

namespace {

using namespace vxtest::whole_game;

class WholeGameScripts : public vxtest::WholeGameLevelOne {
protected:
    void SetUp() override {
        vxtest::WholeGameLevelOne::SetUp();
        // Facing right from frame 364.
        run_.script.push_back({362, false, 3 /* right */});
        run_.script.push_back({364, false, 0});
    }

    void fireEvery(uint64_t from, uint64_t every, uint64_t last) {
        for (uint64_t f = from; f < last; f += every) {
            run_.script.push_back({f, true, 0});
            run_.script.push_back({f + 2, false, 0});
        }
    }

    // Runs to `frame`; at the arena frame `arena` puts the arena in about player 1's tile and
    // the scripts' words into the image; from then on each frame calls `watch`.
    void play(uint64_t frame, std::function<void(uint16_t, uint16_t)> arena, std::function<void(uint64_t)> watch) {
        run_.onFrame = [&, arena, watch](uint64_t f) {
            if (f == kArenaFrame) {
                const uint16_t c = readWord(kPlayer1 + vars::kEntityX) / 16;
                const uint16_t r = readWord(kPlayer1 + vars::kEntityY) / 16;
                arena(c, r);
                std::string error;
                EXPECT_TRUE(vxtest::writeScriptBlocks(&error)) << error;
            }
            if (f > kArenaFrame && watch) watch(f);
        };
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame));
    }

    static uint32_t enemy(int n) {
        const int r = vxtest::arenaEnemyRecord(n);
        return r < 0 ? 0 : vxtest::enemyPoolRecord(r);
    }
};

// An enemy whose standing script runs the script blocks, eight tiles right of player 1: it turns
// through the eight facings one frame each, hops right and back left (off the ground on the way),
// lifts off its layer and lands, moves along its facing, fires, places static shots and spawns
// enemies whenever its behaviour has counted its reload down. Player 1 then shoots it: its death
// runs the dying blocks, it stops colliding at once, its record frees and player 1 is paid for it.
TEST_F(WholeGameScripts, AScriptedEnemyFacesHopsSpawnsAndDiesThroughItsScript) {
    std::vector<uint16_t> facings;
    std::set<uint16_t> layers;
    int minX = 1 << 16, maxX = -1, startX = -1;
    int arcs = 0, mostEnemies = 0, mostShots = 0;
    uint64_t dyingAt = 0, freeAt = 0;
    uint32_t scoreBefore = 0, lastScore = 0;
    constexpr uint64_t kShootFrom = 760;
    fireEvery(kShootFrom, 6, 1000);
    play(1100, [&](uint16_t c, uint16_t r) {
        vxtest::ArenaEnemy performer{be::kReloadCountdownBehaviour, static_cast<uint16_t>(16 * (c + 8)),
                                     static_cast<uint16_t>(16 * r), 3, 5};
        performer.reloadPeriod = 30;
        performer.shotRange = 1;
        performer.weaponPower = 2;
        performer.energy = 1;
        // Enemy 2 is the one spawned (definition shotSpeed = 3 names it); enemy 1 stands far away.
        const vxtest::ArenaEnemy enemies[] = {
            performer,
            {be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c - 12)), static_cast<uint16_t>(16 * (r - 8))},
            {be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c - 12)), static_cast<uint16_t>(16 * (r + 8))},
        };
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        vxtest::usePerformerAnimations(0);
    }, [&](uint64_t f) {
        const uint32_t e = enemy(0);
        const uint32_t score = readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF;
        mostEnemies = std::max(mostEnemies, activeRecords(vars::kEntityTable, vars::kEnemyPoolSize));
        mostShots = std::max(mostShots, activeRecords(flow::kShotPool, 50));
        if (e == 0) {
            if (dyingAt != 0 && freeAt == 0) freeAt = f;
            return;
        }
        if (dyingAt == 0 && readWord(e + vars::kEntityAnimIndex) == 4) {
            dyingAt = f;
            scoreBefore = lastScore;
        }
        lastScore = score;
        const uint16_t facing = readWord(e + vars::kEntityFacing);
        if (f < kShootFrom && (facings.empty() || facings.back() != facing)) facings.push_back(facing);
        layers.insert(readWord(e + vars::kEntityLayer));
        const int x = readWord(e + vars::kEntityX);
        if (startX < 0) startX = x;
        if (f < kShootFrom) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
        if (readByte(e + vars::kEntityArcHeight) != 0) ++arcs;
    });
    ASSERT_GE(startX, 0) << "the performer came to life";
    const std::vector<uint16_t> round = {1, 9, 8, 10, 2, 6, 4, 5};
    ASSERT_GE(facings.size(), round.size());
    EXPECT_EQ(std::vector<uint16_t>(facings.begin(), facings.begin() + 8), round) << "up, then clockwise round";
    EXPECT_GT(maxX, startX + 10) << "it hopped right";
    EXPECT_LT(minX, startX) << "and moved back left";
    EXPECT_GT(arcs, 5) << "off the ground while it hopped";
    EXPECT_TRUE(layers.count(5)) << "lifted off its layer";
    EXPECT_GE(mostEnemies, 3 + 1) << "it spawned enemies";
    EXPECT_GT(readWord(var(flow::kEnemiesSpawnedCount)), 0);
    EXPECT_GT(mostShots, 2) << "its static shots and its fire";
    ASSERT_NE(dyingAt, 0u) << "player 1's shots killed it";
    ASSERT_NE(freeAt, 0u) << "its dying script ended it";
    EXPECT_GT(freeAt, dyingAt + 3) << "through the dying blocks' frames";
    EXPECT_GT(readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF, scoreBefore) << "player 1 was paid for it";
}

// Player 1, on the last life with little energy left, meets a walker: its touch
// takes the life through the player-down script, the player leaves the screen, the game is over;
// the results screen comes, fire leaves it, and the title menu runs again.
TEST_F(WholeGameScripts, ThePlayerLosesTheLastLifeAndTheGameIsOver) {
    namespace fe = game::frontend;
    uint64_t downAt = 0, overAt = 0, resultsAt = 0, titleAt = 0;
    int livesAtDown = -1;
    bool hiddenAfterDown = false;
    play(900, [&](uint16_t c, uint16_t r) {
        const vxtest::ArenaEnemy enemies[] = {
            {be::kPathWalkerBehaviour, static_cast<uint16_t>(16 * (c + 4)), static_cast<uint16_t>(16 * r), 1, 8}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        vxtest::usePlayerDownScript();
        writeByte(var(game::behaviours::kPlayerLivesP1), 1);
        writeByte(kPlayer1 + vars::kEntityEnergy, 1);
    }, [&](uint64_t f) {
        if (downAt == 0 && readWord(kPlayer1 + vars::kEntityAnimIndex) == 4) downAt = f;
        if (downAt != 0 && livesAtDown < 0 && (readByte(kPlayer1 + vars::kEntityStateFlags) & 0x80) == 0) {
            livesAtDown = readByte(var(game::behaviours::kPlayerLivesP1));
            hiddenAfterDown = true;
        }
        if (overAt == 0 && readByte(var(flow::kLevelState)) == game::behaviours::kGameOver) overAt = f;
        if (resultsAt == 0 && running(fe::entry::kShowResultsScreen)) {
            resultsAt = f;
            // Its prompt comes after the screen's own pause: fire after that.
            run_.script.push_back({f + 150, true, 0});
            run_.script.push_back({f + 160, false, 0});
        }
        if (resultsAt != 0 && titleAt == 0 && running(fe::entry::kRunTitleMenu)) titleAt = f;
    });
    ASSERT_NE(downAt, 0u) << "the walker's touch brought player 1 down";
    EXPECT_TRUE(hiddenAfterDown) << "player 1 left the screen";
    EXPECT_EQ(livesAtDown, 0) << "no life left";
    ASSERT_NE(overAt, 0u) << "the game is over";
    EXPECT_GE(overAt, downAt);
    ASSERT_NE(resultsAt, 0u) << "the results screen came";
    EXPECT_GT(resultsAt, overAt);
    ASSERT_NE(titleAt, 0u) << "and the title after it";
    EXPECT_GT(titleAt, resultsAt + 150) << "once fire left the results";
}

// The final battle: player 1 on the high ground with a boss whose death enters its defeat script.
// Shot down the first time, the boss plays its explosion and comes back as the spinner with its
// second energy; shot down again, it breaks apart and the ending is asked for.
TEST_F(WholeGameScripts, TheBossIsDefeatedTwiceThroughItsDefeatScript) {
    namespace bv = game::behaviours;
    constexpr uint8_t kFirstEnergy = 12, kSecondEnergy = 4;
    fireEvery(400, 5, 1300);
    uint64_t spinnerAt = 0, endingAt = 0;
    int energyAsSpinner = -1;
    bool everActive = false;
    play(1200, [&](uint16_t c, uint16_t r) {
        vxtest::ArenaEnemy boss{be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c + 6)), static_cast<uint16_t>(16 * r), 0, 5};
        boss.init = game::update::entry::kInitBossEnemy;
        boss.energy = kFirstEnergy;
        boss.boss = true;
        const vxtest::ArenaEnemy enemies[] = {boss};
        const vxtest::ArenaWall ground[] = {{static_cast<uint16_t>(c - 4), static_cast<uint16_t>(r - 4), 14, 7, vxtest::kArenaHighFloorTile}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(ground, enemies, &error)) << error;
        vxtest::useBossDefeatScript(0);
        writeByte(var(bv::kFinalBattleFlag), 1);
        writeWord(var(bv::kBossEnergyMax), kFirstEnergy);
        writeWord(var(bv::kBossPhase2Energy), kSecondEnergy);
        writeWord(kPlayer1 + vars::kEntityLayer, 3);  // on the boss's ground with it
    }, [&](uint64_t f) {
        const uint32_t e = enemy(0);
        if (e != 0) {
            everActive = true;
            if (spinnerAt == 0 && readLong(e + vars::kEntityBehaviourPtr) == be::kBossSpinnerBehaviour) {
                spinnerAt = f;
                energyAsSpinner = readByte(e + vars::kEntityEnergy);
            }
        }
        if (endingAt == 0 && readByte(var(bv::kEndingReady)) == 0xFF) endingAt = f;
    });
    ASSERT_TRUE(everActive) << "the boss came to life";
    ASSERT_NE(spinnerAt, 0u) << "the first defeat made it the spinner";
    EXPECT_EQ(energyAsSpinner, kSecondEnergy) << "with its second energy";
    EXPECT_EQ(readWord(var(bv::kBossEnergyMax)), kSecondEnergy) << "the gauge's full length is the second energy";
    ASSERT_NE(endingAt, 0u) << "the second defeat asked for the ending";
    EXPECT_GT(endingAt, spinnerAt);
}

}  // namespace
