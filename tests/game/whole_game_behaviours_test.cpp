// Enemy behaviours and shots that wait on the game image's data: shots flown by their scripts,
// the walker-shooter's rising and sinking, walkers on routes, the burst bomb's volley and an enemy
// whose script starts the walk of its facing; the whole game runs them with every routine real.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/map/map.h"
#include "game/update/update.h"
#include "tests/game/whole_game_arena_fixture.h"
#include "tests/harness/synthetic_behaviours.h"

namespace {

using namespace vxtest::arena_fixture;
namespace be = game::behaviours::entry;

using WholeGameBehaviours = WholeGameArena;

// The weapon kinds of the arena (synthetic_enemies.cpp) that fire the scripted shots.
constexpr uint8_t kRangedKind = 18, kHomingKind = 19, kUncheckedHomingKind = 36;

uint32_t shotRecord(int i) { return var(flow::kShotPool + i * vars::kEntityRecordSize); }
bool active(uint32_t record) { return (readByte(record + vars::kEntityStateFlags) & 0x80) != 0; }

struct Point {
    int x, y;
};
Point player1() { return {readWord(var(flow::kPlayer1Entity + vars::kEntityX)), readWord(var(flow::kPlayer1Entity + vars::kEntityY))}; }
int distance(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Turrets above player 1 and off its column fire the three scripted shots: each kind's shots
// fly (their scripts move them once their behaviour is on), and the homing ones turn toward
// player 1 as they go, so that they come nearer to it than their first aim would bring them.
TEST_F(WholeGameBehaviours, ScriptedShotsFlyAndTheHomingOnesTurnToThePlayer) {
    struct Flight {
        std::vector<Point> path;
        std::set<int> steps;  // stepX * 1000 + stepY
        int nearest = 1 << 20;
    };
    std::map<uint32_t, std::map<uint32_t, Flight>> flights;  // by behaviour, by shot record (one flight each)
    std::map<int, uint32_t> flying;                           // shot record index -> flight key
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
            fl.nearest = std::min(fl.nearest, distance(at, p));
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
    play(900, [&](uint16_t c, uint16_t r) {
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
        seen[f] = {readByte(e + vars::kEntityClass), distance({readWord(e + vars::kEntityX), readWord(e + vars::kEntityY)}, player1())};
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

// Two path walkers on routes: one walled in a room of its own, where no path reaches player 1,
// patrols its route right and left again and again; the other, in the open, leaves its route for
// good when its search finds the way to player 1, and comes to it.
TEST_F(WholeGameBehaviours, WalkersFollowTheirRoutesUntilAPathIsFound) {
    std::map<uint64_t, std::pair<Point, Point>> seen;
    int roomColumn = 0;
    play(800, [&](uint16_t c, uint16_t r) {
        roomColumn = c - 12;
        const auto at = [](int v) { return static_cast<uint16_t>(v); };
        // The room: 8 tiles wide, 3 high inside, above and left of player 1.
        const vxtest::ArenaWall walls[] = {{at(c - 12), at(r - 8), 10, 1}, {at(c - 12), at(r - 4), 10, 1},
                                           {at(c - 12), at(r - 7), 1, 3}, {at(c - 3), at(r - 7), 1, 3}};
        vxtest::ArenaEnemy patrol{be::kPathWalkerBehaviour, at(16 * (c - 10)), at(16 * (r - 6)), 1, 8};
        vxtest::ArenaEnemy leaver{be::kPathWalkerBehaviour, at(16 * (c + 8)), at(16 * (r - 6)), 1, 8};
        const vxtest::ArenaEnemy enemies[] = {patrol, leaver};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, enemies, &error)) << error;
        vxtest::setRoutes({{8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
                            4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0xFF},
                           {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0xFE}});
        EXPECT_TRUE(vxtest::setParkedByte(0, vars::kParkedRouteNumber, 1));
        EXPECT_TRUE(vxtest::setParkedByte(1, vars::kParkedRouteNumber, 2));
    }, [&](uint64_t f) {
        Point ps[2] = {{-1, -1}, {-1, -1}};
        for (int k = 0; k < 2; ++k) {
            const int n = vxtest::arenaEnemyRecord(k);
            if (n >= 0) ps[k] = {readWord(vxtest::enemyPoolRecord(n) + vars::kEntityX), readWord(vxtest::enemyPoolRecord(n) + vars::kEntityY)};
        }
        seen[f] = {ps[0], ps[1]};
    });
    // The patrol: inside its room, to and fro along its row.
    int least = 1 << 20, most = -1, turns = 0, lastMove = 0, leaverNearest = 1 << 20;
    Point before = seen[kArenaFrame + 2].first;
    for (const auto& [f, ps] : seen) {
        const Point& p = ps.first;
        if (p.x < 0) continue;
        EXPECT_EQ(p.y, before.y) << "the patrol keeps its row, frame " << f;
        least = std::min(least, p.x);
        most = std::max(most, p.x);
        const int move = p.x - before.x;
        if (move != 0) {
            turns += lastMove != 0 && (move > 0) != (lastMove > 0);
            lastMove = move;
        }
        before = p;
        if (ps.second.x >= 0) leaverNearest = std::min(leaverNearest, distance(ps.second, player1()));
    }
    EXPECT_GE(most - least, 24) << "the patrol walks its route";
    EXPECT_GE(turns, 3) << "right and left, again and again";
    EXPECT_GT(least, 16 * (roomColumn + 1) - 1) << "inside its room";
    EXPECT_LT(most + 15, 16 * (roomColumn + 9)) << "inside its room";
    EXPECT_LE(leaverNearest, 16) << "the walker in the open left its route for player 1";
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

}  // namespace
