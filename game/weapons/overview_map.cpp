// The overview map: play stops and a scaled-down picture of the level around player 1 is drawn
// straight into the buffer on show, one 2 x 2 dot per map cell inside a border, with blinking
// markers for the players, the activation targets and the armed gates, until fire is pressed.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/routine_ops.h"
#include "game/weapons/weapons.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::weapons {

using namespace Sim68k;

namespace {

RegisterList savedAcrossTheMap() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(7)),
                                         makeRegisterPair(makeRegisterRange(A(0), A(4)), makeSingleRegister(A(6)))));
}
RegisterList dotScratch() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(1), D(5)), makeRegisterRange(A(0), A(1))));
}

}  // namespace

// The window along one axis: `cells` cells centred on player 1 (the half width is 8 x cells map
// pixels), kept inside a map of `size` cells.
#define VX_OVERVIEW_AXIS(b, cells, coordinate, size, low, high)                     \
    VX_STEP(b) { moveWEa(var(cells), D(1)); }                                        \
    VX_STEP((b) + 2) { lslW(3, D(1)); }                                              \
    VX_STEP((b) + 4) { moveWEa(eaDisp16(A(0), coordinate), D(0)); }                  \
    VX_STEP((b) + 6) { subW(D(1).getWord(), D(0)); }                                 \
    VX_STEP((b) + 8) { if (branchTaken(kPL)) VX_JUMP((b) + 12); }                    \
    VX_STEP((b) + 10) { moveq(0, D(0)); }                                            \
    VX_STEP((b) + 12) { moveWEa(var(cells), D(1)); }                                 \
    VX_STEP((b) + 14) { lslW(4, D(1)); }                                             \
    VX_STEP((b) + 16) { moveW(D(0).getWord(), D(2)); }                               \
    VX_STEP((b) + 18) { addW(D(1).getWord(), D(2)); }                                \
    VX_STEP((b) + 20) { lsrW(4, D(2)); }                                             \
    VX_STEP((b) + 22) { cmpWEa(var(size), D(2)); }                                   \
    VX_STEP((b) + 24) { if (branchTaken(kCS)) VX_JUMP((b) + 32); }                   \
    VX_STEP((b) + 26) { moveWEa(var(size), D(0)); }                                  \
    VX_STEP((b) + 28) { subWEa(var(cells), D(0)); }                                  \
    VX_STEP((b) + 30) { lslW(4, D(0)); }                                             \
    VX_STEP((b) + 32) { moveW(D(0).getWord(), var(low)); }                           \
    VX_STEP((b) + 34) { addW(D(1).getWord(), D(0)); }                                \
    VX_STEP((b) + 36) { moveW(D(0).getWord(), var(high)); }

// The window's size along one axis: the map's, at most `most` cells, in whole eights.
#define VX_OVERVIEW_SIZE(b, size, most, cells)                                       \
    VX_STEP(b) { moveWEa(var(size), D(0)); }                                         \
    VX_STEP((b) + 2) { cmpWImm((most), D(0)); }                                      \
    VX_STEP((b) + 4) { if (branchTaken(kLS)) VX_JUMP((b) + 8); }                     \
    VX_STEP((b) + 6) { moveq((most), D(0)); }                                        \
    VX_STEP((b) + 8) { andWImm(0xFFF8, D(0)); }                                      \
    VX_STEP((b) + 10) { moveW(D(0).getWord(), var(cells)); }

// No registers in or out: everything is saved and put back. Runs inside a frame's entity update
// and waits on vertical blanks until fire is pressed (at most 121 of them during a demo). A map
// narrower or lower than 8 cells leaves no window: nothing is drawn and the map closes at once.
void showOverviewMap(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90966) { movemLPredec(savedAcrossTheMap(), sp()); }
    VX_STEP(0x90969) { moveLEa(var(kDrawScreen), pushL()); }
    VX_STEP(0x9096B) { moveLEa(var(kShownScreen), var(kDrawScreen)); }
    VX_STEP(0x9096D) { clrB(var(kClockRunning)); }
    VX_OVERVIEW_SIZE(0x9096F, kMapWidth, kOverviewMaxColumns, kOverviewColumns)
    VX_STEP(0x9097B) { if (branchTaken(kEQ)) VX_JUMP(0x90A41); }
    VX_OVERVIEW_SIZE(0x9097D, kMapHeight, kOverviewMaxRows, kOverviewRows)
    VX_STEP(0x90989) { if (branchTaken(kEQ)) VX_JUMP(0x90A41); }
    VX_STEP(0x9098B) { moveBImm(0xFF, var(kBobRestoreFlag)); }
    // The window centred on screen column 160, on an even buffer column.
    VX_STEP(0x9098D) { moveWImm(kOverviewCentreX, D(0)); }
    VX_STEP(0x9098F) { subWEa(var(kOverviewColumns), D(0)); }
    VX_STEP(0x90991) { moveWEa(var(kCameraX), D(1)); }
    VX_STEP(0x90993) { andWImm(14, D(1)); }
    VX_STEP(0x90995) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x90997) { moveW(D(0).getWord(), var(kOverviewScreenX)); }
    // Centred on playfield line 88, on the parity of the wrap line so no dot straddles it.
    VX_STEP(0x90999) { moveq(kOverviewCentreY, D(0)); }
    VX_STEP(0x9099B) { subWEa(var(kOverviewRows), D(0)); }
    VX_STEP(0x9099D) { btstB(0, var(kSplitLineWord)); }
    VX_STEP(0x9099F) { if (branchTaken(kEQ)) VX_JUMP(0x909A3); }
    VX_STEP(0x909A1) { addqW(1, D(0)); }
    VX_STEP(0x909A3) { moveW(D(0).getWord(), var(kOverviewScreenY)); }
    VX_STEP(0x909A5) { lea(var(kPlayer1Entity), A(0)); }
    VX_OVERVIEW_AXIS(0x909A7, kOverviewColumns, kEntityX, kMapWidth, kOverviewLeft, kOverviewRight)
    VX_OVERVIEW_AXIS(0x909CD, kOverviewRows, kEntityY, kMapHeight, kOverviewTop, kOverviewBottom)
    VX_STEP(0x909F3) { VX_CALL(entry::kDrawOverviewFrame); }
    VX_STEP(0x909F5) { VX_CALL(entry::kDrawOverviewTiles); }
    // Blink: each phase's markers over the last ones, 11 vertical blanks a phase.
    VX_STEP(0x909F7) { moveWImm(kOverviewDemoPasses - 1u, pushW()); }
    VX_STEP(0x909F9) { VX_CALL(entry::kDrawOverviewMarkers); }
    VX_STEP(0x909FB) { moveq(kOverviewBlinkWaits - 1u, D(7)); }
    VX_STEP(0x909FD) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x909FF) { btstB(7, var(kMenuInput)); }
    VX_STEP(0x90A01) { if (branchTaken(kNE)) VX_JUMP(0x90A11); }
    VX_STEP(0x90A03) { if (dbcc(kF, D(7))) VX_JUMP(0x909FD); }
    VX_STEP(0x90A05) { bchgB(0, var(kOverviewBlinkPhase)); }
    VX_STEP(0x90A07) { tstW(var(kGameMode)); }
    VX_STEP(0x90A09) { if (branchTaken(kEQ)) VX_JUMP(0x909F9); }
    VX_STEP(0x90A0B) { subqW(1, eaIndirect(sp())); }
    VX_STEP(0x90A0D) { if (branchTaken(kPL)) VX_JUMP(0x909F9); }
    VX_STEP(0x90A11) { addqL(2, sp()); }
    // The screen given back: every tile of every buffer redrawn, the clock running again.
    VX_STEP(0x90A41) { moveLEa(popL(), var(kDrawScreen)); }
    VX_STEP(0x90A43) { clrB(var(kBobRestoreFlag)); }
    VX_STEP(0x90A45) { VX_CALL(entry::kMarkAllTilesDirty); }
    VX_STEP(0x90A47) { moveBImm(0xFF, var(kClockRunning)); }
    VX_STEP(0x90A49) { movemLPostinc(sp(), savedAcrossTheMap()); }
    VX_STEP(0x90A4B) { VX_RETURN; }
    VX_END;
}

#undef VX_OVERVIEW_AXIS
#undef VX_OVERVIEW_SIZE

// One pass of the markers in the phase of overviewBlinkPhase: the players, the activation targets
// (on the last level the map objects of script 48 instead) and the armed gates that lead elsewhere.
void drawOverviewMarkers(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90B02) { moveWEa(var(kOverviewLeft), D(0)); }
    VX_STEP(0x90B05) { moveWEa(var(kOverviewTop), D(1)); }
    VX_STEP(0x90B07) { moveWEa(var(kOverviewRight), D(2)); }
    VX_STEP(0x90B09) { moveWEa(var(kOverviewBottom), D(3)); }
    VX_STEP(0x90B0B) { moveq(1, D(4)); }
    VX_STEP(0x90B0D) { andBEa(var(kOverviewBlinkPhase), D(4)); }
    VX_STEP(0x90B0F) { addWImm(kOverviewPlayerFrame, D(4)); }
    VX_STEP(0x90B11) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x90B13) { VX_CALL(entry::kMarkEntityOnOverview); }
    VX_STEP(0x90B15) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x90B17) { VX_CALL(entry::kMarkEntityOnOverview); }
    VX_STEP(0x90B19) { addqW(2, D(4)); }
    VX_STEP(0x90B1B) { cmpWImm(kOverviewScriptMarkedLevel, var(kLevelIndex)); }
    VX_STEP(0x90B1D) { if (branchTaken(kNE)) VX_JUMP(0x90B51); }
    // The last level: its map objects running script 48.
    VX_STEP(0x90B1F) { moveaL(var(kHazardListPtr), A(6)); }
    VX_STEP(0x90B21) { moveWEa(eaIndirect(A(6)), D(5)); }
    VX_STEP(0x90B23) { if (branchTaken(kEQ)) VX_JUMP(0x90BC1); }
    VX_STEP(0x90B25) { subqW(1, D(5)); }
    VX_STEP(0x90B27) { lea(eaDisp16(A(6), kMapListRecords), A(0)); }
    VX_STEP(0x90B29) { tstL(eaIndirect(A(0))); }
    VX_STEP(0x90B2B) { if (branchTaken(kEQ)) VX_JUMP(0x90B49); }
    VX_STEP(0x90B2D) { cmpWImm(kOverviewMarkedScript, eaDisp16(A(0), kHazardScriptNumber)); }
    VX_STEP(0x90B2F) { if (branchTaken(kNE)) VX_JUMP(0x90B49); }
    VX_STEP(0x90B31) { moveWEa(eaIndirect(A(0)), D(6)); }
    VX_STEP(0x90B33) { addqW(2, D(6)); }
    VX_STEP(0x90B35) { lslW(4, D(6)); }
    VX_STEP(0x90B37) { moveWEa(eaDisp16(A(0), 2), D(7)); }
    VX_STEP(0x90B39) { lslW(4, D(7)); }
    VX_STEP(0x90B3B) { subqW(3, D(7)); }
    VX_STEP(0x90B3D) { VX_CALL(entry::kMarkPointOnOverview); }
    VX_STEP(0x90B49) { addaWEa(eaDisp16(A(6), 2), A(0)); }
    VX_STEP(0x90B4B) { if (dbcc(kF, D(5))) VX_JUMP(0x90B29); }
    VX_STEP(0x90B4D) { VX_JUMP(0x90BC1); }
    // Other levels: the live activation targets of the enemy pool, then the parked ones.
    VX_STEP(0x90B51) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x90B53) { moveq(kEnemyPoolSize - 1u, D(5)); }
    VX_STEP(0x90B55) { tstB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x90B57) { if (branchTaken(kPL)) VX_JUMP(0x90B67); }
    VX_STEP(0x90B59) { cmpBImm(kActivationTargetClass, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x90B5B) { if (branchTaken(kNE)) VX_JUMP(0x90B67); }
    VX_STEP(0x90B5D) { btstB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x90B5F) { if (branchTaken(kNE)) VX_JUMP(0x90B67); }
    VX_STEP(0x90B61) { VX_CALL(entry::kMarkEntityOnOverview); }
    VX_STEP(0x90B67) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x90B69) { if (dbcc(kF, D(5))) VX_JUMP(0x90B55); }
    VX_STEP(0x90B6B) { moveaL(var(kParkedListPtr), A(0)); }
    VX_STEP(0x90B6D) { moveWImm(kParkedCapacity - 1, D(5)); }
    VX_STEP(0x90B6F) { tstL(eaIndirect(A(0))); }
    VX_STEP(0x90B71) { if (branchTaken(kEQ)) VX_JUMP(0x90BA5); }
    VX_STEP(0x90B73) { tstB(eaDisp16(A(0), kParkedEnergy)); }
    VX_STEP(0x90B75) { if (branchTaken(kEQ)) VX_JUMP(0x90BA5); }
    VX_STEP(0x90B77) { moveq(0, D(6)); }
    VX_STEP(0x90B79) { moveBEa(eaDisp16(A(0), kParkedDefinition), D(6)); }
    VX_STEP(0x90B7B) { muluW(kEnemyDefinitionSize, D(6)); }
    VX_STEP(0x90B7D) { moveaL(var(kEnemyDefsPtr), A(2)); }
    VX_STEP(0x90B7F) { moveWEa(eaIndexLong(A(2), 0, D(6).getLong()), D(6)); }
    VX_STEP(0x90B81) { muluW(kEnemyTypeSize, D(6)); }
    VX_STEP(0x90B83) { lea(eaAbsLong(kEnemyTypeTable), A(2)); }
    VX_STEP(0x90B85) { cmpWImm(kActivationTargetClass, eaIndexLong(A(2), kEnemyTypeClassWord, D(6).getLong())); }
    VX_STEP(0x90B87) { if (branchTaken(kNE)) VX_JUMP(0x90BA5); }
    VX_STEP(0x90B89) { moveWEa(eaDisp16(A(0), kParkedX), D(6)); }
    VX_STEP(0x90B8B) { moveWEa(eaDisp16(A(0), kParkedY), D(7)); }
    VX_STEP(0x90B8D) { VX_CALL(entry::kMarkPointOnOverview); }
    VX_STEP(0x90BA5) { lea(eaDisp16(A(0), kParkedSize), A(0)); }
    VX_STEP(0x90BA7) { if (dbcc(kF, D(5))) VX_JUMP(0x90B6F); }
    // Every level: the armed gates, unless their exit leads back into this level.
    VX_STEP(0x90BC1) { moveaL(var(kGateList), A(6)); }
    VX_STEP(0x90BC3) { moveWEa(eaIndirect(A(6)), D(5)); }
    VX_STEP(0x90BC5) { if (branchTaken(kEQ)) VX_JUMP(0x90C1B); }
    VX_STEP(0x90BC7) { subqW(1, D(5)); }
    VX_STEP(0x90BC9) { lea(eaDisp16(A(6), kMapListRecords), A(0)); }
    VX_STEP(0x90BCB) { tstL(eaIndirect(A(0))); }
    VX_STEP(0x90BCD) { if (branchTaken(kEQ)) VX_JUMP(0x90C15); }
    VX_STEP(0x90BCF) { moveWEa(eaDisp16(A(0), kGateFlags), D(6)); }
    VX_STEP(0x90BD1) { if (branchTaken(kPL)) VX_JUMP(0x90C15); }
    VX_STEP(0x90BD3) { lsrW(8, D(6)); }
    VX_STEP(0x90BD5) { andWImm(31, D(6)); }
    VX_STEP(0x90BD7) { muluW(kExitEntrySize, D(6)); }
    VX_STEP(0x90BD9) { moveaL(var(kExitTablePtr), A(2)); }
    VX_STEP(0x90BDB) { moveWEa(eaIndexLong(A(2), 0, D(6).getLong()), D(7)); }
    VX_STEP(0x90BDD) { andWImm(0xFFDF, D(7)); }
    VX_STEP(0x90BDF) { subWImm('A', D(7)); }
    VX_STEP(0x90BE1) { cmpWEa(var(kLevelIndex), D(7)); }
    VX_STEP(0x90BE3) { if (branchTaken(kEQ)) VX_JUMP(0x90C15); }
    VX_STEP(0x90BE5) { moveW(D(4).getWord(), pushW()); }
    VX_STEP(0x90BE7) { addqW(2, D(4)); }
    VX_STEP(0x90BE9) { btstB(6, eaDisp16(A(0), kGateFlags)); }
    VX_STEP(0x90BEB) { if (branchTaken(kEQ)) VX_JUMP(0x90BEF); }
    VX_STEP(0x90BED) { addqW(2, D(4)); }
    VX_STEP(0x90BEF) { moveWEa(eaIndirect(A(0)), D(6)); }
    VX_STEP(0x90BF1) { lslW(4, D(6)); }
    VX_STEP(0x90BF3) { moveWEa(eaDisp16(A(0), 2), D(7)); }
    VX_STEP(0x90BF5) { lslW(4, D(7)); }
    VX_STEP(0x90BF7) { VX_CALL(entry::kMarkPointOnOverview); }
    VX_STEP(0x90BF9) { moveWEa(popW(), D(4)); }
    VX_STEP(0x90C15) { addaWEa(eaDisp16(A(6), 2), A(0)); }
    VX_STEP(0x90C17) { if (dbcc(kF, D(5))) VX_JUMP(0x90BCB); }
    VX_STEP(0x90C1B) { VX_RETURN; }
    // markEntityOnOverview: A6 = the entity, marked only while active.
    VX_STEP(0x90CA2) { tstB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x90CA5) { if (branchTaken(kPL)) VX_JUMP(0x90CAD); }
    VX_STEP(0x90CA7) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x90CA9) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x90CAB) { VX_JUMP(entry::kMarkPointOnOverview); }
    VX_STEP(0x90CAD) { VX_RETURN; }
    // markPointOnOverview: D6/D7 = map pixels, D0-D3 = the window, D4 = the frame; one screen
    // pixel per 8 map pixels, the marker centred on its column.
    VX_STEP(0x90CB4) { cmpW(D(0).getWord(), D(6)); }
    VX_STEP(0x90CB7) { if (branchTaken(kCS)) VX_JUMP(0x90CE5); }
    VX_STEP(0x90CB9) { cmpW(D(2).getWord(), D(6)); }
    VX_STEP(0x90CBB) { if (branchTaken(kCC)) VX_JUMP(0x90CE5); }
    VX_STEP(0x90CBD) { cmpW(D(1).getWord(), D(7)); }
    VX_STEP(0x90CBF) { if (branchTaken(kCS)) VX_JUMP(0x90CE5); }
    VX_STEP(0x90CC1) { cmpW(D(3).getWord(), D(7)); }
    VX_STEP(0x90CC3) { if (branchTaken(kCC)) VX_JUMP(0x90CE5); }
    VX_STEP(0x90CC5) { subW(D(0).getWord(), D(6)); }
    VX_STEP(0x90CC7) { lsrW(3, D(6)); }
    VX_STEP(0x90CC9) { subqW(4, D(6)); }
    VX_STEP(0x90CCB) { addWEa(var(kOverviewScreenX), D(6)); }
    VX_STEP(0x90CCD) { subW(D(1).getWord(), D(7)); }
    VX_STEP(0x90CCF) { lsrW(3, D(7)); }
    VX_STEP(0x90CD1) { addWEa(var(kOverviewScreenY), D(7)); }
    VX_STEP(0x90CD3) { movemWPredec(range(D(0), D(4)), sp()); }
    VX_STEP(0x90CD5) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x90CD7) { moveaL(var(kSpriteSlot4), A(2)); }
    VX_STEP(0x90CD9) { moveBImm(0xFF, var(kBobFillRequest)); }
    VX_STEP(0x90CDB) { moveBImm(kOverviewFillColour, var(kBobFillColour)); }
    VX_STEP(0x90CDD) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x90CDF) { VX_CALL(entry::kDrawBob16x8); }
    VX_STEP(0x90CE1) { moveaL(popL(), A(6)); }
    VX_STEP(0x90CE3) { movemWPostinc(sp(), range(D(0), D(4))); }
    VX_STEP(0x90CE5) { VX_RETURN; }
    VX_END;
}

// The dots of the window, row by row from its top-left cell, each cell's colour from its tile's
// byte; the buffer rows wrap at the split line.
void drawOverviewTiles(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90D02) { moveaL(var(kTileMapPtr), A(1)); }
    VX_STEP(0x90D05) { moveWEa(var(kOverviewTop), D(0)); }
    VX_STEP(0x90D07) { lsrW(4, D(0)); }
    VX_STEP(0x90D09) { muluWEa(var(kMapRowBytes), D(0)); }
    VX_STEP(0x90D0B) { moveWEa(var(kOverviewLeft), D(1)); }
    VX_STEP(0x90D0D) { lsrW(4, D(1)); }
    VX_STEP(0x90D0F) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x90D11) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x90D13) { addaWEa(D(0), A(1)); }
    VX_STEP(0x90D15) { moveaL(var(kTileInfoTablePtr), A(4)); }
    // The buffer row of the first dot row.
    VX_STEP(0x90D17) { moveq(0, D(5)); }
    VX_STEP(0x90D19) { moveWEa(var(kOverviewScreenY), D(5)); }
    VX_STEP(0x90D1B) { moveaL(var(kDrawScreen), A(0)); }
    VX_STEP(0x90D1D) { moveq(0, D(1)); }
    VX_STEP(0x90D1F) { moveBEa(var(kSplitLineWord), D(1)); }
    VX_STEP(0x90D21) { cmpB(D(1).getByte(), D(5)); }
    VX_STEP(0x90D23) { if (branchTaken(kCS)) VX_JUMP(0x90D35); }
    VX_STEP(0x90D25) { moveq(0, D(0)); }
    VX_STEP(0x90D27) { moveWEa(var(kSplitOffset), D(0)); }
    VX_STEP(0x90D29) { addaLEa(D(0), A(0)); }
    VX_STEP(0x90D2B) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x90D2D) { subW(D(1).getWord(), D(0)); }
    VX_STEP(0x90D2F) { VX_JUMP(0x90D3D); }
    VX_STEP(0x90D35) { moveq(0, D(0)); }
    VX_STEP(0x90D37) { moveWEa(var(kBufferRowOffset), D(0)); }
    VX_STEP(0x90D39) { addaLEa(D(0), A(0)); }
    VX_STEP(0x90D3B) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x90D3D) { muluWEa(var(kBitmapRowBytes + 2), D(0)); }
    VX_STEP(0x90D3F) { addaLEa(D(0), A(0)); }
    VX_STEP(0x90D41) { moveWEa(var(kOverviewRows), D(7)); }
    VX_STEP(0x90D43) { if (branchTaken(kEQ)) VX_JUMP(0x90D9B); }
    VX_STEP(0x90D45) { subqW(1, D(7)); }
    // One map row.
    VX_STEP(0x90D47) { moveL(A(1).getLong(), pushL()); }
    VX_STEP(0x90D49) { moveWEa(var(kOverviewScreenX), D(6)); }
    VX_STEP(0x90D4B) { moveWEa(var(kOverviewColumns), D(4)); }
    VX_STEP(0x90D4D) { if (branchTaken(kEQ)) VX_JUMP(0x90D67); }
    VX_STEP(0x90D4F) { subqW(1, D(4)); }
    VX_STEP(0x90D51) { moveWEa(eaPostIncW(A(1)), D(1)); }
    VX_STEP(0x90D53) { andWImm(0x1FF, D(1)); }
    VX_STEP(0x90D55) { moveBEa(eaIndexWord(A(4), 0, D(1).getLong()), D(0)); }
    VX_STEP(0x90D57) { VX_CALL(entry::kPlotOverviewDot); }
    VX_STEP(0x90D59) { addqW(2, D(6)); }
    VX_STEP(0x90D5B) { if (dbcc(kF, D(4))) VX_JUMP(0x90D51); }
    VX_STEP(0x90D67) { moveaL(popL(), A(1)); }
    VX_STEP(0x90D69) { addaWEa(var(kMapRowBytes), A(1)); }
    // Two lines down, wrapping at the split line.
    VX_STEP(0x90D6B) { moveq(1, D(2)); }
    VX_STEP(0x90D6D) { addqW(1, D(5)); }
    VX_STEP(0x90D6F) { addaLEa(var(kBitmapRowBytes), A(0)); }
    VX_STEP(0x90D71) { cmpBEa(var(kSplitLineWord), D(5)); }
    VX_STEP(0x90D73) { if (branchTaken(kNE)) VX_JUMP(0x90D7F); }
    VX_STEP(0x90D75) { moveaL(var(kDrawScreen), A(0)); }
    VX_STEP(0x90D77) { moveq(0, D(0)); }
    VX_STEP(0x90D79) { moveWEa(var(kSplitOffset), D(0)); }
    VX_STEP(0x90D7B) { addaLEa(D(0), A(0)); }
    VX_STEP(0x90D7F) { if (dbcc(kF, D(2))) VX_JUMP(0x90D6D); }
    VX_STEP(0x90D81) { if (dbcc(kF, D(7))) VX_JUMP(0x90D47); }
    VX_STEP(0x90D9B) { VX_RETURN; }
    // plotOverviewDot: D0 = colour, D6 = buffer pixel column, A0 = the row in plane 0. Two lines of
    // the dot's pixels get the colour in the low planes and 0 in the high ones.
    VX_STEP(0x90DC2) { movemLPredec(dotScratch(), sp()); }
    VX_STEP(0x90DC5) { moveW(D(6).getWord(), D(1)); }
    VX_STEP(0x90DC7) { andWImm(15, D(1)); }
    VX_STEP(0x90DC9) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x90DCB) { moveWEa(eaPcIndex(D(1).getWord(), kOverviewDotMasks), D(2)); }
    VX_STEP(0x90DCD) { moveW(D(6).getWord(), D(1)); }
    VX_STEP(0x90DCF) { andWImm(0xFFF0, D(1)); }
    VX_STEP(0x90DD1) { lsrW(3, D(1)); }
    VX_STEP(0x90DD3) { lea(eaIndexWord(A(0), 0, D(1).getLong()), A(0)); }
    VX_STEP(0x90DD5) { moveW(D(2).getWord(), D(3)); }
    VX_STEP(0x90DD7) { notW(D(3)); }
    VX_STEP(0x90DD9) { moveq(1, D(4)); }
    VX_STEP(0x90DDB) { moveaL(A(0), A(1)); }
    VX_STEP(0x90DDD) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x90DDF) { moveq(3, D(5)); }
    VX_STEP(0x90DE1) { andW(D(3).getWord(), eaIndirect(A(1))); }
    VX_STEP(0x90DE3) { lsrW(1, D(1)); }
    VX_STEP(0x90DE5) { if (branchTaken(kCC)) VX_JUMP(0x90DE9); }
    VX_STEP(0x90DE7) { orW(D(2).getWord(), eaIndirect(A(1))); }
    VX_STEP(0x90DE9) { addaLImm(kPlayfieldPlaneBytes, A(1)); }
    VX_STEP(0x90DEB) { if (dbcc(kF, D(5))) VX_JUMP(0x90DE1); }
    VX_STEP(0x90DED) { moveq(3, D(5)); }
    VX_STEP(0x90DEF) { andW(D(3).getWord(), eaIndirect(A(1))); }
    VX_STEP(0x90DF1) { addaLImm(kPlayfieldPlaneBytes, A(1)); }
    VX_STEP(0x90DF3) { if (dbcc(kF, D(5))) VX_JUMP(0x90DEF); }
    VX_STEP(0x90DF5) { addaLEa(var(kBitmapRowBytes), A(0)); }
    VX_STEP(0x90DF7) { if (dbcc(kF, D(4))) VX_JUMP(0x90DDB); }
    VX_STEP(0x90DF9) { movemLPostinc(sp(), dotScratch()); }
    VX_STEP(0x90DFB) { VX_RETURN; }
    VX_END;
}

// The border: pieces of 8 pixels on an 8-pixel grid around the dots, each a 16 x 8 bob.
void drawOverviewFrame(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90E3A) { moveWEa(var(kOverviewScreenX), D(0)); }
    VX_STEP(0x90E3D) { subqW(8, D(0)); }
    VX_STEP(0x90E3F) { moveWEa(var(kOverviewScreenY), D(1)); }
    VX_STEP(0x90E41) { subqW(8, D(1)); }
    VX_STEP(0x90E43) { moveq(80, D(4)); }
    VX_STEP(0x90E45) { VX_CALL(entry::kDrawOverviewFramePiece); }
    VX_STEP(0x90E47) { moveq(81, D(4)); }
    VX_STEP(0x90E49) { VX_CALL(entry::kDrawOverviewFrameEdge); }
    VX_STEP(0x90E4B) { moveq(82, D(4)); }
    VX_STEP(0x90E4D) { VX_CALL(entry::kDrawOverviewFramePiece); }
    // The sides, one row of 8 lines for every four map rows.
    VX_STEP(0x90E4F) { moveWEa(var(kOverviewRows), D(3)); }
    VX_STEP(0x90E51) { lsrW(2, D(3)); }
    VX_STEP(0x90E53) { if (branchTaken(kEQ)) VX_JUMP(0x90E79); }
    VX_STEP(0x90E55) { subqW(1, D(3)); }
    VX_STEP(0x90E57) { addqW(8, D(1)); }
    VX_STEP(0x90E59) { moveWEa(var(kOverviewScreenX), D(0)); }
    VX_STEP(0x90E5B) { subqW(8, D(0)); }
    VX_STEP(0x90E5D) { moveq(83, D(4)); }
    VX_STEP(0x90E5F) { VX_CALL(entry::kDrawOverviewFramePiece); }
    VX_STEP(0x90E61) { moveWEa(var(kOverviewScreenX), D(0)); }
    VX_STEP(0x90E63) { addWEa(var(kOverviewColumns), D(0)); }
    VX_STEP(0x90E65) { addWEa(var(kOverviewColumns), D(0)); }
    VX_STEP(0x90E67) { moveq(84, D(4)); }
    VX_STEP(0x90E69) { VX_CALL(entry::kDrawOverviewFramePiece); }
    VX_STEP(0x90E6B) { if (dbcc(kF, D(3))) VX_JUMP(0x90E57); }
    VX_STEP(0x90E79) { addqW(8, D(1)); }
    VX_STEP(0x90E7B) { moveWEa(var(kOverviewScreenX), D(0)); }
    VX_STEP(0x90E7D) { subqW(8, D(0)); }
    VX_STEP(0x90E7F) { moveq(85, D(4)); }
    VX_STEP(0x90E81) { VX_CALL(entry::kDrawOverviewFramePiece); }
    VX_STEP(0x90E83) { moveq(86, D(4)); }
    VX_STEP(0x90E85) { VX_CALL(entry::kDrawOverviewFrameEdge); }
    VX_STEP(0x90E87) { moveq(87, D(4)); }
    VX_STEP(0x90E89) { VX_CALL(entry::kDrawOverviewFramePiece); }
    VX_STEP(0x90E8B) { VX_RETURN; }
    // A top or bottom edge: frame D4 once for every four map columns, from the column after D0;
    // D0 is left at the far corner's column.
    VX_STEP(0x90E91) { addqW(8, D(0)); }
    VX_STEP(0x90E93) { moveWEa(var(kOverviewColumns), D(2)); }
    VX_STEP(0x90E95) { lsrW(2, D(2)); }
    VX_STEP(0x90E97) { if (branchTaken(kEQ)) VX_JUMP(0x90EA3); }
    VX_STEP(0x90E99) { subqW(1, D(2)); }
    VX_STEP(0x90E9B) { VX_CALL(entry::kDrawOverviewFramePiece); }
    VX_STEP(0x90E9D) { addqW(8, D(0)); }
    VX_STEP(0x90E9F) { if (dbcc(kF, D(2))) VX_JUMP(0x90E9B); }
    VX_STEP(0x90EA3) { VX_RETURN; }
    // drawOverviewFramePiece: D0 = buffer column, D1 = display line, D4 = frame.
    VX_STEP(0x90EC2) { movemWPredec(range(D(0), D(3)), sp()); }
    VX_STEP(0x90EC5) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x90EC7) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x90EC9) { moveaL(var(kSpriteSlot4), A(2)); }
    VX_STEP(0x90ECB) { moveBImm(0xFF, var(kBobFillRequest)); }
    VX_STEP(0x90ECD) { moveBImm(kOverviewFillColour, var(kBobFillColour)); }
    VX_STEP(0x90ECF) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x90ED1) { VX_CALL(entry::kDrawBob16x8); }
    VX_STEP(0x90ED3) { movemWPostinc(sp(), range(D(0), D(3))); }
    VX_STEP(0x90ED5) { VX_RETURN; }
    VX_END;
}

}  // namespace game::weapons
