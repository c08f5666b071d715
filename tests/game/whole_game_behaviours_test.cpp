// Enemy behaviours and shots that wait on the game image's data: shots flown by their scripts,
// the walker-shooter's rising and sinking, walkers on routes, the burst bomb's volley and an enemy
// whose script starts the walk of its facing; the whole game runs them with every routine real.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/map/map.h"
#include "game/update/update.h"
#include "tests/game/whole_game_arena_fixture.h"
#include "tests/harness/synthetic_behaviours.h"
#include "tests/harness/synthetic_scripts.h"

namespace {

using namespace vxtest::arena_fixture;
namespace be = game::behaviours::entry;

using WholeGameBehaviours = WholeGameArena;

// The weapon kinds of the arena (synthetic_enemies.cpp) that fire the scripted shots.
constexpr uint8_t kRangedKind = 18, kHomingKind = 19, kUncheckedHomingKind = 36;

Point player1() { return {readWord(var(flow::kPlayer1Entity + vars::kEntityX)), readWord(var(flow::kPlayer1Entity + vars::kEntityY))}; }

// A turret of heavy shots (power 60) on tile (column, row), with the script blocks and the
// player-down script a player shot down goes through.
void heavyTurretArena(int column, int row) {
    vxtest::ArenaEnemy turret{be::kTurretBehaviour, static_cast<uint16_t>(16 * column), static_cast<uint16_t>(16 * row), 1, 8, 2, 20};
    turret.weaponPower = 60;
    const vxtest::ArenaEnemy enemies[] = {turret};
    std::string error;
    EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
    EXPECT_TRUE(vxtest::writeScriptBlocks(&error)) << error;
    vxtest::usePlayerDownScript();
}

// Turrets above player 1 and off its column fire the three scripted shots: each kind's shots
// fly (their scripts move them once their behaviour is on), and the homing ones turn toward
// player 1 as they go, so that they come nearer to it than their first aim would bring them.
TEST_F(WholeGameBehaviours, ScriptedShotsFlyAndTheHomingOnesTurnToThePlayer) {
    struct Flight {
        std::vector<Point> path;
        std::set<int> steps;  // stepX * 1000 + stepY
        int nearest = 1 << 20;
    };
    std::map<uint32_t, std::map<uint32_t, Flight>> flights;  // by behaviour, by flight
    std::map<int, uint32_t> flying;                           // a shot record's flight
    uint32_t nextFlight = 0;
    const uint8_t kinds[] = {kRangedKind, kHomingKind, kUncheckedHomingKind};
    const int columns[] = {-6, 3, 6};  // none in player 1's column: a first aim along an octant misses
    play(700, [&](uint16_t c, uint16_t r) {
        std::vector<vxtest::ArenaEnemy> enemies;
        for (int i = 0; i < 3; ++i) {
            vxtest::ArenaEnemy e{be::kTurretBehaviour, static_cast<uint16_t>(16 * (c + columns[i])), static_cast<uint16_t>(16 * (r - 4)), 1, 8,
                                 kinds[i], 40};
            e.shotRange = 40;
            e.weaponPower = 5;
            enemies.push_back(e);
        }
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        vxtest::writeShotScripts();
    }, [&](uint64_t) {
        const Point p = player1();
        for (int i = 0; i < 50; ++i) {
            const uint32_t s = shotRecord(i);
            if (!active(s)) {
                flying.erase(i);
                continue;
            }
            const uint32_t behaviour = readLong(s + vars::kEntityBehaviourPtr);
            if (!flying.contains(i)) flying[i] = nextFlight++;
            Flight& fl = flights[behaviour][flying[i]];
            const Point at{readWord(s + vars::kEntityX), readWord(s + vars::kEntityY)};
            fl.path.push_back(at);
            fl.steps.insert(static_cast<int16_t>(readWord(s + vars::kEntityStepX)) * 1000 + static_cast<int16_t>(readWord(s + vars::kEntityStepY)));
            fl.nearest = std::min(fl.nearest, chebyshev(at, p));
        }
    });
    struct Expected {
        uint32_t behaviour;
        bool homing;
    };
    for (const Expected& x : {Expected{be::kRangedShotBehaviour, false}, Expected{be::kHomingShotBehaviour, true},
                              Expected{be::kUncheckedHomingShotBehaviour, true}}) {
        size_t longest = 0, mostSteps = 0;
        int nearest = 1 << 20;
        for (const auto& [k, fl] : flights[x.behaviour]) {
            longest = std::max(longest, fl.path.size());
            mostSteps = std::max(mostSteps, fl.steps.size());
            nearest = std::min(nearest, fl.nearest);
        }
        EXPECT_GE(longest, 40u) << "the shots of behaviour 0x" << std::hex << x.behaviour << " fly";
        if (x.homing) {
            EXPECT_GT(mostSteps, 1u) << "the shots of behaviour 0x" << std::hex << x.behaviour << " turn";
            EXPECT_LE(nearest, 14) << "and reach player 1";
        } else {
            EXPECT_EQ(mostSteps, 1u) << "the ranged shot keeps its first aim";
        }
    }
    EXPECT_LT(energy_[700], energy_[kArenaFrame + 1]) << "the homing shots hurt player 1";
}

// A walker-shooter hides under the floor, rises (its emerging animation leads to the up one),
// walks toward player 1 while up, and sinks again: it is seen up and hidden in turn, nearer to
// player 1 after being up.
TEST_F(WholeGameBehaviours, TheWalkerShooterRisesWalksToThePlayerAndSinks) {
    std::map<uint64_t, std::pair<int, int>> seen;  // class, distance to player 1
    play(660, [&](uint16_t c, uint16_t r) {
        vxtest::ArenaEnemy e{be::kWalkerShooterBehaviour, static_cast<uint16_t>(16 * (c + 8)), static_cast<uint16_t>(16 * (r - 4)), 1, 8, 1, 30};
        const vxtest::ArenaEnemy enemies[] = {e};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        vxtest::useRisingAnimations(0);
        EXPECT_TRUE(vxtest::setParkedByte(0, vars::kParkedShotSpeed, 40));  // frames up
    }, [&](uint64_t f) {
        const int n = vxtest::arenaEnemyRecord(0);
        if (n < 0) return;
        const uint32_t e = vxtest::enemyPoolRecord(n);
        seen[f] = {readByte(e + vars::kEntityClass), chebyshev({readWord(e + vars::kEntityX), readWord(e + vars::kEntityY)}, player1())};
    });
    ASSERT_FALSE(seen.empty()) << "the walker-shooter came to life";
    int rises = 0, sinks = 0;
    int previous = seen.begin()->second.first;
    for (const auto& [f, s] : seen) {
        rises += previous == 0 && s.first == 3;
        sinks += previous == 3 && s.first == 0;
        previous = s.first;
    }
    EXPECT_GE(rises, 1) << "it rose from hiding";
    EXPECT_GE(sinks, 1) << "and sank again";
    EXPECT_LE(seen.rbegin()->second.second, seen.begin()->second.second - 64) << "it walked toward player 1 while up";
}

// Walkers on routes. A path walker walled in a room of its own, where no path reaches player 1,
// patrols its route right and left again and again, and so does an animated walker above it; a
// stepping charger in a second room turns to its route's first direction for its burst. A path
// walker in the open leaves its route for good when its search finds the way to player 1, and
// comes to it.
TEST_F(WholeGameBehaviours, WalkersFollowTheirRoutesUntilAPathIsFound) {
    constexpr int kPatrol = 0, kLeaver = 1, kAnimated = 2, kCharger = 3;
    std::map<uint64_t, std::vector<Point>> seen;
    std::map<uint64_t, std::pair<int, int>> charger;  // facing, animation
    int roomColumn = 0;
    play(800, [&](uint16_t c, uint16_t r) {
        roomColumn = c - 12;
        const auto at = [](int v) { return static_cast<uint16_t>(v); };
        // The rooms: 8 tiles wide, 3 high inside, above player 1, left and right.
        const vxtest::ArenaWall walls[] = {{at(c - 12), at(r - 8), 10, 1}, {at(c - 12), at(r - 4), 10, 1},
                                           {at(c - 12), at(r - 7), 1, 3},  {at(c - 3), at(r - 7), 1, 3},
                                           {at(c + 3), at(r - 8), 10, 1},  {at(c + 3), at(r - 4), 10, 1},
                                           {at(c + 3), at(r - 7), 1, 3},   {at(c + 12), at(r - 7), 1, 3}};
        const vxtest::ArenaEnemy enemies[] = {{be::kPathWalkerBehaviour, at(16 * (c - 10)), at(16 * (r - 5)), 1, 8},
                                              {be::kPathWalkerBehaviour, at(16 * (c - 8)), at(16 * (r + 3)), 1, 8},
                                              {be::kAnimatedWalkerBehaviour, at(16 * (c - 10)), at(16 * (r - 7)), 1, 8},
                                              {be::kSteppingChargerBehaviour, at(16 * (c + 6)), at(16 * (r - 6)), 2, 8}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, enemies, &error)) << error;
        vxtest::setRoutes({{8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
                            4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0xFF},
                           {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0xFE}});
        for (int n : {kPatrol, kAnimated, kCharger}) EXPECT_TRUE(vxtest::setParkedByte(n, vars::kParkedRouteNumber, 1));
        EXPECT_TRUE(vxtest::setParkedByte(kLeaver, vars::kParkedRouteNumber, 2));
    }, [&](uint64_t f) {
        for (int k = 0; k < 4; ++k) {
            const int n = vxtest::arenaEnemyRecord(k);
            const uint32_t e = n >= 0 ? vxtest::enemyPoolRecord(n) : 0;
            seen[f].push_back(n >= 0 ? Point{readWord(e + vars::kEntityX), readWord(e + vars::kEntityY)} : Point{-1, -1});
            if (k == kCharger && n >= 0) charger[f] = {readWord(e + vars::kEntityFacing), readWord(e + vars::kEntityAnimIndex)};
        }
    });
    ASSERT_FALSE(HasFatalFailure()) << "the run stopped short";
    // The patrols: inside their room, to and fro along their rows.
    for (int k : {kPatrol, kAnimated}) {
        int least = 1 << 20, most = -1, turns = 0, lastMove = 0;
        Point before = seen[kArenaFrame + 2][k];
        for (const auto& [f, ps] : seen) {
            const Point& p = ps[k];
            if (p.x < 0) continue;
            EXPECT_EQ(p.y, before.y) << "patrol " << k << " keeps its row, frame " << f;
            least = std::min(least, p.x);
            most = std::max(most, p.x);
            const int move = p.x - before.x;
            if (move != 0) {
                turns += lastMove != 0 && (move > 0) != (lastMove > 0);
                lastMove = move;
            }
            before = p;
        }
        EXPECT_GE(most - least, 24) << "patrol " << k << " walks its route";
        EXPECT_GE(turns, 3) << "right and left, again and again";
        EXPECT_GT(least, 16 * (roomColumn + 1) - 1) << "inside its room";
        EXPECT_LT(most + 15, 16 * (roomColumn + 9)) << "inside its room";
    }
    int leaverNearest = 1 << 20;
    for (const auto& [f, ps] : seen) {
        if (ps[kLeaver].x >= 0) leaverNearest = std::min(leaverNearest, chebyshev(ps[kLeaver], player1()));
    }
    EXPECT_LE(leaverNearest, 16) << "the walker in the open left its route for player 1";
    EXPECT_EQ(charger[800], (std::pair<int, int>{8, 6})) << "the charger faces right, its route's way, for its burst";
}

// Player 1 walks onto a burst bomb item: the bomb lies on the item's cell for its fuse, then
// fires eight shots, one along each octant, and is gone.
TEST_F(WholeGameBehaviours, ABurstBombFiresItsEightShots) {
    run_.script.push_back({390, false, 3 /* right */});
    run_.script.push_back({410, false, 0});
    std::map<uint64_t, int> shots;
    std::map<uint64_t, std::set<int>> directions;
    uint16_t itemColumn = 0, itemRow = 0, covered = 0;
    play(520, [&](uint16_t c, uint16_t r) {
        itemColumn = static_cast<uint16_t>(c + 2);
        itemRow = r;
        covered = vxtest::arenaTileAt(itemColumn, itemRow);
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
        vxtest::writeShotScripts();
        const vxtest::ArenaItem items[] = {{static_cast<uint16_t>(c + 2), r, game::map::entry::kDropBurstBombAtCell}};
        vxtest::placeItems(items);
    }, [&](uint64_t f) {
        for (int i = 0; i < 50; ++i) {
            const uint32_t s = shotRecord(i);
            if (!active(s)) continue;
            ++shots[f];
            directions[f].insert(static_cast<int16_t>(readWord(s + vars::kEntityStepX)) * 1000 + static_cast<int16_t>(readWord(s + vars::kEntityStepY)));
        }
    });
    // The volley: eight more shots in one frame, eight ways, the bomb gone.
    uint64_t volley = 0;
    for (uint64_t f = kArenaFrame + 2; f <= 520 && volley == 0; ++f) {
        if (shots[f] >= shots[f - 1] + 7 && directions[f].size() == 8u) volley = f;
    }
    ASSERT_NE(volley, 0u) << "eight shots flew out along the eight octants";
    EXPECT_EQ(shots[volley], 8) << "and the bomb is gone";
    EXPECT_EQ(vxtest::arenaTileAt(itemColumn, itemRow), covered) << "player 1 collected the bomb";
    EXPECT_GT(shots[volley - 1 - vxtest::kBurstBombFuse], 0) << "the bomb lay on its cell for its fuse first";
}

// An enemy whose standing animation calls the routine that starts the animation of its facing:
// set going right at its revival, it walks right.
TEST_F(WholeGameBehaviours, AnEnemyStartsTheWalkOfItsFacing) {
    std::map<uint64_t, Point> seen;
    int animation = -1;
    play(480, [&](uint16_t c, uint16_t r) {
        vxtest::ArenaEnemy e{be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c - 8)), static_cast<uint16_t>(16 * (r - 5)), 1, 8};
        e.init = game::update::entry::kInitEnemyFixedDirection;
        const vxtest::ArenaEnemy enemies[] = {e};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        vxtest::setRoutes({});
        EXPECT_TRUE(vxtest::setParkedByte(0, vars::kParkedRouteNumber, 3));  // octant 2: right
        vxtest::useFacingWalkAnimations(0);
    }, [&](uint64_t f) {
        const int n = vxtest::arenaEnemyRecord(0);
        if (n >= 0) seen[f] = {readWord(vxtest::enemyPoolRecord(n) + vars::kEntityX), readWord(vxtest::enemyPoolRecord(n) + vars::kEntityY)};
        if (n >= 0) animation = readWord(vxtest::enemyPoolRecord(n) + vars::kEntityAnimIndex);
    });
    ASSERT_TRUE(seen.contains(kArenaFrame + 2)) << "it came to life";
    EXPECT_EQ(animation, 8 + 8) << "the walk right";
    EXPECT_GE(seen[480].x - seen[kArenaFrame + 2].x, 90) << "it walked right";
    EXPECT_EQ(seen[480].y, seen[kArenaFrame + 2].y);
}

// A walled room right of player 1 with a pillar in its middle: a wall follower (armed) walks the
// corridors round the pillar, turning at the walls and pausing at the corners; a bouncer flies
// off the walls, losing energy at each, until it breaks. Neither is ever seen in a wall.
TEST_F(WholeGameBehaviours, EnemiesMeetTheWallsOfARoom) {
    constexpr int kFollower = 0, kBouncer = 1;
    std::map<uint64_t, std::vector<Point>> seen;
    std::map<uint64_t, int> followerAnimation;
    std::set<int> facings;
    int roomLeft = 0, roomTop = 0;
    play(700, [&](uint16_t c, uint16_t r) {
        const auto at = [](int v) { return static_cast<uint16_t>(v); };
        roomLeft = c + 2;
        roomTop = r - 5;
        const vxtest::ArenaWall walls[] = {
            {at(c + 2), at(r - 5), 10, 1}, {at(c + 2), at(r + 4), 10, 1}, {at(c + 2), at(r - 4), 1, 8}, {at(c + 11), at(r - 4), 1, 8},
            {at(c + 5), at(r - 2), 4, 4}};  // the pillar
        vxtest::ArenaEnemy follower{be::kWallFollowerBehaviour, at(16 * (c + 3)), at(16 * (r - 4)), 1, 8, 1, 30};
        vxtest::ArenaEnemy bouncer{be::kBounceOffWallsBehaviour, at(16 * (c + 9)), at(16 * (r + 2)), 2, 8};
        bouncer.weaponPower = 10;
        bouncer.energy = 25;
        const vxtest::ArenaEnemy enemies[] = {follower, bouncer};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, enemies, &error)) << error;
        vxtest::useWallFollowerAnimations(kFollower);
    }, [&](uint64_t f) {
        for (int k = 0; k < 2; ++k) {
            const int n = vxtest::arenaEnemyRecord(k);
            const uint32_t e = n >= 0 ? vxtest::enemyPoolRecord(n) : 0;
            seen[f].push_back(n >= 0 ? Point{readWord(e + vars::kEntityX), readWord(e + vars::kEntityY)} : Point{-1, -1});
            if (k == kFollower && n >= 0) {
                followerAnimation[f] = readWord(e + vars::kEntityAnimIndex);
                facings.insert(readWord(e + vars::kEntityFacing));
            }
        }
    });
    int pauses = 0, bounces = 0;
    int lastSign[2] = {0, 0};
    uint64_t bouncerGone = 0;
    for (const auto& [f, ps] : seen) {
        for (int k : {kFollower, kBouncer}) {
            if (ps[k].x < 0) continue;
            EXPECT_FALSE(inAWall(ps[k])) << "enemy " << k << " in a wall at frame " << f;
            EXPECT_TRUE(ps[k].x >= 16 * (roomLeft + 1) && ps[k].x + 15 < 16 * (roomLeft + 9) && ps[k].y >= 16 * (roomTop + 1) &&
                        ps[k].y + 15 < 16 * (roomTop + 9))
                << "enemy " << k << " left the room at frame " << f;
        }
        if (followerAnimation[f] == 24 && followerAnimation[f - 1] != 24 && f + 2 * vxtest::kJunctionPause < 700) {
            ++pauses;
            bool ended = false;
            for (uint64_t g = f + 1; g <= f + 2 * vxtest::kJunctionPause; ++g) ended = ended || followerAnimation[g] != 24;
            EXPECT_TRUE(ended) << "the pause from frame " << f << " ends";
        }
        if (f > kArenaFrame + 2 && ps[kBouncer].x >= 0 && seen[f - 1][kBouncer].x >= 0) {
            const int moves[2] = {ps[kBouncer].x - seen[f - 1][kBouncer].x, ps[kBouncer].y - seen[f - 1][kBouncer].y};
            for (int axis = 0; axis < 2; ++axis) {
                const int sign = moves[axis] > 0 ? 1 : moves[axis] < 0 ? -1 : 0;
                bounces += sign != 0 && lastSign[axis] != 0 && sign != lastSign[axis];
                if (sign != 0) lastSign[axis] = sign;
            }
        }
        if (bouncerGone == 0 && f > kArenaFrame + 2 && ps[kBouncer].x < 0) bouncerGone = f;
    }
    EXPECT_GE(facings.size(), 4u) << "the wall follower turned at the walls";
    EXPECT_GE(pauses, 2) << "and paused at corners";
    EXPECT_GE(bounces, 2) << "the bouncer came off the walls";
    EXPECT_NE(bouncerGone, 0u) << "until its energy ran out";
}

// A turret of heavy shots left of player 1 (right of it stands the level's own enemy) shoots it down: a life goes, player 1 leaves the
// screen through the player-down script and comes back with its full energy, beside the level's
// respawn point, with one life fewer.
TEST_F(WholeGameBehaviours, APlayerShotDownLosesALifeAndComesBack) {
    const uint32_t p1 = var(flow::kPlayer1Entity);
    std::map<uint64_t, bool> in;
    std::map<uint64_t, int> lives;
    std::map<uint64_t, Point> at;
    play(600, [&](uint16_t c, uint16_t r) { heavyTurretArena(c - 6, r); }, [&](uint64_t f) {
        in[f] = (readByte(p1 + vars::kEntityStateFlags) & 0x80) != 0;
        lives[f] = readByte(var(game::behaviours::kPlayerLivesP1));
        at[f] = player1();
    });
    uint64_t hit = 0, out = 0, back = 0;
    for (const auto& [f, isIn] : in) {
        if (hit == 0 && energy_[f] < 100) hit = f;
        if (out == 0 && !isIn) out = f;
        if (out != 0 && back == 0 && isIn) back = f;
    }
    ASSERT_NE(hit, 0u);
    EXPECT_EQ(energy_[hit], 40) << "a shot of power 60";
    ASSERT_NE(out, 0u) << "the second shot took player 1 off the screen";
    EXPECT_EQ(lives[out], 3);
    ASSERT_NE(back, 0u) << "player 1 came back";
    EXPECT_EQ(lives[back], 2) << "with a life fewer";
    EXPECT_EQ(energy_[back], 100) << "and its full energy";
    // The respawn camera brings both players back beside the respawn point, player 1 on its left:
    // its hotspot (by the size class's offsets in the image) 16 pixels left of the point.
    const uint32_t hotspot = vars::kHotspotOffsets + 4u * readWord(p1 + vars::kEntitySizeClass);
    EXPECT_EQ(at[back].x, readWord(var(vars::kRespawnPointX)) - readWord(hotspot) - 16);
    EXPECT_EQ(at[back].y, readWord(var(vars::kRespawnPointY)) - readWord(hotspot + 2));
    EXPECT_TRUE(in[600]) << "and stays in play";
}

// Player 1 and the computer partner, as the front end leaves a new game of the two, in level 1.
class WholeGameBehavioursWithPartner : public vxtest::WholeGameLevelOne {
protected:
    // Level 1 until `frame`; at the arena frame `arena` builds about player 1's tile.
    void play(uint64_t frame, const std::function<void(uint16_t, uint16_t)>& arena, const std::function<void(uint64_t)>& watch) {
        run_.onFrame = [&](uint64_t f) {
            if (f == kArenaFrame) arena(static_cast<uint16_t>(player1().x / 16), static_cast<uint16_t>(player1().y / 16));
            if (f > kArenaFrame) watch(f);
        };
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame, [&] { return run_.enterLevelOneWithPartner(); }));
        ASSERT_EQ(run_.frames, frame);
    }
};

// A turret of heavy shots above the computer partner shoots it down: each hit takes half the
// shot's power (the partner's share of damage in the game data), the partner leaves the screen
// through the player-down script's partner road, and the level goes on with player 1 in it.
TEST_F(WholeGameBehavioursWithPartner, ThePartnerShotDownLeavesAndPlayGoesOn) {
    const uint32_t p2 = var(flow::kPlayer2Entity);
    std::map<uint64_t, int> energy;
    std::map<uint64_t, bool> in;
    play(640, [&](uint16_t c, uint16_t r) { heavyTurretArena(c + 4, r - 4); }, [&](uint64_t f) {
        energy[f] = readByte(p2 + vars::kEntityEnergy);
        in[f] = (readByte(p2 + vars::kEntityStateFlags) & 0x80) != 0;
    });
    std::vector<int> falls;
    uint64_t out = 0;
    for (const auto& [f, e] : energy) {
        if (energy.contains(f - 1) && e < energy[f - 1] && in[f]) falls.push_back(energy[f - 1] - e);
        if (out == 0 && !in[f]) out = f;
    }
    ASSERT_FALSE(falls.empty()) << "the turret hit the partner";
    EXPECT_EQ(falls, std::vector<int>(falls.size(), 30)) << "half of each shot's 60";
    ASSERT_NE(out, 0u) << "the partner went down and left the screen";
    EXPECT_EQ(energy[out], 0);
    EXPECT_FALSE(in[640]) << "it stays out";
    EXPECT_NE(readByte(var(flow::kPlayer1Entity + vars::kEntityStateFlags)) & 0x80, 0) << "player 1 plays on";
    EXPECT_EQ(readByte(var(flow::kLevelState)), 0) << "and the level goes on";
}

// The partner shot down as above, with lives to spare, waits out of play with its lives kept:
// nothing of its own brings it back. It returns, with a life fewer and full energy, when the down
// players are brought back: at a checkpoint, with player 1's own respawn, or at the next level.
class WholeGamePartnerReturn : public WholeGameBehavioursWithPartner {
protected:
    struct State {
        bool in, waiting;
        int lives, energy;
        Point at;
        int16_t level;
    };

    // Level 1 until `frame` with the turret of the test above, and as arena enemy 1 a walker
    // that stands well off to the left; `extra` adds to the arena (about player 1's tile), `each`
    // acts at every frame. Returns the frame the partner went down at.
    uint64_t shootDown(uint64_t frame, const std::function<void(uint16_t, uint16_t)>& extra, const std::function<void(uint64_t)>& each) {
        const uint32_t p2 = var(flow::kPlayer2Entity);
        play(frame, [&](uint16_t c, uint16_t r) {
            vxtest::ArenaEnemy turret{be::kTurretBehaviour, static_cast<uint16_t>(16 * (c + 4)), static_cast<uint16_t>(16 * (r - 4)), 1, 8, 2, 20};
            turret.weaponPower = 60;
            const vxtest::ArenaEnemy walker{be::kPathWalkerBehaviour, static_cast<uint16_t>(16 * (c - 10)), static_cast<uint16_t>(16 * r), 1, 8};
            const vxtest::ArenaEnemy enemies[] = {turret, walker};
            std::string error;
            EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
            EXPECT_TRUE(vxtest::writeScriptBlocks(&error)) << error;
            vxtest::usePlayerDownScript();
            if (extra) extra(c, r);
        }, [&](uint64_t f) {
            seen_[f] = {active(p2), (readByte(p2 + vars::kEntityDrawFlags) & 1) != 0, readByte(var(vars::kPlayerLives + 3)),
                        readByte(p2 + vars::kEntityEnergy), {readWord(p2 + vars::kEntityX), readWord(p2 + vars::kEntityY)},
                        static_cast<int16_t>(readWord(var(vars::kLoadedLevel)))};
            if (each) each(f);
        });
        uint64_t down = 0;
        for (const auto& [f, s] : seen_) {
            if (down == 0 && !s.in) down = f;
        }
        return down;
    }

    // The first frame from `from` on with the partner in play.
    uint64_t backFrom(uint64_t from) const {
        for (auto it = seen_.lower_bound(from); it != seen_.end(); ++it) {
            if (it->second.in) return it->first;
        }
        return 0;
    }

    std::map<uint64_t, State> seen_;
    static constexpr int kLives = 3, kFullEnergy = 120;  // the synthetic game's start, character 2's energy
};

// Player 1 walks left over a checkpoint cell four tiles away once the partner is down: the
// checkpoint brings it back there, its hotspot on the cell's centre.
TEST_F(WholeGamePartnerReturn, AtACheckpoint) {
    constexpr uint64_t kWalk = 590;
    run_.script.push_back({kWalk, false, 0x300 /* left */});
    uint16_t cellX = 0, cellY = 0;
    const uint64_t down = shootDown(760, [&](uint16_t c, uint16_t r) {
        cellX = static_cast<uint16_t>(c - 4);
        cellY = r;
        const vxtest::ArenaItem items[] = {{cellX, cellY, game::map::entry::kSetCheckpointAndRevive, 0}};
        vxtest::placeItems(items);
    }, nullptr);
    ASSERT_NE(down, 0u) << "the turret brought the partner down";
    ASSERT_LT(down, kWalk);
    EXPECT_TRUE(seen_[kWalk].waiting) << "down, waiting to be brought back";
    EXPECT_EQ(seen_[kWalk].lives, kLives) << "its life is not taken yet";
    const uint64_t back = backFrom(down);
    ASSERT_NE(back, 0u) << "the checkpoint brought the partner back";
    EXPECT_GT(back, kWalk);
    EXPECT_EQ(readWord(var(vars::kRespawnPointX)), 16 * cellX + 8);
    EXPECT_EQ(readWord(var(vars::kRespawnPointY)), 16 * cellY + 8);
    EXPECT_EQ(seen_[back].lives, kLives - 1);
    EXPECT_EQ(seen_[back].energy, kFullEnergy);
    EXPECT_FALSE(seen_[back].waiting);
    const uint32_t hotspot = vars::kHotspotOffsets + 4u * readWord(var(flow::kPlayer2Entity + vars::kEntitySizeClass));
    EXPECT_EQ(seen_[back].at.x, 16 * cellX + 8 - readWord(hotspot));
    EXPECT_EQ(seen_[back].at.y, 16 * cellY + 8 - readWord(hotspot + 2));
    EXPECT_TRUE(seen_[760].in) << "and stays in play";
}

// With the partner down, player 1 is brought down too (the walker put beside it on its last point
// of energy): the respawn brings both back, the partner 16 pixels right of the respawn point.
TEST_F(WholeGamePartnerReturn, WithPlayerOnesRespawn) {
    constexpr uint64_t kStrike = 590;
    const uint32_t p1 = var(flow::kPlayer1Entity);
    const uint64_t down = shootDown(760, nullptr, [&](uint64_t f) {
        if (f != kStrike) return;
        writeByte(p1 + vars::kEntityEnergy, 1);
        const uint32_t walker = vxtest::enemyPoolRecord(vxtest::arenaEnemyRecord(1));
        for (int32_t pair = 0; pair < 2; ++pair) {  // x, y and prevX, prevY
            writeWord(walker + 4 * pair, static_cast<uint16_t>(readWord(p1 + vars::kEntityX) - 12));
            writeWord(walker + 4 * pair + 2, readWord(p1 + vars::kEntityY));
        }
    });
    ASSERT_NE(down, 0u) << "the turret brought the partner down";
    ASSERT_LT(down, kStrike);
    EXPECT_TRUE(seen_[kStrike].waiting);
    EXPECT_EQ(seen_[kStrike].lives, kLives);
    const uint64_t back = backFrom(kStrike);
    ASSERT_NE(back, 0u) << "player 1's respawn brought the partner back";
    EXPECT_EQ(readByte(var(vars::kPlayerLives + 1)) + 1, kLives) << "player 1 lost its life too";
    EXPECT_EQ(seen_[back].lives, kLives - 1);
    EXPECT_EQ(seen_[back].energy, kFullEnergy);
    const uint32_t hotspot = vars::kHotspotOffsets + 4u * readWord(var(flow::kPlayer2Entity + vars::kEntitySizeClass));
    EXPECT_EQ(seen_[back].at.x, readWord(var(vars::kRespawnPointX)) - readWord(hotspot) + 16);
    EXPECT_EQ(seen_[back].at.y, readWord(var(vars::kRespawnPointY)) - readWord(hotspot + 2));
}

// With the partner down, player 1 leaves by the exit gate under it: the level ends, the life is
// taken then (and the energy refilled) while the partner is still out, and level 2 starts with it
// in play, that life not taken a second time.
TEST_F(WholeGamePartnerReturn, AtTheNextLevel) {
    constexpr uint64_t kExit = 590, kTallyFire = 900, kLevelTwoFire = 1120;
    for (const vxtest::JoystickInput& in : {vxtest::JoystickInput{kExit, false, 1 /* down */}, {kExit + 60, false, 0},
                                            {kTallyFire, true, 0}, {kTallyFire + 6, false, 0}, {kLevelTwoFire, true, 0},
                                            {kLevelTwoFire + 6, false, 0}}) {
        run_.script.push_back(in);
    }
    const uint64_t down = shootDown(1200, nullptr, nullptr);
    ASSERT_NE(down, 0u) << "the turret brought the partner down";
    ASSERT_LT(down, kExit);
    EXPECT_EQ(seen_[kExit].lives, kLives);
    uint64_t taken = 0;
    for (const auto& [f, s] : seen_) {
        if (taken == 0 && s.lives != kLives) taken = f;
    }
    ASSERT_NE(taken, 0u) << "the life was taken";
    EXPECT_FALSE(seen_[taken].in);
    EXPECT_EQ(seen_[taken].level, 0) << "at level 1's end";
    EXPECT_EQ(seen_[taken].energy, kFullEnergy);
    const uint64_t back = backFrom(kExit);
    ASSERT_NE(back, 0u) << "the partner came back";
    EXPECT_EQ(seen_[back].level, 1) << "in level 2";
    EXPECT_EQ(seen_[back].lives, kLives - 1) << "that life taken once";
    EXPECT_TRUE(seen_[1200].in);
}

}  // namespace
