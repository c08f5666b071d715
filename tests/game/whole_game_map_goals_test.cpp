// The computer partner's goals in the synthetic level 1, with every routine real: the partner's
// goal words (from the partner parameters of the game data) name the kinds of special tile it
// heads for; it finds one by its tile rays, walks there round what stands in the way and collects
// it. And what reaches player 2 from the map: the surplus charges and the summons of the items
// player 1 collects, and a generator that waits while player 2 stands on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/loading/loading_vars.h"
#include "game/map/map.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace vxtest::whole_game;

// The goal bit the items of these scenarios carry in their goal masks.
constexpr uint16_t kScenarioGoalBit = 0x0004;

struct GoalCase {
    const char* name;
    uint16_t goalWords;  // all three of the partner's goal words
    bool wall;           // a wall between the partner and the item
    bool partnerMay;     // the item's partner flag: the partner may collect it
    bool walksThere;
    bool collects;
};

void PrintTo(const GoalCase& k, std::ostream* os) { *os << k.name; }

// The synthetic game with the partner parameters' first entry (the one every character's row
// names) giving `goals` as all three goal words.
vxtest::SyntheticGame gameWithGoals(uint16_t goals) {
    vxtest::SyntheticGame g = vxtest::buildSyntheticGame();
    vxtest::editGameData(g, [goals](levelfixture::GameData& d) {
        std::vector<uint8_t>& params = d.sections[levelfixture::kPartnerParams];
        for (size_t w = 0; w < 3; ++w) {
            params[2 * w] = static_cast<uint8_t>(goals >> 8);
            params[2 * w + 1] = static_cast<uint8_t>(goals);
        }
    });
    return g;
}

class PartnerGame : public vxtest::WholeGameLevelOne {
protected:
    explicit PartnerGame(uint16_t goals) : vxtest::WholeGameLevelOne(gameWithGoals(goals)) {}

    // As the front end leaves a new game of player 1 on the joystick with character 1 and player 2
    // with character 2 in control mode `mode2` (the computer partner unless told otherwise); then
    // level 1 until `frame`.
    void playWithPartner(uint64_t frame, uint16_t mode2 = game::frontend::kComputerPartnerMode) {
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame, [&] { return run_.enterLevelOneWithPartner(mode2); }));
        ASSERT_EQ(run_.frames, frame);
    }
};

class WholeGamePartnerGoals : public PartnerGame, public ::testing::WithParamInterface<GoalCase> {
protected:
    WholeGamePartnerGoals() : PartnerGame(GetParam().goalWords) {}
};

// Goal bit 0 names the pickups lying about; without it the partner leaves them.
class WholeGamePartnerPickups : public PartnerGame, public ::testing::WithParamInterface<bool> {
protected:
    WholeGamePartnerPickups() : PartnerGame(GetParam() ? 0x0001 : 0x0000) {}
};

// The partner first shoots the level's enemy, then looks for goals. An item
// of goal bit 2 lies five tiles above the partner (a gold item of 5); with `wall`, a wall of three
// tiles stands across the way two tiles above it. Player 1 stands still all along.
TEST_P(WholeGamePartnerGoals, ThePartnerHeadsForAnItemItsGoalsName) {
    const GoalCase& k = GetParam();
    const uint32_t p2 = var(flow::kPlayer2Entity);
    uint16_t itemColumn = 0, itemRow = 0, covered = 0;
    std::map<uint64_t, uint32_t> funds;
    std::map<uint64_t, int> x2, y2;
    run_.onFrame = [&](uint64_t f) {
        if (f == kArenaFrame) {
            const auto c = static_cast<uint16_t>((readWord(p2 + vars::kEntityX) + 8) / 16);
            const auto r = static_cast<uint16_t>((readWord(p2 + vars::kEntityY) + 8) / 16);
            itemColumn = c;
            itemRow = static_cast<uint16_t>(r - 5);
            covered = vxtest::arenaTileAt(itemColumn, itemRow);
            std::vector<vxtest::ArenaWall> walls;
            if (k.wall) walls.push_back({static_cast<uint16_t>(c - 1), static_cast<uint16_t>(r - 2), 3, 1});
            std::string error;
            EXPECT_TRUE(vxtest::buildArena(walls, {}, &error)) << error;
            const vxtest::ArenaItem items[] = {{itemColumn, itemRow, game::map::entry::kCollectGold5, 1}};
            vxtest::placeItems(items);
            // The item's goal mask: the seventh of the special tiles' tables.
            writeByte(readLong(var(game::loading::kSpecialTileKinds) + 24), static_cast<uint8_t>(kScenarioGoalBit));
            writeByte(readLong(var(game::loading::kSpecialTileKinds) + 4), k.partnerMay ? 1 : 0);
        }
        funds[f] = readLong(var(flow::kPartyFunds));
        x2[f] = readWord(p2 + vars::kEntityX);
        y2[f] = readWord(p2 + vars::kEntityY);
    };
    playWithPartner(800);
    int highest = y2[kArenaFrame];
    for (const auto& [f, y] : y2) {
        if (f >= kArenaFrame) highest = std::min(highest, y);
    }
    const uint32_t score2 = readLong(var(flow::kPlayerScore + 4)) & 0x7FFFFFFF;
    if (k.walksThere) {
        EXPECT_LT(highest, 16 * (itemRow + 1)) << "the partner stepped onto the item's row";
    } else {
        EXPECT_GT(highest, 16 * (itemRow + 3)) << "the partner kept near player 1";
    }
    if (!k.collects) {
        EXPECT_EQ(vxtest::arenaTileAt(itemColumn, itemRow) & 0x3800, 0x3000) << "the item still lies there";
        EXPECT_EQ(funds[800], 0u);
        EXPECT_EQ(score2, 0x101u) << "the level's enemy, which the partner shot first";
        return;
    }
    EXPECT_EQ(vxtest::arenaTileAt(itemColumn, itemRow), covered) << "the partner collected the item";
    EXPECT_EQ(funds[800], 5u);
    EXPECT_EQ(score2, 0x102u) << "the enemy, and the item's point to the partner";
    EXPECT_EQ(readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF, 0u);
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGamePartnerGoals,
                         ::testing::Values(GoalCase{"OpenFloor", kScenarioGoalBit, false, true, true, true},
                                           GoalCase{"RoundAWall", kScenarioGoalBit, true, true, true, true},
                                           GoalCase{"NotThePartners", kScenarioGoalBit, false, false, true, false},
                                           GoalCase{"OtherGoals", 0x0008, false, true, false, false}),
                         [](const ::testing::TestParamInfo<GoalCase>& i) { return std::string(i.param.name); });

// The partner shoots the level's enemy, which leaves a pickup worth 7 where it stood, four tiles
// right of the partner; with goal bit 0 the partner walks there and picks it up for the party's
// funds, without it the pickup lies on while player 1 stands.
TEST_P(WholeGamePartnerPickups, ThePartnerPicksUpWhatTheEnemyLeaves) {
    const bool wanted = GetParam();
    const uint32_t p2 = var(flow::kPlayer2Entity);
    std::map<uint64_t, uint32_t> funds;
    std::map<uint64_t, int> pickups, x2;
    run_.onFrame = [&](uint64_t f) {
        if (f == kArenaFrame) {
            std::string error;
            EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
        }
        int n = 0;
        for (int i = 0; i < vars::kEnemyPoolSize; ++i) {
            const uint32_t e = vxtest::enemyPoolRecord(i);
            n += (readByte(e + vars::kEntityStateFlags) & 0x80) != 0 && readByte(e + vars::kEntityClass) == 0x30;
        }
        pickups[f] = n;
        funds[f] = readLong(var(flow::kPartyFunds));
        x2[f] = readWord(p2 + vars::kEntityX);
    };
    playWithPartner(600);
    ASSERT_EQ(pickups[420], 1) << "the enemy left its pickup";
    EXPECT_EQ(funds[420], 0u);
    EXPECT_EQ(pickups[600], wanted ? 0 : 1);
    EXPECT_EQ(funds[600], wanted ? 7u : 0u);
    int rightmost = 0;
    for (const auto& [f, x] : x2) {
        if (f >= kArenaFrame) rightmost = std::max(rightmost, x);
    }
    if (wanted) {
        EXPECT_GE(rightmost + 16, 440) << "the partner walked onto the pickup";
    } else {
        EXPECT_LE(rightmost, 400) << "the partner stayed by player 1";
    }
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGamePartnerPickups, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "Wanted" : "NotWanted"); });

// Player 2, which has no goals, as the computer partner or as a second human on the joystick in
// port 0 that stands still.
class WholeGamePartnerItems : public PartnerGame, public ::testing::WithParamInterface<bool> {
protected:
    WholeGamePartnerItems() : PartnerGame(0) {}
};

// Player 1 walks up two rows and then right over eight special-charge items and a summoning item.
// Its charges stop at six; the last two go to player 2 when it is the computer partner, and are
// lost for a human player 2. The summoning item brings player 2 onto player 1 (the partner follows
// player 1 anyway; the human has stood still at the start).
TEST_P(WholeGamePartnerItems, SurplusChargesGoToThePartnerAndTheSummonBringsPlayerTwo) {
    namespace mp = game::map::entry;
    constexpr uint16_t kPort0Joystick = 1;
    const bool partner = GetParam();
    const uint32_t p1 = var(flow::kPlayer1Entity), p2 = var(flow::kPlayer2Entity);
    run_.script.insert(run_.script.end(), {{390, false, 0x100 /* up */}, {422, false, 3 /* right */}, {640, false, 0}});
    uint16_t c = 0, r = 0;
    std::map<uint64_t, int> charges1, charges2, distance;
    std::map<uint64_t, uint16_t> summonTile;
    run_.onFrame = [&](uint64_t f) {
        if (f == kArenaFrame) {
            c = static_cast<uint16_t>(readWord(p1 + vars::kEntityX) / 16);
            r = static_cast<uint16_t>(readWord(p1 + vars::kEntityY) / 16);
            std::vector<vxtest::ArenaItem> items;
            for (uint16_t i = 0; i < 8; ++i) items.push_back({static_cast<uint16_t>(c + 2 + i), static_cast<uint16_t>(r - 2), mp::kAddSpecialCharge});
            items.push_back({static_cast<uint16_t>(c + 10), static_cast<uint16_t>(r - 2), mp::kSummonOtherPlayer});
            std::string error;
            EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
            vxtest::placeItems(items);
        }
        charges1[f] = readByte(p1 + vars::kEntitySpecialCharges);
        charges2[f] = readByte(p2 + vars::kEntitySpecialCharges);
        distance[f] = std::max(std::abs(readWord(p1 + vars::kEntityX) - readWord(p2 + vars::kEntityX)),
                               std::abs(readWord(p1 + vars::kEntityY) - readWord(p2 + vars::kEntityY)));
        if (f > kArenaFrame) summonTile[f] = vxtest::arenaTileAt(static_cast<uint16_t>(c + 10), static_cast<uint16_t>(r - 2));
    };
    playWithPartner(680, partner ? game::frontend::kComputerPartnerMode : kPort0Joystick);
    EXPECT_EQ(charges1[kArenaFrame + 1], 0);
    EXPECT_EQ(charges2[kArenaFrame + 1], 0);
    uint64_t summoned = 0;
    for (const auto& [f, t] : summonTile) {
        if (summoned == 0 && (t & 0x3800) != 0x3000) summoned = f;
    }
    ASSERT_NE(summoned, 0u) << "player 1 collected the summoning item";
    EXPECT_EQ(charges1[summoned], 6) << "player 1's charges stop at six";
    EXPECT_EQ(charges2[summoned], partner ? 2 : 0) << "the two more go to the partner only";
    if (!partner) {
        EXPECT_GT(distance[summoned - 1], 100) << "player 2 stood where it started";
    }
    EXPECT_EQ(distance[summoned], 0) << "player 2 is brought onto player 1";
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGamePartnerItems, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "Partner" : "SecondHuman"); });

// A human player 2 on the joystick in port 0, standing still; the parameter: a generator under it.
class WholeGameSecondPlayerGenerator : public PartnerGame, public ::testing::WithParamInterface<bool> {
protected:
    WholeGameSecondPlayerGenerator() : PartnerGame(0) {}
};

// A generator under a human player 2, who stands still where it entered, while player 1 stands
// apart: the generator brings no enemy while player 2 is on its tiles. The same generator four
// tiles further up, off both players, brings its first at once.
TEST_P(WholeGameSecondPlayerGenerator, BringsNothingWhilePlayerTwoStandsOnIt) {
    constexpr uint16_t kPort0Joystick = 1;
    const bool underPlayerTwo = GetParam();
    const uint32_t p2 = var(flow::kPlayer2Entity);
    std::map<uint64_t, int> brought;
    run_.onFrame = [&](uint64_t f) {
        if (f == kArenaFrame) {
            const auto c = static_cast<uint16_t>((readWord(p2 + vars::kEntityX) + 8) / 16);
            const auto r = static_cast<uint16_t>((readWord(p2 + vars::kEntityY) + 8) / 16);
            vxtest::ArenaEnemy kind{0, 0, 0};
            kind.behaviour = game::behaviours::entry::kEmptyBehaviour;
            kind.parked = false;
            const vxtest::ArenaEnemy enemies[] = {kind};
            std::string error;
            EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
            // Its 3 by 3 tiles hold player 2's middle, or lie above it.
            vxtest::placeGenerator(static_cast<uint16_t>(c - 1), static_cast<uint16_t>(underPlayerTwo ? r - 1 : r - 5), 0, 30);
        }
        int n = 0;
        for (int i = 0; i < vars::kEnemyPoolSize; ++i) {
            const uint32_t e = vxtest::enemyPoolRecord(i);
            n += (readByte(e + vars::kEntityStateFlags) & 0x80) != 0 && readByte(e + vars::kEntityType) == 2;
        }
        brought[f] = n;
    };
    playWithPartner(460, kPort0Joystick);
    EXPECT_EQ(brought[kArenaFrame], 0);
    EXPECT_EQ(brought[460], underPlayerTwo ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGameSecondPlayerGenerator, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "UnderPlayerTwo" : "AbovePlayerTwo"); });

}  // namespace
