// Weapons in the whole game whose shots depend on the shooter's power, and the eight-way volley
// an animation script fires: the synthetic level 1 with the arena's weapon kinds (synthetic_enemies.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/weapons/weapons.h"
#include "tests/game/whole_game_arena_fixture.h"
#include "tests/harness/synthetic_behaviours.h"

namespace {

using namespace vxtest::arena_fixture;
namespace be = game::behaviours::entry;

using WholeGameWeapons = WholeGameArena;

// The arena's weapon kinds of the first fan (capped at power 16) and the powered twin spread.
constexpr uint8_t kFanKind = 4, kTwinSpreadKind = 10;


// Player 1, walled in a room, fires once at each power: the fan puts out one shot below
// power 4, two from 4, three from 8 and four from 12 (and no more past its cap); the powered twin
// spread one below 4 and two from there. The kind and the power are stored two frames before each press, as the weapon and
// power items store them.
TEST_F(WholeGameWeapons, TheFanWidensWithThePower) {
    struct Case {
        uint8_t kind;
        uint16_t power;
        int shots;
    };
    const std::vector<Case> cases = {{kFanKind, 3, 1},  {kFanKind, 4, 2},        {kFanKind, 7, 2},        {kFanKind, 8, 3},
                                     {kFanKind, 11, 3}, {kFanKind, 12, 4},       {kFanKind, 40, 4},       {kTwinSpreadKind, 3, 1},
                                     {kTwinSpreadKind, 4, 2}, {kTwinSpreadKind, 13, 2}};
    constexpr uint64_t kFirst = 400, kEach = 16;
    for (size_t k = 0; k < cases.size(); ++k) {
        run_.script.push_back({kFirst + kEach * k, true, 0});
        run_.script.push_back({kFirst + kEach * k + 3, false, 0});
    }
    std::vector<int> spawned(cases.size(), 0);
    std::vector<bool> was(50, false);
    const uint32_t p1 = var(flow::kPlayer1Entity);
    play(kFirst + kEach * cases.size(), [&](uint16_t c, uint16_t r) {
        const auto at = [](int v) { return static_cast<uint16_t>(v); };
        // Wide enough that the widest fan's outer shot starts clear of the walls.
        const vxtest::ArenaWall walls[] = {{at(c - 5), at(r - 4), 11, 1}, {at(c - 5), at(r + 4), 11, 1},
                                           {at(c - 5), at(r - 3), 1, 7},  {at(c + 5), at(r - 3), 1, 7}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, {}, &error)) << error;
    }, [&](uint64_t f) {
        if (f < kFirst - 2) return;
        const size_t k = static_cast<size_t>((f - (kFirst - 2)) / kEach);
        if (k >= cases.size()) return;
        if ((f - (kFirst - 2)) % kEach == 0) {
            writeByte(p1 + vars::kEntityWeaponKind, cases[k].kind);
            writeWord(p1 + vars::kEntityWeaponPower, cases[k].power);
        }
        writeByte(p1 + vars::kEntityShotRange, 2);  // short-lived shots keep the pool open
        for (int i = 0; i < 50; ++i) {
            const bool on = active(shotRecord(i));
            if (on && !was[static_cast<size_t>(i)]) ++spawned[k];
            was[static_cast<size_t>(i)] = on;
        }
    });
    for (size_t k = 0; k < cases.size(); ++k) {
        EXPECT_EQ(spawned[k], cases[k].shots) << "kind " << int{cases[k].kind} << " at power " << cases[k].power;
    }
}

// An enemy whose standing animation calls the routine that fires its weapon once in each of the
// eight directions at the set power: after every pause of its script eight shots fly out at once,
// eight ways.
TEST_F(WholeGameWeapons, AScriptFiresTheWeaponEightWays) {
    std::map<uint64_t, std::set<int>> added;  // the directions of the shots new in a frame
    std::set<uint32_t> before;
    play(480, [&](uint16_t c, uint16_t r) {
        const vxtest::ArenaEnemy enemies[] = {
            {be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c - 6)), static_cast<uint16_t>(16 * (r - 3)), 1, 8, 2, 20}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        vxtest::useEightWayVolleyAnimations(0);
    }, [&](uint64_t f) {
        std::set<uint32_t> now;
        for (int i = 0; i < 50; ++i) {
            const uint32_t s = shotRecord(i);
            if (!active(s)) continue;
            now.insert(s);
            if (!before.contains(s)) {
                added[f].insert(static_cast<int16_t>(readWord(s + vars::kEntityStepX)) * 1000 +
                                static_cast<int16_t>(readWord(s + vars::kEntityStepY)));
            }
        }
        before = now;
    });
    std::vector<uint64_t> volleys;
    for (const auto& [f, ds] : added) {
        if (ds.size() == 8u) volleys.push_back(f);
    }
    ASSERT_EQ(volleys.size(), 2u) << "two volleys of eight ways";
    // The script's pause between them: its frames, each two of the display's.
    EXPECT_EQ(volleys[1] - volleys[0], static_cast<uint64_t>(2 * vxtest::kVolleyPause));
}

}  // namespace
