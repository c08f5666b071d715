// The computer partner in the synthetic level 1 with every routine real, each case a situation
// built about the players: heading for the items it is after and collecting them, coming into
// line with an enemy off its rays, side-stepping enemy shots and keeping off a walker, firing at
// the boss point in the final battle, being set down beside player 1 when left far behind; player
// 1 going down and coming back beside it; and the player left behind at the exit, a second human
// or the partner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>
#include <map>
#include <string>
#include <vector>

#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontend_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"
#include "game/map/map.h"
#include "game/behaviours/behaviours.h"
#include "game/players/players.h"
#include "game/players/players_vars.h"
#include "game/update/update.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_partner.h"
#include "tests/harness/synthetic_scripts.h"

namespace {

using namespace vxtest::whole_game;

class WholeGamePartner : public vxtest::WholeGameLevelOneOf<vxtest::writePartnerTables> {
protected:
    // As the front end leaves a new game of player 1 on the joystick with character 1 and player 2
    // with character 2 as the computer partner, its three goal option words `goals` in its entry of
    // the partner parameters; then level 1 until `frame`. At the arena frame `arena` builds about
    // player 1's tile; from then on each frame calls `watch`.
    void play(uint64_t frame, const uint16_t (&goals)[3], const std::function<void(uint16_t, uint16_t)>& arena,
              const std::function<void(uint64_t)>& watch, uint16_t mode2 = game::frontend::kComputerPartnerMode) {
        run_.onFrame = [&](uint64_t f) {
            if (f == kArenaFrame) {
                arena(static_cast<uint16_t>(readWord(kPlayer1 + vars::kEntityX) / 16),
                      static_cast<uint16_t>(readWord(kPlayer1 + vars::kEntityY) / 16));
            }
            if (f > kArenaFrame && watch) watch(f);
        };
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame, [&] {
            return run_.enterLevelOneWithPartner(mode2, [&] {
                // Character 2's row of the partner parameters (row 0), which the spawn copies.
                const uint32_t params = readLong(var(vars::kPartnerParamsPtr));
                for (uint32_t i = 0; i < 3; ++i) writeWord(params + 2 * i, goals[i]);
            });
        }));
        ASSERT_EQ(run_.frames, frame);
    }
};

const uint16_t kNoGoals[3] = {0, 0, 0};

// The live shots of player 2 (`side` 0x81), or of the enemies (`side` 0).
int shotsOf(uint8_t side) {
    int n = 0;
    for (int i = 0; i < vars::kShotPoolSize; ++i) {
        const uint32_t e = var(vars::kShotPool + i * vars::kEntityRecordSize);
        if (!active(e)) continue;
        const uint8_t s = readByte(e + vars::kEntitySide);
        if (side != 0 ? s == side : (s & 0x80) == 0) ++n;
    }
    return n;
}

// The live fading copies: effects run by the fade-out behaviour.
struct Copy {
    int x = -1, y = -1, level = -1;
};
std::vector<Copy> fadingCopies() {
    std::vector<Copy> copies;
    for (int i = 0; i < vars::kEffectPoolSize; ++i) {
        const uint32_t e = var(vars::kEffectPool + i * vars::kEntityRecordSize);
        if (active(e) && readLong(e + vars::kEntityBehaviourPtr) == game::players::entry::kDitherFadeOutBehaviour) {
            copies.push_back({readWord(e + vars::kEntityX), readWord(e + vars::kEntityY), readByte(e + vars::kEntityDitherLevel)});
        }
    }
    return copies;
}

Point placeOf(uint32_t record) { return {readWord(record + vars::kEntityX), readWord(record + vars::kEntityY)}; }

// Items lie up and to the right of the partner: a special charge four rows up, a purse four columns
// right of it, both goals of the option bit the partner looks for, and between them a gold piece
// that the partner's flag leaves lying. The partner fetches both goals (walking over the gold
// piece on the way), hands the charge on to player 1, and is paid their scores; player 1 stands
// still throughout. The purse's score takes player 2 past the first extra-life score.
TEST_F(WholeGamePartner, ThePartnerCollectsTheItemsItIsAfterAndHandsOnTheCharge) {
    namespace mp = game::map::entry;
    constexpr uint8_t kGoalBit = 4;
    const uint16_t goals[3] = {kGoalBit, kGoalBit | 2 /* and health */, kGoalBit};
    struct Item {
        int dc, dr;  // from the partner's tile
        uint32_t handler;
        uint8_t score, partnerTakes, goalMask;
    };
    const Item items[] = {{2, -4, mp::kCollectGold5, 1, 0, 0},
                          {0, -4, mp::kAddSpecialCharge, 2, 1, kGoalBit},
                          {4, -4, mp::kCollectGold10, 250, 1, kGoalBit}};
    uint16_t column[3] = {}, row[3] = {}, covered[3] = {};
    std::map<uint64_t, uint16_t> tiles[3];
    std::map<uint64_t, int> charges1, charges2;
    bool overTheGold = false;
    uint32_t score2Before = 0;
    int lives1Before = -1, lives2Before = -1;
    Point player1Before;
    play(700, goals, [&](uint16_t, uint16_t r) {
        const auto pc = static_cast<uint16_t>(readWord(kPlayer2 + vars::kEntityX) / 16);
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
        std::vector<vxtest::ArenaItem> placed;
        for (int i = 0; i < 3; ++i) {
            column[i] = static_cast<uint16_t>(pc + items[i].dc);
            row[i] = static_cast<uint16_t>(r + items[i].dr);
            covered[i] = vxtest::arenaTileAt(column[i], row[i]);
            placed.push_back({column[i], row[i], items[i].handler, items[i].score});
        }
        vxtest::placeItems(placed);
        // The level's tables of the special tiles: which items the partner takes, and the goal
        // bits each answers.
        const uint32_t partnerFlags = readLong(var(game::loading::kSpecialTileKinds) + 4);
        const uint32_t goalMasks = readLong(var(game::loading::kSpecialTileKinds) + 24);
        for (uint32_t i = 0; i < 3; ++i) {
            writeByte(partnerFlags + i, items[i].partnerTakes);
            writeByte(goalMasks + i, items[i].goalMask);
        }
        score2Before = readLong(var(flow::kPlayerScore + 4)) & 0x7FFFFFFF;
        lives1Before = readByte(var(vars::kPlayerLives + 1));
        lives2Before = readByte(var(vars::kPlayerLives + 3));
        player1Before = placeOf(kPlayer1);
    }, [&](uint64_t f) {
        for (int i = 0; i < 3; ++i) tiles[i][f] = vxtest::arenaTileAt(column[i], row[i]);
        charges1[f] = readByte(kPlayer1 + vars::kEntitySpecialCharges);
        charges2[f] = readByte(kPlayer2 + vars::kEntitySpecialCharges);
        const Point p = placeOf(kPlayer2);
        overTheGold = overTheGold || ((p.x + 8) / 16 == column[0] && (p.y + 8) / 16 == row[0]);
    });
    EXPECT_EQ(tiles[1][700], covered[1]) << "the charge was collected";
    EXPECT_EQ(tiles[2][700], covered[2]) << "the purse was collected";
    EXPECT_TRUE(overTheGold) << "the partner crossed the gold piece";
    EXPECT_NE(tiles[0][700], covered[0]) << "and left it lying";
    uint64_t charged = 0;
    for (const auto& [f, n] : charges2) {
        if (n == 1 && charged == 0) charged = f;
    }
    ASSERT_NE(charged, 0u) << "the charge went to the partner";
    EXPECT_EQ(charges1[charged], 0);
    // A frame of play takes two vertical blanks here.
    EXPECT_EQ(charges1[charged + 2], 1) << "and on to player 1 the next frame of play";
    EXPECT_EQ(charges2[charged + 2], 0);
    EXPECT_EQ(charges1[700], 1);
    // The level's own enemy, right of the players, is shot by the partner first.
    EXPECT_EQ(score2Before, 0u);
    EXPECT_EQ(readLong(var(flow::kPlayerScore + 4)) & 0x7FFFFFFF, 0x101u + 2 + 250)
        << "the level's enemy, the charge and the purse; not the gold piece";
    // The purse takes player 2 past the first extra-life score, 500.
    EXPECT_EQ(readByte(var(vars::kPlayerLives + 3)), lives2Before + 1) << "an extra life for player 2";
    EXPECT_EQ(readByte(var(vars::kPlayerLives + 1)), lives1Before);
    EXPECT_EQ(placeOf(kPlayer1).x, player1Before.x);
    EXPECT_EQ(placeOf(kPlayer1).y, player1Before.y);
}

// An enemy stands still where the partner's rays do not reach: four columns right of it and two
// rows up, neither on a diagonal nor next to one. Looking along its sight rays the enemy meets
// the partner's rightward ray two rows below, so the partner walks right in its row (over a ramp
// of its own height) until the two stand on one diagonal, stops there, and fires up-right along it.
TEST_F(WholeGamePartner, ThePartnerComesIntoLineWithAnEnemyOffItsRays) {
    Point start, enemy;
    std::map<uint64_t, Point> partner;
    std::map<uint64_t, int> facing, shots;
    bool onTheRamp = false;
    play(520, kNoGoals, [&](uint16_t c, uint16_t r) {
        start = placeOf(kPlayer2);
        enemy = {16 * (c + 6), 16 * (r - 2)};
        const vxtest::ArenaEnemy enemies[] = {{be::kEmptyBehaviour, static_cast<uint16_t>(enemy.x), static_cast<uint16_t>(enemy.y), 0, 5}};
        // The way right is a ramp of the partner's own height.
        const vxtest::ArenaWall ramp[] = {{static_cast<uint16_t>(c + 3), static_cast<uint16_t>(r), 2, 1, vxtest::arenaRampTile(0)}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(ramp, enemies, &error)) << error;
    }, [&](uint64_t f) {
        partner[f] = placeOf(kPlayer2);
        facing[f] = readWord(kPlayer2 + vars::kEntityFacing);
        shots[f] = shotsOf(0x81);
        onTheRamp = onTheRamp || (readByte(kPlayer2 + vars::kEntityStateFlags) & 0x20) != 0;
    });
    ASSERT_EQ(enemy.x - start.x, 64);
    ASSERT_EQ(start.y - enemy.y, 32);
    // Where it stands from some frame on to the end.
    const Point p = partner[520];
    uint64_t stopped = 520;
    while (stopped > kArenaFrame + 1 && partner[stopped - 1].x == p.x && partner[stopped - 1].y == p.y) --stopped;
    EXPECT_GT(p.x, start.x + 16) << "the partner walked right";
    EXPECT_LE(std::abs(p.y - start.y), 2) << "in its row";
    EXPECT_LE(std::abs((enemy.x - p.x) - (p.y - enemy.y)), 2) << "onto the enemy's diagonal";
    EXPECT_LT(stopped, 470u) << "and stayed there";
    EXPECT_TRUE(onTheRamp) << "it went over the ramp";
    EXPECT_EQ(readWord(kPlayer2 + vars::kEntityLayer), 0) << "of its own height";
    EXPECT_EQ(facing[520], 9) << "facing up-right";
    int fired = 0;
    for (uint64_t f = stopped + 1; f < 520; ++f) fired += shots[f] > shots[f - 1];
    EXPECT_GE(fired, 2) << "firing along the diagonal";
}

// A turret in the partner's row fires along it while a walker comes down on the partner from
// above. The partner steps off before the first shot is upon it (standing, it would be hit where
// it stands) and leaves the shots' row, and it keeps out of the walker's reach.
TEST_F(WholeGamePartner, ThePartnerSideStepsShotsAndKeepsOffAWalker) {
    Point start;
    std::map<uint64_t, Point> partner;
    std::map<uint64_t, int> nearestShot, walker;
    play(600, kNoGoals, [&](uint16_t c, uint16_t r) {
        start = placeOf(kPlayer2);
        const vxtest::ArenaEnemy enemies[] = {
            {be::kTurretBehaviour, static_cast<uint16_t>(16 * (c + 7)), static_cast<uint16_t>(16 * r), 0, 5, 1, 20, 60, 30},
            {be::kPathWalkerBehaviour, static_cast<uint16_t>(16 * (c + 2)), static_cast<uint16_t>(16 * (r - 5)), 1, 8}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
    }, [&](uint64_t f) {
        partner[f] = placeOf(kPlayer2);
        nearestShot[f] = 9999;
        for (int i = 0; i < vars::kShotPoolSize; ++i) {
            const uint32_t e = var(vars::kShotPool + i * vars::kEntityRecordSize);
            if (active(e) && (readByte(e + vars::kEntitySide) & 0x80) == 0) nearestShot[f] = std::min(nearestShot[f], chebyshev(placeOf(e), placeOf(kPlayer2)));
        }
        const int w = vxtest::arenaEnemyRecord(1);
        walker[f] = w >= 0 ? chebyshev(placeOf(vxtest::enemyPoolRecord(w)), placeOf(kPlayer2)) : 9999;
    });
    uint64_t close = 0, moved = 0;
    int offTheRow = 0, nearestWalker = 9999;
    for (uint64_t f = kArenaFrame + 1; f <= 600; ++f) {
        if (close == 0 && nearestShot[f] <= 16) close = f;
        if (moved == 0 && (partner[f].x != start.x || partner[f].y != start.y)) moved = f;
        offTheRow = std::max(offTheRow, std::abs(partner[f].y - start.y));
        nearestWalker = std::min(nearestWalker, walker[f]);
    }
    ASSERT_NE(close, 0u) << "a shot came at the partner";
    ASSERT_NE(moved, 0u);
    EXPECT_LT(moved, close) << "the partner stepped off before the shot was upon it";
    EXPECT_GE(offTheRow, 12) << "off the shots' row";
    EXPECT_GT(nearestWalker, 20) << "the walker never came within reach of a touch";
}

// The final battle (as the game enters it at the last level) with the boss parked beyond the
// view's right edge: with no boss point known the partner, beside player 1, stands and holds its
// fire. Player 1 walks right until the boss comes into view and takes its place, which fixes the
// boss point: from then on the partner turns toward it and fires at it.
TEST_F(WholeGamePartner, InTheFinalBattleThePartnerFiresAtTheBossPoint) {
    run_.script.push_back({470, false, 3 /* right */});
    run_.script.push_back({530, false, 0});
    std::map<uint64_t, int> anim, facing, shots;
    std::map<uint64_t, Point> bossPoint;
    play(640, kNoGoals, [&](uint16_t c, uint16_t r) {
        vxtest::ArenaEnemy boss{be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c + 14)), static_cast<uint16_t>(16 * (r - 6)), 0, 5};
        boss.init = game::update::entry::kInitBossEnemy;
        boss.boss = true;
        const vxtest::ArenaEnemy enemies[] = {boss};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        // What the game stores as it starts the final battle.
        writeByte(var(flow::kFinalBattleFlag), 0xFF);
    }, [&](uint64_t f) {
        anim[f] = readWord(kPlayer2 + vars::kEntityAnimIndex);
        facing[f] = readWord(kPlayer2 + vars::kEntityFacing);
        shots[f] = shotsOf(0x81);
        bossPoint[f] = {readWord(var(flow::kBossPointX)), readWord(var(flow::kBossPointY))};
    });
    uint64_t known = 0;
    for (uint64_t f = kArenaFrame + 1; f <= 640 && known == 0; ++f) {
        if (bossPoint[f].x != 0xFFFF) known = f;
    }
    ASSERT_GT(known, 470u) << "the boss point is fixed once the boss comes into view";
    for (uint64_t f = 460; f < 470; ++f) EXPECT_EQ(anim[f], 0) << "the partner stands at frame " << f;
    int fired = 0;
    for (uint64_t f = known + 1; f <= 640; ++f) fired += shots[f] > shots[f - 1];
    EXPECT_GE(fired, 3) << "then fires";
    EXPECT_EQ(facing[640], 9) << "up-right, toward the boss point";
    EXPECT_LT(readWord(kPlayer2 + vars::kEntityX), bossPoint[640].x);
    EXPECT_GT(readWord(kPlayer2 + vars::kEntityY), bossPoint[640].y);
}

// Player 1, with a life to spare and almost no energy, is brought down by a walker. The partner
// standing by is taken off its place (a copy of it fades out there over the next frames) and
// stays in play; player 1 comes back beside the respawn point with a life fewer, full energy and
// a spell of protection, the partner on its other side, and walks on once fire is pressed.
TEST_F(WholeGamePartner, PlayerOneDownIsRespawnedBesideThePartner) {
    run_.script.push_back({480, true, 0});
    run_.script.push_back({486, false, 0});
    run_.script.push_back({520, false, 3 /* right */});
    run_.script.push_back({540, false, 0});
    std::map<uint64_t, int> energy1, lives1;
    std::map<uint64_t, bool> active1, active2;
    std::map<uint64_t, Point> p1, p2;
    std::map<uint64_t, std::vector<Copy>> copies;
    std::map<uint64_t, uint16_t> protection;
    play(560, kNoGoals, [&](uint16_t c, uint16_t r) {
        const vxtest::ArenaEnemy enemies[] = {{be::kPathWalkerBehaviour, static_cast<uint16_t>(16 * (c - 3)), static_cast<uint16_t>(16 * r), 2, 8}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        EXPECT_TRUE(vxtest::writeScriptBlocks(&error)) << error;
        vxtest::usePlayerDownScript();
        writeByte(kPlayer1 + vars::kEntityEnergy, 1);
    }, [&](uint64_t f) {
        energy1[f] = readByte(kPlayer1 + vars::kEntityEnergy);
        lives1[f] = readByte(var(vars::kPlayerLives + 1));
        active1[f] = active(kPlayer1);
        active2[f] = active(kPlayer2);
        p1[f] = placeOf(kPlayer1);
        p2[f] = placeOf(kPlayer2);
        copies[f] = fadingCopies();
        protection[f] = readWord(var(flow::kRespawnInvulnerabilityTimer));
    });
    uint64_t down = 0, copied = 0, gone = 0, back = 0;
    for (uint64_t f = kArenaFrame + 1; f <= 560; ++f) {
        if (down == 0 && energy1[f] == 0) down = f;
        if (copied == 0 && !copies[f].empty()) copied = f;
        if (copied != 0 && gone == 0 && copies[f].empty()) gone = f;
        if (down != 0 && back == 0 && active1[f] && energy1[f] != 0) back = f;
    }
    ASSERT_NE(down, 0u) << "the walker brought player 1 down";
    EXPECT_EQ(lives1[down], 3);
    ASSERT_NE(copied, 0u) << "a fading copy of the partner";
    EXPECT_GE(copied, down);
    ASSERT_EQ(copies[copied].size(), 1u);
    EXPECT_LE(std::abs(copies[copied][0].x - p2[copied - 1].x), 2) << "where the partner stood";
    EXPECT_LE(std::abs(copies[copied][0].y - p2[copied - 1].y), 2);
    ASSERT_NE(gone, 0u) << "the copy faded out";
    EXPECT_LE(gone - copied, 16u);
    for (uint64_t f = copied + 1; f < gone; ++f) EXPECT_GE(copies[f][0].level, copies[f - 1][0].level) << "fading at frame " << f;
    EXPECT_EQ(copies[gone - 1][0].level, 7);
    for (uint64_t f = down; f <= 560; ++f) EXPECT_TRUE(active2[f]) << "the partner stays in play at frame " << f;
    ASSERT_NE(back, 0u) << "player 1 came back";
    // The respawn point's hotspot, the characters' 16 by 16 box's offset taken off, and the two
    // players 16 pixels to either side.
    const int rx = readWord(var(vars::kRespawnPointX)) - 8, ry = readWord(var(vars::kRespawnPointX + 2)) - 8;
    EXPECT_EQ(p1[back].x, rx - 16);
    EXPECT_EQ(p1[back].y, ry);
    EXPECT_EQ(p2[back].x, rx + 16);
    EXPECT_EQ(p2[back].y, ry);
    EXPECT_EQ(energy1[back], readByte(var(vars::kPlayer1Profile + game::players::kProfileFullEnergy))) << "full energy";
    EXPECT_EQ(lives1[back], 2) << "a life fewer";
    EXPECT_EQ(protection[back], readWord(var(game::loading::kRespawnInvulnerabilityDuration)) / 4) << "a quarter of the protection";
    EXPECT_GT(p1[545].x, p1[back].x) << "player 1 walks on after fire";
}

// The partner, walled in where it stands, is left behind as player 1 walks far to the left. Thirty
// runs of its behaviour after it was last drawn, the effect that calls it appears at player 1 and
// sets it down there: frozen and dithered for a moment in its arrival animation, with a quarter of
// the respawn protection added to the timer (which stood at -1), and then following player 1.
TEST_F(WholeGamePartner, ThePartnerLeftBehindIsSetDownBesidePlayerOne) {
    run_.script.push_back({390, false, 0x300 /* left */});
    run_.script.push_back({640, false, 0});
    Point boxed;
    int wallX = -1;
    std::map<uint64_t, Point> p1, p2;
    std::map<uint64_t, int> dither, anim;
    std::map<uint64_t, uint16_t> protection;
    play(700, kNoGoals, [&](uint16_t c, uint16_t r) {
        const auto pc = static_cast<uint16_t>(c + 2);
        // The box, and the wall player 1 walks up to.
        const vxtest::ArenaWall walls[] = {{static_cast<uint16_t>(pc - 1), static_cast<uint16_t>(r - 2), 3, 1},
                                           {static_cast<uint16_t>(pc - 1), static_cast<uint16_t>(r + 2), 3, 1},
                                           {static_cast<uint16_t>(pc - 1), static_cast<uint16_t>(r - 1), 1, 3},
                                           {static_cast<uint16_t>(pc + 1), static_cast<uint16_t>(r - 1), 1, 3},
                                           {static_cast<uint16_t>(c - 16), static_cast<uint16_t>(r - 3), 1, 7}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, {}, &error)) << error;
        wallX = 16 * (c - 16);
        boxed = placeOf(kPlayer2);
    }, [&](uint64_t f) {
        p1[f] = placeOf(kPlayer1);
        p2[f] = placeOf(kPlayer2);
        dither[f] = static_cast<int8_t>(readByte(kPlayer2 + vars::kEntityDitherLevel));
        anim[f] = readWord(kPlayer2 + vars::kEntityAnimIndex);
        protection[f] = readWord(var(flow::kRespawnInvulnerabilityTimer));
    });
    uint64_t set = 0;
    for (uint64_t f = kArenaFrame + 1; f <= 700 && set == 0; ++f) {
        if (p2[f].x != boxed.x || p2[f].y != boxed.y) set = f;
    }
    ASSERT_NE(set, 0u) << "the partner was set down elsewhere";
    EXPECT_GT(boxed.x - p1[set - 1].x, 200) << "player 1 was far away";
    EXPECT_LE(std::abs(p2[set].x - p1[set].x), 2) << "on player 1";
    EXPECT_EQ(p2[set].y, p1[set].y);
    EXPECT_EQ(anim[set], 5);
    EXPECT_EQ(dither[set], 8) << "frozen and dithered";
    EXPECT_EQ(protection[set - 1], 0xFFFF);
    // -1 plus 25, less the frame's count.
    EXPECT_EQ(protection[set], readWord(var(game::loading::kRespawnInvulnerabilityDuration)) / 4 - 2);
    EXPECT_EQ(p1[640].x, wallX + 16) << "player 1 stopped at the wall";
    EXPECT_LT(p2[640].x, p2[set].x - 16) << "and the partner followed it left";
    EXPECT_LE(std::abs(p2[640].x - p1[640].x), 20) << "up to its side";
    EXPECT_EQ(p2[640].y, p1[640].y);
}

// Player 1 walks down through the exit gate under it while player 2 stays: a second human at the
// joystick of port 0, or the computer partner walled in where it stands. Player 2 follows after a
// countdown of its behaviour's runs (one every two frames), a fading copy left in its place, and
// with it the second player has left the level.
class WholeGamePartnerLeftBehind : public WholeGamePartner {
protected:
    void leftBehind(uint16_t mode, bool walledIn, uint64_t runs) {
        run_.script.push_back({400, false, 1 /* down */});
        const uint64_t last = 420 + 2 * runs + 20;
        std::map<uint64_t, uint8_t> state1, state2;
        std::map<uint64_t, std::vector<Copy>> copies;
        std::map<uint64_t, Point> p2;
        std::map<uint64_t, int> levelState;
        play(last, kNoGoals, [&](uint16_t c, uint16_t r) {
            const auto pc = static_cast<uint16_t>(c + 2);
            const vxtest::ArenaWall box[] = {{static_cast<uint16_t>(pc - 1), static_cast<uint16_t>(r - 2), 3, 1},
                                             {static_cast<uint16_t>(pc - 1), static_cast<uint16_t>(r + 2), 3, 1},
                                             {static_cast<uint16_t>(pc - 1), static_cast<uint16_t>(r - 1), 1, 3},
                                             {static_cast<uint16_t>(pc + 1), static_cast<uint16_t>(r - 1), 1, 3}};
            std::string error;
            EXPECT_TRUE(vxtest::buildArena(walledIn ? std::span<const vxtest::ArenaWall>(box) : std::span<const vxtest::ArenaWall>(), {}, &error))
                << error;
        }, [&](uint64_t f) {
            state1[f] = readByte(kPlayer1 + vars::kEntityStateFlags);
            state2[f] = readByte(kPlayer2 + vars::kEntityStateFlags);
            copies[f] = fadingCopies();
            p2[f] = placeOf(kPlayer2);
            levelState[f] = readByte(var(flow::kLevelState));
        }, mode);
        uint64_t out1 = 0, out2 = 0;
        for (uint64_t f = kArenaFrame + 1; f <= last; ++f) {
            if (out1 == 0 && (state1[f] & 0x90) == 0x10) out1 = f;
            if (out2 == 0 && (state2[f] & 0x90) == 0x10) out2 = f;
        }
        ASSERT_NE(out1, 0u) << "player 1 took the exit";
        ASSERT_NE(out2, 0u) << "player 2 followed";
        EXPECT_GE(out2 - out1, 2 * runs - 2);
        EXPECT_LE(out2 - out1, 2 * runs + 2);
        EXPECT_EQ((state2[out2 - 1] & 0x80), 0x80) << "in play until then";
        ASSERT_FALSE(copies[out2].empty()) << "a copy where it stood";
        EXPECT_EQ(copies[out2].back().x, p2[out2 - 1].x);
        EXPECT_EQ(copies[out2].back().y, p2[out2 - 1].y);
        EXPECT_EQ(levelState[out2 - 1], 1);
        EXPECT_EQ(levelState[out2], 2) << "both players have left";
    }
};

TEST_F(WholeGamePartnerLeftBehind, ASecondHumanFollowsAfter250Runs) { leftBehind(1, false, 250); }

TEST_F(WholeGamePartnerLeftBehind, TheWalledInPartnerFollowsAfter30Runs) {
    leftBehind(game::frontend::kComputerPartnerMode, true, 30);
}

}  // namespace
