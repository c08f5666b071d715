// Enemies of the enemy tables in the synthetic level, with the navigation's real tables: walls
// written into level 1's map, enemies of each behaviour parked about the view; the whole game
// runs them frame by frame with every routine real.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/behaviours/behaviours_vars.h"
#include "game/camera/camera_vars.h"
#include "game/flow/flow_vars.h"
#include "game/map/map_vars.h"
#include "game/players/players_vars.h"
#include "game/registry.h"
#include "game/update/update_vars.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace vxtest::whole_game;

// The per-type initialisations run up to the weapon dispatcher; the first, a lone return, is the
// synthetic level's own enemy type's, so the arena's types take the 41 after it.
constexpr uint32_t kFirstTypeInit = 0x8F05E;

class WholeGameEnemies : public vxtest::WholeGameLevelOne {
protected:
    // Runs to `frame`; at the arena frame the walls and enemies that `arena` gives go in, placed
    // about player 1's tile, and from then on each frame calls `watch`.
    void play(uint64_t frame, std::function<void(uint16_t, uint16_t)> arena, std::function<void(uint64_t)> watch) {
        run_.onFrame = [&, arena, watch](uint64_t f) {
            if (f == kArenaFrame) {
                playerColumn_ = readWord(var(flow::kPlayer1Entity + vars::kEntityX)) / 16;
                playerRow_ = readWord(var(flow::kPlayer1Entity + vars::kEntityY)) / 16;
                arena(playerColumn_, playerRow_);
            }
            if (f > kArenaFrame && watch) watch(f);
        };
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame));
        ASSERT_EQ(run_.frames, frame);
    }

    static Point positionOf(int n) {
        const int r = vxtest::arenaEnemyRecord(n);
        if (r < 0) return {};
        const uint32_t e = vxtest::enemyPoolRecord(r);
        return {readWord(e + vars::kEntityX), readWord(e + vars::kEntityY)};
    }

    uint16_t playerColumn_ = 0, playerRow_ = 0;
};

// A wall of seven tiles stands between player 1 and a path walker parked eight tiles to its right;
// the walker's search finds the way round the wall's top end, it walks it and reaches player 1,
// whose energy its touch takes. A wall follower left of the player roams the open floor. Neither
// ever stands in a wall.
TEST_F(WholeGameEnemies, AWalkerGoesRoundAWallToReachThePlayer) {
    std::map<uint64_t, std::vector<Point>> seen;
    std::map<uint64_t, int> energy;
    uint16_t wallColumn = 0, wallTop = 0, wallBottom = 0;
    play(720, [&](uint16_t c, uint16_t r) {
        wallColumn = static_cast<uint16_t>(c + 4);
        wallTop = static_cast<uint16_t>(r - 3);
        wallBottom = static_cast<uint16_t>(r + 3);
        const vxtest::ArenaWall walls[] = {{wallColumn, wallTop, 1, 7}};
        const vxtest::ArenaEnemy enemies[] = {
            {be::kPathWalkerBehaviour, static_cast<uint16_t>(16 * (c + 8)), static_cast<uint16_t>(16 * r), 1, 8},
            {be::kWallFollowerBehaviour, static_cast<uint16_t>(16 * (c - 6)), static_cast<uint16_t>(16 * (r - 3)), 1, 8},
        };
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, enemies, &error)) << error;
    }, [&](uint64_t f) {
        seen[f] = {positionOf(0), positionOf(1)};
        energy[f] = readByte(var(flow::kPlayer1Entity + vars::kEntityEnergy));
    });
    ASSERT_FALSE(HasFatalFailure()) << "the run stopped short";
    const Point player{readWord(var(flow::kPlayer1Entity + vars::kEntityX)), readWord(var(flow::kPlayer1Entity + vars::kEntityY))};
    ASSERT_EQ(seen[kArenaFrame + 2][0].x, 16 * (wallColumn + 4)) << "the walker is revived where it was parked";
    bool roundTheEnd = false;
    uint64_t reached = 0;
    int followerMoves = 0;
    Point followerBefore = seen[kArenaFrame + 2][1];
    for (const auto& [f, ps] : seen) {
        const Point& walker = ps[0];
        if (walker.x >= 0) {
            EXPECT_FALSE(inAWall(walker)) << "the walker stands in the wall at frame " << f << ": " << walker.x << "," << walker.y;
            const bool overWallColumn = walker.x < 16 * (wallColumn + 1) && walker.x + 15 >= 16 * wallColumn;
            if (overWallColumn) {
                roundTheEnd = roundTheEnd || walker.y + 15 < 16 * wallTop || walker.y >= 16 * (wallBottom + 1);
            }
            if (reached == 0 && chebyshev(walker, player) <= 16) reached = f;
        }
        if (ps[1].x >= 0) {
            EXPECT_FALSE(inAWall(ps[1])) << "the wall follower stands in a wall at frame " << f;
            followerMoves += ps[1].x != followerBefore.x || ps[1].y != followerBefore.y;
            followerBefore = ps[1];
        }
    }
    EXPECT_TRUE(roundTheEnd) << "the walker crossed the wall's column beyond one of its ends";
    ASSERT_NE(reached, 0u) << "the walker reached player 1";
    EXPECT_LT(seen[reached][0].x, 16 * wallColumn) << "on the player's side of the wall";
    EXPECT_LT(energy[720], energy[kArenaFrame + 2]) << "its touch hurt player 1";
    EXPECT_GT(followerMoves, 100) << "the wall follower walks";
}

// Fourteen enemies of the turret, shooter and walker behaviours, each with a weapon of its own
// kind, parked in two rows above and below player 1: they turn to it, fire, and their shots hit it.
TEST_F(WholeGameEnemies, ShootersOfEveryKindFireAtThePlayerAndHitIt) {
    const uint32_t behaviours[] = {be::kTurretBehaviour, be::kAimingTurretBehaviour, be::kFixedTurretBehaviour,
                                   be::kRotatingTurretBehaviour, be::kDownFacingTurretBehaviour, be::kFireAtTargetBehaviour,
                                   be::kPopUpShooterBehaviour, be::kProximityAttackBehaviour, be::kWalkerShooterBehaviour,
                                   be::kTimedWalkerBehaviour, be::kAnimatedWalkerBehaviour, be::kBounceOffWallsBehaviour,
                                   be::kSteppingChargerBehaviour, be::kShotColumnBehaviour};
    std::map<uint32_t, int> shotBehaviours;
    std::map<uint64_t, int> energy;
    play(900, [&](uint16_t c, uint16_t r) {
        std::vector<vxtest::ArenaEnemy> enemies;
        for (int i = 0; i < 14; ++i) {
            const auto x = static_cast<uint16_t>(16 * (c - 7 + 2 * (i % 8)));
            const auto y = static_cast<uint16_t>(16 * (r + (i < 8 ? -4 : 4)));
            enemies.push_back({behaviours[i], x, y, 1, 8, static_cast<uint8_t>(i + 1), 30});
        }
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
    }, [&](uint64_t f) {
        for (int i = 0; i < 50; ++i) {
            const uint32_t shot = var(flow::kShotPool + i * vars::kEntityRecordSize);
            if ((readByte(shot + vars::kEntityStateFlags) & 0x80) != 0) ++shotBehaviours[readLong(shot + vars::kEntityBehaviourPtr)];
        }
        energy[f] = readByte(var(flow::kPlayer1Entity + vars::kEntityEnergy));
    });
    EXPECT_EQ(energy[kArenaFrame + 1], 100);
    EXPECT_LT(energy[900], 100) << "a shot hit player 1";
    shotBehaviours.erase(0);
    EXPECT_GE(shotBehaviours.size(), 4u) << "shots of several kinds flew";
}

// Player 1, walled in a small room, fires once with each weapon kind in turn: every kind puts new
// shots or effects into the pools within a few frames of the press.
TEST_F(WholeGameEnemies, EveryWeaponKindFiresFromPlayerOne) {
    const int kinds = vxtest::arenaWeaponKinds();
    constexpr uint64_t kFirst = 400, kEach = 16;
    for (int k = 0; k < kinds; ++k) {
        run_.script.push_back({kFirst + kEach * k, true, 0});
        run_.script.push_back({kFirst + kEach * k + 3, false, 0});
    }
    std::map<int, int> spawned;
    std::vector<bool> was(75, false);
    const uint32_t p1 = var(flow::kPlayer1Entity);
    play(kFirst + kEach * kinds, [&](uint16_t c, uint16_t r) {
        const auto at = [](int v) { return static_cast<uint16_t>(v); };
        const vxtest::ArenaWall walls[] = {{at(c - 3), at(r - 3), 7, 1}, {at(c - 3), at(r + 3), 7, 1},
                                           {at(c - 3), at(r - 2), 1, 5}, {at(c + 3), at(r - 2), 1, 5}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, {}, &error)) << error;
    }, [&](uint64_t f) {
        if (f < kFirst - 2) return;
        const int k = static_cast<int>((f - (kFirst - 2)) / kEach) + 1;
        // The kind is changed two frames before its press; short-lived shots keep the pools open.
        if ((f - (kFirst - 2)) % kEach == 0) writeByte(p1 + vars::kEntityWeaponKind, static_cast<uint8_t>(k));
        writeByte(p1 + vars::kEntityShotRange, 2);
        const bool pressWindow = (f - (kFirst - 2)) % kEach < 7;
        for (int i = 0; i < 75; ++i) {
            const uint32_t rec = i < 50 ? var(flow::kShotPool + i * vars::kEntityRecordSize)
                                        : var(vars::kEffectPool + (i - 50) * vars::kEntityRecordSize);
            const bool on = (readByte(rec + vars::kEntityStateFlags) & 0x80) != 0;
            if (on && !was[i] && pressWindow) ++spawned[k];
            was[i] = on;
        }
    });
    for (int k = 1; k <= kinds; ++k) EXPECT_GT(spawned[k], 0) << "weapon kind " << k << " fired nothing";
}

// Every per-type initialisation of the enemy type table, each for an enemy type of its own:
// nineteen enemies parked in view (with the level's own they fill the enemy pool), twenty far
// below and two far above. Player 1 is then carried down to the
// twenty and up to the last: the enemies are parked again as the view leaves them and revived as
// it reaches them. Every enemy comes to life through its initialisation; the boss initialisation
// makes its enemy the boss, the fixed-direction one sets its enemy going.
TEST_F(WholeGameEnemies, EveryTypeInitialisationRevivesItsEnemy) {
    std::vector<uint32_t> inits;
    for (const RoutineEntry& r : game::routineRegistry()) {
        if (r.entry >= kFirstTypeInit && r.entry < game::weapons::entry::kFireWeapon) inits.push_back(r.entry);
    }
    ASSERT_EQ(inits.size(), 41u);
    constexpr uint64_t kDown = kArenaFrame + 40, kUp = kDown + 40;
    constexpr int kFarRows = 34;
    // Where enemy i is parked: its group's rows (0 in view, 1 below, 2 above), 7 across each.
    const auto place = [](size_t i, uint16_t c, uint16_t r) {
        const int group = i < 19 ? 0 : i < 39 ? 1 : 2;
        const int slot = static_cast<int>(i) - (group == 0 ? 0 : group == 1 ? 19 : 39);
        const int rowOffsets[3] = {-5, -3, 3};
        const int shift[3] = {0, kFarRows, -kFarRows};
        return std::pair<uint16_t, uint16_t>{static_cast<uint16_t>(16 * (c - 6 + 2 * (slot % 7))),
                                             static_cast<uint16_t>(16 * (r + rowOffsets[slot / 7] + shift[group]))};
    };
    std::vector<bool> revived(inits.size(), false);
    int bossRecord = -1, fixedRecord = -1;
    const uint32_t p1 = var(flow::kPlayer1Entity);
    play(kUp + 40, [&](uint16_t c, uint16_t r) {
        std::vector<vxtest::ArenaEnemy> enemies;
        for (size_t i = 0; i < inits.size(); ++i) {
            const auto [x, y] = place(i, c, r);
            vxtest::ArenaEnemy e{be::kEmptyBehaviour, x, y, 1, 5};
            e.init = inits[i];
            enemies.push_back(e);
        }
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
    }, [&](uint64_t f) {
        if (f == kDown || f == kUp) {
            const int rows = f == kDown ? kFarRows : -2 * kFarRows;
            const auto y = static_cast<uint16_t>(readWord(p1 + vars::kEntityY) + 16 * rows);
            writeWord(p1 + vars::kEntityY, y);
            writeWord(p1 + vars::kEntityPrevY, y);
        }
        for (size_t i = 0; i < inits.size(); ++i) {
            const int rec = vxtest::arenaEnemyRecord(static_cast<int>(i));
            if (rec < 0) continue;
            revived[i] = true;
            if (inits[i] == game::update::entry::kInitBossEnemy) bossRecord = rec;
            if (inits[i] == game::update::entry::kInitEnemyFixedDirection &&
                (readWord(vxtest::enemyPoolRecord(rec) + vars::kEntityStepX) | readWord(vxtest::enemyPoolRecord(rec) + vars::kEntityStepY)) != 0) {
                fixedRecord = rec;
            }
        }
    });
    for (size_t i = 0; i < inits.size(); ++i) EXPECT_TRUE(revived[i]) << "the enemy of the initialisation at 0x" << std::hex << inits[i];
    ASSERT_GE(bossRecord, 0);
    EXPECT_EQ(readLong(var(game::flow::kBossEntityPtr)), vxtest::enemyPoolRecord(bossRecord)) << "the boss initialisation names its enemy";
    EXPECT_GE(fixedRecord, 0) << "the fixed-direction initialisation sets its enemy going";
}

// The special button of player 1, held while `specialHeld`: the host's reading of the controls
// (host service 12) adds it to the control byte as the input layer does for a bound button.
bool specialHeld = false;
Routine readControls = nullptr;
constexpr uint32_t kReadControlsService = vxtest::kHostServiceBase + 4 * 12;
void readControlsWithSpecial(uint32_t entry) {
    if (readControls != nullptr) readControls(entry);
    if (specialHeld && static_cast<uint32_t>(A(6).value) == var(flow::kPlayer1Entity)) {
        D(0).value |= 1 << game::players::kSpecialActionBit;
    }
}

// Player 1 uses every special power in play, one after the other: each time it holds the special
// button until the special arms, then lets go, and the special of the selected kind goes off and costs a charge.
// What each does shows: the screen's enemies are destroyed, the boost raises player 1's speed, the
// heal gives back energy, the timed specials start their timers, the thrown and placed ones put
// their objects into the pools.
TEST_F(WholeGameEnemies, EverySpecialPowerIsUsedInPlay) {
    namespace wp = game::weapons::entry;
    const uint32_t handlers[] = {wp::kDestroyAllEnemies, wp::kThrowSmartBomb, wp::kThrowBlastBomb, wp::kSpecialEightWayBlast,
                                 wp::kStartPlayersBoost, wp::kThrowEightWayBomb, wp::kSpecialEightWayFire, wp::kFireWeaponEightWays,
                                 wp::kSpawnBurstBomb, wp::kSpawnTargetSeeker, wp::kHealPlayerByThird, wp::kExtendFreezeTimer,
                                 wp::kExtendCeaseFireTimer, wp::kExtendInvulnerabilityTimer, wp::kStartTimedObject,
                                 wp::kSpawnStationarySpecial, wp::kSpecialDoesNothing, wp::kShowOverviewMap};
    constexpr size_t kCount = std::size(handlers);
    constexpr uint64_t kFirst = kArenaFrame + 20, kHold = 60, kEach = 80;
    constexpr uint8_t kCharges = 30;
    specialHeld = false;
    const uint32_t p1 = var(flow::kPlayer1Entity);
    struct Seen {
        int enemies = 0, charges = 0, energy = 0, speed = 0, objects = 0;
        int16_t freeze = -1, ceaseFire = -1, invulnerable = -1, timedObject = -1;
    };
    std::map<uint64_t, Seen> seen;
    const auto count = [](int32_t pool, int records) {
        int n = 0;
        for (int i = 0; i < records; ++i) n += (readByte(var(pool + i * vars::kEntityRecordSize) + vars::kEntityStateFlags) & 0x80) != 0;
        return n;
    };
    play(kFirst + kEach * kCount - 10, [&](uint16_t c, uint16_t r) {
        std::vector<vxtest::ArenaEnemy> enemies;
        for (int i = 0; i < 6; ++i) {
            enemies.push_back({be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c - 5 + 2 * i)), static_cast<uint16_t>(16 * (r - 4)), 0, 0});
        }
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        writeByte(p1 + vars::kEntitySpecialCharges, kCharges);
        writeWord(var(vars::kPlayer1Profile + game::flow::kProfileSelectedSpecial), 1);
        readControls = replaceRoutine(kReadControlsService, &readControlsWithSpecial);
    }, [&](uint64_t f) {
        if (f >= kFirst) specialHeld = (f - kFirst) % kEach < kHold;
        if (f >= kFirst - 5 && (f - (kFirst - 5)) % kEach == 0 && (f - (kFirst - 5)) / kEach < kCount) {
            const size_t i = (f - (kFirst - 5)) / kEach;
            vxtest::setSpecialHandler(1, handlers[i]);
            if (handlers[i] == wp::kHealPlayerByThird) writeByte(p1 + vars::kEntityEnergy, 30);
        }
        seen[f] = {count(vars::kEntityTable, 20), readByte(p1 + vars::kEntitySpecialCharges), readByte(p1 + vars::kEntityEnergy),
                   readWord(p1 + vars::kEntitySpeed), count(flow::kShotPool, 50) + count(vars::kEffectPool, 25),
                   static_cast<int16_t>(readWord(var(game::flow::kFreezeTimer))), static_cast<int16_t>(readWord(var(game::flow::kCeaseFireTimer))),
                   static_cast<int16_t>(readWord(var(game::flow::kInvulnerabilityTimer))), static_cast<int16_t>(readWord(var(vars::kTimedObjectTimer)))};
    });
    // The frame a special of entry i has gone off by, and the frame before its release.
    const auto after = [&](size_t i) { return kFirst + kEach * i + kHold + 8; };
    const auto before = [&](size_t i) { return kFirst + kEach * i + kHold - 1; };
    const auto index = [&](uint32_t handler) { return static_cast<size_t>(std::find(std::begin(handlers), std::end(handlers), handler) - std::begin(handlers)); };
    for (size_t i = 0; i + 1 < kCount; ++i) {
        EXPECT_EQ(seen[after(i)].charges, kCharges - 1 - static_cast<int>(i)) << "special " << i << " cost one charge";
    }
    EXPECT_EQ(seen[before(0)].enemies, 7) << "the six parked and the level's own";
    EXPECT_EQ(seen[after(0)].enemies, 0) << "the screen's enemies are destroyed";
    EXPECT_GT(seen[after(index(wp::kStartPlayersBoost))].speed, seen[before(index(wp::kStartPlayersBoost))].speed) << "the boost";
    EXPECT_GT(seen[after(index(wp::kHealPlayerByThird))].energy, 30) << "the heal";
    EXPECT_GE(seen[after(index(wp::kExtendFreezeTimer))].freeze, 0);
    EXPECT_GE(seen[after(index(wp::kExtendCeaseFireTimer))].ceaseFire, 0);
    EXPECT_GE(seen[after(index(wp::kExtendInvulnerabilityTimer))].invulnerable, 0);
    EXPECT_GE(seen[after(index(wp::kStartTimedObject))].timedObject, 0);
    // The frame at which special i has gone off: its charge is spent. Whether that falls on an
    // even or an odd picture depends on the game frames' phase, and the objects of the special
    // before it may still be leaving the pools then, so the thrown object is looked for there.
    const auto wentOff = [&](size_t i) {
        for (uint64_t f = before(i) + 1; f <= after(i); ++f) {
            if (seen[f].charges < seen[f - 1].charges) return f;
        }
        return uint64_t{0};
    };
    for (uint32_t thrown : {wp::kThrowSmartBomb, wp::kThrowBlastBomb, wp::kThrowEightWayBomb, wp::kSpawnBurstBomb, wp::kSpawnTargetSeeker,
                            wp::kSpawnStationarySpecial, wp::kSpecialEightWayFire}) {
        const size_t i = index(thrown);
        const uint64_t f = wentOff(i);
        ASSERT_NE(f, 0u) << "special " << i << " went off after its release";
        EXPECT_GT(seen[f].objects, seen[f - 1].objects) << "special " << i << " put its object into the pools as it went off";
    }
}

// The final battle: a boss stands on the high ground right of player 1, who stands there with it
// (layer 3) facing it. `behaviour` is the boss's; from frame 400 player 1 fires every `every`
// frames until `last`.
class WholeGameBoss : public WholeGameEnemies {
protected:
    void fight(uint32_t behaviour, uint64_t every, uint64_t last, uint64_t frames, std::function<void(uint64_t)> watch) {
        run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0}, {362, false, 3 /* right */},
                       {364, false, 0}};
        for (uint64_t f = 400; f < last; f += every) {
            run_.script.push_back({f, true, 0});
            run_.script.push_back({f + 2, false, 0});
        }
        gaugeFills.clear();
        const uint32_t p1 = var(flow::kPlayer1Entity);
        play(frames, [&, behaviour](uint16_t c, uint16_t r) {
            vxtest::ArenaEnemy boss{behaviour, static_cast<uint16_t>(16 * (c + 6)), static_cast<uint16_t>(16 * r), 0, 5};
            boss.init = game::update::entry::kInitBossEnemy;
            boss.energy = kBossEnergy;
            boss.boss = true;
            const vxtest::ArenaEnemy enemies[] = {boss};
            const vxtest::ArenaWall ground[] = {{static_cast<uint16_t>(c - 4), static_cast<uint16_t>(r - 4), 14, 7, vxtest::kArenaHighFloorTile}};
            std::string error;
            EXPECT_TRUE(vxtest::buildArena(ground, enemies, &error)) << error;
            writeByte(var(game::weapons::kFinalBattleFlag), 1);
            writeWord(var(game::camera::kBossEnergyMax), kBossEnergy);
            writeWord(p1 + vars::kEntityLayer, 3);  // on the boss's ground with it
            drawGauges = replaceRoutine(game::camera::entry::kDrawBossGauges, &recordGauge);
        }, watch);
    }
    static constexpr uint8_t kBossEnergy = 24;
};

// Player 1 shoots the boss down: the gauge the status panel draws falls with its energy (half
// of it, in pixels) to nothing; its death plays the explosion sequence and the final destruction,
// which hides the players, centres the view on the boss and fades the screen out; the boss's
// record is free at the end.
TEST_F(WholeGameBoss, TheBossIsShotDownItsGaugeFallsAndItBreaksApart) {
    std::map<uint64_t, int> energy;
    bool playersHidden = false, viewOnTheBoss = false;
    uint16_t bossX = 0, bossY = 0;
    fight(be::kEmptyBehaviour, 5, 800, 1300, [&](uint64_t f) {
        const int r = vxtest::arenaEnemyRecord(0);
        energy[f] = r < 0 ? -1 : readByte(vxtest::enemyPoolRecord(r) + vars::kEntityEnergy);
        if (r >= 0) {
            bossX = readWord(vxtest::enemyPoolRecord(r) + vars::kEntityX);
            bossY = readWord(vxtest::enemyPoolRecord(r) + vars::kEntityY);
        }
        if (energy[f] == 0 && readByte(var(flow::kPlayer1Entity + vars::kEntityStateFlags)) == 0) {
            playersHidden = true;
            const int cx = readWord(var(vars::kCameraX)), cy = readWord(var(vars::kCameraY));
            viewOnTheBoss = viewOnTheBoss || (cx < bossX && cx + 320 > bossX + 16 && cy < bossY && cy + 176 > bossY + 16);
        }
    });
    EXPECT_EQ(energy[kArenaFrame + 2], kBossEnergy);
    ASSERT_FALSE(gaugeFills.empty()) << "the status panel draws the boss gauge";
    EXPECT_EQ(gaugeFills.front(), kBossEnergy / 2);
    EXPECT_TRUE(std::is_sorted(gaugeFills.rbegin(), gaugeFills.rend())) << "the gauge only falls";
    EXPECT_EQ(gaugeFills.back(), 0);
    EXPECT_TRUE(playersHidden) << "the final destruction hides the players";
    EXPECT_TRUE(viewOnTheBoss) << "and centres the view on the boss";
    EXPECT_EQ(readByte(var(vars::kScreenFadedOut)) & 1, 1) << "the screen faded out";
    EXPECT_EQ(energy[1300], -1) << "the boss's record is free";
}

// The boss's second phase: its spinner turns its gun through all eight positions, places its gun
// shots, and its weapon sets fire when player 1 stands in line with the gun.
TEST_F(WholeGameBoss, TheSpinnerTurnsItsGunAndFiresItsWeaponSets) {
    std::set<int> gunPositions;
    int mostShots = 0, setsFired = 0;
    fight(be::kBossSpinnerBehaviour, 1000, 0, 700, [&](uint64_t) {
        const int r = vxtest::arenaEnemyRecord(0);
        if (r >= 0) gunPositions.insert(readWord(vxtest::enemyPoolRecord(r) + game::behaviours::kEntityGunPosition));
        int shots = 0;
        for (int i = 0; i < 50; ++i) shots += (readByte(var(flow::kShotPool + i * vars::kEntityRecordSize) + vars::kEntityStateFlags) & 0x80) != 0;
        mostShots = std::max(mostShots, shots);
        setsFired += readByte(var(game::behaviours::kBossWeaponFired)) & 1;
    });
    EXPECT_EQ(gunPositions.size(), 8u);
    EXPECT_GE(mostShots, 2) << "the gun's shots";
    EXPECT_GT(setsFired, 0) << "a weapon set fired at player 1";
}

// The spinner lays two gun parts every frame, each for that frame only, so the shot pool keeps
// room for player 1's fire: every shot of player 1 that reaches it takes its point, down to none
// and the kill.
TEST_F(WholeGameBoss, TheSpinnerTakesPlayerOnesHitsUntilItIsDown) {
    constexpr uint8_t kPartEnergy = 250;  // what a placed gun part carries
    std::map<uint64_t, int> energy;
    int mostParts = 0;
    uint64_t downAt = 0;
    fight(be::kBossSpinnerBehaviour, 5, 800, 800, [&](uint64_t f) {
        const int r = vxtest::arenaEnemyRecord(0);
        if (r < 0) return;
        const uint32_t boss = vxtest::enemyPoolRecord(r);
        energy[f] = readByte(boss + vars::kEntityEnergy);
        if (downAt == 0 && (readByte(boss + vars::kEntityStateFlags) & 0x08) != 0) downAt = f;
        int parts = 0;
        for (uint32_t i = 0; i < 50; ++i) {
            const uint32_t s = var(flow::kShotPool + static_cast<int32_t>(i * vars::kEntityRecordSize));
            parts += (readByte(s + vars::kEntityStateFlags) & 0x80) != 0 && readByte(s + vars::kEntityEnergy) == kPartEnergy;
        }
        mostParts = std::max(mostParts, parts);
    });
    EXPECT_EQ(energy[kArenaFrame + 2], kBossEnergy);
    EXPECT_LE(mostParts, 4) << "two parts a frame, each gone after its frame";
    ASSERT_NE(downAt, 0u) << "player 1 shot the spinner down; its energy stopped at " << energy.rbegin()->second;
    EXPECT_EQ(energy[downAt], 0);
}

// Every item handler of the special tiles, each for an item of its own lying in player 1's way:
// twenty-two along its row to the right, seven up the last column. Player 1 walks right, then up,
// over all of them and collects each: its tile gives way to the floor it covered, its score goes
// to player 1, the gold to the party's funds (480 in all), the life and the special charge to
// player 1, and the blast and fire items kill the level's enemy.
TEST_F(WholeGameEnemies, PlayerOneCollectsAnItemOfEveryKind) {
    namespace mp = game::map::entry;
    const uint32_t handlers[] = {mp::kCollectGold5, mp::kCollectGold10, mp::kCollectGold15, mp::kCollectGold20, mp::kCollectGold30,
                                 mp::kCollectGold40, mp::kCollectGold60, mp::kCollectGold100, mp::kCollectGold200,
                                 mp::kCollectEnergy5, mp::kCollectEnergy15, mp::kAddSpecialCharge, mp::kRaiseWeaponPower,
                                 mp::kAddPlayerLife, mp::kRefillPlayersEnergy, mp::kBoostPlayers, mp::kSummonOtherPlayer,
                                 mp::kIgnoreItem, mp::kIgnoreItem2, mp::kSetCheckpointAndRevive, mp::kPlaceTimedObjectAtCell,
                                 mp::kPlaceStationarySpecialAtCell, mp::kDropBurstBombAtCell, mp::kLaunchTargetSeeker,
                                 mp::kFireAllEightWays, mp::kBurstEightWayFire, mp::kBlastEightWays, mp::kDestroyEnemiesWithFlash,
                                 mp::kOpenOverviewMap};
    constexpr size_t kCount = std::size(handlers);
    constexpr size_t kAlongTheRow = 22;
    run_.script.push_back({400, false, 3 /* right */});
    run_.script.push_back({720, false, 0x100 /* up */});
    run_.script.push_back({840, false, 0});
    const uint32_t p1 = var(flow::kPlayer1Entity);
    std::vector<vxtest::ArenaItem> items;
    std::vector<uint16_t> covered;
    std::map<uint64_t, uint32_t> funds, score;
    std::map<uint64_t, int> lives, charges, power;
    play(880, [&](uint16_t c, uint16_t r) {
        for (size_t i = 0; i < kCount; ++i) {
            const bool alongTheRow = i < kAlongTheRow;
            const auto column = static_cast<uint16_t>(alongTheRow ? c + 2 + i : c + 1 + kAlongTheRow);
            const auto row = static_cast<uint16_t>(alongTheRow ? r : r - 1 - (i - kAlongTheRow));
            items.push_back({column, row, handlers[i], 1});
            covered.push_back(vxtest::arenaTileAt(column, row));
        }
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
        vxtest::placeItems(items);
    }, [&](uint64_t f) {
        funds[f] = readLong(var(flow::kPartyFunds));
        score[f] = readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF;
        lives[f] = readWord(var(vars::kPlayerLives));
        charges[f] = readByte(p1 + vars::kEntitySpecialCharges);
        power[f] = readWord(p1 + vars::kEntityWeaponPower);
    });
    ASSERT_FALSE(HasFatalFailure()) << "the run stopped short";
    ASSERT_EQ(items.size(), kCount) << "the items were placed";
    for (size_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(vxtest::arenaTileAt(items[i].column, items[i].row), covered[i]) << "item " << i << " was collected";
    }
    EXPECT_EQ(funds[kArenaFrame + 1], 0u);
    EXPECT_EQ(funds[880], 480u) << "the gold of the nine gold items";
    EXPECT_EQ(score[880], kCount + 0x101) << "one point an item, and the level's enemy killed";
    EXPECT_EQ(lives[880], lives[kArenaFrame + 1] + 1);
    EXPECT_EQ(charges[880], charges[kArenaFrame + 1] + 1);
    bool raised = false;
    for (const auto& [f, p] : power) raised = raised || p == power[kArenaFrame + 1] + 1;
    EXPECT_TRUE(raised) << "the power item raised the weapon's power by one";
}

// A hidden trigger lies under the floor two rows up and three tiles right of player 1, four enemies of its group
// and two of no group stand above, and a gate of its group bars the way further right. Player 1
// walks right over the trigger: the group's four die, scoring nothing, the other two stand on, the
// cell is a plain floor cell from then on, and the gate gives way to the floor it covered, so
// player 1 walks on through where it stood.
TEST_F(WholeGameEnemies, AHiddenTriggerKillsItsGroup) {
    constexpr uint16_t kGroup = 3;
    // Two rows up, out of the way of the level's own enemy, then right.
    run_.script.push_back({390, false, 0x100 /* up */});
    run_.script.push_back({422, false, 3 /* right */});
    run_.script.push_back({600, false, 0});
    std::map<uint64_t, std::vector<bool>> alive;
    uint16_t triggerColumn = 0, triggerRow = 0, gateColumn = 0, gateRow = 0;
    std::map<uint64_t, bool> gateShut;
    play(620, [&](uint16_t c, uint16_t r) {
        std::vector<vxtest::ArenaEnemy> enemies;
        for (int i = 0; i < 6; ++i) {
            vxtest::ArenaEnemy e{be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c - 5 + 2 * i)), static_cast<uint16_t>(16 * (r - 6)), 0, 0};
            e.group = i < 4 ? kGroup : 0;
            enemies.push_back(e);
        }
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        triggerColumn = static_cast<uint16_t>(c + 3);
        triggerRow = static_cast<uint16_t>(r - 2);
        vxtest::placeHiddenTrigger(triggerColumn, triggerRow, kGroup);
        gateColumn = static_cast<uint16_t>(c + 7);
        gateRow = static_cast<uint16_t>(r - 3);
        vxtest::placeGroupGate(gateColumn, gateRow, kGroup);
    }, [&](uint64_t f) {
        gateShut[f] = vxtest::arenaTileAt(gateColumn, static_cast<uint16_t>(gateRow + 1)) == 0x2801;
        for (int n = 0; n < 6; ++n) alive[f].push_back(vxtest::arenaEnemyRecord(n) >= 0);
    });
    EXPECT_EQ(alive[399], std::vector<bool>(6, true));
    EXPECT_EQ(alive[620], (std::vector<bool>{false, false, false, false, true, true})) << "the group's four died";
    EXPECT_TRUE(gateShut[kArenaFrame + 1]);
    EXPECT_FALSE(gateShut[620]) << "the gate opened";
    for (uint16_t k = 0; k < 9; ++k) {
        EXPECT_EQ(vxtest::arenaTileAt(static_cast<uint16_t>(gateColumn + k % 3), static_cast<uint16_t>(gateRow + k / 3)), 0x0001);
    }
    EXPECT_EQ(readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF, 0u) << "a trigger's kills score nothing";
    EXPECT_EQ(vxtest::arenaTileAt(triggerColumn, triggerRow) & 0x4000, 0) << "the trigger is spent";
    EXPECT_GT(readWord(var(flow::kPlayer1Entity + vars::kEntityX)), 16 * (gateColumn + 3)) << "player 1 walked on through the gate";
}

// True when the box of `width` by `height` pixels at (x, y + shift) covers a wall tile.
bool boxInAWall(const Point& p, int shift, int width, int height) {
    for (int dy = 0; dy < height; dy += 15) {
        for (int dx = 0; dx < width; dx += 15) {
            if (vxtest::arenaTileAt(static_cast<uint16_t>((p.x + dx) / 16), static_cast<uint16_t>((p.y + shift + dy) / 16)) ==
                vxtest::kArenaWallTile) {
                return true;
            }
        }
    }
    return false;
}

// Path walkers of the size classes that meet the map with tests of their own walk round the wall
// of the first scenario toward player 1: the 16 by 24 and the 16 by 32 one get to the player's
// side of it and never have their collision box in the wall. The 32-pixel-wide one walks toward
// the player too; the synthetic image gives its box no collision-word tables, so it is not held
// to the wall.
TEST_F(WholeGameEnemies, WalkersOfEverySizeGoRoundTheWall) {
    struct Size {
        uint8_t sizeClass;
        int shift, width, height;  // the collision box
    };
    constexpr Size kSizes[] = {{1, 8, 16, 16}, {5, 16, 16, 16}, {4, 16, 32, 16}};
    std::map<uint64_t, std::vector<Point>> seen;
    uint16_t wallColumn = 0;
    play(760, [&](uint16_t c, uint16_t r) {
        wallColumn = static_cast<uint16_t>(c + 4);
        const vxtest::ArenaWall walls[] = {{wallColumn, static_cast<uint16_t>(r - 3), 1, 7}};
        std::vector<vxtest::ArenaEnemy> enemies;
        for (int i = 0; i < 3; ++i) {
            vxtest::ArenaEnemy e{be::kPathWalkerBehaviour, static_cast<uint16_t>(16 * (c + 8)), static_cast<uint16_t>(16 * (r - 2 + 3 * i)), 1, 8};
            e.sizeClass = kSizes[i].sizeClass;
            enemies.push_back(e);
        }
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, enemies, &error)) << error;
    }, [&](uint64_t f) { seen[f] = {positionOf(0), positionOf(1), positionOf(2)}; });
    ASSERT_FALSE(HasFatalFailure()) << "the run stopped short";
    for (int i = 0; i < 2; ++i) {
        const Size& size = kSizes[i];
        bool passed = false;
        for (const auto& [f, ps] : seen) {
            if (ps[i].x < 0) continue;
            EXPECT_FALSE(boxInAWall(ps[i], size.shift, size.width, size.height))
                << "size class " << int{size.sizeClass} << " in the wall at frame " << f;
            passed = passed || ps[i].x + size.width <= 16 * wallColumn;
        }
        EXPECT_TRUE(passed) << "size class " << int{size.sizeClass} << " got round the wall";
    }
    int wideLeast = seen[kArenaFrame + 2][2].x;
    for (const auto& [f, ps] : seen) {
        if (ps[2].x >= 0) wideLeast = std::min(wideLeast, ps[2].x);
    }
    EXPECT_LE(wideLeast, seen[kArenaFrame + 2][2].x - 48) << "the wide walker walks toward player 1";
}

}  // namespace
