// Shared fixture of the enemy behaviour tests: A5 on the game variables, one enemy record, the
// helper tables the built direction routines read, and recorded fakes for the neighbours that are
// not built yet (path search, fire decision, weapon, cease-fire helpers, tile queries).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <utility>

#include "game/behaviours/behaviours_vars.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace game::behaviours::test {

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline uint32_t record(int n) { return var(kEntityTable) + static_cast<uint32_t>(n * kEntityRecordSize); }
inline constexpr uint32_t kEnemy = kVariables + kEntityTable;  // record 0
inline constexpr uint32_t kPlayer1 = kVariables + kPlayer1Entity;
inline constexpr uint32_t kPlayer2 = kVariables + kPlayer2Entity;
inline constexpr uint32_t kNull = kVariables + kNullEntity;
inline constexpr uint32_t kPathSearch = 0x93398;  // the routine that holds the search's entry
inline constexpr uint32_t kRouteTable = 0x30000;
inline constexpr uint32_t kAnimTable = 0x31000;   // animation n's script at kAnimTable + 0x100 + 16n

// The 8-way step of an enemy: the speed on an axis, (3 x speed + 1) >> 2 on a diagonal.
inline std::pair<int16_t, int16_t> eightWayStep(uint16_t speed, uint16_t code) {
    const auto s = static_cast<int16_t>(speed);
    const auto c = static_cast<int16_t>((3 * speed + 1) >> 2);
    switch (code) {
        case 1: return {0, static_cast<int16_t>(-s)};
        case 2: return {0, s};
        case 4: return {static_cast<int16_t>(-s), 0};
        case 8: return {s, 0};
        case 5: return {static_cast<int16_t>(-c), static_cast<int16_t>(-c)};
        case 6: return {static_cast<int16_t>(-c), c};
        case 9: return {c, static_cast<int16_t>(-c)};
        case 10: return {c, c};
        default: return {0, 0};
    }
}

inline constexpr uint8_t kOctantCodes[8] = {8, 9, 1, 5, 4, 6, 2, 10};
inline uint16_t opposite(uint16_t code) {
    uint16_t r = 0;
    if (code & 1) r |= 2;
    if (code & 2) r |= 1;
    if (code & 4) r |= 8;
    if (code & 8) r |= 4;
    return r;
}

class EnemyTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        pokeWord(var(kTimedObjectTimer), 0xFFFF);
        pokeWord(var(kCeaseFireTimer), 0xFFFF);
        for (uint32_t i = 0; i < 8; ++i) pokeByte(game::helpers::kOctantToDirectionTable + i, kOctantCodes[i]);
        for (uint16_t c = 0; c < 16; ++c) {
            pokeWord(game::helpers::kReverseTable + 2u * c, opposite(c));
            // Animation k + 8 walks along direction code k.
            pokeWord(game::helpers::kAnimNumberTable + 2u * c, static_cast<uint16_t>(c + 8));
        }
        for (uint16_t n = 0; n < 0x60; ++n) pokeWord(kAnimTable + 2u * n, static_cast<uint16_t>(0x100 + 16 * n));
        pokeLong(var(kEnemyRouteTablePtr), kRouteTable);
        fakeHostService(3, [] {
            const auto [x, y] = eightWayStep(Sim68k::D(0).getWord(), Sim68k::D(1).getWord());
            Sim68k::D(0).setWord(static_cast<uint16_t>(x));
            Sim68k::D(1).setWord(static_cast<uint16_t>(y));
        });
        fakeRoutine(entry::kReverseDirectionIfCeaseFire, [this] {
            if (static_cast<int16_t>(peekWord(var(kCeaseFireTimer))) >= 0) {
                Sim68k::D(0).setWord(opposite(Sim68k::D(0).getWord() & 15));
            }
        });
        fakeRoutine(entry::kRemapAnimationIfCeaseFire, [this] {
            if (static_cast<int16_t>(peekWord(var(kCeaseFireTimer))) >= 0) {
                Sim68k::D(0).setWord(static_cast<uint16_t>(Sim68k::D(0).getWord() + 0x40));
            }
        });
        fakeRoutine(entry::kEnemyTryFire, [this] {
            Sim68k::D(0).value = tryFireResult;
            if (tryFireLine >= 0) Sim68k::D(2).setWord(static_cast<uint16_t>(tryFireLine));
        });
        fakeRoutine(kPathSearch, [this] {
            std::pair<int16_t, int16_t> r{0, 0};
            if (!searchResults.empty()) {
                r = searchResults.front();
                searchResults.pop_front();
            }
            Sim68k::D(0).value = r.first;
            Sim68k::D(1).value = r.second;
            // The search changes D2, D3, D6 and D7; the callers keep them.
            for (int i : {2, 3, 6, 7}) Sim68k::D(i).value = 0x5EA4C400 + i;
        });
        fakeRoutine(entry::kFireWeapon);
    }

    uint16_t w(int32_t offset, uint32_t rec = kEnemy) const { return peekWord(rec + static_cast<uint32_t>(offset)); }
    int16_t sw(int32_t offset, uint32_t rec = kEnemy) const { return static_cast<int16_t>(w(offset, rec)); }
    uint8_t b(int32_t offset, uint32_t rec = kEnemy) const { return peekByte(rec + static_cast<uint32_t>(offset)); }
    void setW(int32_t offset, uint16_t v, uint32_t rec = kEnemy) { pokeWord(rec + static_cast<uint32_t>(offset), v); }
    void setB(int32_t offset, uint8_t v, uint32_t rec = kEnemy) { pokeByte(rec + static_cast<uint32_t>(offset), v); }
    void setL(int32_t offset, uint32_t v, uint32_t rec = kEnemy) { pokeLong(rec + static_cast<uint32_t>(offset), v); }

    // Calls the behaviour at `address` with A6 on the enemy; A6 must come back.
    void run(uint32_t address, uint32_t rec = kEnemy) {
        setA(6, rec);
        call(address);
        EXPECT_EQ(static_cast<uint32_t>(Sim68k::A(6).value), rec);
    }

    // Route n's bytes at a place of its own.
    void setRoute(uint16_t n, std::initializer_list<uint8_t> bytes) {
        const uint32_t at = kRouteTable + 0x100 + 0x40u * n;
        pokeWord(kRouteTable + 2u * n, static_cast<uint16_t>(at - kRouteTable));
        poke(at, bytes);
    }
    uint32_t routeAddress(uint16_t n) const { return kRouteTable + 0x100 + 0x40u * n; }
    static uint32_t scriptOf(uint16_t anim) { return kAnimTable + 0x100 + 16u * anim; }
    void giveAnimations() { setL(kEntityAnimTablePtr, kAnimTable); }
    void setThinkDelay(uint16_t aiLevel, uint8_t delay) { pokeByte(var(kAiThinkDelayTable) + aiLevel, delay); }
    size_t searches() { return callsOf(kPathSearch).size(); }

    // Directions from the signs of the difference between A6 and A4, distances by Chebyshev, and
    // the nearest active player (player 1 on equal distance) from them.
    void useSignDirections() {
        fakeRoutine(entry::kDirectionAndDistanceTo, [this] {
            const auto [code, distance] = directionBetween(static_cast<uint32_t>(Sim68k::A(6).value),
                                                           static_cast<uint32_t>(Sim68k::A(4).value));
            Sim68k::D(0).setWord(code);
            Sim68k::D(1).setWord(distance);
        });
        fakeRoutine(entry::kFindNearestLivePlayer, [this] {
            Sim68k::A(4).value = 0;
            Sim68k::D(3).value = -1;
            for (uint32_t player : {kPlayer2, kPlayer1}) {
                if ((peekByte(player + kEntityStateFlags) & 0x80) == 0) continue;
                const uint16_t distance = directionBetween(static_cast<uint32_t>(Sim68k::A(6).value), player).second;
                if (Sim68k::A(4).value == 0 || distance <= Sim68k::D(3).getWord()) {
                    Sim68k::A(4).value = static_cast<int32_t>(player);
                    Sim68k::D(3).setWord(distance);
                }
            }
        });
    }
    std::pair<uint16_t, uint16_t> directionBetween(uint32_t from, uint32_t to) const {
        const auto dx = static_cast<int16_t>(peekWord(to + kEntityX) - peekWord(from + kEntityX));
        const auto dy = static_cast<int16_t>(peekWord(to + kEntityY) - peekWord(from + kEntityY));
        uint16_t code = 0;
        if (dx > 0) code |= 8;
        if (dx < 0) code |= 4;
        if (dy > 0) code |= 2;
        if (dy < 0) code |= 1;
        const int ax = dx < 0 ? -dx : dx;
        const int ay = dy < 0 ? -dy : dy;
        return {code, static_cast<uint16_t>(ax > ay ? ax : ay)};
    }
    void player(uint32_t rec, uint16_t x, uint16_t y, uint8_t stateFlags = 0x80, uint16_t layer = 0) {
        pokeWord(rec + kEntityX, x);
        pokeWord(rec + kEntityY, y);
        pokeWord(rec + kEntityLayer, layer);
        pokeByte(rec + kEntityStateFlags, stateFlags);
    }

    int32_t tryFireResult = -1;
    int32_t tryFireLine = -1;  // the D2 word of a look that found a line
    std::deque<std::pair<int16_t, int16_t>> searchResults;
};

}  // namespace game::behaviours::test
