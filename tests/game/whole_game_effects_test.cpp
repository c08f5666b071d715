// Entities, their scripts and their effects in the whole game, with every routine real: an enemy
// whose script uses every command the interpreter serves; the effects that shots, gates and
// scripts leave; what a shot does to what it hits by type; a generator's spawn gate; the exits'
// styles, an exit opened by an activation with its marker, the summoning item and the final
// stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <span>
#include <set>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/entities/entities_vars.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontend_vars.h"
#include "game/loading/loading_vars.h"
#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "game/players/players.h"
#include "game/update/update_vars.h"
#include "game/weapons/weapons_vars.h"
#include "tests/game/whole_game_arena_fixture.h"
#include "tests/harness/synthetic_effects.h"

namespace {

using namespace vxtest::arena_fixture;
namespace be = game::behaviours::entry;
namespace upd = game::update;

struct Look {
    int x, y, frame;
    bool drawn;
    bool operator==(const Look&) const = default;
};

// Runs of `looks` equal to `round`, one after another from the first look of the round.
int roundsPlayed(const std::vector<Look>& looks, const std::vector<Look>& round) {
    size_t i = 0;
    while (i < looks.size() && !(looks[i] == round[0])) ++i;
    int rounds = 0;
    for (; i + round.size() <= looks.size(); i += round.size()) {
        for (size_t k = 0; k < round.size(); ++k) {
            if (!(looks[i + k] == round[k])) return rounds;
        }
        ++rounds;
    }
    return rounds;
}

// An enemy plays the command round (see useCommandRound) about player 1, who stands still: frame
// by frame it is where each command puts it and shows the frame each gives; at the round's end
// the column effect stands above it in three parts. Round after round the same.
TEST_F(WholeGameArena, AnEnemyPlaysEveryScriptCommand) {
    std::vector<Look> looks;
    int cameraX = -1, cameraY = -1;
    bool cameraMoved = false;
    std::set<int> columnParts;
    vxtest::CommandRound round{};
    play(520, [&](uint16_t c, uint16_t r) {
        const vxtest::ArenaEnemy enemies[] = {{be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c + 3)), static_cast<uint16_t>(16 * (r - 3))}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        round = {static_cast<uint16_t>(16 * (c + 4)), static_cast<uint16_t>(16 * (r - 2)), 200, 60};
        EXPECT_TRUE(vxtest::useCommandRound(0, round, &error)) << error;
    }, [&](uint64_t) {
        const int rec = vxtest::arenaEnemyRecord(0);
        if (rec < 0) return;
        const uint32_t e = vxtest::enemyPoolRecord(rec);
        const Look l{readWord(e + vars::kEntityX), readWord(e + vars::kEntityY), readWord(e + vars::kEntityFrame),
                     (readByte(e + vars::kEntityStateFlags) & 0x40) != 0};
        if (looks.empty() || !(looks.back() == l)) looks.push_back(l);
        const int cx = readWord(var(vars::kCameraX)), cy = readWord(var(vars::kCameraY));
        cameraMoved = cameraMoved || (cameraX >= 0 && (cx != cameraX || cy != cameraY));
        cameraX = cx;
        cameraY = cy;
        for (int i = 0; i < vars::kEffectPoolSize; ++i) {
            const uint32_t fx = var(vars::kEffectPool + i * vars::kEntityRecordSize);
            if ((readByte(fx + vars::kEntityStateFlags) & 0x80) == 0 || readWord(fx + vars::kEntityX) != l.x) continue;
            const int rise = l.y - readWord(fx + vars::kEntityY);
            if (rise == 32 || rise == 80 || rise == 128) columnParts.insert(rise);
        }
    });
    ASSERT_FALSE(cameraMoved) << "the view's place is part of the expected positions";
    const int x = round.x, y = round.y;
    const int vx = cameraX + round.viewX, vy = cameraY + round.viewY;
    const std::vector<Look> expected = {
        {x, y, 1, true},                                                  // put at (x, y), frame 1
        {x, y, 3, true},                                                  // the subroutine's frame
        {x + 2, y, 3, true}, {x + 4, y, 3, true}, {x + 6, y, 3, true}, {x + 8, y, 3, true},  // 0 to 3
        {x + 8, y + 2, 3, true}, {x + 8, y + 4, 3, true}, {x + 8, y + 6, 3, true},          // 5 down to 3
        {x + 8, y + 6, 6, true},                                          // frame + 3
        {vx - 6, vy - 3, 6, true},                                        // from the view's corner
        {vx - 10, vy - 5, 2, true}, {vx - 14, vy - 7, 2, true},           // two thirds of (-6, -3)
        {vx - 14, vy - 7, 2, false},                                      // hidden
        {vx - 14, vy - 7, 2, true},                                       // shown again, the column
    };
    EXPECT_GE(roundsPlayed(looks, expected), 3) << "the rounds differ from the script's";
    EXPECT_EQ(columnParts, (std::set<int>{32, 80, 128})) << "the column's three parts above the enemy";
}

}  // namespace

namespace {

struct ImpactCase {
    const char* name;
    uint16_t impactKind;  // of the turret's weapon record
    bool raised;          // the turret stands on a floor of height layer 3
    uint32_t script;      // the effect's first script word
};

void PrintTo(const ImpactCase& k, std::ostream* os) { *os << k.name; }

class WholeGameImpact : public WholeGameArena, public ::testing::WithParamInterface<ImpactCase> {};

// A turret right of player 1 fires shots of one tile's range at it: each shot, at the end of its
// range, leaves the impact effect its weapon names where it ended, every time.
TEST_P(WholeGameImpact, TheShotEndsInItsImpactEffect) {
    const ImpactCase& k = GetParam();
    struct Seen {
        uint64_t frame;
        int x, y;
    };
    std::vector<Seen> shotEnds, impacts;
    // The hotspot of the record at `e`: its position plus its size class's offset.
    const auto hotspotOf = [](uint32_t e, uint64_t f) {
        const uint32_t offset = game::vars::kHotspotOffsets + 4 * readWord(e + vars::kEntitySizeClass);
        return Seen{f, readWord(e + vars::kEntityX) + static_cast<int16_t>(readWord(offset)),
                    readWord(e + vars::kEntityY) + static_cast<int16_t>(readWord(offset + 2))};
    };
    std::vector<bool> shotWas(50, false), effectWas(vars::kEffectPoolSize, false);
    std::vector<Seen> shotAt(50, Seen{0, 0, 0});
    uint32_t otherScripts = 0;
    play(560, [&](uint16_t c, uint16_t r) {
        const auto column = static_cast<uint16_t>(c + 5);
        vxtest::ArenaEnemy turret{be::kTurretBehaviour, static_cast<uint16_t>(16 * column), static_cast<uint16_t>(16 * r)};
        turret.weaponKind = 2;
        turret.shotRange = 1;
        const vxtest::ArenaEnemy enemies[] = {turret};
        const vxtest::ArenaWall raised[] = {{column, r, 1, 1, vxtest::kArenaHighFloorTile}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(k.raised ? std::span<const vxtest::ArenaWall>(raised) : std::span<const vxtest::ArenaWall>(),
                                       enemies, &error)) << error;
        // Weapon kind 2's record: its impact kind.
        writeWord(readLong(var(vars::kWeaponDefsPtr)) + 10 + game::weapons::kWeaponImpactKind, k.impactKind);
    }, [&](uint64_t f) {
        for (size_t i = 0; i < 50; ++i) {
            const uint32_t s = var(game::flow::kShotPool + static_cast<int32_t>(i) * vars::kEntityRecordSize);
            const bool on = (readByte(s + vars::kEntityStateFlags) & 0x80) != 0 && readByte(s + vars::kEntityType) == 2;
            if (on) shotAt[i] = {f, readWord(s + vars::kEntityX), readWord(s + vars::kEntityY)};
            // An ended shot's record keeps the place its impact was put at until it is handed out again.
            if (!on && shotWas[i]) shotEnds.push_back(hotspotOf(s, f));
            shotWas[i] = on;
        }
        for (size_t i = 0; i < effectWas.size(); ++i) {
            const uint32_t fx = var(vars::kEffectPool + static_cast<int32_t>(i) * vars::kEntityRecordSize);
            const bool on = (readByte(fx + vars::kEntityStateFlags) & 0x80) != 0;
            if (on && !effectWas[i]) {
                // Its script has run its first frame: the first word's frame step is behind it.
                const uint32_t script = readLong(fx + vars::kEntityScriptPtr);
                if (script >= k.script && script < k.script + 0x20) {
                    impacts.push_back(hotspotOf(fx, f));
                } else {
                    ++otherScripts;
                }
            }
            effectWas[i] = on;
        }
    });
    ASSERT_GE(shotEnds.size(), 3u) << "the turret fired";
    EXPECT_EQ(otherScripts, 0u) << "no other effect";
    ASSERT_GE(impacts.size(), shotEnds.size() - 1) << "an impact for every shot that ended";
    for (size_t i = 0; i + 1 < shotEnds.size(); ++i) {
        const Seen& end = shotEnds[i];
        const Seen& fx = impacts[i];
        EXPECT_LE(fx.frame - end.frame, 2u) << "impact " << i << " comes as its shot ends";
        // The effect's graphics are placed so that its hotspot lies on the shot's.
        EXPECT_EQ(fx.x, end.x) << "impact " << i;
        EXPECT_EQ(fx.y, end.y) << "impact " << i;
        EXPECT_LT(end.x, 16 * (readWord(var(game::flow::kPlayer1Entity + vars::kEntityX)) / 16 + 5)) << "the shot flew toward player 1";
    }
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGameImpact,
                         ::testing::Values(ImpactCase{"KindSixIsTheBurstH", 6, false, upd::kEffectScriptH},
                                           ImpactCase{"KindTwelveOnItsOwnLayerIsC", 12, false, upd::kEffectScriptC},
                                           ImpactCase{"KindTwelveOverLowerGroundIsH", 12, true, upd::kEffectScriptH}),
                         [](const ::testing::TestParamInfo<ImpactCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

struct BurstCase {
    const char* name;
    uint8_t burstDirection;
    uint32_t script;  // the effect's first script word
    int dx, dy;       // where the effect's graphics go, from the gate's top left, in pixels
};

void PrintTo(const BurstCase& k, std::ostream* os) { *os << k.name; }

class WholeGameGateBurst : public WholeGameArena, public ::testing::WithParamInterface<BurstCase> {};

// Player 1 walks right over a hidden trigger whose group opens a gate above: in the frame the
// gate's cells go back to floor, one effect appears beside the gate, the one its burst byte
// names, offset by the burst direction's entry in the image's table (in tiles): direction 1 two
// tiles right and one up, direction 2 one left and one down.
TEST_P(WholeGameGateBurst, TheGateOpensWithItsBurst) {
    const BurstCase& k = GetParam();
    constexpr uint16_t kGroup = 5;
    run_.script.push_back({390, false, 3 /* right */});
    run_.script.push_back({420, false, 0});
    uint16_t gateColumn = 0, gateRow = 0;
    uint64_t opened = 0;
    struct Effect {
        uint64_t frame;
        int x, y;
        uint32_t script;
    };
    std::vector<Effect> effects;
    std::vector<bool> effectWas(vars::kEffectPoolSize, false);
    play(440, [&](uint16_t c, uint16_t r) {
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
        const int16_t offsets[2][2] = {{2, -1}, {-1, 1}};
        for (uint32_t d = 0; d < 2; ++d) {
            writeWord(game::map::kGateBurstOffsets + 4 * (d + 1), static_cast<uint16_t>(offsets[d][0]));
            writeWord(game::map::kGateBurstOffsets + 4 * (d + 1) + 2, static_cast<uint16_t>(offsets[d][1]));
        }
        vxtest::placeHiddenTrigger(static_cast<uint16_t>(c + 2), r, kGroup);
        gateColumn = static_cast<uint16_t>(c + 1);
        gateRow = static_cast<uint16_t>(r - 5);
        vxtest::placeGroupGate(gateColumn, gateRow, kGroup, k.burstDirection);
    }, [&](uint64_t f) {
        for (size_t i = 0; i < effectWas.size(); ++i) {
            const uint32_t fx = var(vars::kEffectPool + static_cast<int32_t>(i) * vars::kEntityRecordSize);
            const bool on = (readByte(fx + vars::kEntityStateFlags) & 0x80) != 0;
            if (on && !effectWas[i]) {
                effects.push_back({f, readWord(fx + vars::kEntityX) - 16 * gateColumn, readWord(fx + vars::kEntityY) - 16 * gateRow,
                                   readLong(fx + vars::kEntityScriptPtr)});
            }
            effectWas[i] = on;
        }
        if (opened == 0 && vxtest::arenaTileAt(gateColumn, gateRow) != 0x2801) opened = f;
    });
    ASSERT_NE(opened, 0u) << "the gate opened";
    EXPECT_EQ(vxtest::arenaTileAt(static_cast<uint16_t>(gateColumn + 2), static_cast<uint16_t>(gateRow + 2)), 0x0001);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].frame, opened);
    EXPECT_EQ(effects[0].script, k.script);
    EXPECT_EQ(effects[0].x, k.dx);
    EXPECT_EQ(effects[0].y, k.dy);
}

// Effect E's point is 6 and 10 pixels into the tile, D's 10 and 13; E's graphics (the first effect
// sprite) lie 8 pixels up and left of the point, D's (the second) 16.
INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGameGateBurst,
                         ::testing::Values(BurstCase{"SideBurstIsE", 0x01, upd::kEffectScriptE, 32 + 6 - 8, -16 + 10 - 8},
                                           BurstCase{"CentreBurstIsD", 0x12, upd::kEffectScriptD, -16 + 10 - 16, 16 + 13 - 16}),
                         [](const ::testing::TestParamInfo<BurstCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

struct CountedCase {
    const char* name;
    int standing;  // enemies parked about player 1 besides the level's own
    int brought;
};

void PrintTo(const CountedCase& k, std::ostream* os) { *os << k.name; }

class WholeGameCountedGenerator : public WholeGameArena, public ::testing::WithParamInterface<CountedCase> {};

// A generator allowed two enemies with a wait of 20 gate turns brings the first after one wait,
// the second about 54 frames later (a gate turn every second turn of the three turns in four game
// frames, a game frame every second picture), and then goes. With the enemy pool full it brings none
// and stays.
TEST_P(WholeGameCountedGenerator, BringsItsCountThenGoes) {
    const CountedCase& k = GetParam();
    std::map<uint64_t, int> count;
    uint32_t objectList = 0;
    std::map<uint64_t, uint32_t> object;
    play(640, [&](uint16_t c, uint16_t r) {
        std::vector<vxtest::ArenaEnemy> enemies;
        vxtest::ArenaEnemy brought{be::kEmptyBehaviour, 0, 0};
        brought.parked = false;
        enemies.push_back(brought);
        for (int i = 0; i < k.standing; ++i) {
            enemies.push_back({be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c - 6 + i % 10)), static_cast<uint16_t>(16 * (r + 2 + i / 10))});
        }
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        vxtest::placeCountedGenerator(static_cast<uint16_t>(c + 4), static_cast<uint16_t>(r - 4), 0, 2, 20);
        objectList = readLong(var(game::loading::kHazardListPtr));
    }, [&](uint64_t f) {
        int n = 0;
        for (int i = 0; i < vars::kEnemyPoolSize; ++i) {
            const uint32_t e = vxtest::enemyPoolRecord(i);
            if ((readByte(e + vars::kEntityStateFlags) & 0x80) != 0 && readByte(e + vars::kEntityType) == 2) ++n;
        }
        count[f] = n;
        object[f] = readLong(objectList + 4);
    });
    std::vector<uint64_t> arrivals;
    for (const auto& [f, n] : count) {
        const int before = count.count(f - 1) != 0 ? count[f - 1] : 0;
        for (int i = before; i < n; ++i) arrivals.push_back(f);
    }
    ASSERT_EQ(arrivals.size(), static_cast<size_t>(k.brought));
    if (k.brought == 0) {
        EXPECT_NE(object[639], 0u) << "the object stays, waiting for room";
        return;
    }
    EXPECT_GE(arrivals[0], kArenaFrame + 50) << "the first after one wait";
    EXPECT_LE(arrivals[0], kArenaFrame + 58);
    // 20 gate turns over 40 turns: 52 to 54 pictures by where the turns fall among the frames.
    EXPECT_GE(arrivals[1] - arrivals[0], 52u);
    EXPECT_LE(arrivals[1] - arrivals[0], 56u);
    EXPECT_NE(object[arrivals[1] - 1], 0u);
    EXPECT_EQ(object[arrivals[1]], 0u) << "the count used up, the object goes";
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGameCountedGenerator,
                         ::testing::Values(CountedCase{"WithRoom", 0, 2}, CountedCase{"ThePoolFull", 19, 0}),
                         [](const ::testing::TestParamInfo<CountedCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

struct ExitStyleCase {
    const char* name;
    uint16_t style;  // the exit's style word
    bool ditheredCopy;
};

void PrintTo(const ExitStyleCase& k, std::ostream* os) { *os << k.name; }

class WholeGameExitStyle : public WholeGameArena, public ::testing::WithParamInterface<ExitStyleCase> {};

// Player 1 walks down into level 1's exit gate. An exit of style 0 takes it out in the vanishing
// effect; any other style leaves in its place a copy of it, raised one tile, that fades out
// through the dither levels and then goes.
TEST_P(WholeGameExitStyle, PlayerOneLeavesThroughTheExitInItsStyle) {
    const ExitStyleCase& k = GetParam();
    run_.script.push_back({384, false, 1 /* down */});
    const uint32_t p1 = var(game::flow::kPlayer1Entity);
    uint64_t left = 0;
    int leftX = -1, leftY = -1;
    struct Copy {
        uint64_t frame;
        int x, y, ditherLevel;
        uint32_t linked, behaviour;
    };
    std::map<uint64_t, Copy> copies;
    std::vector<uint32_t> newScripts;
    std::vector<bool> effectWas(vars::kEffectPoolSize, false);
    play(520, [&](uint16_t, uint16_t) {
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
        writeWord(readLong(var(vars::kExitTablePtr)) + game::map::kExitStyle, k.style);
    }, [&](uint64_t f) {
        if (left == 0 && (readByte(p1 + vars::kEntityStateFlags) & 0x90) == 0x10) {
            left = f;
            leftX = readWord(p1 + vars::kEntityX);
            leftY = readWord(p1 + vars::kEntityY);
        }
        for (size_t i = 0; i < effectWas.size(); ++i) {
            const uint32_t fx = var(vars::kEffectPool + static_cast<int32_t>(i) * vars::kEntityRecordSize);
            const bool on = (readByte(fx + vars::kEntityStateFlags) & 0x80) != 0;
            if (on && readLong(fx + vars::kEntityBehaviourPtr) == game::players::entry::kDitherFadeOutBehaviour) {
                copies[f] = {f, readWord(fx + vars::kEntityX), readWord(fx + vars::kEntityY),
                             static_cast<int8_t>(readByte(fx + vars::kEntityDitherLevel)), readLong(fx + vars::kEntityLinkedEntity),
                             readLong(fx + vars::kEntityBehaviourPtr)};
            } else if (on && !effectWas[i]) {
                newScripts.push_back(readLong(fx + vars::kEntityScriptPtr));
            }
            effectWas[i] = on;
        }
    });
    ASSERT_NE(left, 0u) << "player 1 walked through the gate";
    if (!k.ditheredCopy) {
        EXPECT_TRUE(copies.empty());
        ASSERT_EQ(newScripts.size(), 1u) << "the vanishing effect";
        EXPECT_EQ(newScripts[0], upd::kEffectScriptD);
        return;
    }
    EXPECT_TRUE(newScripts.empty()) << "no vanishing effect";
    ASSERT_TRUE(copies.count(left)) << "the copy comes as player 1 goes";
    const Copy& first = copies.at(left);
    EXPECT_EQ(first.x, leftX);
    EXPECT_EQ(first.y, leftY - 16) << "raised one tile";
    EXPECT_EQ(first.linked, p1);
    // One dither level a game frame, through the eight levels, and then it is gone.
    std::set<int> levels;
    int lastLevel = -1;
    uint64_t last = 0;
    for (const auto& [f, c] : copies) {
        EXPECT_GE(c.ditherLevel, lastLevel) << "frame " << f;
        lastLevel = c.ditherLevel;
        levels.insert(c.ditherLevel);
        last = f;
    }
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_LE(last, left + 17) << "the copy went after eight game frames";
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGameExitStyle,
                         ::testing::Values(ExitStyleCase{"StyleZeroVanishes", 0, false}, ExitStyleCase{"StyleOneFadesOut", 1, true}),
                         [](const ::testing::TestParamInfo<ExitStyleCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A scripted object near the view takes the level's parked activation target (an enemy of the
// activation-target type, parked far below) and counts it: the count reaches the threshold of an
// exit gate above player 1, whose cells go back to floor, its exit opens, and a marker for it
// takes a map-object slot over the gate, shown in the first 30 vertical blanks of each second.
TEST_F(WholeGameArena, AnActivationOpensAnExitGateWithItsMarker) {
    constexpr int kTarget = 5;  // type 2 + 5: the activation-target type
    uint16_t gateColumn = 0, gateRow = 0;
    uint32_t parkedTarget = 0;
    std::map<uint64_t, int> activations;
    std::map<uint64_t, bool> gateShut;
    play(460, [&](uint16_t c, uint16_t r) {
        std::vector<vxtest::ArenaEnemy> enemies;
        for (int n = 0; n <= kTarget; ++n) {
            vxtest::ArenaEnemy e{be::kEmptyBehaviour, static_cast<uint16_t>(16 * c), static_cast<uint16_t>(16 * (r + 40))};
            e.parked = n == kTarget;
            enemies.push_back(e);
        }
        const uint32_t list = readLong(var(vars::kParkedListPtr));
        parkedTarget = list + static_cast<uint32_t>(readWord(var(vars::kParkedListCount))) * vars::kParkedSize;
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        gateColumn = static_cast<uint16_t>(c + 3);
        gateRow = static_cast<uint16_t>(r - 5);
        vxtest::placeExitGate(gateColumn, gateRow, 0, 1);
        const uint8_t script[] = {0 /* use the activation target */, 12 /* remove */};
        vxtest::placeObjectScript(static_cast<uint16_t>(c - 5), static_cast<uint16_t>(r - 5), script);
        // Markers show while the byte for the exits opened so far is non-zero: exit 0 alone.
        writeByte(game::entities::kExitMarkerShowTable + 1, 1);
        activations[kArenaFrame] = readWord(var(vars::kActivationsDone));
        gateShut[kArenaFrame] = vxtest::arenaTileAt(gateColumn, gateRow) == 0x2801;
    }, [&](uint64_t f) {
        activations[f] = readWord(var(vars::kActivationsDone));
        gateShut[f] = vxtest::arenaTileAt(gateColumn, gateRow) == 0x2801;
    });
    EXPECT_EQ(activations[kArenaFrame], 0);
    EXPECT_TRUE(gateShut[kArenaFrame]);
    // The object's first turn comes with the first game frame after it is placed; a game frame
    // takes two pictures, and which of them it starts on depends on how the level's start fell.
    uint64_t turn = 0;
    for (uint64_t f = kArenaFrame + 1; f <= kArenaFrame + 2 && turn == 0; ++f) {
        if (activations[f] != 0) turn = f;
    }
    ASSERT_NE(turn, 0u) << "the object takes the target at its first turn";
    EXPECT_EQ(activations[turn], 1);
    for (uint64_t f = kArenaFrame + 1; f < turn; ++f) EXPECT_TRUE(gateShut[f]) << "frame " << f;
    EXPECT_FALSE(gateShut[turn]) << "the gate opens at the same turn";
    EXPECT_EQ(activations[459], 1) << "once: the object went";
    EXPECT_EQ(readLong(parkedTarget), 0u) << "the target left the parked list";
    EXPECT_EQ(readByte(var(vars::kOpenExitBits)) & 1, 1) << "exit 0 is open";
    int markers = 0;
    for (uint32_t i = 0; i < game::entities::kMapObjectCount; ++i) {
        const uint32_t m = var(vars::kMapObjects) + game::entities::kMapObjectSize * i;
        if (static_cast<int32_t>(readLong(m)) == -1) continue;
        ++markers;
        EXPECT_EQ(readWord(m + game::entities::kMapObjectX), 16 * gateColumn + 8);
        EXPECT_EQ(readWord(m + game::entities::kMapObjectY), 16 * gateRow);
        EXPECT_EQ(readLong(m + game::entities::kMapObjectGraphics), readLong(var(game::loading::kSpriteSlot1)) + game::map::kExitMarkerFrames);
    }
    EXPECT_EQ(markers, 1);
}

}  // namespace

namespace {

// Level 1 with player 1 on the joystick and the computer partner, as the front end leaves a new
// game of characters 1 and 2; at the arena frame `arena` builds about player 1's tile.
class WholeGameWithPartner : public vxtest::WholeGameLevelOne {
protected:
    void play(uint64_t frame, const std::function<void(uint16_t, uint16_t)>& arena, const std::function<void(uint64_t)>& watch) {
        run_.onFrame = [&](uint64_t f) {
            if (f == kArenaFrame) {
                arena(static_cast<uint16_t>(readWord(var(vars::kPlayer1Entity + vars::kEntityX)) / 16),
                      static_cast<uint16_t>(readWord(var(vars::kPlayer1Entity + vars::kEntityY)) / 16));
            }
            if (f > kArenaFrame) watch(f);
        };
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame, [&] { return run_.enterLevelOneWithPartner(); }));
        ASSERT_EQ(run_.frames, frame);
    }
};

// Player 1 walks left onto a summoning item: the partner is brought onto player 1's place and
// materialises there through the dithered freeze, its dither level counted down from 8 a game
// frame each while it stands still; then it moves on its own again.
TEST_F(WholeGameWithPartner, TheSummoningItemBringsThePartnerOntoPlayerOne) {
    run_.script.push_back({384, false, 0x300 /* left */});
    run_.script.push_back({420, false, 0});
    const uint32_t p1 = var(vars::kPlayer1Entity), p2 = var(vars::kPlayer2Entity);
    uint16_t itemColumn = 0, itemRow = 0;
    struct Seen {
        int x, y, ditherLevel;
    };
    std::map<uint64_t, Seen> partner, leader;
    play(560, [&](uint16_t c, uint16_t r) {
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
        itemColumn = static_cast<uint16_t>(c - 2);
        itemRow = r;
        const vxtest::ArenaItem items[] = {{itemColumn, itemRow, game::map::entry::kSummonOtherPlayer}};
        vxtest::placeItems(items);
    }, [&](uint64_t f) {
        partner[f] = {readWord(p2 + vars::kEntityX), readWord(p2 + vars::kEntityY),
                      static_cast<int8_t>(readByte(p2 + vars::kEntityDitherLevel))};
        leader[f] = {readWord(p1 + vars::kEntityX), readWord(p1 + vars::kEntityY), 0};
    });
    ASSERT_NE(readByte(p2 + vars::kEntityStateFlags) & 0x80, 0) << "the partner plays";
    EXPECT_NE(vxtest::arenaTileAt(itemColumn, itemRow) & 0x3000, 0x3000) << "the item was collected";
    uint64_t summoned = 0;
    for (const auto& [f, s] : partner) {
        if (s.ditherLevel == 8) {
            summoned = f;
            break;
        }
    }
    ASSERT_NE(summoned, 0u) << "the partner never froze";
    EXPECT_EQ(partner[summoned].x, leader[summoned].x) << "brought onto player 1";
    EXPECT_EQ(partner[summoned].y, leader[summoned].y);
    std::vector<int> levels;
    for (uint64_t f = summoned; f < summoned + 24; ++f) {
        if (levels.empty() || levels.back() != partner[f].ditherLevel) levels.push_back(partner[f].ditherLevel);
        if (partner[f].ditherLevel >= 0) {
            EXPECT_EQ(partner[f].x, partner[summoned].x) << "held while it freezes, frame " << f;
            EXPECT_EQ(partner[f].y, partner[summoned].y) << "frame " << f;
        }
    }
    EXPECT_EQ(levels, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, -1})) << "a level a game frame, to the end mark";
    EXPECT_NE(partner[559].x, partner[summoned].x) << "free again, the partner moves on its own";
}

}  // namespace

namespace {

// The last level's exit 2 leads back into the last level: the final stage. The synthetic game has
// three levels, so level 1 is made the last one as the game itself would leave it there: its
// index and the loaded level's (as the level end and the level set-up store them) become 15, its
// exit gate names exit 2, and exit 2 of the level's table leads to level 15 ('P') at checkpoint 0.
// An enemy stands in view (the level's own, beside the players' entry) and an arena enemy lies
// parked far away. Player 1 walks down through the gate: as the level ends, every enemy, the
// parked ones too, is taken out, the final battle begins with the boss's record (the first column
// record) at energy 250, and player 1 comes back into the same level, which is not loaded again.
TEST_F(WholeGameArena, TheLastLevelsThirdExitStartsTheFinalBattle) {
    namespace flow = game::flow;
    run_.script.push_back({384, false, 1 /* down */});
    const uint32_t p1 = var(flow::kPlayer1Entity);
    uint32_t parkedFar = 0;
    uint64_t left = 0, battle = 0, back = 0;
    std::map<uint64_t, int> enemies;
    size_t levelLoads = 0;
    play(760, [&](uint16_t c, uint16_t r) {
        const uint32_t list = readLong(var(vars::kParkedListPtr));
        parkedFar = list + static_cast<uint32_t>(readWord(var(vars::kParkedListCount))) * vars::kParkedSize;
        const vxtest::ArenaEnemy far[] = {{be::kEmptyBehaviour, static_cast<uint16_t>(16 * c), static_cast<uint16_t>(16 * (r + 40))}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, far, &error)) << error;
        writeWord(var(vars::kLevelIndex), 15);
        writeWord(var(vars::kLoadedLevel), 15);
        const uint32_t exits = readLong(var(vars::kExitTablePtr));
        writeWord(exits + 2 * flow::kExitEntrySize + flow::kExitTargetLetter, 'P');
        writeWord(exits + 2 * flow::kExitEntrySize + flow::kExitCheckpoint, 0);
        const uint32_t gates = readLong(var(game::loading::kGateList));
        writeWord(gates + 4 + game::map::kGateFlags, 0xC000 | 2 << 8);
        levelLoads = std::count(run_.folder.requests.begin(), run_.folder.requests.end(), "ALEVEL.BIN");
    }, [&](uint64_t f) {
        const bool active = (readByte(p1 + vars::kEntityStateFlags) & 0x80) != 0;
        if (left == 0 && !active) left = f;
        if (battle == 0 && readByte(var(flow::kFinalBattleFlag)) == 0xFF) battle = f;
        if (battle != 0 && back == 0 && active) back = f;
        int n = 0;
        for (int i = 0; i < vars::kEnemyPoolSize; ++i) n += (readByte(vxtest::enemyPoolRecord(i) + vars::kEntityStateFlags) & 0x80) != 0;
        enemies[f] = n;
    });
    ASSERT_NE(left, 0u) << "player 1 walked through the gate";
    ASSERT_NE(battle, 0u) << "the final battle began";
    EXPECT_GE(enemies[left], 1) << "the level's enemy stood in view";
    EXPECT_EQ(enemies[battle], 0) << "every enemy taken out";
    EXPECT_EQ(readLong(parkedFar), 0u) << "the parked enemy too";
    EXPECT_EQ(readLong(var(flow::kBossEntityPtr)), var(vars::kColumnPool));
    EXPECT_EQ(readByte(var(vars::kColumnPool) + vars::kEntityEnergy), 250);
    ASSERT_NE(back, 0u) << "player 1 came back into the level";
    EXPECT_EQ(readWord(var(vars::kLevelIndex)), 15);
    EXPECT_EQ(static_cast<size_t>(std::count(run_.folder.requests.begin(), run_.folder.requests.end(), "ALEVEL.BIN")), levelLoads)
        << "the level is not loaded again";
}

}  // namespace

namespace {

struct ShotTypeCase {
    const char* name;
    uint8_t type;         // the turret's enemy type, which its shots carry
    uint8_t weaponPower;  // of the turret: the damage of its shots
    int dx, dy;           // how the hit moves player 1
    bool down;            // the hit takes player 1's last energy
};

void PrintTo(const ShotTypeCase& k, std::ostream* os) { *os << k.name; }

class WholeGameShotTypes : public WholeGameArena, public ::testing::WithParamInterface<ShotTypeCase> {};

// A turret five tiles right of player 1, who stands facing right (its speed 2), fires along the
// row: the shot takes its damage from player 1's energy and, by the type of the turret, pushes it:
// type 8 back to where it was last frame and 4 pixels down, type 16 backwards (speed + 2 against
// its facing), type 28 by speed + 2 in the direction the push table names for its facing (here
// up, with x taking the step negated). A shot stronger than player 1's energy brings it down.
TEST_P(WholeGameShotTypes, TheTurretsShotHitsPlayerOne) {
    const ShotTypeCase& k = GetParam();
    run_.script.push_back({364, false, 3 /* right */});
    run_.script.push_back({366, false, 0});
    const uint32_t p1 = var(game::flow::kPlayer1Entity);
    struct Hit {
        int x, y, energy, anim;
    };
    std::map<uint64_t, Hit> seen;
    play(520, [&](uint16_t c, uint16_t r) {
        std::vector<vxtest::ArenaEnemy> enemies;
        for (int n = 0; n + 2 < k.type; ++n) {
            vxtest::ArenaEnemy other{be::kEmptyBehaviour, 0, 0};
            other.parked = false;
            enemies.push_back(other);
        }
        vxtest::ArenaEnemy turret{be::kTurretBehaviour, static_cast<uint16_t>(16 * (c + 5)), static_cast<uint16_t>(16 * r)};
        turret.weaponKind = 2;
        turret.shotRange = 8;
        turret.reloadPeriod = 60;
        turret.weaponPower = k.weaponPower;
        enemies.push_back(turret);
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        writeByte(upd::kPushDirectionByFacing + 8 /* right */, 1 /* up */);
    }, [&](uint64_t f) {
        seen[f] = {readWord(p1 + vars::kEntityX), readWord(p1 + vars::kEntityY), readByte(p1 + vars::kEntityEnergy),
                   readWord(p1 + vars::kEntityAnimIndex)};
    });
    EXPECT_EQ(readWord(p1 + vars::kEntityFacing), 8) << "player 1 faces right";
    uint64_t hit = 0;
    for (uint64_t f = kArenaFrame + 2; f < 520 && hit == 0; ++f) {
        if (seen[f].energy != seen[f - 1].energy) hit = f;
    }
    ASSERT_NE(hit, 0u) << "the shot never hit player 1";
    const Hit& before = seen[hit - 1];
    const Hit& after = seen[hit];
    if (k.down) {
        EXPECT_EQ(after.energy, 0);
        EXPECT_EQ(after.anim, 4) << "player 1 goes down";
        return;
    }
    EXPECT_EQ(before.energy - after.energy, k.weaponPower);
    EXPECT_EQ(after.x - before.x, k.dx);
    EXPECT_EQ(after.y - before.y, k.dy);
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGameShotTypes,
                         ::testing::Values(ShotTypeCase{"Plain", 2, 5, 0, 0, false}, ShotTypeCase{"Shoving", 8, 5, 0, 4, false},
                                           ShotTypeCase{"Rehitting", 16, 5, -4, 0, false}, ShotTypeCase{"Immune", 28, 5, 0, -4, false},
                                           ShotTypeCase{"Deadly", 2, 120, 0, 0, true}),
                         [](const ::testing::TestParamInfo<ShotTypeCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

struct TargetCase {
    const char* name;
    uint8_t type;            // the enemy's type
    bool activationTarget;   // its type's class made the activation targets'
    uint8_t energy;
};

void PrintTo(const TargetCase& k, std::ostream* os) { *os << k.name; }

class WholeGameShotTargets : public WholeGameArena, public ::testing::WithParamInterface<TargetCase> {};

// Player 1 faces left and fires at an enemy five tiles along the row (away from the level's own
// enemy). An enemy of type 23 that lives through a hit turns round to face the way the shot came
// from, in the standing animation of that direction; an activation target that the shot destroys
// counts as a target of player 1's, not as a kill, and still pays its kill score.
TEST_P(WholeGameShotTargets, PlayerOnesShotHitsTheEnemy) {
    const TargetCase& k = GetParam();
    run_.script.push_back({364, false, 0x300 /* left */});
    run_.script.push_back({366, false, 0});
    for (uint64_t f = 400; f < 560; f += 12) {
        run_.script.push_back({f, true, 0});
        run_.script.push_back({f + 3, false, 0});
    }
    const int n = k.type - 2;
    struct Target {
        int energy, facing, anim;
    };
    std::map<uint64_t, Target> seen;
    play(580, [&](uint16_t c, uint16_t r) {
        std::vector<vxtest::ArenaEnemy> enemies;
        for (int i = 0; i < n; ++i) {
            vxtest::ArenaEnemy other{be::kEmptyBehaviour, 0, 0};
            other.parked = false;
            enemies.push_back(other);
        }
        vxtest::ArenaEnemy target{be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c - 5)), static_cast<uint16_t>(16 * r)};
        target.energy = k.energy;
        enemies.push_back(target);
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        if (k.activationTarget) writeByte(game::loading::kEnemyTypeTable + game::loading::kEnemyTypeSize * k.type + 0x0F, 0x14);
    }, [&](uint64_t f) {
        const int rec = vxtest::arenaEnemyRecord(n);
        if (rec < 0) return;
        const uint32_t e = vxtest::enemyPoolRecord(rec);
        seen[f] = {readByte(e + vars::kEntityEnergy), readWord(e + vars::kEntityFacing), readWord(e + vars::kEntityAnimIndex)};
    });
    uint64_t hit = 0;
    for (const auto& [f, t] : seen) {
        if (f > kArenaFrame + 1 && t.energy < k.energy) {
            hit = f;
            break;
        }
    }
    ASSERT_NE(hit, 0u) << "player 1's shot never hit the enemy";
    EXPECT_NE(seen[hit - 1].facing, 8);
    if (!k.activationTarget) {
        EXPECT_EQ(seen[hit].facing, 8) << "facing right, toward player 1";
        EXPECT_EQ(seen[hit].anim, 8 + 8) << "standing toward the right";
        EXPECT_GT(seen.rbegin()->second.energy, 0) << "it lives";
        return;
    }
    bool died = false;
    for (const auto& [f, t] : seen) died = died || t.anim == 4;
    EXPECT_TRUE(died) << "the shots destroy it";
    EXPECT_EQ(readWord(var(upd::kTargetsTally)), 1) << "player 1's targets";
    EXPECT_EQ(readWord(var(upd::kKilledTally)), 0) << "player 1's kills";
    EXPECT_EQ(readWord(var(upd::kLevelKills)), 0);
    EXPECT_EQ(readLong(var(game::flow::kPlayerScore)) & 0x7FFFFFFF, 0x101u) << "the kill score";
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGameShotTargets,
                         ::testing::Values(TargetCase{"TurnsRound", 23, false, 200}, TargetCase{"ActivationTarget", 2, true, 1}),
                         [](const ::testing::TestParamInfo<TargetCase>& i) { return std::string(i.param.name); });

}  // namespace
