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

// Fourteen enemies of the turret, shooter and walker behaviours stand about player 1, each on one
// of the eight lines through it, all with the single straight shot at power 1. Each does what its
// behaviour does with a player in line: the aiming ones fire along the line at it and hit it; the
// walker-shooter fires its random ways of the eight; the shot column lays its static shots below
// itself; the pop-up shooter fires at it from a layer up; the aiming turret, the close-range
// striker and the bouncer fire nothing, turning to the player, striking at it and flying off.
// The animation scripts that would hold the fixed turret in its firing animation and bring the
// walker-shooter up out of the ground are stood in for by setting the animation word.
TEST_F(WholeGameEnemies, ShootersOfEveryKindFireAtThePlayerAndHitIt) {
    // How a kind's shots fly: at player 1, a random way of the eight, in a column below the
    // shooter, at player 1 from a layer up, or no shots at all.
    enum class Way { AtPlayer, Random, Column, FromAbove, None };
    struct Shooter {
        uint32_t behaviour;
        int dx, dy;  // where it stands, in tiles from player 1
        Way way;
        bool hits;   // its shots reach player 1
        uint8_t range = 12;  // cells; the single shot flies two thirds of it
    };
    const Shooter shooters[] = {
        {be::kTurretBehaviour, -4, -4, Way::AtPlayer, true},
        {be::kAimingTurretBehaviour, 0, -4, Way::None, false},
        {be::kFixedTurretBehaviour, 4, -4, Way::AtPlayer, true},
        {be::kRotatingTurretBehaviour, -6, 0, Way::AtPlayer, true},
        {be::kDownFacingTurretBehaviour, -2, -2, Way::AtPlayer, true},
        // It fires every frame: close by, with a short range, so its shots leave room in the pool.
        {be::kFireAtTargetBehaviour, 2, 0, Way::AtPlayer, true, 3},
        {be::kPopUpShooterBehaviour, -4, 4, Way::FromAbove, false},
        {be::kProximityAttackBehaviour, 0, 4, Way::None, false},
        {be::kWalkerShooterBehaviour, 9, -4, Way::Random, false},
        // Its reload runs out into animation 4, here the arena's dying one, before it engages.
        {be::kTimedWalkerBehaviour, 4, 4, Way::None, false},
        {be::kAnimatedWalkerBehaviour, -8, 0, Way::AtPlayer, true},
        {be::kBounceOffWallsBehaviour, -9, 4, Way::None, false},
        // Its burst is stepped by a script the arena does not give: it starts the burst at player 1.
        {be::kSteppingChargerBehaviour, 8, 0, Way::None, false},
        {be::kShotColumnBehaviour, 9, 1, Way::Column, false},
    };
    constexpr size_t kCount = std::size(shooters);
    struct Shot {
        uint64_t born = 0, gone = 0;
        uint16_t facing = 0, layer = 0;
        int stepX = 0, stepY = 0;
        Point from, shooter, last;
        uint32_t behaviour = 0;
        uint16_t shooterFacing = 0, shooterReload = 0;  // the shooter's as the frame it fired left them
    };
    std::vector<std::vector<Shot>> shots(kCount);
    std::vector<int> live(50, -1);  // by shot record: its index in shots[] of its shooter
    std::vector<int> liveShooter(50, -1);
    std::map<uint64_t, int> drop;
    std::vector<std::set<int>> animations(kCount);
    std::vector<int> moved(kCount, 0);
    std::vector<int> lastFacing(kCount, -1);
    std::vector<Point> before(kCount);
    Point player;
    const uint32_t p1 = var(flow::kPlayer1Entity);
    const auto code = [](int dx, int dy) {
        return static_cast<uint16_t>((dy < 0 ? 1 : 0) | (dy > 0 ? 2 : 0) | (dx < 0 ? 4 : 0) | (dx > 0 ? 8 : 0));
    };
    play(900, [&](uint16_t, uint16_t) {
        player = {readWord(p1 + vars::kEntityX), readWord(p1 + vars::kEntityY)};
        std::vector<vxtest::ArenaEnemy> enemies;
        for (const Shooter& s : shooters) {
            vxtest::ArenaEnemy e{s.behaviour, static_cast<uint16_t>(player.x + 16 * s.dx), static_cast<uint16_t>(player.y + 16 * s.dy), 1, 8,
                                 2 /* the single straight shot */, 30};
            e.weaponPower = 1;
            e.shotRange = s.range;
            enemies.push_back(e);
        }
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
    }, [&](uint64_t f) {
        // Player 1 is kept alive: what each frame took is noted and given back.
        drop[f] = 100 - readByte(p1 + vars::kEntityEnergy);
        writeByte(p1 + vars::kEntityEnergy, 100);
        // The shots first, with their shooters as the frame that fired them left them.
        for (int i = 0; i < 50; ++i) {
            const uint32_t s = var(flow::kShotPool + i * vars::kEntityRecordSize);
            const bool on = (readByte(s + vars::kEntityStateFlags) & 0x80) != 0;
            const int n = readByte(s + vars::kEntityType) - 2;
            if (on && live[i] < 0 && n >= 0 && n < static_cast<int>(kCount)) {
                Shot shot;
                shot.born = f;
                shot.facing = readWord(s + vars::kEntityFacing) & 15;
                shot.layer = readWord(s + vars::kEntityLayer);
                shot.stepX = static_cast<int16_t>(readWord(s + vars::kEntityStepX));
                shot.stepY = static_cast<int16_t>(readWord(s + vars::kEntityStepY));
                shot.from = shot.last = {readWord(s + vars::kEntityX), readWord(s + vars::kEntityY)};
                shot.shooter = positionOf(n);
                if (const int r = vxtest::arenaEnemyRecord(n); r >= 0) {
                    shot.shooterFacing = readWord(vxtest::enemyPoolRecord(r) + vars::kEntityFacing);
                    shot.shooterReload = readWord(vxtest::enemyPoolRecord(r) + vars::kEntityReloadTimer);
                }
                shot.behaviour = readLong(s + vars::kEntityBehaviourPtr);
                live[i] = static_cast<int>(shots[static_cast<size_t>(n)].size());
                liveShooter[i] = n;
                shots[static_cast<size_t>(n)].push_back(shot);
            } else if (on && live[i] >= 0) {
                shots[static_cast<size_t>(liveShooter[i])][static_cast<size_t>(live[i])].last = {readWord(s + vars::kEntityX), readWord(s + vars::kEntityY)};
            } else if (!on && live[i] >= 0) {
                shots[static_cast<size_t>(liveShooter[i])][static_cast<size_t>(live[i])].gone = f;
                live[i] = -1;
            }
        }
        for (size_t n = 0; n < kCount; ++n) {
            const int r = vxtest::arenaEnemyRecord(static_cast<int>(n));
            if (r < 0) continue;
            const uint32_t e = vxtest::enemyPoolRecord(r);
            const uint16_t anim = readWord(e + vars::kEntityAnimIndex);
            if (shooters[n].behaviour == be::kFixedTurretBehaviour) {
                writeWord(e + vars::kEntityAnimIndex, 2);
                writeWord(e + vars::kEntityFacing, code(-shooters[n].dx, -shooters[n].dy));
            }
            if (shooters[n].behaviour == be::kFireAtTargetBehaviour) writeWord(e + vars::kEntityFacing, code(-shooters[n].dx, -shooters[n].dy));
            if (shooters[n].behaviour == be::kWalkerShooterBehaviour && anim == 1) writeWord(e + vars::kEntityAnimIndex, 3);
            if (shooters[n].behaviour == be::kWalkerShooterBehaviour && anim == 2) writeWord(e + vars::kEntityAnimIndex, 0);
            animations[n].insert(anim);
            lastFacing[n] = readWord(e + vars::kEntityFacing);
            const Point at = positionOf(static_cast<int>(n));
            if (before[n].x >= 0 && (at.x != before[n].x || at.y != before[n].y)) ++moved[n];
            before[n] = at;
        }
    });
    for (size_t n = 0; n < kCount; ++n) {
        const Shooter& k = shooters[n];
        SCOPED_TRACE("shooter " + std::to_string(n));
        const std::vector<Shot>& mine = shots[n];
        const uint16_t atPlayer = code(-k.dx, -k.dy);
        int hits = 0;
        std::set<uint16_t> ways;
        for (const Shot& s : mine) {
            ways.insert(s.facing);
            if (s.gone != 0 && drop[s.gone] > 0 && chebyshev(s.last, player) <= 16) ++hits;
            switch (k.way) {
                case Way::AtPlayer:
                case Way::FromAbove:
                    if (k.behaviour == be::kTimedWalkerBehaviour || k.behaviour == be::kAnimatedWalkerBehaviour ||
                        k.behaviour == be::kSteppingChargerBehaviour) {
                        // The walkers fire along a line of fire through the grid's cells from where
                        // they have walked to: toward player 1 on each axis it lies a cell or more off.
                        const int dx = player.x - s.shooter.x, dy = player.y - s.shooter.y;
                        EXPECT_EQ(s.facing, code(std::abs(dx) < 16 ? 0 : dx, std::abs(dy) < 16 ? 0 : dy))
                            << "along its line of fire, frame " << s.born;
                    } else if (k.behaviour == be::kFireAtTargetBehaviour) {
                        EXPECT_EQ(s.facing, s.shooterFacing) << "along the way it faces, frame " << s.born;
                    } else {
                        EXPECT_EQ(s.facing, atPlayer) << "at player 1, frame " << s.born;
                    }
                    EXPECT_EQ(s.stepX > 0, (s.facing & 8) != 0) << "flies the way it faces";
                    EXPECT_EQ(s.stepX < 0, (s.facing & 4) != 0);
                    EXPECT_EQ(s.stepY > 0, (s.facing & 2) != 0);
                    EXPECT_EQ(s.stepY < 0, (s.facing & 1) != 0);
                    EXPECT_EQ(s.layer, k.way == Way::FromAbove ? 1 : 0) << "the layer it starts on";
                    break;
                case Way::Random: {
                    // The way of the eight that the same random number gives as its next reload.
                    const uint16_t octantCodes[8] = {1, 9, 8, 10, 2, 6, 4, 5};
                    EXPECT_GE(s.shooterReload, 5);
                    EXPECT_LE(s.shooterReload, 36);
                    EXPECT_EQ(s.facing, octantCodes[s.shooterReload & 7]) << "frame " << s.born;
                    break;
                }
                case Way::Column: {
                    const Point at{player.x + 16 * k.dx, player.y + 16 * k.dy};
                    EXPECT_EQ(s.behaviour, 0u) << "static";
                    EXPECT_EQ(s.facing, 0);
                    EXPECT_EQ(s.from.x, at.x);
                    EXPECT_GT(s.from.y, at.y) << "below the shooter";
                    EXPECT_EQ((s.from.y - at.y) % 16, 0) << "a shot every 16 pixels";
                    break;
                }
                case Way::None:
                    break;
            }
        }
        if (k.way == Way::None) {
            EXPECT_TRUE(mine.empty()) << "fires nothing";
        } else {
            EXPECT_GE(mine.size(), k.way == Way::Random ? 1u : 3u) << "fires";
        }

        if (k.hits) {
            EXPECT_GT(hits, 0) << "a shot hit player 1";
        }
        if (k.behaviour == be::kProximityAttackBehaviour) {
            EXPECT_EQ(animations[n].count(6), 1u) << "it strikes";
        }
        if (k.behaviour == be::kBounceOffWallsBehaviour) {
            EXPECT_GT(moved[n], 100) << "it flies";
        }
        if (k.behaviour == be::kAimingTurretBehaviour || k.behaviour == be::kSteppingChargerBehaviour) {
            EXPECT_EQ(lastFacing[n], atPlayer) << "turned to player 1";
        }
        if (k.behaviour == be::kSteppingChargerBehaviour) {
            EXPECT_EQ(animations[n].count(6), 1u) << "its burst";
        }
        if (k.behaviour == be::kTimedWalkerBehaviour) {
            EXPECT_EQ(animations[n].count(4), 1u) << "animation 4 once its reload has run out";
        }
    }
}

// Player 1, walled in a small room at weapon power 5, fires once with each weapon kind in turn:
// each kind's fire routine puts its own pattern into the pools as the press is taken, that many
// records of the behaviour it installs, flying the ways it fires (player 1's facing, the four odd
// or even ways of the eight, or all eight).
TEST_F(WholeGameEnemies, EveryWeaponKindFiresFromPlayerOne) {
    namespace wp = game::weapons::entry;
    namespace bh = game::behaviours::entry;
    namespace gw = game::weapons;
    const int kinds = vxtest::arenaWeaponKinds();
    constexpr uint64_t kFirst = 400, kEach = 16;
    constexpr uint16_t kPower = 5;
    for (int k = 0; k < kinds; ++k) {
        run_.script.push_back({kFirst + kEach * k, true, 0});
        run_.script.push_back({kFirst + kEach * k + 3, false, 0});
    }
    // The ways a pattern fires: player 1's facing, or these direction codes (the octants' codes).
    enum class Ways { Own, Odd, Even, All, None };
    const std::map<Ways, std::set<uint16_t>> wayCodes = {
        {Ways::Odd, {9, 10, 6, 5}}, {Ways::Even, {1, 8, 2, 4}}, {Ways::All, {1, 9, 8, 10, 2, 6, 4, 5}}, {Ways::None, {0}}};
    struct Pattern {
        uint32_t routine;
        uint32_t behaviour;  // installed in the records counted; 0: none
        int count;           // records of that behaviour; -1: at least one
        Ways ways;
        bool effects = false;  // the records are the effect pool's
    };
    // A record that came into a pool, as the frame it came in left it.
    struct Born {
        bool effect;
        uint32_t behaviour;
        uint16_t facing;
        int x, y;
        int kind;  // a shot's weapon kind: its owner's
        int prevX, prevY;  // where it was placed, before its script's first step moved it
    };
    // By kind: the first frame of its press window in which records of player 1 came in, those
    // records, and player 1's facing then.
    struct Volley {
        uint64_t frame = 0;
        std::vector<Born> born;
        uint16_t facing = 0;
    };
    std::map<int, Volley> volleys;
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
        std::vector<Born> born;
        for (int i = 0; i < 75; ++i) {
            const uint32_t rec = i < 50 ? var(flow::kShotPool + i * vars::kEntityRecordSize)
                                        : var(vars::kEffectPool + (i - 50) * vars::kEntityRecordSize);
            const bool on = (readByte(rec + vars::kEntityStateFlags) & 0x80) != 0;
            if (on && !was[i]) {
                born.push_back({i >= 50, readLong(rec + vars::kEntityBehaviourPtr), static_cast<uint16_t>(readWord(rec + vars::kEntityFacing) & 15),
                                readWord(rec + vars::kEntityX), readWord(rec + vars::kEntityY), readByte(rec + vars::kEntityWeaponKind),
                                readWord(rec + vars::kEntityPrevX), readWord(rec + vars::kEntityPrevY)});
            }
            was[i] = on;
        }
        // Player 1's own records: shots of the kind it fires (an emitter's shots carry the kind of
        // the emitter's shooter), or objects placed where it stands, which carry no kind.
        const int px = readWord(p1 + vars::kEntityX), py = readWord(p1 + vars::kEntityY);
        const auto ours = [&](const Born& b) {
            return b.effect || b.kind == 0 ? b.behaviour == 0 && b.prevX == px && b.prevY == py : b.kind == k;
        };
        born.erase(std::remove_if(born.begin(), born.end(), [&](const Born& b) { return !ours(b); }), born.end());
        if (pressWindow && !born.empty() && volleys.count(k) == 0) volleys[k] = {f, born, readWord(p1 + vars::kEntityFacing)};
        // The power the patterns above are worked out for, from before the press on (the capping
        // routines write theirs back).
        writeWord(p1 + vars::kEntityWeaponPower, kPower);
    });
    // Spread shots by power 5: two; the powered twin shots from power 4 on: two; the line burst
    // the count its table gives for the power, plus one.
    const int burst = readByte(gw::kLineBurstCountTable + kPower) + 1;
    const Pattern patterns[] = {
        {wp::kFireSingleShot, bh::kStraightShotBehaviour, 1, Ways::Own},
        {wp::kFireEmitterShot, bh::kLineEmitterShotBehaviour, 1, Ways::Own},
        {wp::kFireSpreadA, bh::kStraightShotBehaviour, 2, Ways::Own},
        {wp::kFireSpreadB, bh::kStraightShotBehaviour, 2, Ways::Own},
        // Entered straight from the table, the fan takes its power from whatever the caller left.
        {wp::kFireSpread, bh::kStraightShotBehaviour, -1, Ways::Own},
        {wp::kFireLineShotBurst, bh::kLineShotBehaviour, burst, Ways::Own},
        {wp::kFireChainedShot, bh::kChainedShotBehaviour, 1, Ways::Own},
        {wp::kPlaceImpactAtOwner, 0, 1, Ways::None, true},
        {wp::kFirePoweredTwinSpreadShots, bh::kTwinSpreadShotBehaviour, 2, Ways::Own},
        {wp::kPlaceEffectAtOwner, 0, 1, Ways::None, true},
        {wp::kFireEmitterShotWithEffect, bh::kLineEmitterShotBehaviour, 1, Ways::Own},
        {wp::kFireStraightShotWithEffect, bh::kStraightShotBehaviour, 1, Ways::Own},
        {wp::kFireSplittingShotsOddOctants, bh::kSplittingShotBehaviour, 4, Ways::Odd},
        {wp::kFireUncheckedShotsOddOctants, bh::kUncheckedStraightShotBehaviourAlt, 4, Ways::Odd},
        {wp::kFireFourWayShots, bh::kStraightShotBehaviour, 4, Ways::Even},
        {wp::kFireLingeringShot, bh::kLingeringShotBehaviour, 1, Ways::Own},
        {wp::kFireRangedShot, bh::kRangedShotBehaviour, 1, Ways::Own},
        {wp::kFireHomingShot, bh::kHomingShotBehaviour, 1, Ways::Own},
        {wp::kFireStraightShotsEightWays, bh::kStraightShotBehaviour, 8, Ways::All},
        {wp::kThrowArcingBomb, bh::kArcingBombBehaviour, 1, Ways::Own},
        {wp::kThrowArcBurstShot, bh::kArcBurstShotBehaviour, 1, Ways::Own},
        {wp::kFireEightWayBurst, bh::kAnimatedShotBehaviour, 8, Ways::All},
        {wp::kFireAnimatedShotFrame61, bh::kAnimatedShotBehaviour, 1, Ways::Own},
        {wp::kFireAnimatedShotFrame147, bh::kAnimatedShotBehaviour, 1, Ways::Own},
        {wp::kFireAnimatedShotFrame32, bh::kAnimatedShotBehaviour, 1, Ways::Own},
        {wp::kFireAnimatedShotFrame65, bh::kAnimatedShotBehaviour, 1, Ways::Own},
        {wp::kFireStraightShotFrame60, bh::kStraightShotBehaviour, 1, Ways::Own},
        {wp::kPlaceStationaryAnimatedShot, bh::kStationaryAnimatedShotBehaviour, 1, Ways::Own},
        {wp::kFireTwinSpreadShot, bh::kTwinSpreadShotBehaviour, 1, Ways::Own},
        {wp::kFireSlowAnimatedShotFrame61, bh::kAnimatedShotBehaviour, 1, Ways::Own},
        {wp::kPlaceStaticShotAtOwner, 0, 1, Ways::None},
        {wp::kFireCyclingFrameShot, bh::kCyclingFrameShotBehaviour, 1, Ways::Own},
        {wp::kFireUncheckedStraightShot, bh::kUncheckedStraightShotBehaviour, 1, Ways::Own},
        {wp::kFireUncheckedCyclingFrameShot, bh::kUncheckedCyclingFrameShotBehaviour, 1, Ways::Own},
        {wp::kFireUncheckedEmitterShot, bh::kUncheckedLineEmitterShotBehaviour, 1, Ways::Own},
        {wp::kFireUncheckedHomingShot, bh::kUncheckedHomingShotBehaviour, 1, Ways::Own},
        {wp::kFireTintedAnimatedShotFrame96, bh::kAnimatedShotBehaviour, 1, Ways::Own},
        {wp::kFireTintedAnimatedShotFrame32, bh::kAnimatedShotBehaviour, 1, Ways::Own},
        {wp::kFireAnimatedShotFrame151, bh::kAnimatedShotBehaviour, 1, Ways::Own},
    };
    for (int k = 1; k <= kinds; ++k) {
        const uint32_t routine = gw::kWeaponRoutineTable + static_cast<int16_t>(readWord(gw::kWeaponRoutineTable + 2 * (k - 1)));
        const Pattern* p = std::find_if(std::begin(patterns), std::end(patterns), [&](const Pattern& x) { return x.routine == routine; });
        ASSERT_NE(p, std::end(patterns)) << "kind " << k << ": no pattern for the routine at 0x" << std::hex << routine;
        SCOPED_TRACE("weapon kind " + std::to_string(k));
        if (volleys.count(k) == 0) {
            ADD_FAILURE() << "fired nothing";
            continue;
        }
        const Volley& v = volleys[k];
        std::vector<Born> counted;
        for (const Born& b : v.born) {
            if (b.effect == p->effects && b.behaviour == p->behaviour) counted.push_back(b);
        }
        if (p->count < 0) {
            EXPECT_FALSE(counted.empty());
        } else {
            EXPECT_EQ(counted.size(), static_cast<size_t>(p->count)) << "records of its behaviour";
        }
        std::multiset<uint16_t> ways;
        for (const Born& b : counted) ways.insert(b.facing);
        if (p->ways == Ways::Own) {
            EXPECT_EQ(ways.count(static_cast<uint16_t>(v.facing & 15)), counted.size()) << "along player 1's facing " << (v.facing & 15);
        } else {
            const std::set<uint16_t>& want = wayCodes.at(p->ways);
            EXPECT_EQ(std::set<uint16_t>(ways.begin(), ways.end()), want);
            EXPECT_EQ(ways.size(), p->ways == Ways::None ? counted.size() : want.size()) << "one each way";
        }
    }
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
// button until the special arms, then lets go, and the special of the selected kind goes off and
// costs a charge. What each does shows as the game gives it: the screen's enemies are destroyed;
// the overview map is drawn over the screen on show and holds play until fire; the thrown, placed
// and eight-way objects come into the pools with their own behaviours, frames and directions; the
// boost holds player 1 at its boosted speed and power for the boost's length, then gives its own
// back; the heal adds a third of the energy cap; the timers run for the lengths the game data
// gives each; the special that does nothing changes nothing but the charge.
TEST_F(WholeGameEnemies, EverySpecialPowerIsUsedInPlay) {
    namespace wp = game::weapons::entry;
    namespace gw = game::weapons;
    // The overview map comes early, so that the pause it makes falls in no timer's run.
    const uint32_t handlers[] = {wp::kDestroyAllEnemies, wp::kShowOverviewMap, wp::kThrowSmartBomb, wp::kThrowBlastBomb,
                                 wp::kSpecialEightWayBlast, wp::kStartPlayersBoost, wp::kThrowEightWayBomb, wp::kSpecialEightWayFire,
                                 wp::kFireWeaponEightWays, wp::kSpawnBurstBomb, wp::kSpawnTargetSeeker, wp::kHealPlayerByThird,
                                 wp::kExtendFreezeTimer, wp::kExtendCeaseFireTimer, wp::kExtendInvulnerabilityTimer,
                                 wp::kStartTimedObject, wp::kSpawnStationarySpecial, wp::kSpecialDoesNothing};
    constexpr size_t kCount = std::size(handlers);
    constexpr uint64_t kFirst = kArenaFrame + 20, kHold = 60, kEach = 80;
    constexpr uint8_t kCharges = 30;
    specialHeld = false;
    const uint32_t p1 = var(flow::kPlayer1Entity);
    // A record that came into the shot or effect pool in a frame, as it stands at that frame's end.
    struct Born {
        uint32_t record, behaviour, script;
        uint16_t frame, facing, layer, routeNumber, speed;
        uint8_t entityClass, flags;
        int x, y;
    };
    struct Seen {
        int enemies = 0, charges = 0, energy = 0, speed = 0, power = 0, x = 0, y = 0;
        int16_t freeze = -1, ceaseFire = -1, invulnerable = -1, timedObject = -1, boost = -1;
        uint16_t frameCount = 0;
        std::vector<Born> shots, effects;
    };
    std::map<uint64_t, Seen> seen;
    std::vector<bool> was(75, false);
    const auto active = [](uint32_t rec) { return (readByte(rec + vars::kEntityStateFlags) & 0x80) != 0; };
    const auto count = [&](int32_t pool, int records) {
        int n = 0;
        for (int i = 0; i < records; ++i) n += active(var(pool + i * vars::kEntityRecordSize));
        return n;
    };
    // The overview map while it waits for fire: one row of its dots, read from the screen on show,
    // against the colours of the map cells under it.
    struct MapShown {
        uint64_t at = 0;
        uint16_t frameCount = 0;
        std::vector<int> dots, cells;
    } overview;
    const auto readOverview = [&](uint64_t f) {
        overview.at = f;
        overview.frameCount = readWord(var(vars::kFrameCount));
        const uint16_t columns = readWord(var(gw::kOverviewColumns));
        const uint16_t left = readWord(var(gw::kOverviewLeft)), top = readWord(var(gw::kOverviewTop));
        // The row of the wall, three above player 1's, clear of the players' markers.
        const int row = readWord(p1 + vars::kEntityY) / 16 - 3 - top / 16;
        const int line = readWord(var(gw::kOverviewScreenY)) + 2 * row;
        const int split = readByte(var(gw::kSplitLineWord));
        const uint32_t rowBytes = readLong(var(vars::kBitmapRowBytes));
        const uint32_t rowStart = readLong(var(vars::kShownScreen)) +
                                  (line < split ? readWord(var(gw::kBufferRowOffset)) + line * rowBytes
                                                : readWord(var(gw::kSplitOffset)) + (line - split) * rowBytes);
        const uint32_t map = readLong(var(gw::kTileMapPtr)) + (top / 16 + row) * readWord(var(gw::kMapRowBytes));
        for (uint16_t c = 0; c < columns; ++c) {
            const uint32_t x = readWord(var(gw::kOverviewScreenX)) + 2u * c;
            const uint32_t word = rowStart + (x & 0xFFF0) / 8;
            const uint16_t mask = readWord(gw::kOverviewDotMasks + 2 * (x & 15));  // the dot's pixels
            // Both lines of the dot carry its colour in planes 0 to 3 and clear planes 4 to 7; pixels
            // that are neither count as no dot (-1).
            int colour = mask != 0 ? 0 : -1;
            for (int plane = 0; plane < 8 && colour >= 0; ++plane) {
                const uint32_t at = word + static_cast<uint32_t>(plane) * gw::kPlayfieldPlaneBytes;
                const uint16_t first = readWord(at) & mask, second = readWord(at + rowBytes) & mask;
                if (first != second || (first != 0 && (first != mask || plane >= 4))) colour = -1;
                else if (first == mask) colour |= 1 << plane;
            }
            overview.dots.push_back(colour);
            const uint16_t cell = readWord(map + 2u * (left / 16 + c));
            overview.cells.push_back(readByte(readLong(var(gw::kTileInfoTablePtr)) + (cell & 0x1FF)) & 15);
        }
    };
    // Long enough for the longest timer, the timed object's, to run out after the last special.
    play(kFirst + kEach * kCount + 500, [&](uint16_t c, uint16_t r) {
        std::vector<vxtest::ArenaEnemy> enemies;
        for (int i = 0; i < 6; ++i) {
            enemies.push_back({be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c - 5 + 2 * i)), static_cast<uint16_t>(16 * (r - 4)), 0, 0});
        }
        // A wall three rows above player 1, its tile of a colour of its own on the overview map.
        const vxtest::ArenaWall walls[] = {{static_cast<uint16_t>(c + 3), static_cast<uint16_t>(r - 3), 3, 1}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, enemies, &error)) << error;
        const uint32_t colours = readLong(var(gw::kTileInfoTablePtr));
        const auto colour = [&](uint16_t tile, uint8_t c4) { writeByte(colours + (tile & 0x1FF), (readByte(colours + (tile & 0x1FF)) & 0xF0) | c4); };
        colour(vxtest::arenaTileAt(c, r), 0x5);
        colour(vxtest::kArenaWallTile, 0xB);
        // The dot masks the game image holds: a dot at an even column is its two pixels.
        for (uint32_t x = 0; x < 16; ++x) writeWord(gw::kOverviewDotMasks + 2 * x, static_cast<uint16_t>(0xC000 >> (x & 14)));
        writeByte(p1 + vars::kEntitySpecialCharges, kCharges);
        writeWord(var(vars::kPlayer1Profile + game::flow::kProfileSelectedSpecial), 1);
        readControls = replaceRoutine(kReadControlsService, &readControlsWithSpecial);
    }, [&](uint64_t f) {
        // The map's dots and border take some blanks to draw; once it waits for fire, it is read
        // off the screen and fire is pressed.
        if (running(wp::kShowOverviewMap) && !running(wp::kDrawOverviewTiles) && !running(wp::kDrawOverviewFrame) &&
            !running(wp::kDrawOverviewFrameEdge) && !running(wp::kDrawOverviewFramePiece)) {
            if (overview.at == 0) readOverview(f);
            if (f == overview.at + 5) press(run_.script, f + 1, true, 0, 3);
        }
        if (f >= kFirst) specialHeld = (f - kFirst) % kEach < kHold;
        if (f >= kFirst - 5 && (f - (kFirst - 5)) % kEach == 0 && (f - (kFirst - 5)) / kEach < kCount) {
            const size_t i = (f - (kFirst - 5)) / kEach;
            vxtest::setSpecialHandler(1, handlers[i]);
            if (handlers[i] == wp::kHealPlayerByThird) writeByte(p1 + vars::kEntityEnergy, 30);
        }
        Seen& s = seen[f];
        s = {count(vars::kEntityTable, 20), readByte(p1 + vars::kEntitySpecialCharges), readByte(p1 + vars::kEntityEnergy),
             readWord(p1 + vars::kEntitySpeed), readWord(p1 + vars::kEntityWeaponPower), readWord(p1 + vars::kEntityX),
             readWord(p1 + vars::kEntityY), static_cast<int16_t>(readWord(var(game::flow::kFreezeTimer))), static_cast<int16_t>(readWord(var(game::flow::kCeaseFireTimer))),
             static_cast<int16_t>(readWord(var(game::flow::kInvulnerabilityTimer))), static_cast<int16_t>(readWord(var(vars::kTimedObjectTimer))),
             static_cast<int16_t>(readWord(var(game::flow::kBoostTimer))), readWord(var(vars::kFrameCount)), {}, {}};
        for (int i = 0; i < 75; ++i) {
            const uint32_t rec = i < 50 ? var(flow::kShotPool + i * vars::kEntityRecordSize)
                                        : var(vars::kEffectPool + (i - 50) * vars::kEntityRecordSize);
            const bool on = active(rec);
            if (on && !was[i]) {
                (i < 50 ? s.shots : s.effects)
                    .push_back({rec, readLong(rec + vars::kEntityBehaviourPtr), readLong(rec + vars::kEntityScriptPtr),
                                readWord(rec + vars::kEntityFrame), readWord(rec + vars::kEntityFacing), readWord(rec + vars::kEntityLayer),
                                readWord(rec + vars::kEntityRouteNumber), readWord(rec + vars::kEntitySpeed),
                                readByte(rec + vars::kEntityClass), readByte(rec + vars::kEntityBehaviourFlags),
                                readWord(rec + vars::kEntityX), readWord(rec + vars::kEntityY)});
            }
            was[i] = on;
        }
    });
    const auto index = [&](uint32_t handler) { return static_cast<size_t>(std::find(std::begin(handlers), std::end(handlers), handler) - std::begin(handlers)); };
    // The frame in which special i went off: its charge was spent.
    const auto wentOff = [&](size_t i) {
        // From its release up to the next one's: the overview map holds its charge until fire
        // closes it.
        for (uint64_t f = kFirst + kEach * i + kHold - 1; f < kFirst + kEach * (i + 1) + kHold - 1 && seen.count(f) != 0; ++f) {
            if (seen[f].charges < seen[f - 1].charges) return f;
        }
        return uint64_t{0};
    };
    // The game's own frames: a frame of play takes two blanks here, and the timers count game
    // frames. What each game frame left, by its frame count.
    std::map<int, const Seen*> game;
    for (const auto& [f, s] : seen) game[s.frameCount] = &s;
    std::vector<uint64_t> off(kCount);
    for (size_t i = 0; i < kCount; ++i) {
        off[i] = wentOff(i);
        ASSERT_NE(off[i], 0u) << "special " << i << " went off after its release";
        EXPECT_EQ(seen[off[i]].charges, kCharges - 1 - static_cast<int>(i)) << "special " << i << " cost one charge";
    }
    // What special i put into the shot pool as it went off, of the behaviour `behaviour`.
    const auto shotsOf = [&](uint32_t handler, uint32_t behaviour) {
        std::vector<Born> b;
        for (const Born& s : seen[off[index(handler)]].shots) {
            if (s.behaviour == behaviour) b.push_back(s);
        }
        return b;
    };
    const std::set<uint16_t> eightWays = {1, 9, 8, 10, 2, 6, 4, 5};  // the direction codes of the octants
    const auto facings = [](const std::vector<Born>& b) {
        std::set<uint16_t> s;
        for (const Born& x : b) s.insert(x.facing);
        return s;
    };

    EXPECT_EQ(seen[off[0] - 1].enemies, 7) << "the six parked and the level's own";
    EXPECT_EQ(seen[off[0] + 8].enemies, 0) << "the screen's enemies are destroyed";

    {
        SCOPED_TRACE("the overview map");
        ASSERT_NE(overview.at, 0u) << "the map was up";
        ASSERT_FALSE(overview.dots.empty());
        EXPECT_EQ(overview.dots, overview.cells) << "one dot a cell, in its tile's colour";
        EXPECT_EQ(std::set<int>(overview.cells.begin(), overview.cells.end()), (std::set<int>{0x5, 0xB})) << "floor and wall";
        EXPECT_EQ(seen[overview.at + 4].frameCount, overview.frameCount) << "play stands while the map is up";
        EXPECT_FALSE(seen.count(overview.at + 12) != 0 && seen[overview.at + 12].frameCount == overview.frameCount)
            << "fire closed the map and play went on";
        EXPECT_EQ(readByte(var(vars::kClockRunning)), 0xFF);
    }
    {
        const std::vector<Born> b = shotsOf(wp::kThrowSmartBomb, game::behaviours::entry::kSmartBombBehaviour);
        ASSERT_EQ(b.size(), 1u) << "the smart bomb";
        EXPECT_EQ(b[0].layer, 4);
        EXPECT_EQ(b[0].entityClass & 1, 0) << "flies over the map";
    }
    {
        const std::vector<Born> b = shotsOf(wp::kThrowBlastBomb, game::behaviours::entry::kBlastSpecialBehaviour);
        ASSERT_EQ(b.size(), 1u) << "the blast bomb";
        EXPECT_EQ(b[0].flags, 0x41);
        EXPECT_EQ(b[0].layer, 4);
    }
    for (uint32_t h : {wp::kSpecialEightWayBlast, wp::kSpecialEightWayFire}) {
        const uint32_t behaviour = h == wp::kSpecialEightWayBlast ? game::behaviours::entry::kBlastShotBehaviour
                                                                   : game::behaviours::entry::kSlowRangedShotBehaviour;
        const std::vector<Born> b = shotsOf(h, behaviour);
        EXPECT_EQ(b.size(), 8u) << "special " << index(h) << ": a shot each way";
        EXPECT_EQ(facings(b), eightWays) << "special " << index(h);
        for (const Born& s : b) EXPECT_EQ(s.flags, 0x41) << "piercing";
    }
    {
        const std::vector<Born> b = shotsOf(wp::kThrowEightWayBomb, game::behaviours::entry::kEightWayBombBehaviour);
        ASSERT_EQ(b.size(), 1u) << "the eight-way bomb";
        EXPECT_EQ(b[0].layer, 4);
    }
    {
        // Player 1's own weapon fires once along each of the eight ways.
        const std::vector<Born>& b = seen[off[index(wp::kFireWeaponEightWays)]].shots;
        EXPECT_EQ(facings(b), eightWays) << "the weapon fired eight ways";
        EXPECT_EQ(seen[off[index(wp::kFireWeaponEightWays)]].power, seen[off[index(wp::kFireWeaponEightWays)] - 1].power)
            << "player 1's weapon power is its own again";
    }
    {
        const std::vector<Born>& all = seen[off[index(wp::kSpawnBurstBomb)]].shots;
        ASSERT_EQ(all.size(), 1u) << "the burst bomb";
        EXPECT_GE(all[0].script, gw::kBurstBombScript);
        EXPECT_LT(all[0].script, gw::kBurstBombScript + 0x40) << "lives by its script";
        EXPECT_EQ(all[0].behaviour, 0u);
        EXPECT_EQ(all[0].entityClass, 0) << "inert";
        EXPECT_EQ(all[0].layer, 4);
    }
    {
        const std::vector<Born> b = shotsOf(wp::kSpawnTargetSeeker, game::behaviours::entry::kTargetSeekingShotBehaviour);
        ASSERT_EQ(b.size(), 1u) << "the target seeker";
        EXPECT_EQ(b[0].flags, 0x41);
    }
    {
        // Boosted for the boost's length in game frames (the game data's, as the loader copies
        // it) from the frame it started in, then player 1's own speed and power back.
        const size_t i = index(wp::kStartPlayersBoost);
        const int D = vxtest::kBoostFrames;
        const int g = seen[off[i]].frameCount;
        ASSERT_NE(game.count(g + D), 0u);
        const Seen& before = *game[g - 1];
        EXPECT_NE(before.speed, 10);
        EXPECT_EQ(game[g]->boost, D - 1) << "started";
        for (int k = g; k < g + D; ++k) {
            EXPECT_EQ(game[k]->speed, 10) << "boosted, frame " << k - g << " of " << D;
            EXPECT_EQ(game[k]->power, 20) << "boosted, frame " << k - g;
        }
        EXPECT_EQ(game[g + D]->boost, -1) << "the boost lasts its tuned length";
        EXPECT_EQ(game[g + D]->speed, before.speed) << "player 1's own speed back";
        EXPECT_EQ(game[g + D]->power, before.power) << "and its own weapon power";
    }
    {
        const uint64_t f = off[index(wp::kHealPlayerByThird)];
        const int cap = readByte(var(vars::kPlayer1Profile + gw::kProfileMaxEnergy + 1));
        EXPECT_EQ(seen[f].energy, std::min(30 + cap / 3, cap)) << "a third of the cap " << cap;
    }
    // A timer the special extends from off runs for its length in the game data less the frame of
    // the special (it comes off one below the length); the timed object's is started at its full
    // length. The lengths differ, so a special timed by another's word runs a different count.
    struct Timed {
        uint32_t handler;
        int length;
        int16_t Seen::*timer;
        int first;  // the timer at the end of the frame it started in, less the length
    };
    for (const Timed& t : {Timed{wp::kExtendFreezeTimer, vxtest::kFreezeFrames, &Seen::freeze, -2},
                           Timed{wp::kExtendCeaseFireTimer, vxtest::kCeaseFireFrames, &Seen::ceaseFire, -2},
                           Timed{wp::kExtendInvulnerabilityTimer, vxtest::kShieldFrames, &Seen::invulnerable, -2},
                           Timed{wp::kStartTimedObject, vxtest::kTimedObjectFrames, &Seen::timedObject, -1}}) {
        const size_t i = index(t.handler);
        SCOPED_TRACE("special " + std::to_string(i));
        const int D = t.length;
        const int g = seen[off[i]].frameCount;
        const int last = g + D + t.first;
        ASSERT_NE(game.count(last + 1), 0u);
        EXPECT_EQ(game[g - 1]->*t.timer, -1) << "off before";
        EXPECT_EQ(game[g]->*t.timer, D + t.first) << "started";
        EXPECT_EQ(game[last]->*t.timer, 0) << "one game frame a count";
        EXPECT_EQ(game[last + 1]->*t.timer, -1) << "and off";
    }
    {
        // The timed object: an effect on player 1, shown before the layers, gone as its timer ends.
        const uint64_t f = off[index(wp::kStartTimedObject)];
        std::vector<Born> objects;
        for (const Born& e : seen[f].effects) {
            if (e.script >= 0xA0532 && e.script < 0xA0532 + 0x20) objects.push_back(e);
        }
        ASSERT_EQ(objects.size(), 1u) << "the timed object";
        EXPECT_EQ(objects[0].x, seen[f].x + 8);
        EXPECT_EQ(objects[0].y, seen[f].y + 8);
        EXPECT_EQ(objects[0].layer, 0);
        EXPECT_NE(objects[0].entityClass & 0x40, 0);
        EXPECT_EQ(readLong(var(vars::kTimedObjectPtr)), 0xFFFFFFFFu) << "the object is gone at the end";
    }
    {
        const std::vector<Born> b = shotsOf(wp::kSpawnStationarySpecial, game::behaviours::entry::kTimedStationaryShotBehaviour);
        ASSERT_EQ(b.size(), 1u) << "the stationary special";
        EXPECT_EQ(b[0].speed, 0);
        // Counted once in the frame it was placed in.
        EXPECT_EQ(b[0].routeNumber, vxtest::kStationarySpecialFrames - 1) << "its lifetime";
    }
    {
        const uint64_t f = off[index(wp::kSpecialDoesNothing)];
        EXPECT_TRUE(seen[f].shots.empty() && seen[f].effects.empty()) << "the special that does nothing places nothing";
        EXPECT_EQ(seen[f].energy, seen[f - 1].energy);
        EXPECT_EQ(seen[f].speed, seen[f - 1].speed);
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
