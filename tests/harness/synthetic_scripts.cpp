#include "tests/harness/synthetic_scripts.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/behaviours/behaviours.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"
#include "runtime/machine.h"
#include "tests/harness/enemy_scripts.h"
#include "tests/harness/game_addresses.h"

namespace vxtest {

namespace {

using namespace Sim68k;
namespace be = game::behaviours::entry;
namespace vars = game::vars;

// Script words beyond enemy_scripts.h's.
constexpr uint16_t kInline = 0xF700;    // jump into the code behind the word

// Animation offsets are words: the tables and the scripts of their own lie in a stretch of the
// image no table uses, within reach of the blocks.
constexpr uint32_t kOwnArea = 0x9F000;
constexpr uint32_t kPlayerTable = kOwnArea;           // a copy of the characters' table and scripts
constexpr uint32_t kCharacterArea = 0x80480;          // where the synthetic game keeps them
constexpr uint32_t kCharacterAreaSize = 0x400;
constexpr uint32_t kPerformerTable = kOwnArea + 0x400;  // 128 animations
constexpr uint32_t kBossTable = kOwnArea + 0x500;       // 128 animations
constexpr uint32_t kOwnScripts = kOwnArea + 0x600;

// The first word written over another table's, or 0: the scripts share the image with the
// effect scripts and tables the synthetic game writes there.
uint32_t clash = 0;

void put(uint32_t at, uint16_t w) {
    if (clash == 0 && readWord(at) != 0 && readWord(at) != w) clash = at;
    writeWord(at, w);
}

// Where a block's command word stands: the word in front of its code.
constexpr uint32_t command(uint32_t code) { return code - 2; }

// Ends the frame (when asked) and goes on at `to`. Returns the address behind the words.
uint32_t goOn(uint32_t at, uint32_t to, bool endFrame) {
    if (endFrame) {
        put(at, kEndFrame);
        at += 2;
    }
    put(at, kGoto);
    put(at + 2, static_cast<uint16_t>(static_cast<int32_t>(to) - static_cast<int32_t>(at + 2)));
    return at + 4;
}

uint32_t putWords(uint32_t at, std::initializer_list<uint16_t> ws) {
    for (uint16_t w : ws) {
        put(at, w);
        at += 2;
    }
    return at;
}

void inlineAt(uint32_t code) { put(command(code), kInline); }

// A frame held for good: the frame ends, again and again.
void holdAt(uint32_t at) { goOn(putWords(at, {kEndFrame}), at, false); }



void writeBlockCommands() {
    for (uint32_t code : {be::kFaceUpScript, be::kFaceUpRightScript, be::kFaceRightScript, be::kFaceDownRightScript,
                          be::kFaceDownScript, be::kFaceDownLeftScript, be::kFaceLeftScript, be::kFaceUpLeftScript,
                          be::kHopRightScript, be::kHopFrameScript, be::kHopTakeOffScript, be::kHopStepScript,
                          be::kQuietHopLeftScript, be::kQuietHopFrameScript, be::kQuietHopTakeOffScript,
                          be::kQuietHopStepScript, be::kSoundCueScript, be::kLiftOffLayerScript, be::kLandOnLayerScript,
                          be::kBranchOnRouteNumberScript, be::kMoveCountScript, be::kMoveStepScript,
                          be::kFireWeaponKindScript, be::kPlaceStaticShotScriptA, be::kPlaceStaticShotScriptB,
                          be::kPlaceStaticShotScriptC, be::kSpawnerReloadScript, be::kSpawnOneEnemyScript,
                          be::kSpawnEnemyGroupScript, be::kStartDyingScriptA, be::kStartDyingScriptB,
                          be::kStartDyingScriptC, be::kCountActivationScript, be::kActivationAnimScript,
                          be::kPlayerDownScript, be::kBossPhaseFlagScript, be::kBossDefeatScript, be::kBossEnergyScript}) {
        inlineAt(code);
    }
}

// The performer's round: each block's continuation leads to the next block's command.
void writePerformerRound() {
    const uint32_t faces[] = {be::kFaceUpScript,   be::kFaceUpRightScript,   be::kFaceRightScript, be::kFaceDownRightScript,
                              be::kFaceDownScript, be::kFaceDownLeftScript, be::kFaceLeftScript,  be::kFaceUpLeftScript};
    for (int i = 0; i < 8; ++i) {
        goOn(faces[i] + 0x12, i < 7 ? command(faces[i + 1]) : command(be::kHopRightScript), true);
    }
    // The loud hop: start, frame, take-off, then steps until it lands.
    goOn(0xA169A, command(be::kHopFrameScript), true);
    goOn(0xA16BA, command(be::kHopTakeOffScript), true);
    goOn(0xA16FE, command(be::kHopStepScript), true);
    goOn(0xA1770, command(be::kHopStepScript), true);
    goOn(0xA171E, command(be::kQuietHopLeftScript), true);
    // The quiet hop back left.
    goOn(0xA23F4, command(be::kQuietHopFrameScript), true);
    goOn(0xA2416, command(be::kQuietHopTakeOffScript), true);
    goOn(0xA2452, command(be::kQuietHopStepScript), true);
    goOn(0xA24DA, command(be::kQuietHopStepScript), true);
    goOn(0xA248C, command(be::kSoundCueScript), true);
    goOn(0xA1026, command(be::kLiftOffLayerScript), false);
    goOn(0xA127E, command(be::kLandOnLayerScript), true);
    goOn(0xA12A2, command(be::kBranchOnRouteNumberScript), false);
    for (uint32_t road : {0xA1390u, 0xA139Au, 0xA13A4u, 0xA13AEu, 0xA13B8u}) goOn(road, command(be::kMoveCountScript), false);
    // The move's count piece goes on at the step piece's command.
    goOn(0xA0E70, command(be::kMoveStepScript), true);
    goOn(0xA0E7C, command(be::kFireWeaponKindScript), false);
    goOn(0xA181E, command(be::kPlaceStaticShotScriptA), true);
    goOn(be::kPlaceStaticShotScriptA + 0x12, command(be::kPlaceStaticShotScriptB), true);
    goOn(be::kPlaceStaticShotScriptB + 0x12, command(be::kPlaceStaticShotScriptC), true);
    goOn(be::kPlaceStaticShotScriptC + 0x12, command(be::kSpawnerReloadScript), true);
    goOn(0xA1F72, command(be::kSpawnerReloadScript), true);  // reloading
    goOn(0xA1F68, command(be::kSpawnOneEnemyScript), false);
    goOn(0xA2004, command(be::kSpawnEnemyGroupScript), true);
    goOn(0xA20DA, command(be::kFaceUpScript), true);
    // Dying: the three dying blocks, the activation count and its animation, then the end.
    goOn(0xA05AA, command(be::kStartDyingScriptB), true);
    goOn(0xA0664, command(be::kStartDyingScriptC), true);
    goOn(0xA06B4, command(be::kCountActivationScript), true);
    goOn(0xA05D2, command(be::kActivationAnimScript), false);
    goOn(0xA05EE, command(be::kActivationAnimScript), false);
    putWords(0xA063A, {0, 0, 0, 0, 0, 0, kEndAndDeactivate});
}

void writeTable(uint32_t table, uint32_t standing, uint32_t dying) {
    for (uint32_t a = 0; a < 128; ++a) {
        const uint32_t script = a == 4 ? dying : standing;
        put(table + 2 * a, static_cast<uint16_t>(static_cast<int32_t>(script) - static_cast<int32_t>(table)));
    }
}

}  // namespace

bool writeScriptBlocks(std::string* error) {
    clash = 0;
    writeBlockCommands();
    writePerformerRound();
    // The performer: its standing enters the round with its behaviour on.
    const uint32_t performing = kOwnScripts;
    goOn(putWords(performing, {kBehaviourOn}), command(be::kFaceUpScript), false);
    writeTable(kPerformerTable, performing, command(be::kStartDyingScriptA));
    // The players: a copy of the characters' animations whose animation 4 goes down.
    for (uint32_t i = 0; i < kCharacterAreaSize; i += 2) put(kPlayerTable + i, readWord(kCharacterArea + i));
    writeWord(kPlayerTable + 2 * 4, static_cast<uint16_t>(command(be::kPlayerDownScript) - kPlayerTable));
    for (uint32_t goOnAt : {0x9FFC4u, 0x9FFD2u, 0xA003Au}) holdAt(goOnAt);
    // The boss: standing with its behaviour on; its death enters the defeat block. The first
    // defeat takes its second energy, marks the phase and stands again; the second ends it.
    const uint32_t bossStanding = kOwnScripts + 0x40;
    goOn(putWords(bossStanding, {kBehaviourOn, 0, 0, 0}), bossStanding, false);
    writeTable(kBossTable, bossStanding, command(be::kBossDefeatScript));
    goOn(0xA2678, command(be::kBossEnergyScript), true);
    goOn(0xA26B4, command(be::kBossPhaseFlagScript), false);
    goOn(putWords(0xA2610, {kBehaviourOn, 0, 0, 0}), 0xA2610, false);
    putWords(0xA26D8, {0, 0, 0, 0, 0, 0, kEndAndDeactivate});
    if (clash != 0) {
        if (error != nullptr) *error = "the scripts overwrite the image's word at " + std::to_string(clash);
        return false;
    }
    return true;
}

void usePerformerAnimations(int n) { setTypeAnimations(n, kPerformerTable); }

void useBossDefeatScript(int n) { setTypeAnimations(n, kBossTable); }

void usePlayerDownScript() {
    using namespace game::loading;
    for (uint32_t c = 0; c < 6; ++c) writeLong(kCharacterLinkTable + 12 * c, kPlayerTable);
    for (int32_t p : {vars::kPlayer1Entity, vars::kPlayer2Entity}) writeLong(var(p + vars::kEntityAnimTablePtr), kPlayerTable);
}

}  // namespace vxtest
