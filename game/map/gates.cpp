// Group triggers and gates: a fired group restarts the hazard objects waiting for it and opens the
// gates linked to it; threshold gates open as activations are counted and stay as exits; the
// panel's gate distance follows the nearest pending exit toward another level.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "game/map/tiles_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::map {

using namespace Sim68k;

namespace {

constexpr uint32_t kFire = entry::kFireMapTrigger;
constexpr uint32_t kBreak = entry::kBreakGate;
constexpr uint32_t kOpen = entry::kOpenReachedGates;
constexpr uint32_t kDistance = entry::kUpdateGateDistance;

RegisterList fireSaved() { return ranges(D(0), D(0), D(6), D(7), A(0), A(2)); }
RegisterList openSaved() {
    return RegisterList(makeRegisterPair(makeRegisterPair(makeSingleRegister(D(0)), makeSingleRegister(D(4))),
                                         makeRegisterPair(makeRegisterRange(D(6), D(7)), makeSingleRegister(A(2)))));
}

}  // namespace

// D0.w = a group id (0 does nothing). Waiting hazard objects of the group restart at their
// trigger entry or stop waiting; each group gate of the group is broken, leaves its list, has its
// area cleared of enemies (which may fire further groups) and gets its new cells.
void fireMapTrigger(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kFire) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(kFire + 3) { negW(D(0)); }
    VX_STEP(kFire + 5) { if (branchTaken(kNE)) VX_JUMP(kFire + 9); }
    VX_STEP(kFire + 7) { VX_RETURN; }
    TILES_WALK_START(kFire + 9, kHazardListPtr, kFire + 67)
    VX_STEP(kFire + 19) { tstL(eaIndirect(A(2))); }
    VX_STEP(kFire + 21) { if (branchTaken(kEQ)) VX_JUMP(kFire + 63); }
    VX_STEP(kFire + 23) { cmpWEa(eaDisp16(A(2), kHazardWaitGroup), D(1)); }
    VX_STEP(kFire + 25) { if (branchTaken(kNE)) VX_JUMP(kFire + 55); }
    VX_STEP(kFire + 27) { clrW(eaDisp16(A(2), kHazardHitPoints)); }
    VX_STEP(kFire + 29) { moveLEa(eaDisp16(A(2), kHazardScriptBase), D(2)); }
    VX_STEP(kFire + 31) { moveWEa(eaDisp16(A(2), kHazardTriggerEntry), D(3)); }
    VX_STEP(kFire + 33) { extL(D(3)); }
    VX_STEP(kFire + 35) { addL(D(3).getLong(), D(2)); }
    VX_STEP(kFire + 37) { moveL(D(2).getLong(), eaDisp16(A(2), kHazardScript)); }
    VX_STEP(kFire + 39) { clrW(eaDisp16(A(2), kHazardPc)); }
    VX_STEP(kFire + 41) { clrW(eaDisp16(A(2), kHazardDelay)); }
    VX_STEP(kFire + 43) { clrW(eaDisp16(A(2), kHazardWaitGroup)); }
    VX_STEP(kFire + 45) { VX_JUMP(kFire + 63); }
    VX_STEP(kFire + 55) { cmpWEa(eaDisp16(A(2), kHazardDelay), D(0)); }
    VX_STEP(kFire + 57) { if (branchTaken(kNE)) VX_JUMP(kFire + 63); }
    VX_STEP(kFire + 59) { clrW(eaDisp16(A(2), kHazardDelay)); }
    TILES_WALK_NEXT(kFire + 63, kFire + 19)
    TILES_WALK_START(kFire + 67, kGateList, kFire + 179)
    VX_STEP(kFire + 77) { tstL(eaIndirect(A(2))); }
    VX_STEP(kFire + 79) { if (branchTaken(kEQ)) VX_JUMP(kFire + 175); }
    VX_STEP(kFire + 81) { moveWEa(eaDisp16(A(2), kGateFlags), D(2)); }
    VX_STEP(kFire + 83) { btstL(kGateGroupBit, D(2)); }
    VX_STEP(kFire + 85) { if (branchTaken(kEQ)) VX_JUMP(kFire + 175); }
    VX_STEP(kFire + 87) { orWImm(kOpenExitFlags, D(2)); }
    VX_STEP(kFire + 89) { cmpW(D(0).getWord(), D(2)); }
    VX_STEP(kFire + 91) { if (branchTaken(kNE)) VX_JUMP(kFire + 175); }
    VX_STEP(kFire + 93) { movemLPredec(fireSaved(), sp()); }
    TILES_RECORD_CELL(kFire + 95, A(0))
    VX_STEP(kFire + 109) { moveBEa(eaDisp16(A(2), kGateStamp), D(0)); }
    VX_STEP(kFire + 111) { extW(D(0)); }
    VX_STEP(kFire + 113) { if (branchTaken(kPL)) VX_JUMP(kFire + 145); }
    // A negative stamp: the stamp -s is written over the gate.
    VX_STEP(kFire + 115) { negW(D(0)); }
    VX_STEP(kFire + 117) { muluW(kStampSize, D(0)); }
    VX_STEP(kFire + 119) { moveaL(A(0), A(1)); }
    VX_STEP(kFire + 121) { moveaL(var(kTileStampTable), A(0)); }
    VX_STEP(kFire + 123) { addaLEa(D(0), A(0)); }
    VX_STEP(kFire + 125) { VX_CALL(kBreak); }
    VX_STEP(kFire + 127) { moveWImm(kSoundGateBack, D(1)); }
    VX_STEP(kFire + 129) { VX_CALL(entry::kPlaySound); }
    VX_STEP(kFire + 131) { moveWEa(eaIndirect(A(2)), D(6)); }
    VX_STEP(kFire + 133) { moveWEa(eaDisp16(A(2), 2), D(7)); }
    VX_STEP(kFire + 135) { clrL(eaIndirect(A(2))); }
    VX_STEP(kFire + 137) { VX_CALL(entry::kKillEnemiesInBox); }
    VX_STEP(kFire + 139) { VX_CALL(entry::kApplyTileStamp); }
    VX_STEP(kFire + 141) { VX_JUMP(kFire + 171); }
    // Otherwise the saved cells go back.
    VX_STEP(kFire + 145) { moveaL(A(0), A(1)); }
    VX_STEP(kFire + 147) { lea(eaDisp16(A(2), kGateSavedCells), A(0)); }
    VX_STEP(kFire + 149) { VX_CALL(kBreak); }
    VX_STEP(kFire + 151) { exg(A(0), A(1)); }
    VX_STEP(kFire + 153) { moveWImm(kSoundGateRestored, D(1)); }
    VX_STEP(kFire + 155) { VX_CALL(entry::kPlaySound); }
    VX_STEP(kFire + 157) { moveWEa(eaIndirect(A(2)), D(6)); }
    VX_STEP(kFire + 159) { moveWEa(eaDisp16(A(2), 2), D(7)); }
    VX_STEP(kFire + 161) { clrL(eaIndirect(A(2))); }
    VX_STEP(kFire + 163) { VX_CALL(entry::kKillEnemiesInBox); }
    VX_STEP(kFire + 165) { VX_CALL(entry::kRestoreTileStamp); }
    VX_STEP(kFire + 171) { movemLPostinc(sp(), fireSaved()); }
    VX_STEP(kFire + 173) { clrW(eaDisp16(A(2), kGateFlags)); }
    TILES_WALK_NEXT(kFire + 175, kFire + 77)
    VX_STEP(kFire + 179) { VX_RETURN; }
    VX_END;
}

// The visible part of a gate opening (A2 the gate, A0 its 3x3 words, A1 its top-left cell): the
// area marked for redraw, then a dissolve of the changing cells or a burst effect beside the gate.
void breakGate(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kBreak) { movemLPredec(range(A(0), A(1)), sp()); }
    VX_STEP(kBreak + 3) { moveWEa(eaIndirect(A(2)), D(6)); }
    VX_STEP(kBreak + 5) { moveWEa(eaDisp16(A(2), 2), D(7)); }
    VX_STEP(kBreak + 7) { moveq(9, D(0)); }
    VX_STEP(kBreak + 9) { VX_CALL(entry::kMarkTilesDirty); }
    VX_STEP(kBreak + 11) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(kBreak + 13) { moveWEa(eaDisp16(A(2), 2), D(1)); }
    VX_STEP(kBreak + 15) { moveq(0, D(2)); }
    VX_STEP(kBreak + 17) { moveBEa(eaDisp16(A(2), kGateBurstDirection), D(2)); }
    VX_STEP(kBreak + 19) { if (branchTaken(kEQ)) VX_JUMP(kBreak + 75); }
    VX_STEP(kBreak + 21) { btstL(7, D(2)); }
    VX_STEP(kBreak + 23) { if (branchTaken(kEQ)) VX_JUMP(kBreak + 37); }
    VX_STEP(kBreak + 25) { lslW(4, D(0)); }
    VX_STEP(kBreak + 27) { lslW(4, D(1)); }
    VX_STEP(kBreak + 29) { VX_CALL(entry::kDissolveTileStamp); }
    VX_STEP(kBreak + 31) { moveWImm(kSoundDissolve, D(1)); }
    VX_STEP(kBreak + 33) { VX_CALL(entry::kPlaySound); }
    VX_STEP(kBreak + 35) { VX_JUMP(kBreak + 75); }
    VX_STEP(kBreak + 37) { moveW(D(2).getWord(), D(3)); }
    VX_STEP(kBreak + 39) { andWImm(15, D(3)); }
    VX_STEP(kBreak + 41) { lslW(2, D(3)); }
    VX_STEP(kBreak + 43) { addWEa(eaPcIndex(D(3).getWord(), kGateBurstOffsets), D(0)); }
    VX_STEP(kBreak + 45) { addWEa(eaPcIndex(D(3).getWord(), kGateBurstOffsets + 2), D(1)); }
    VX_STEP(kBreak + 47) { lslW(4, D(0)); }
    VX_STEP(kBreak + 49) { lslW(4, D(1)); }
    VX_STEP(kBreak + 51) { btstL(4, D(2)); }
    VX_STEP(kBreak + 53) { if (branchTaken(kEQ)) VX_JUMP(kBreak + 65); }
    VX_STEP(kBreak + 55) { addWImm(0xA, D(0)); }
    VX_STEP(kBreak + 57) { addWImm(0xD, D(1)); }
    VX_STEP(kBreak + 59) { VX_CALL(entry::kSpawnEffectDAtPoint); }
    VX_STEP(kBreak + 61) { VX_JUMP(kBreak + 75); }
    VX_STEP(kBreak + 65) { addqW(6, D(0)); }
    VX_STEP(kBreak + 67) { addWImm(0xA, D(1)); }
    VX_STEP(kBreak + 69) { VX_CALL(entry::kSpawnEffectE); }
    VX_STEP(kBreak + 75) { movemLPostinc(sp(), range(A(0), A(1))); }
    VX_STEP(kBreak + 77) { VX_RETURN; }
    VX_END;
}

// Opens every armed threshold gate whose threshold activationsDone has reached: its saved cells
// dissolve back in, and an exit toward another level gets a marker, its bit and its sound.
// D4 = gates opened (high word), those toward other levels (low word); D0 = activationsDone.
void openReachedGates(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kOpen) { moveWEa(var(kActivationsDone), D(0)); }
    VX_STEP(kOpen + 3) { moveq(0, D(4)); }
    TILES_WALK_START(kOpen + 5, kGateList, kOpen + 155)
    VX_STEP(kOpen + 15) { tstL(eaIndirect(A(2))); }
    VX_STEP(kOpen + 17) { if (branchTaken(kEQ)) VX_JUMP(kOpen + 151); }
    VX_STEP(kOpen + 19) { moveWEa(eaDisp16(A(2), kGateFlags), D(1)); }
    VX_STEP(kOpen + 21) { if (branchTaken(kPL)) VX_JUMP(kOpen + 151); }
    VX_STEP(kOpen + 23) { btstL(kGateOpenBit, D(1)); }
    VX_STEP(kOpen + 25) { if (branchTaken(kNE)) VX_JUMP(kOpen + 151); }
    VX_STEP(kOpen + 27) { andWImm(0xFF, D(1)); }
    VX_STEP(kOpen + 29) { cmpW(D(0).getWord(), D(1)); }
    VX_STEP(kOpen + 31) { if (branchTaken(kGT)) VX_JUMP(kOpen + 151); }
    VX_STEP(kOpen + 33) { movemLPredec(openSaved(), sp()); }
    VX_STEP(kOpen + 35) { orWImm(kOpenExitFlags, eaDisp16(A(2), kGateFlags)); }
    TILES_RECORD_CELL(kOpen + 37, A(1))
    VX_STEP(kOpen + 51) { lea(eaDisp16(A(2), kGateSavedCells), A(0)); }
    VX_STEP(kOpen + 53) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(kOpen + 55) { lslW(4, D(0)); }
    VX_STEP(kOpen + 57) { moveWEa(eaDisp16(A(2), 2), D(1)); }
    VX_STEP(kOpen + 59) { lslW(4, D(1)); }
    VX_STEP(kOpen + 61) { VX_CALL(entry::kDissolveTileStamp); }
    VX_STEP(kOpen + 63) { exg(A(0), A(1)); }
    VX_STEP(kOpen + 65) { VX_CALL(entry::kRestoreTileStamp); }
    VX_STEP(kOpen + 67) { moveWEa(eaDisp16(A(2), kGateFlags), D(0)); }
    VX_STEP(kOpen + 69) { lsrW(8, D(0)); }
    VX_STEP(kOpen + 71) { andWImm(kExitIndexMask, D(0)); }
    VX_STEP(kOpen + 73) { moveW(D(0).getWord(), D(3)); }
    VX_STEP(kOpen + 75) { muluW(kExitEntrySize, D(0)); }
    VX_STEP(kOpen + 77) { moveaL(var(kExitTablePtr), A(0)); }
    VX_STEP(kOpen + 79) { moveWEa(eaIndexWord(A(0), 0, D(0).getWord()), D(0)); }
    VX_STEP(kOpen + 81) { andWImm(kLetterCaseBit, D(0)); }
    VX_STEP(kOpen + 83) { subWImm(kLetterA, D(0)); }
    VX_STEP(kOpen + 85) { cmpWEa(var(kLoadedLevel), D(0)); }
    VX_STEP(kOpen + 87) { if (branchTaken(kNE)) VX_JUMP(kOpen + 97); }
    // Back into this level: a sound, nothing else.
    VX_STEP(kOpen + 89) { moveWImm(kSoundGateBack, D(1)); }
    VX_STEP(kOpen + 91) { VX_CALL(entry::kPlaySound); }
    VX_STEP(kOpen + 93) { movemLPostinc(sp(), openSaved()); }
    VX_STEP(kOpen + 95) { VX_JUMP(kOpen + 145); }
    // Toward another level: the exit's bit, a marker when a record is free, its sound.
    VX_STEP(kOpen + 97) { andWImm(3, D(3)); }
    VX_STEP(kOpen + 99) { bsetB(D(3).getWord(), var(kOpenExitBits)); }
    VX_STEP(kOpen + 101) { VX_CALL(entry::kFindFreeMapObject); }
    VX_STEP(kOpen + 103) { tstL(eaIndirect(A(0))); }
    VX_STEP(kOpen + 105) { if (branchTaken(kPL)) VX_JUMP(kOpen + 135); }
    VX_STEP(kOpen + 107) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(kOpen + 109) { lslW(4, D(0)); }
    VX_STEP(kOpen + 111) { addqW(8, D(0)); }
    VX_STEP(kOpen + 113) { moveW(D(0).getWord(), eaDisp16(A(0), kMapObjectX)); }
    VX_STEP(kOpen + 115) { moveWEa(eaDisp16(A(2), 2), D(0)); }
    VX_STEP(kOpen + 117) { lslW(4, D(0)); }
    VX_STEP(kOpen + 119) { moveW(D(0).getWord(), eaDisp16(A(0), kMapObjectY)); }
    VX_STEP(kOpen + 121) { moveLEa(var(kSpriteSlot1), D(0)); }
    VX_STEP(kOpen + 123) { addLImm(kExitMarkerFrames, D(0)); }
    VX_STEP(kOpen + 125) { moveq(0, D(1)); }
    VX_STEP(kOpen + 127) { moveW(D(3).getWord(), D(1)); }
    VX_STEP(kOpen + 129) { lslW(7, D(1)); }
    VX_STEP(kOpen + 131) { addL(D(1).getLong(), D(0)); }
    VX_STEP(kOpen + 133) { moveL(D(0).getLong(), eaDisp16(A(0), kMapObjectGraphics)); }
    VX_STEP(kOpen + 135) { moveq(0, D(1)); }
    VX_STEP(kOpen + 137) { moveBEa(eaPcIndex(D(3).getWord(), kExitOpenSounds), D(1)); }
    VX_STEP(kOpen + 139) { VX_CALL(entry::kPlaySound); }
    VX_STEP(kOpen + 141) { movemLPostinc(sp(), openSaved()); }
    VX_STEP(kOpen + 143) { addqW(1, D(4)); }
    VX_STEP(kOpen + 145) { swap(D(4)); }
    VX_STEP(kOpen + 147) { addqW(1, D(4)); }
    VX_STEP(kOpen + 149) { swap(D(4)); }
    TILES_WALK_NEXT(kOpen + 151, kOpen + 15)
    VX_STEP(kOpen + 155) { VX_RETURN; }
    VX_END;
}

// gateDistance := activations still needed for the nearest armed gate toward another level
// (from a start of 100), 0 when that is 50 or more; nothing at all for an empty gate list.
void updateGateDistance(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kDistance) { moveq(100, D(2)); }
    TILES_WALK_START(kDistance + 3, kGateList, kDistance + 79)
    VX_STEP(kDistance + 13) { tstL(eaIndirect(A(2))); }
    VX_STEP(kDistance + 15) { if (branchTaken(kEQ)) VX_JUMP(kDistance + 61); }
    VX_STEP(kDistance + 17) { moveWEa(eaDisp16(A(2), kGateFlags), D(0)); }
    VX_STEP(kDistance + 19) { if (branchTaken(kPL)) VX_JUMP(kDistance + 61); }
    VX_STEP(kDistance + 21) { btstL(kGateOpenBit, D(0)); }
    VX_STEP(kDistance + 23) { if (branchTaken(kNE)) VX_JUMP(kDistance + 61); }
    VX_STEP(kDistance + 25) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(kDistance + 27) { lsrW(8, D(1)); }
    VX_STEP(kDistance + 29) { andWImm(kExitIndexMask, D(1)); }
    VX_STEP(kDistance + 31) { muluW(kExitEntrySize, D(1)); }
    VX_STEP(kDistance + 33) { moveaL(var(kExitTablePtr), A(0)); }
    VX_STEP(kDistance + 35) { moveWEa(eaIndexWord(A(0), 0, D(1).getWord()), D(1)); }
    VX_STEP(kDistance + 37) { andWImm(kLetterCaseBit, D(1)); }
    VX_STEP(kDistance + 39) { subWImm(kLetterA, D(1)); }
    VX_STEP(kDistance + 41) { cmpWEa(var(kLevelIndex), D(1)); }
    VX_STEP(kDistance + 43) { if (branchTaken(kEQ)) VX_JUMP(kDistance + 61); }
    VX_STEP(kDistance + 45) { andWImm(0xFF, D(0)); }
    VX_STEP(kDistance + 47) { cmpWEa(var(kActivationsDone), D(0)); }
    VX_STEP(kDistance + 49) { if (branchTaken(kLE)) VX_JUMP(kDistance + 61); }
    VX_STEP(kDistance + 51) { cmpW(D(2).getWord(), D(0)); }
    VX_STEP(kDistance + 53) { if (branchTaken(kCC)) VX_JUMP(kDistance + 61); }
    VX_STEP(kDistance + 55) { moveW(D(0).getWord(), D(2)); }
    TILES_WALK_NEXT(kDistance + 61, kDistance + 13)
    VX_STEP(kDistance + 65) { bsetB(kPanelGateDistanceBit, var(kPanelDirty)); }
    VX_STEP(kDistance + 67) { subWEa(var(kActivationsDone), D(2)); }
    VX_STEP(kDistance + 69) { cmpWImm(50, D(2)); }
    VX_STEP(kDistance + 71) { if (branchTaken(kCS)) VX_JUMP(kDistance + 77); }
    VX_STEP(kDistance + 73) { moveq(0, D(2)); }
    VX_STEP(kDistance + 77) { moveW(D(2).getWord(), var(kGateDistance)); }
    VX_STEP(kDistance + 79) { VX_RETURN; }
    VX_END;
}

}  // namespace game::map
