/*
 * Writes small animation scripts, their offset tables and enemy routes straight into emulated
 * memory, so that the game's behaviours run on data the tests define. Each of the functions that
 * give a type its animations lays down the walking animations first, adds scripts of its own
 * behind them, points single table entries at these, and binds the table to type n last. Their
 * tables have fixed places that do not overlap, so several types can be set up side by side, but
 * types given the same kind share one table.
 */
#include "tests/harness/synthetic_behaviours.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"
#include "game/weapons/weapons.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/machine.h"
#include "tests/harness/enemy_scripts.h"
#include "tests/harness/game_addresses.h"
#include "tests/harness/synthetic_crowd.h"

namespace vxtest {

namespace {

using namespace Sim68k;
namespace vars = game::vars;

// Script words beyond enemy_scripts.h's.
constexpr uint16_t kReducedStepFrameKept = 0xF1FF;  // two thirds of the step, the frame kept

// Apart from the arena's (0x320000) and the crowd's (0x300000) tables; an animation table and
// its scripts lie within a signed word of each other.
constexpr uint32_t kArea = 0x340000;
constexpr uint32_t kRisingTable = kArea;             // to + 0x220
constexpr uint32_t kFacingWalkTable = kArea + 0x400;   // to + 0x610
constexpr uint32_t kWallFollowerTable = kArea + 0x700;  // to + 0x930
constexpr uint32_t kRouteTable = kArea + 0xA00;
constexpr uint32_t kRouteTableEnd = kArea + 0xE00;
constexpr uint32_t kVolleyTable = kArea + 0x1000;  // to + 0x290

// Returns the address behind the last word, so that the next piece of a script can follow on from
// it.
uint32_t writeWords(uint32_t at, std::initializer_list<uint16_t> ws) {
    for (uint16_t w : ws) {
        writeWord(at, w);
        at += 2;
    }
    return at;
}

// A goto from `at` to `to`; the address behind it.
uint32_t goTo(uint32_t at, uint32_t to) {
    // The displacement counts from the word that holds it, at + 2: a goto at 0x340210 back to
    // 0x340200 stores -0x12, which is 0xFFEE.
    return writeWords(at, {kGoto, static_cast<uint16_t>(static_cast<int32_t>(to) - static_cast<int32_t>(at + 2))});
}

// Entries are word offsets from the table's own start: a script at table + 0x200 set as animation
// 1 puts 0x0200 at table + 2.
void setAnimationEntry(uint32_t table, uint32_t animation, uint32_t script) {
    writeWord(table + 2 * animation, static_cast<uint16_t>(static_cast<int32_t>(script) - static_cast<int32_t>(table)));
}

}  // namespace

void writeShotScripts() {
    namespace weapons = game::weapons;
    const uint32_t moving = writeWords(weapons::kScriptedShotScript, {kBehaviourOn});
    // The loop goes back to the word behind kBehaviourOn, so that command is performed only once.
    goTo(writeWords(moving, {kReducedStepFrameKept}), moving);
    uint32_t at = weapons::kBurstBombScript;
    for (int i = 0; i < kBurstBombFuse; ++i) at = writeWords(at, {0, 0, 0});
    const uint32_t fire = weapons::entry::kFireBurstBombShots;
    // The routine's address is a long split into two words, high half first, as the 68000 keeps
    // longs in memory.
    writeWords(at, {kCallRoutine, static_cast<uint16_t>(fire >> 16), static_cast<uint16_t>(fire), kEndAndDeactivate});
    // The scripted shots' sprite slot draws what the first weapon's shots draw: a shot that is not
    // drawn is freed.
    for (uint32_t b = 0; b < 8; ++b) writeByte(var(weapons::kSpriteSlot18) + b, readByte(var(game::loading::kSpriteSlot1) + b));
}

void useRisingAnimations(int n) {
    writeWalkingAnimations(kRisingTable);
    const uint32_t emerging = kRisingTable + 0x200, sinking = emerging + 0x10;
    // Emerging hands over to animation 3 and sinking to animation 0. They take 6 and 8 bytes, so
    // the 16 bytes between their starts keep them apart.
    writeWords(emerging, {kEndFrame, kSetAnimation, 3});
    writeWords(sinking, {kEndFrame, kEndFrame, kSetAnimation, 0});
    setAnimationEntry(kRisingTable, 1, emerging);
    setAnimationEntry(kRisingTable, 2, sinking);
    setTypeAnimations(n, kRisingTable);
}

void useFacingWalkAnimations(int n) {
    writeWalkingAnimations(kFacingWalkTable);
    const uint32_t standing = kFacingWalkTable + 0x200;
    const uint32_t routine = game::weapons::entry::kPlayAnimationForFacing;
    // Without a facing the routine starts nothing: the frame ends and the call comes again.
    goTo(writeWords(standing, {kCallRoutine, static_cast<uint16_t>(routine >> 16), static_cast<uint16_t>(routine), kEndFrame}), standing);
    setAnimationEntry(kFacingWalkTable, 0, standing);
    // The walk along direction code d is animation 8 + d; no direction has none.
    for (uint32_t code = 0; code < 16; ++code) {
        // This table lies outside the type's own, so the change is not confined to type n.
        writeWord(game::helpers::kAnimNumberTableB + 2 * code, code == 0 ? 0xFFFF : static_cast<uint16_t>(8 + code));
    }
    setTypeAnimations(n, kFacingWalkTable);
}

void useWallFollowerAnimations(int n) {
    namespace bv = game::behaviours;
    constexpr uint32_t kPauseAnimation = 24;
    writeWalkingAnimations(kWallFollowerTable);
    uint32_t at = kWallFollowerTable + 0x180 + 8 * 16;  // behind the walks
    const uint32_t pause = at;
    // Each group takes 6 bytes, and the call, frame end and goto behind them 12. From 0x200 on, 40
    // groups end just short of the route table at kArea + 0xA00; a 41st would push the script into
    // it.
    for (int i = 0; i < kJunctionPause; ++i) at = writeWords(at, {0, 0, 0});
    const uint32_t routine = bv::entry::kEndWallFollowerPause;
    // The goto leads to the kEndFrame word, 6 bytes past the start of the call, so the routine is
    // called once and the script then only ends frames until another animation is set.
    goTo(writeWords(at, {kCallRoutine, static_cast<uint16_t>(routine >> 16), static_cast<uint16_t>(routine), kEndFrame}), at + 6);
    setAnimationEntry(kWallFollowerTable, kPauseAnimation, pause);
    for (uint32_t octant = 0; octant < 8; ++octant) writeByte(bv::kPauseAnimationTable + octant, kPauseAnimation);
    setTypeAnimations(n, kWallFollowerTable);
}

void useEightWayVolleyAnimations(int n) {
    writeWalkingAnimations(kVolleyTable);
    const uint32_t standing = kVolleyTable + 0x200;
    uint32_t at = standing;
    // The goto below returns to the first of these groups, so the whole pause comes before each
    // volley. Up to 0x290 there are 144 bytes, 10 of them for the call and goto, which leaves room
    // for 22 groups.
    for (int i = 0; i < kVolleyPause; ++i) at = writeWords(at, {0, 0, 0});
    const uint32_t routine = game::weapons::entry::kFireWeaponEightWaysAtSetPower;
    goTo(writeWords(at, {kCallRoutine, static_cast<uint16_t>(routine >> 16), static_cast<uint16_t>(routine)}), standing);
    setAnimationEntry(kVolleyTable, 0, standing);
    setTypeAnimations(n, kVolleyTable);
}

void setRoutes(std::initializer_list<std::initializer_list<uint8_t>> routes) {
    const uint32_t count = 1 + static_cast<uint32_t>(routes.size());
    uint32_t at = kRouteTable + 2 * count;
    // Word offsets come first, then the bytes. Entry 0 is a route of a single 0xFF, so the
    // caller's routes count from 1: with two routes of 2 and 1 bytes the offsets are 6, 7 and 9.
    writeWord(kRouteTable, static_cast<uint16_t>(at - kRouteTable));
    writeByte(at++, 0xFF);
    uint32_t r = 1;
    for (const auto& route : routes) {
        writeWord(kRouteTable + 2 * r++, static_cast<uint16_t>(at - kRouteTable));
        // Nothing is added behind a route, so any end mark it needs must be among the bytes given.
        for (uint8_t b : route) writeByte(at++, b);
    }
    // The game's pointer is set only after this check, so routes that are too long throw and leave
    // the pointer as it was.
    if (at > kRouteTableEnd) throw std::length_error("the routes overrun their table");
    writeLong(var(game::loading::kEnemyRouteTablePtr), kRouteTable);
}

bool setParkedByte(int n, int32_t field, uint8_t value) {
    const uint32_t list = readLong(var(vars::kParkedListPtr));
    const uint16_t count = readWord(var(vars::kParkedListCount));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t r = list + i * vars::kParkedSize;
        // The low seven bits hold the type plus one and the top bit is ignored: for n = 4 both
        // 0x05 and 0x85 match. Only the first match is changed.
        if ((readByte(r + vars::kParkedDefinition) & 0x7F) == 1 + n) {
            writeByte(r + static_cast<uint32_t>(field), value);
            return true;
        }
    }
    return false;
}

}  // namespace vxtest
