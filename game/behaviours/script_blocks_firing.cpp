// Firing and spawning script blocks: one shot of weapon kind 25, a stationary shot with a fixed
// frame, and the spawner's pieces: its reload test, one enemy below it, and a group of enemies
// scattered around that point.
//
// Script blocks follow one convention: entered by the script's inline-code command with A6 = the
// entity and A0 = the command word, they return in A0 the script word to go on with.
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/behaviours/shot_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

using namespace Sim68k;
using namespace shot_ops;

void fireWeaponKindScript(uint32_t entryAddress) {
    constexpr uint32_t c = entry::kFireWeaponKindScript;
    VX_BEGIN(entryAddress);
    VX_STEP(c) { moveq(25, D(0)); }
    VX_STEP(c + 3) { VX_CALL(entry::kFireWeaponKind); }
    VX_STEP(c + 5) { lea(eaAbsLong(0xA181E), A(0)); }
    VX_STEP(c + 7) { VX_RETURN; }
    VX_END;
}

namespace {

template <uint32_t c, uint32_t frame>
void placeStaticShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(c) { moveq(frame, D(4)); }
    VX_STEP(c + 3) { VX_CALL(entry::kPlaceStaticShotAtOwner); }
    VX_STEP(c + 5) { lea(eaAbsLong(c + 0x12), A(0)); }
    VX_STEP(c + 7) { VX_RETURN; }
    VX_END;
}

}  // namespace

void placeStaticShotScriptA(uint32_t e) { placeStaticShot<entry::kPlaceStaticShotScriptA, 14>(e); }
void placeStaticShotScriptB(uint32_t e) { placeStaticShot<entry::kPlaceStaticShotScriptB, 15>(e); }
void placeStaticShotScriptC(uint32_t e) { placeStaticShot<entry::kPlaceStaticShotScriptC, 16>(e); }

// Enemies stand at the spawner's x + 8, y + 20. A scattered one (two random draws, x first, each
// -32..31) stays only on a floor or special-tile cell of the spawner's level; elsewhere it goes
// back to that point. A full pool hands back the null record, which takes the writes.
void spawnEnemiesScript(uint32_t entryAddress) {
    constexpr uint32_t r = entry::kSpawnerReloadScript;
    constexpr uint32_t o = entry::kSpawnOneEnemyScript;
    constexpr uint32_t g = entry::kSpawnEnemyGroupScript;
    VX_BEGIN(entryAddress);
    VX_STEP(r) { tstW(own(kEntityReloadTimer)); }
    VX_STEP(r + 3) { if (branchTaken(kPL)) VX_JUMP(r + 11); }
    VX_STEP(r + 5) { moveWEa(own(kEntityReloadPeriod), own(kEntityReloadTimer)); }
    VX_STEP(r + 7) { lea(eaAbsLong(0xA1F68), A(0)); }
    VX_STEP(r + 9) { VX_RETURN; }
    VX_STEP(r + 11) { lea(eaAbsLong(0xA1F72), A(0)); }
    VX_STEP(r + 13) { VX_RETURN; }

    VX_STEP(o) { moveq(0, D(0)); }
    VX_STEP(o + 3) { moveBEa(own(kEntityShotSpeed), D(0)); }
    VX_STEP(o + 5) { moveWEa(own(kEntityX), D(6)); }
    VX_STEP(o + 7) { addqW(8, D(6)); }
    VX_STEP(o + 9) { moveWEa(own(kEntityY), D(7)); }
    VX_STEP(o + 11) { addWImm(20, D(7)); }
    VX_STEP(o + 13) { VX_CALL(entry::kSpawnEnemy); }
    VX_STEP(o + 15) { addqW(1, var(kEnemiesSpawnedCount)); }
    VX_STEP(o + 17) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(o + 19) { moveq(kSpawnSound, D(1)); }
    VX_STEP(o + 21) { VX_CALL(entry::kPlaySound); }
    VX_STEP(o + 23) { moveLEa(popL(), D(1)); }
    VX_STEP(o + 25) { lea(eaAbsLong(0xA2004), A(0)); }
    VX_STEP(o + 27) { VX_RETURN; }

    VX_STEP(g) { moveWEa(own(kEntityWeaponPower), D(7)); }
    VX_STEP(g + 3) { subqW(1, D(7)); }
    VX_STEP(g + 5) { if (branchTaken(kMI)) VX_JUMP(g + 81); }
    VX_STEP(g + 7) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(g + 9) { moveq(0, D(0)); }
    VX_STEP(g + 11) { moveBEa(own(kEntityShotSpeed), D(0)); }
    VX_STEP(g + 13) { moveWEa(own(kEntityX), D(6)); }
    VX_STEP(g + 15) { addqW(8, D(6)); }
    VX_STEP(g + 17) { moveWEa(own(kEntityY), D(7)); }
    VX_STEP(g + 19) { addWImm(20, D(7)); }
    VX_STEP(g + 21) { VX_CALL(entry::kSpawnEnemy); }
    VX_STEP(g + 23) { VX_CALL(entry::kRandomByte); }
    VX_STEP(g + 25) { andWImm(63, D(0)); }
    VX_STEP(g + 27) { subWImm(32, D(0)); }
    VX_STEP(g + 29) { addW(D(0).getWord(), other(kEntityX)); }
    VX_STEP(g + 31) { VX_CALL(entry::kRandomByte); }
    VX_STEP(g + 33) { andWImm(63, D(0)); }
    VX_STEP(g + 35) { subWImm(32, D(0)); }
    VX_STEP(g + 37) { addW(D(0).getWord(), other(kEntityY)); }
    VX_STEP(g + 39) { exg(A(6), A(4)); }
    VX_STEP(g + 41) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(g + 43) { exg(A(6), A(4)); }
    VX_STEP(g + 45) { cmpWEa(own(kEntityLayer), D(0)); }
    VX_STEP(g + 47) { if (branchTaken(kNE)) VX_JUMP(g + 63); }
    VX_STEP(g + 49) { moveWEa(own(kEntityLayer), other(kEntityLayer)); }
    VX_STEP(g + 51) { swap(D(0)); }
    VX_STEP(g + 53) { andWImm(0x3800, D(0)); }
    VX_STEP(g + 55) { if (branchTaken(kEQ)) VX_JUMP(g + 67); }
    VX_STEP(g + 57) { cmpWImm(0x3000, D(0)); }
    VX_STEP(g + 59) { if (branchTaken(kEQ)) VX_JUMP(g + 67); }
    VX_STEP(g + 63) { moveWEa(other(kEntityPrevX), other(kEntityX)); }
    VX_STEP(g + 65) { moveWEa(other(kEntityPrevY), other(kEntityY)); }
    VX_STEP(g + 67) { addqW(1, var(kEnemiesSpawnedCount)); }
    VX_STEP(g + 69) { moveWEa(popW(), D(7)); }
    VX_STEP(g + 71) { if (dbcc(kF, D(7))) VX_JUMP(g + 7); }
    VX_STEP(g + 73) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(g + 75) { moveq(kSpawnSound, D(1)); }
    VX_STEP(g + 77) { VX_CALL(entry::kPlaySound); }
    VX_STEP(g + 79) { moveLEa(popL(), D(1)); }
    VX_STEP(g + 81) { lea(eaAbsLong(0xA20DA), A(0)); }
    VX_STEP(g + 83) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
