// The hazard script interpreter: on three frames of four, every scripted map object in a window
// around the view takes a turn of its byte-code script, ops fetched through hazardOpTable until
// one of them ends the turn.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order. Guards for data no valid level holds: a turn runs at most
// kHazardTurnBudget ops (its count is a word pushed on the stack above the saved D4-D7); an op
// that hazardOpTable leads to no handler ends the call; the parked-list walk stops at the list's
// 500 entries; the map is written only at anchors inside it.
#include <atomic>
#include <cstdint>

#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "game/routine_ops.h"
#include "runtime/log.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::map {

using namespace Sim68k;

namespace {

LogOnce badOpSaid;
LogOnce endlessTurnSaid;

constexpr uint32_t kHandlers[] = {
    entry::kHazardOpUseActivationTarget, entry::kHazardOpSound, entry::kHazardOpCellEffect,
    entry::kHazardOpAppearEffect, entry::kHazardOpFirePendingTrigger, entry::kHazardOpSpawnGate,
    entry::kHazardOpRemove, entry::kHazardOpDelay, entry::kHazardOpSpawnEnemy, entry::kHazardOpBackToStart,
    entry::kHazardOpRestartBlock, entry::kHazardOpStampDissolve, entry::kHazardOpStamp,
    entry::kHazardNextOp, entry::kHazardEndTurn,
};

// The handler hazardOpTable leads to for the op word in D1, or 0 for a target that is none.
uint32_t opHandler() {
    const uint32_t target = kHazardOpTable + static_cast<uint32_t>(static_cast<int16_t>(D(1).getWord()));
    for (uint32_t h : kHandlers) {
        if (h == target) return target;
    }
    if (badOpSaid.first()) {
        logMessage("hazardOpTable leads to 0x%06X, which is no op handler: the scripts stop for this frame",
                   static_cast<unsigned>(target));
    }
    return 0;
}

void noteEndlessTurn() {
    if (endlessTurnSaid.first()) {
        logMessage("a hazard script ran %u ops without ending its turn: turn ended", unsigned{kHazardTurnBudget});
    }
}

// D0-D7, A0-A4 and A6.
RegisterList triggerSaveList() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), A(4)), makeSingleRegister(A(6))));
}
// D0-D2 and A0-A3.
RegisterList effectSaveList() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(2)), makeRegisterRange(A(0), A(3))));
}

}  // namespace

// The operand byte of the op at pc: 1(A3,D0.w).
#define MAP_OPERAND() eaIndexWord(A(3), 1, D(0).getWord())

// The stamp ops' common start: pc + 2; the turn ends when the operand is the present stamp or
// 0, or when the anchor lies off the map; A0 := the stamp's nine words (a stamp of
// tileStampTable, or savedCells for operands 128-255). Twenty steps.
#define MAP_STAMP_SOURCE(pc)                                                            \
    VX_STEP(pc) { addqW(2, eaDisp16(A(2), kHazardPc)); }                                \
    VX_STEP((pc) + 3) { moveq(0, D(1)); }                                               \
    VX_STEP((pc) + 5) { moveBEa(MAP_OPERAND(), D(1)); }                                 \
    VX_STEP((pc) + 7) { cmpWEa(eaDisp16(A(2), kHazardStamp), D(1)); }                   \
    VX_STEP((pc) + 9) { if (branchTaken(kEQ)) VX_JUMP(entry::kHazardEndTurn); }         \
    VX_STEP((pc) + 11) { moveW(D(1).getWord(), eaDisp16(A(2), kHazardStamp)); }         \
    VX_STEP((pc) + 13) { if (branchTaken(kEQ)) VX_JUMP(entry::kHazardEndTurn); }        \
    VX_STEP((pc) + 15) { moveWEa(eaDisp16(A(2), kHazardX), D(0)); }                     \
    VX_STEP((pc) + 17) { cmpWEa(var(kMapWidth), D(0)); }                                \
    VX_STEP((pc) + 19) { if (branchTaken(kCC)) VX_JUMP(entry::kHazardEndTurn); }        \
    VX_STEP((pc) + 21) { moveWEa(eaDisp16(A(2), kHazardY), D(0)); }                     \
    VX_STEP((pc) + 23) { cmpWEa(var(kMapHeight), D(0)); }                               \
    VX_STEP((pc) + 25) { if (branchTaken(kCC)) VX_JUMP(entry::kHazardEndTurn); }        \
    VX_STEP((pc) + 27) { tstB(D(1)); }                                                  \
    VX_STEP((pc) + 29) { if (branchTaken(kMI)) VX_JUMP((pc) + 39); }                    \
    VX_STEP((pc) + 31) { muluW(18, D(1)); }                                             \
    VX_STEP((pc) + 33) { moveaL(var(kTileStampTable), A(0)); }                          \
    VX_STEP((pc) + 35) { addaLEa(D(1), A(0)); }                                         \
    VX_STEP((pc) + 37) { VX_JUMP((pc) + 41); }                                          \
    VX_STEP((pc) + 39) { lea(eaDisp16(A(2), kHazardSavedCells), A(0)); }

// Marks the object's area for redraw (size code by script number) and writes the stamp at A0
// over the 3 x 3 cells from the anchor A1. Six steps.
#define MAP_STAMP_APPLY(pc)                                                             \
    VX_STEP(pc) { moveWEa(eaDisp16(A(2), kHazardX), D(6)); }                            \
    VX_STEP((pc) + 2) { moveWEa(eaDisp16(A(2), kHazardY), D(7)); }                      \
    VX_STEP((pc) + 4) { moveWEa(eaDisp16(A(2), kHazardScriptNumber), D(0)); }           \
    VX_STEP((pc) + 6) { moveBEa(eaPcIndex(D(0).getWord(), kHazardRedrawSizes), D(0)); } \
    VX_STEP((pc) + 8) { VX_CALL(entry::kMarkTilesDirty); }                              \
    VX_STEP((pc) + 10) { VX_CALL(entry::kApplyTileStamp); }

void runHazardScripts(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x99BC2) { moveWEa(var(kFrameCount), D(0)); }
    VX_STEP(0x99BC5) { andWImm(3, D(0)); }
    VX_STEP(0x99BC7) { if (branchTaken(kNE)) VX_JUMP(0x99BCB); }
    VX_STEP(0x99BC9) { VX_RETURN; }
    VX_STEP(0x99BCB) { moveaL(var(kHazardListPtr), A(2)); }
    VX_STEP(0x99BCD) { moveWEa(eaPostIncW(A(2)), D(7)); }
    VX_STEP(0x99BCF) { if (branchTaken(kEQ)) VX_JUMP(0x99BC9); }
    VX_STEP(0x99BD1) { moveWEa(eaPostIncW(A(2)), D(6)); }
    // The window: columns D4 to D4 + 22, rows D5 to D5 + 14.
    VX_STEP(0x99BD3) { moveWEa(var(kCameraX), D(4)); }
    VX_STEP(0x99BD5) { lsrW(4, D(4)); }
    VX_STEP(0x99BD7) { subqW(kWindowMargin, D(4)); }
    VX_STEP(0x99BD9) { if (branchTaken(kPL)) VX_JUMP(0x99BDD); }
    VX_STEP(0x99BDB) { clrW(D(4)); }
    VX_STEP(0x99BDD) { moveWEa(var(kCameraY), D(5)); }
    VX_STEP(0x99BDF) { lsrW(4, D(5)); }
    VX_STEP(0x99BE1) { subqW(kWindowMargin, D(5)); }
    VX_STEP(0x99BE3) { if (branchTaken(kPL)) VX_JUMP(0x99BE7); }
    VX_STEP(0x99BE5) { clrW(D(5)); }
    VX_STEP(0x99BE7) { subqW(1, D(7)); }
    VX_STEP(0x99BE9) { tstL(eaIndirect(A(2))); }
    VX_STEP(0x99BEB) { if (branchTaken(kEQ)) VX_JUMP(0x99C1F); }
    VX_STEP(0x99BED) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x99BEF) { addWImm(kWindowColumns, D(0)); }
    VX_STEP(0x99BF1) { cmpWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x99BF3) { if (branchTaken(kCS)) VX_JUMP(0x99C1F); }
    // The list runs by decreasing x: a record left of the window ends the walk.
    VX_STEP(0x99BF5) { cmpWEa(eaIndirect(A(2)), D(4)); }
    VX_STEP(0x99BF7) { if (branchTaken(kHI)) VX_JUMP(0x99BC9); }
    VX_STEP(0x99BF9) { moveWEa(eaDisp16(A(2), kHazardY), D(0)); }
    VX_STEP(0x99BFB) { subW(D(5).getWord(), D(0)); }
    VX_STEP(0x99BFD) { if (branchTaken(kCS)) VX_JUMP(0x99C1F); }
    VX_STEP(0x99BFF) { cmpWImm(kWindowRows, D(0)); }
    VX_STEP(0x99C01) { if (branchTaken(kHI)) VX_JUMP(0x99C1F); }
    VX_STEP(0x99C03) { moveWEa(eaDisp16(A(2), kHazardY), D(0)); }
    VX_STEP(0x99C05) { muluWEa(var(kMapRowBytes), D(0)); }
    VX_STEP(0x99C07) { addWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x99C09) { addWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x99C0B) { moveaL(var(kTileMapPtr), A(1)); }
    VX_STEP(0x99C0D) { addaWEa(D(0), A(1)); }
    VX_STEP(0x99C0F) { tstW(eaDisp16(A(2), kHazardDelay)); }
    VX_STEP(0x99C11) { if (branchTaken(kMI)) VX_JUMP(0x99C1F); }
    VX_STEP(0x99C13) { if (branchTaken(kEQ)) VX_JUMP(0x99C19); }
    VX_STEP(0x99C15) { subqW(1, eaDisp16(A(2), kHazardDelay)); }
    VX_STEP(0x99C17) { VX_JUMP(0x99C1F); }
    VX_STEP(0x99C19) { movemLPredec(range(D(4), D(7)), sp()); }
    VX_STEP(0x99C1B) { moveWImm(kHazardTurnBudget, pushW()); }
    VX_STEP(0x99C1D) { VX_JUMP(entry::kHazardNextOp); }
    VX_STEP(0x99C1F) { addaWEa(D(6), A(2)); }
    VX_STEP(0x99C21) { if (dbcc(kF, D(7))) VX_JUMP(0x99BE9); }
    VX_STEP(0x99C23) { VX_RETURN; }
    // An op without a handler: the turn's words come off the stack and the call returns.
    VX_STEP(0x99C25) { addqL(2, sp()); }
    VX_STEP(0x99C27) { movemLPostinc(sp(), range(D(4), D(7))); }
    VX_STEP(0x99C29) { VX_RETURN; }
    // hazardNextOp: the op byte at pc selects its handler through hazardOpTable.
    VX_STEP(0x99C44) { subqW(1, eaIndirect(sp())); }
    VX_STEP(0x99C47) {
        if (branchTaken(kMI)) {
            noteEndlessTurn();
            VX_JUMP(entry::kHazardEndTurn);
        }
    }
    VX_STEP(0x99C49) { moveWEa(eaDisp16(A(2), kHazardPc), D(0)); }
    VX_STEP(0x99C4B) { moveaL(eaDisp16(A(2), kHazardScript), A(3)); }
    VX_STEP(0x99C4D) { moveq(0, D(1)); }
    VX_STEP(0x99C4F) { moveBEa(eaIndexWord(A(3), 0, D(0).getWord()), D(1)); }
    VX_STEP(0x99C51) { moveWEa(eaPcIndex(D(1).getWord(), kHazardOpTable), D(1)); }
    VX_STEP(0x99C53) {
        const uint32_t handler = opHandler();
        VX_JUMP(handler != 0 ? handler : 0x99C25);
    }
    // hazardOpUseActivationTarget: the first parked activation target is freed and counted.
    VX_STEP(0x99C74) { tstW(var(kParkedListCount)); }
    VX_STEP(0x99C77) { if (branchTaken(kEQ)) VX_JUMP(0x99CB3); }
    VX_STEP(0x99C79) { moveaL(var(kParkedListPtr), A(0)); }
    VX_STEP(0x99C7B) { moveWEa(var(kParkedListCount), D(7)); }
    VX_STEP(0x99C7D) { cmpWImm(kParkedCapacity - 1, D(7)); }
    VX_STEP(0x99C7F) { if (branchTaken(kLS)) VX_JUMP(0x99C83); }
    VX_STEP(0x99C81) { moveWImm(kParkedCapacity - 1, D(7)); }
    VX_STEP(0x99C83) { tstL(eaIndirect(A(0))); }
    VX_STEP(0x99C85) { if (branchTaken(kEQ)) VX_JUMP(0x99C95); }
    VX_STEP(0x99C87) { moveq(0, D(1)); }
    VX_STEP(0x99C89) { moveBEa(eaDisp16(A(0), kParkedDefinition), D(1)); }
    VX_STEP(0x99C8B) { if (branchTaken(kMI)) VX_JUMP(0x99C95); }
    VX_STEP(0x99C8D) { muluW(kEnemyDefinitionSize, D(1)); }
    VX_STEP(0x99C8F) { moveaL(var(kEnemyDefsPtr), A(4)); }
    VX_STEP(0x99C91) { cmpWImm(kActivationTargetType, eaIndexLong(A(4), 0, D(1).getLong())); }
    VX_STEP(0x99C93) { if (branchTaken(kEQ)) VX_JUMP(0x99C9B); }
    VX_STEP(0x99C95) { lea(eaDisp16(A(0), kParkedSize), A(0)); }
    VX_STEP(0x99C97) { if (dbcc(kF, D(7))) VX_JUMP(0x99C83); }
    VX_STEP(0x99C99) { VX_JUMP(0x99CB3); }
    VX_STEP(0x99C9B) { tstB(eaDisp16(A(0), kParkedGroupTrigger)); }
    VX_STEP(0x99C9D) { if (branchTaken(kEQ)) VX_JUMP(0x99CA9); }
    VX_STEP(0x99C9F) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x99CA1) { moveq(0, D(0)); }
    VX_STEP(0x99CA3) { moveBEa(eaDisp16(A(0), kParkedGroupTrigger), D(0)); }
    VX_STEP(0x99CA5) { VX_CALL(entry::kFireMapTrigger); }
    VX_STEP(0x99CA7) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x99CA9) { clrL(eaIndirect(A(0))); }
    VX_STEP(0x99CAB) { movemLPredec(range(A(1), A(2)), sp()); }
    VX_STEP(0x99CAD) { moveq(static_cast<uint32_t>(kNoPlayer), D(0)); }
    VX_STEP(0x99CAF) { VX_CALL(entry::kRegisterActivation); }
    VX_STEP(0x99CB1) { movemLPostinc(sp(), range(A(1), A(2))); }
    VX_STEP(0x99CB3) { addqW(1, eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99CB5) { VX_JUMP(entry::kHazardNextOp); }
    // hazardOpSound.
    VX_STEP(0x99CDA) { tstB(MAP_OPERAND()); }
    VX_STEP(0x99CDD) { if (branchTaken(kEQ)) VX_JUMP(0x99CE9); }
    VX_STEP(0x99CDF) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x99CE1) { moveq(0, D(1)); }
    VX_STEP(0x99CE3) { moveBEa(MAP_OPERAND(), D(1)); }
    VX_STEP(0x99CE5) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x99CE7) { moveLEa(popL(), D(1)); }
    VX_STEP(0x99CE9) { addqW(2, eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99CEB) { VX_JUMP(entry::kHazardNextOp); }
    // hazardOpCellEffect: effect B (bit 4 clear) or C on one cell of the block.
    VX_STEP(0x99CF4) { tstB(MAP_OPERAND()); }
    VX_STEP(0x99CF7) { if (branchTaken(kEQ)) VX_JUMP(0x99D29); }
    VX_STEP(0x99CF9) { movemLPredec(effectSaveList(), sp()); }
    VX_STEP(0x99CFB) { moveq(0, D(2)); }
    VX_STEP(0x99CFD) { moveBEa(MAP_OPERAND(), D(2)); }
    VX_STEP(0x99CFF) { moveq(15, D(1)); }
    VX_STEP(0x99D01) { andW(D(2).getWord(), D(1)); }
    VX_STEP(0x99D03) { addWEa(D(1), D(1)); }
    VX_STEP(0x99D05) { addWEa(D(1), D(1)); }
    VX_STEP(0x99D07) { lea(eaAbsLong(kCellEffectOffsets), A(0)); }
    VX_STEP(0x99D09) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x99D0B) { addWEa(eaIndexWord(A(0), 0, D(1).getWord()), D(0)); }
    VX_STEP(0x99D0D) { moveWEa(eaIndexWord(A(0), 2, D(1).getWord()), D(1)); }
    VX_STEP(0x99D0F) { addWEa(eaDisp16(A(2), kHazardY), D(1)); }
    VX_STEP(0x99D11) { lslW(4, D(0)); }
    VX_STEP(0x99D13) { lslW(4, D(1)); }
    VX_STEP(0x99D15) { btstL(4, D(2)); }
    VX_STEP(0x99D17) { if (branchTaken(kNE)) VX_JUMP(0x99D21); }
    VX_STEP(0x99D19) { addqW(6, D(0)); }
    VX_STEP(0x99D1B) { addWImm(10, D(1)); }
    VX_STEP(0x99D1D) { VX_CALL(entry::kSpawnEffectB); }
    VX_STEP(0x99D1F) { VX_JUMP(0x99D27); }
    VX_STEP(0x99D21) { addWImm(10, D(0)); }
    VX_STEP(0x99D23) { addWImm(13, D(1)); }
    VX_STEP(0x99D25) { VX_CALL(entry::kSpawnEffectCAtPoint); }
    VX_STEP(0x99D27) { movemLPostinc(sp(), effectSaveList()); }
    VX_STEP(0x99D29) { addqW(2, eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99D2B) { VX_JUMP(entry::kHazardNextOp); }
    // hazardOpAppearEffect: placed by the size class of the object's enemy kind.
    VX_STEP(0x99D7A) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x99D7D) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x99D7F) { lslW(4, D(0)); }
    VX_STEP(0x99D81) { moveWEa(eaDisp16(A(2), kHazardY), D(1)); }
    VX_STEP(0x99D83) { lslW(4, D(1)); }
    VX_STEP(0x99D85) { moveaL(var(kEnemyDefsPtr), A(0)); }
    VX_STEP(0x99D87) { moveWEa(eaDisp16(A(2), kHazardEnemyDefinition), D(2)); }
    VX_STEP(0x99D89) { muluW(kEnemyDefinitionSize, D(2)); }
    VX_STEP(0x99D8B) { moveWEa(eaIndexLong(A(0), 0, D(2).getLong()), D(2)); }
    VX_STEP(0x99D8D) { muluW(kEnemyTypeSize, D(2)); }
    VX_STEP(0x99D8F) { lea(eaAbsLong(kEnemyTypeTable), A(0)); }
    VX_STEP(0x99D91) { moveWEa(eaIndexLong(A(0), kEnemyTypeSpriteSlot, D(2).getLong()), D(2)); }
    VX_STEP(0x99D93) { moveWEa(eaIndexWord(A(5), kSpriteDescriptorSizeClass, D(2).getWord()), D(2)); }
    VX_STEP(0x99D95) { muluW(6, D(2)); }
    VX_STEP(0x99D97) { lea(eaAbsLong(kAppearEffectOffsets), A(0)); }
    VX_STEP(0x99D99) { addWEa(eaIndexWord(A(0), 0, D(2).getWord()), D(0)); }
    VX_STEP(0x99D9B) { addWEa(eaIndexWord(A(0), 2, D(2).getWord()), D(1)); }
    VX_STEP(0x99D9D) { tstW(eaIndexWord(A(0), 4, D(2).getWord())); }
    VX_STEP(0x99D9F) { if (branchTaken(kNE)) VX_JUMP(0x99DA5); }
    VX_STEP(0x99DA1) { VX_CALL(entry::kSpawnEffectE); }
    VX_STEP(0x99DA3) { VX_JUMP(0x99DA7); }
    VX_STEP(0x99DA5) { VX_CALL(entry::kSpawnEffectDAtPoint); }
    VX_STEP(0x99DA7) { moveaL(popL(), A(0)); }
    VX_STEP(0x99DA9) { addqW(1, eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99DAB) { VX_JUMP(entry::kHazardNextOp); }
    // hazardOpFirePendingTrigger: fires the group once and kills its members.
    VX_STEP(0x99E1C) { addqW(1, eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99E1F) { tstW(eaDisp16(A(2), kHazardPendingTrigger)); }
    VX_STEP(0x99E21) { if (branchTaken(kEQ)) VX_JUMP(0x99E33); }
    VX_STEP(0x99E23) { movemLPredec(triggerSaveList(), sp()); }
    VX_STEP(0x99E25) { moveWEa(eaDisp16(A(2), kHazardPendingTrigger), D(0)); }
    VX_STEP(0x99E27) { clrW(eaDisp16(A(2), kHazardPendingTrigger)); }
    VX_STEP(0x99E29) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x99E2B) { VX_CALL(entry::kFireMapTrigger); }
    VX_STEP(0x99E2D) { moveWEa(popW(), D(0)); }
    VX_STEP(0x99E2F) { VX_CALL(entry::kKillGroupMembers); }
    VX_STEP(0x99E31) { movemLPostinc(sp(), triggerSaveList()); }
    VX_STEP(0x99E33) { VX_JUMP(entry::kHazardNextOp); }
    // hazardOpSpawnGate: when wait runs out, on to block 1 while spawns remain and a record is free.
    VX_STEP(0x99E44) { addqW(1, eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99E47) { subqW(1, eaDisp16(A(2), kHazardWait)); }
    VX_STEP(0x99E49) { if (branchTaken(kPL)) VX_JUMP(entry::kHazardNextOp); }
    VX_STEP(0x99E4B) { tstB(eaDisp16(A(2), kHazardRepeat)); }
    VX_STEP(0x99E4D) { if (branchTaken(kEQ)) VX_JUMP(entry::kHazardNextOp); }
    VX_STEP(0x99E4F) { if (branchTaken(kMI)) VX_JUMP(0x99E59); }
    VX_STEP(0x99E51) { moveWEa(eaDisp16(A(2), kHazardEnemyDefinition), D(0)); }
    VX_STEP(0x99E53) { VX_CALL(entry::kReserveEnemyOfKind); }
    VX_STEP(0x99E55) { if (branchTaken(kMI)) VX_JUMP(entry::kHazardOpBackToStart); }
    VX_STEP(0x99E57) { subqB(1, eaDisp16(A(2), kHazardRepeat)); }
    VX_STEP(0x99E59) { clrW(eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99E5B) { moveaL(eaDisp16(A(2), kHazardScriptBase), A(3)); }
    VX_STEP(0x99E5D) { addaWEa(eaDisp16(A(2), kHazardBlock1Offset), A(3)); }
    VX_STEP(0x99E5F) { moveL(A(3).getLong(), eaDisp16(A(2), kHazardScript)); }
    VX_STEP(0x99E61) { VX_JUMP(entry::kHazardNextOp); }
    // hazardOpRemove: the anchor mark goes, the record is freed; the cells stay.
    VX_STEP(0x99E7A) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x99E7D) { cmpWEa(var(kMapWidth), D(0)); }
    VX_STEP(0x99E7F) { if (branchTaken(kCC)) VX_JUMP(0x99E89); }
    VX_STEP(0x99E81) { moveWEa(eaDisp16(A(2), kHazardY), D(0)); }
    VX_STEP(0x99E83) { cmpWEa(var(kMapHeight), D(0)); }
    VX_STEP(0x99E85) { if (branchTaken(kCC)) VX_JUMP(0x99E89); }
    VX_STEP(0x99E87) { bclrB(kObjectAnchorBit, eaIndirect(A(1))); }
    VX_STEP(0x99E89) { clrL(eaIndirect(A(2))); }
    VX_STEP(0x99E8B) { VX_JUMP(entry::kHazardEndTurn); }
    // hazardOpDelay.
    VX_STEP(0x99E9A) { moveq(0, D(1)); }
    VX_STEP(0x99E9D) { moveBEa(MAP_OPERAND(), D(1)); }
    VX_STEP(0x99E9F) { moveW(D(1).getWord(), eaDisp16(A(2), kHazardDelay)); }
    VX_STEP(0x99EA1) { addqW(2, eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99EA3) { VX_JUMP(entry::kHazardEndTurn); }
    // hazardOpSpawnEnemy: waits while a player is in the object's box.
    VX_STEP(0x99EAA) { movemLPredec(range(A(1), A(2)), sp()); }
    VX_STEP(0x99EAD) { VX_CALL(entry::kIsPlayerInBox); }
    VX_STEP(0x99EAF) { movemLPostinc(sp(), range(A(1), A(2))); }
    VX_STEP(0x99EB1) { tstW(D(0)); }
    VX_STEP(0x99EB3) { if (branchTaken(kMI)) VX_JUMP(entry::kHazardEndTurn); }
    VX_STEP(0x99EB5) { movemLPredec(range(A(1), A(2)), sp()); }
    VX_STEP(0x99EB7) { moveWEa(eaDisp16(A(2), kHazardEnemyDefinition), D(0)); }
    VX_STEP(0x99EB9) { moveWEa(eaIndirect(A(2)), D(6)); }
    VX_STEP(0x99EBB) { lslW(4, D(6)); }
    VX_STEP(0x99EBD) { moveWEa(eaDisp16(A(2), kHazardY), D(7)); }
    VX_STEP(0x99EBF) { lslW(4, D(7)); }
    VX_STEP(0x99EC1) { VX_CALL(entry::kSpawnEnemy); }
    VX_STEP(0x99EC3) { movemLPostinc(sp(), range(A(1), A(2))); }
    VX_STEP(0x99EC5) { addqW(1, var(kEnemiesSpawnedCount)); }
    VX_STEP(0x99EC7) { tstW(D(0)); }
    VX_STEP(0x99EC9) { if (branchTaken(kMI)) VX_JUMP(0x99EDB); }
    VX_STEP(0x99ECB) { moveWEa(eaDisp16(A(0), kEnemyTypeSpawnOffsetX), D(1)); }
    VX_STEP(0x99ECD) { addW(D(1).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x99ECF) { moveWEa(eaDisp16(A(0), kEnemyTypeSpawnOffsetY), D(1)); }
    VX_STEP(0x99ED1) { addW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x99ED3) { moveBEa(eaDisp16(A(2), kHazardSpawnGroup + 1), eaDisp16(A(4), kEntityGroupTrigger)); }
    VX_STEP(0x99ED5) { cmpBImm(kActivationTargetClass, eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x99ED7) { if (branchTaken(kNE)) VX_JUMP(0x99EDB); }
    VX_STEP(0x99ED9) { addqW(1, var(kActivationTargetTotal)); }
    VX_STEP(0x99EDB) { moveq(kHazardSpawnSound, D(1)); }
    VX_STEP(0x99EDD) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x99EDF) { addqW(1, eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99EE1) { tstB(eaDisp16(A(2), kHazardRepeat)); }
    VX_STEP(0x99EE3) { if (branchTaken(kNE)) VX_JUMP(entry::kHazardNextOp); }
    VX_STEP(0x99EE5) { clrW(eaDisp16(A(2), kHazardEnergy)); }
    VX_STEP(0x99EE7) { moveaL(eaDisp16(A(2), kHazardScriptBase), A(3)); }
    VX_STEP(0x99EE9) { addaWEa(eaDisp16(A(2), kHazardBlock3Offset), A(3)); }
    VX_STEP(0x99EEB) { moveL(A(3).getLong(), eaDisp16(A(2), kHazardScript)); }
    VX_STEP(0x99EED) { clrW(eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99EEF) { clrW(eaDisp16(A(2), kHazardDelay)); }
    VX_STEP(0x99EF1) { VX_JUMP(entry::kHazardNextOp); }
    // hazardOpBackToStart: block 0, wait reloaded.
    VX_STEP(0x99F32) { clrW(eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99F35) { moveLEa(eaDisp16(A(2), kHazardScriptBase), eaDisp16(A(2), kHazardScript)); }
    VX_STEP(0x99F37) { moveq(0, D(1)); }
    VX_STEP(0x99F39) { moveBEa(eaDisp16(A(2), kHazardWaitReload), D(1)); }
    VX_STEP(0x99F3B) { moveW(D(1).getWord(), eaDisp16(A(2), kHazardWait)); }
    VX_STEP(0x99F3D) { VX_JUMP(entry::kHazardNextOp); }
    // hazardOpRestartBlock.
    VX_STEP(0x99F48) { clrW(eaDisp16(A(2), kHazardPc)); }
    VX_STEP(0x99F4B) { VX_JUMP(entry::kHazardNextOp); }
    // hazardOpStampDissolve: the changing cells dissolve near the view, then the stamp is written.
    MAP_STAMP_SOURCE(0x99F4E)
    VX_STEP(0x99F77) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x99F79) { lslW(4, D(0)); }
    VX_STEP(0x99F7B) { moveWEa(eaDisp16(A(2), kHazardY), D(1)); }
    VX_STEP(0x99F7D) { lslW(4, D(1)); }
    VX_STEP(0x99F7F) { VX_CALL(entry::kDissolveTileStamp); }
    MAP_STAMP_APPLY(0x99F81)
    VX_STEP(0x99F8D) { VX_JUMP(entry::kHazardEndTurn); }
    // hazardOpStamp: at once; an object put back to its saved cells no longer marks the map.
    MAP_STAMP_SOURCE(0x99FC0)
    MAP_STAMP_APPLY(0x99FE9)
    VX_STEP(0x99FF5) { tstB(eaDisp16(A(2), kHazardStamp + 1)); }
    VX_STEP(0x99FF7) { if (branchTaken(kPL)) VX_JUMP(entry::kHazardEndTurn); }
    VX_STEP(0x99FF9) { bclrB(kObjectAnchorBit, eaIndirect(A(1))); }
    VX_STEP(0x99FFB) { VX_JUMP(entry::kHazardEndTurn); }
    // hazardEndTurn: the walk's registers come back and it goes on with the next record.
    VX_STEP(0x9A028) { addqL(2, sp()); }
    VX_STEP(0x9A02B) { movemLPostinc(sp(), range(D(4), D(7))); }
    VX_STEP(0x9A02D) { VX_JUMP(0x99C1F); }
    VX_END;
}

#undef MAP_STAMP_APPLY
#undef MAP_STAMP_SOURCE
#undef MAP_OPERAND

}  // namespace game::map
