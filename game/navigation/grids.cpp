// The navigation grids: one 30 x 20 byte grid per height layer mirroring the map window around the
// view, rebuilt at most once a frame, and the work grid every search copies one of them into.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/navigation/navigation.h"
#include "game/navigation/navigation_ops.h"
#include "game/navigation/navigation_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::navigation {

using namespace Sim68k;

// Every main-loop frame: nothing built yet, a fresh budget, and the tile word under interior cell
// (0, 0) of a window starting three tiles left of and above the view (or at the map's edge).
void resetNavigationFrame(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x93A18) { clrB(var(kNavGridsBuilt)); }
    VX_STEP(0x93A1B) { moveWImm(200, var(kPathBudget)); }
    VX_STEP(0x93A1D) { moveWEa(var(kCameraY), D(0)); }
    VX_STEP(0x93A1F) { subWImm(48, D(0)); }
    VX_STEP(0x93A21) { if (branchTaken(kPL)) VX_JUMP(0x93A25); }
    VX_STEP(0x93A23) { moveq(0, D(0)); }
    VX_STEP(0x93A25) { lsrW(4, D(0)); }
    VX_STEP(0x93A27) { muluWEa(var(kMapRowBytes), D(0)); }
    VX_STEP(0x93A29) { moveWEa(var(kCameraX), D(1)); }
    VX_STEP(0x93A2B) { subWImm(48, D(1)); }
    VX_STEP(0x93A2D) { if (branchTaken(kPL)) VX_JUMP(0x93A31); }
    VX_STEP(0x93A2F) { moveq(0, D(1)); }
    VX_STEP(0x93A31) { lsrW(3, D(1)); }
    VX_STEP(0x93A33) { andWImm(0xFFFE, D(1)); }
    VX_STEP(0x93A35) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x93A37) { moveaL(var(kTileMapPtr), A(0)); }
    VX_STEP(0x93A39) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x93A3B) { moveL(A(0).getLong(), var(kNavGridMapOrigin)); }
    VX_STEP(0x93A3D) { VX_RETURN; }
    VX_END;
}

// Once per level: the blocked border ring of the four layer grids.
void initNavGrids(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x93A5A) { lea(var(kNavLayerGrids), A(0)); }
    VX_STEP(0x93A5D) { VX_CALL(entry::kNavGridBorderFill); }
    VX_STEP(0x93A5F) { lea(var(kNavLayerGrids + kGridCells), A(0)); }
    VX_STEP(0x93A61) { VX_CALL(entry::kNavGridBorderFill); }
    VX_STEP(0x93A63) { lea(var(kNavLayerGrids + 2 * kGridCells), A(0)); }
    VX_STEP(0x93A65) { VX_CALL(entry::kNavGridBorderFill); }
    VX_STEP(0x93A67) { lea(var(kNavLayerGrids + 3 * kGridCells), A(0)); }
    VX_STEP(0x93A69) { VX_CALL(entry::kNavGridBorderFill); }
    VX_STEP(0x93A6B) { VX_RETURN; }
    // navGridBorderFill, A0 = the grid: row 0, the two side columns of rows 1-18, row 19.
    VX_STEP(0x93A7C) { moveq(29, D(7)); }
    VX_STEP(0x93A7F) { moveBImm(kBorderCell, eaPostIncB(A(0))); }
    VX_STEP(0x93A81) { if (dbcc(kF, D(7))) VX_JUMP(0x93A7F); }
    VX_STEP(0x93A83) { moveq(17, D(7)); }
    VX_STEP(0x93A85) { moveBImm(kBorderCell, eaPostIncB(A(0))); }
    VX_STEP(0x93A87) { lea(eaDisp16(A(0), 28), A(0)); }
    VX_STEP(0x93A89) { moveBImm(kBorderCell, eaPostIncB(A(0))); }
    VX_STEP(0x93A8B) { if (dbcc(kF, D(7))) VX_JUMP(0x93A85); }
    VX_STEP(0x93A8D) { moveq(29, D(7)); }
    VX_STEP(0x93A8F) { moveBImm(kBorderCell, eaPostIncB(A(0))); }
    VX_STEP(0x93A91) { if (dbcc(kF, D(7))) VX_JUMP(0x93A8F); }
    VX_STEP(0x93A93) { VX_RETURN; }
    VX_END;
}

// D0.w = layer: the first request of a frame rebuilds all four layer grids (map, then blocking
// shots); every request copies the layer's grid, border included, into the work grid. A layer
// outside 0-3 has no grid: the work grid is left with every cell blocked, and nothing else changes.
void buildNavGrid(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x93AAE) { movemLPredec(d0d3a0a6(), sp()); }
    VX_STEP(0x93AB1) { cmpWImm(3, D(0)); }
    VX_STEP(0x93AB3) { if (branchTaken(kHI)) VX_JUMP(0x93B29); }
    VX_STEP(0x93AB5) { moveq(0, D(1)); }
    VX_STEP(0x93AB7) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x93AB9) { lslW(2, D(1)); }
    VX_STEP(0x93ABB) { lea(eaAbsLong(kNavLayerGridOffsets), A(0)); }
    VX_STEP(0x93ABD) { moveLEa(eaIndexWord(A(0), 0, D(1).getLong()), D(1)); }
    VX_STEP(0x93ABF) { lea(eaIndexLong(A(5), 0, D(1).getLong()), A(1)); }
    VX_STEP(0x93AC1) { bsetB(D(0).getLong(), var(kNavGridsBuilt)); }
    VX_STEP(0x93AC3) { if (branchTaken(kNE)) VX_JUMP(0x93B1D); }
    VX_STEP(0x93AC5) { orBImm(0x0F, var(kNavGridsBuilt)); }
    VX_STEP(0x93AC7) { moveaL(var(kNavGridMapOrigin), A(0)); }
    VX_STEP(0x93AC9) { movemLPredec(only(A(1)), sp()); }
    VX_STEP(0x93ACB) { VX_CALL(entry::kNavGridFill); }
    VX_STEP(0x93ACD) { movemLPostinc(sp(), only(A(1))); }
    VX_STEP(0x93ACF) { tstB(var(kStaticShotsPlaced)); }
    VX_STEP(0x93AD1) { if (branchTaken(kEQ)) VX_JUMP(0x93B1D); }
    VX_STEP(0x93AD3) { lsrWMem(var(kStaticShotsPlaced)); }
    VX_STEP(0x93AD5) { lea(var(kShotPool), A(0)); }
    VX_STEP(0x93AD7) { moveq(kShotPoolSize - 1, D(7)); }
    VX_STEP(0x93AD9) { btstB(7, eaDisp16(A(0), kEntityStateFlags)); }
    VX_STEP(0x93ADB) { if (branchTaken(kEQ)) VX_JUMP(0x93B19); }
    VX_STEP(0x93ADD) { cmpBImm(0x1C, eaDisp16(A(0), kEntityType)); }
    VX_STEP(0x93ADF) { if (branchTaken(kNE)) VX_JUMP(0x93B19); }
    VX_STEP(0x93AE1) { moveWEa(var(kCameraX), D(4)); }
    VX_STEP(0x93AE3) { andWImm(0xFFF0, D(4)); }
    VX_STEP(0x93AE5) { subWImm(48, D(4)); }
    VX_STEP(0x93AE7) { if (branchTaken(kMI)) VX_JUMP(0x93B19); }
    VX_STEP(0x93AE9) { moveWEa(eaDisp16(A(0), kEntityX), D(5)); }
    VX_STEP(0x93AEB) { subW(D(4).getWord(), D(5)); }
    VX_STEP(0x93AED) { lsrW(4, D(5)); }
    VX_STEP(0x93AEF) { cmpWImm(28, D(5)); }
    VX_STEP(0x93AF1) { if (branchTaken(kCC)) VX_JUMP(0x93B19); }
    VX_STEP(0x93AF3) { moveWEa(var(kCameraY), D(4)); }
    VX_STEP(0x93AF5) { andWImm(0xFFF0, D(4)); }
    VX_STEP(0x93AF7) { subWImm(48, D(4)); }
    VX_STEP(0x93AF9) { if (branchTaken(kMI)) VX_JUMP(0x93B19); }
    VX_STEP(0x93AFB) { moveWEa(eaDisp16(A(0), kEntityY), D(6)); }
    VX_STEP(0x93AFD) { subW(D(4).getWord(), D(6)); }
    VX_STEP(0x93AFF) { lsrW(4, D(6)); }
    VX_STEP(0x93B01) { cmpWImm(18, D(6)); }
    VX_STEP(0x93B03) { if (branchTaken(kCC)) VX_JUMP(0x93B19); }
    VX_STEP(0x93B05) { muluW(kGridColumns, D(6)); }
    VX_STEP(0x93B07) { addW(D(5).getWord(), D(6)); }
    VX_STEP(0x93B09) { lea(var(kNavLayerGrids + kFirstInteriorCell), A(2)); }
    VX_STEP(0x93B0B) { moveBImm(kShotCell, eaIndexWord(A(2), 0, D(6).getLong())); }
    VX_STEP(0x93B0D) { lea(eaDisp16(A(2), kGridCells), A(2)); }
    VX_STEP(0x93B0F) { moveBImm(kShotCell, eaIndexWord(A(2), 0, D(6).getLong())); }
    VX_STEP(0x93B11) { lea(eaDisp16(A(2), kGridCells), A(2)); }
    VX_STEP(0x93B13) { moveBImm(kShotCell, eaIndexWord(A(2), 0, D(6).getLong())); }
    VX_STEP(0x93B15) { lea(eaDisp16(A(2), kGridCells), A(2)); }
    VX_STEP(0x93B17) { moveBImm(kShotCell, eaIndexWord(A(2), 0, D(6).getLong())); }
    VX_STEP(0x93B19) { lea(eaDisp16(A(0), kEntityRecordSize), A(0)); }
    VX_STEP(0x93B1B) { if (dbcc(kF, D(7))) VX_JUMP(0x93AD9); }
    VX_STEP(0x93B1D) { lea(var(kNavWorkGrid), A(0)); }
    VX_STEP(0x93B1F) { moveWImm(kGridCells / 4 - 1, D(7)); }
    VX_STEP(0x93B21) { moveLEa(eaPostIncL(A(1)), eaPostIncL(A(0))); }
    VX_STEP(0x93B23) { if (dbcc(kF, D(7))) VX_JUMP(0x93B21); }
    VX_STEP(0x93B25) { movemLPostinc(sp(), d0d3a0a6()); }
    VX_STEP(0x93B27) { VX_RETURN; }
    VX_STEP(0x93B29) { lea(var(kNavWorkGrid), A(0)); }
    VX_STEP(0x93B2B) { moveWImm(kGridCells / 4 - 1, D(7)); }
    VX_STEP(0x93B2D) { moveLImm(0xE0E0E0E0, eaPostIncL(A(0))); }
    VX_STEP(0x93B2F) { if (dbcc(kF, D(7))) VX_JUMP(0x93B2D); }
    VX_STEP(0x93B31) { VX_JUMP(0x93B25); }
    // navGridFill, A0 = navGridMapOrigin: 18 rows of 28 tiles; one entry of navCellValueTable
    // (by the tile word's high byte) gives the tile's cell in each of the four layer grids.
    VX_STEP(0x93BF8) { lea(var(kNavLayerGrids + kFirstInteriorCell), A(1)); }
    VX_STEP(0x93BFB) { moveq(17, D(7)); }
    VX_STEP(0x93BFD) { moveaL(A(0), A(2)); }
    VX_STEP(0x93BFF) { moveaL(A(1), A(3)); }
    VX_STEP(0x93C01) { moveq(27, D(6)); }
    VX_STEP(0x93C03) { moveq(0, D(0)); }
    VX_STEP(0x93C05) { moveBEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x93C07) { andBImm(0x3E, D(0)); }
    VX_STEP(0x93C09) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x93C0B) { lea(eaAbsLong(kNavCellValueTable), A(4)); }
    VX_STEP(0x93C0D) { lea(eaIndexWord(A(4), 0, D(0).getLong()), A(4)); }
    VX_STEP(0x93C0F) { moveBEa(eaPostIncB(A(4)), eaIndirect(A(3))); }
    VX_STEP(0x93C11) { moveBEa(eaPostIncB(A(4)), eaDisp16(A(3), kGridCells)); }
    VX_STEP(0x93C13) { moveBEa(eaPostIncB(A(4)), eaDisp16(A(3), 2 * kGridCells)); }
    VX_STEP(0x93C15) { moveBEa(eaIndirect(A(4)), eaDisp16(A(3), 3 * kGridCells)); }
    VX_STEP(0x93C17) { addqL(2, A(2)); }
    VX_STEP(0x93C19) { addqL(1, A(3)); }
    VX_STEP(0x93C1B) { if (dbcc(kF, D(6))) VX_JUMP(0x93C03); }
    VX_STEP(0x93C1D) { addaWEa(var(kMapRowBytes), A(0)); }
    VX_STEP(0x93C1F) { lea(eaDisp16(A(1), kGridColumns), A(1)); }
    VX_STEP(0x93C21) { if (dbcc(kF, D(7))) VX_JUMP(0x93BFD); }
    VX_STEP(0x93C23) { VX_RETURN; }
    VX_END;
}

}  // namespace game::navigation
