// Height links: two-cell-wide vertical strips of link cells joining one height layer to another,
// found once a frame, and the answer to a path request whose start and target lie on different
// layers (a direction to take now, or the link end to walk to first).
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

// Once a frame: heightGrid from the map window through heightCellTable, then the links in
// row-major order of their strips' top-left cells. A build takes at most 19 links and then ends the
// list in the last slot, so the list always ends inside its 20 slots.
void findHeightLinks(uint32_t entryAddress) {
    // One cell byte carries all that is needed later: bit 7 marks a link cell, bits 1-2 give its
    // layer, and bit 6 is the mark pathAcrossHeights tests under the start. The scan uses up the
    // link cells as it goes, so the grid is not a plain copy of the map afterwards.
    VX_BEGIN(entryAddress);
    VX_STEP(0x93E58) { movemLPredec(d0d7a0a3(), sp()); }
    // Bit 7 shares its byte with the layer bits buildNavGrid sets, and resetNavigationFrame clears
    // them together. The bit set returns the old state, so a second call in the same frame goes
    // straight to the register restore and costs no budget.
    VX_STEP(0x93E5B) { bsetB(7, var(kNavGridsBuilt)); }
    VX_STEP(0x93E5D) { if (branchTaken(kNE)) VX_JUMP(0x93EE7); }
    VX_STEP(0x93E5F) { moveaL(var(kNavGridMapOrigin), A(0)); }
    VX_STEP(0x93E61) { lea(var(kHeightGrid + kFirstInteriorCell), A(1)); }
    VX_STEP(0x93E63) { lea(eaAbsLong(kHeightCellTable), A(2)); }
    VX_STEP(0x93E65) { moveq(17, D(7)); }
    VX_STEP(0x93E67) { moveaL(A(0), A(3)); }
    VX_STEP(0x93E69) { moveq(27, D(6)); }
    VX_STEP(0x93E6B) { moveq(0, D(0)); }
    VX_STEP(0x93E6D) { moveBEa(eaIndirect(A(3)), D(0)); }
    // The mask leaves an even offset from 0 to 62 taken from the tile word's high byte, so
    // heightCellTable is read in steps of two bytes. navGridFill doubles the same value because
    // its entries are four bytes long.
    VX_STEP(0x93E6F) { andBImm(0x3E, D(0)); }
    VX_STEP(0x93E71) { moveBEa(eaIndexWord(A(2), 0, D(0).getLong()), eaPostIncB(A(1))); }
    VX_STEP(0x93E73) { addqL(2, A(3)); }
    VX_STEP(0x93E75) { if (dbcc(kF, D(6))) VX_JUMP(0x93E6B); }
    // 28 cells were written in a row of 30, so this skips the right border cell and the left one
    // of the next row. The border ring is not written here, yet the scan reads it: a set bit 7
    // there would let a strip run on past the interior.
    VX_STEP(0x93E77) { addqL(2, A(1)); }
    VX_STEP(0x93E79) { addaWEa(var(kMapRowBytes), A(0)); }
    VX_STEP(0x93E7B) { if (dbcc(kF, D(7))) VX_JUMP(0x93E67); }
    // The scan: D0 = cell index, A1 = the slot being filled, D5 = links taken.
    VX_STEP(0x93E7D) { lea(var(kHeightGrid), A(0)); }
    VX_STEP(0x93E7F) { lea(var(kHeightLinks), A(1)); }
    // A zero top cell means the end of the list, so clearing the first slot makes a scan without
    // links leave an empty list.
    VX_STEP(0x93E81) { clrW(eaIndirect(A(1))); }
    VX_STEP(0x93E83) { moveq(0, D(5)); }
    VX_STEP(0x93E85) { moveq(0, D(0)); }
    VX_STEP(0x93E87) { cmpWImm(kGridCells, D(0)); }
    VX_STEP(0x93E89) { if (branchTaken(kCC)) VX_JUMP(0x93EE5); }
    // Bit 7 is the sign bit, so a plus result means no link cell. Both this cell and its right
    // neighbour must be link cells to start a strip.
    VX_STEP(0x93E8B) { tstB(eaIndexWord(A(0), 0, D(0).getLong())); }
    VX_STEP(0x93E8D) { if (branchTaken(kPL)) VX_JUMP(0x93EE1); }
    VX_STEP(0x93E8F) { tstB(eaIndexWord(A(0), 1, D(0).getLong())); }
    VX_STEP(0x93E91) { if (branchTaken(kPL)) VX_JUMP(0x93EE1); }
    // The top end is the cell above the strip, not a cell of it. A strip starting at cell 95 (row
    // 3, column 5) gets top cell 65.
    VX_STEP(0x93E93) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x93E95) { subWImm(kGridColumns, D(1)); }
    VX_STEP(0x93E97) { moveW(D(1).getWord(), eaDisp16(A(1), kLinkTopCell)); }
    VX_STEP(0x93E99) { moveq(0, D(2)); }
    VX_STEP(0x93E9B) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(2)); }
    // The mask drops the link bit and the shift turns bits 1-2 into a layer from 0 to 3: 0x84
    // gives 4, then layer 2.
    VX_STEP(0x93E9D) { andBImm(6, D(2)); }
    VX_STEP(0x93E9F) { lsrB(1, D(2)); }
    VX_STEP(0x93EA1) { moveW(D(2).getWord(), eaDisp16(A(1), kLinkTopLayer)); }
    VX_STEP(0x93EA3) { moveW(D(0).getWord(), D(3)); }
    // Walks down while both cells of the next row are link cells, clearing each row it leaves so
    // that the scan cannot start a second strip inside this one.
    VX_STEP(0x93EA5) { tstB(eaIndexWord(A(0), kGridColumns, D(3).getLong())); }
    VX_STEP(0x93EA7) { if (branchTaken(kPL)) VX_JUMP(0x93EB5); }
    VX_STEP(0x93EA9) { tstB(eaIndexWord(A(0), kGridColumns + 1, D(3).getLong())); }
    VX_STEP(0x93EAB) { if (branchTaken(kPL)) VX_JUMP(0x93EB5); }
    VX_STEP(0x93EAD) { clrB(eaIndexWord(A(0), 0, D(3).getLong())); }
    VX_STEP(0x93EAF) { clrB(eaIndexWord(A(0), 1, D(3).getLong())); }
    VX_STEP(0x93EB1) { addWImm(kGridColumns, D(3)); }
    VX_STEP(0x93EB3) { VX_JUMP(0x93EA5); }
    // The bottom end, unlike the top one, is the strip's own last row. Four rows from cell 95 end
    // at 185. Its layer has to be read before the row is cleared below.
    VX_STEP(0x93EB5) { moveW(D(3).getWord(), eaDisp16(A(1), kLinkBottomCell)); }
    VX_STEP(0x93EB7) { moveq(0, D(4)); }
    VX_STEP(0x93EB9) { moveBEa(eaIndexWord(A(0), 0, D(3).getLong()), D(4)); }
    VX_STEP(0x93EBB) { andBImm(6, D(4)); }
    VX_STEP(0x93EBD) { lsrB(1, D(4)); }
    VX_STEP(0x93EBF) { moveW(D(4).getWord(), eaDisp16(A(1), kLinkBottomLayer)); }
    VX_STEP(0x93EC1) { clrB(eaIndexWord(A(0), 0, D(3).getLong())); }
    VX_STEP(0x93EC3) { clrB(eaIndexWord(A(0), 1, D(3).getLong())); }
    // A strip with the same layer at both ends joins nothing. A1 stays put, so the next candidate
    // reuses the slot, and the cleared cells keep this strip from being found again.
    VX_STEP(0x93EC5) { cmpW(D(2).getWord(), D(4)); }
    VX_STEP(0x93EC7) { if (branchTaken(kNE)) VX_JUMP(0x93ECD); }
    VX_STEP(0x93EC9) { clrW(eaDisp16(A(1), kLinkTopCell)); }
    VX_STEP(0x93ECB) { VX_JUMP(0x93EE1); }
    // A third link cell beside the bottom row moves both ends one column right, to the middle of a
    // three-wide strip: 65 and 185 become 66 and 186. In a four-wide strip the two remaining
    // columns are still marked and form a link of their own.
    VX_STEP(0x93ECD) { tstB(eaIndexWord(A(0), 2, D(3).getLong())); }
    VX_STEP(0x93ECF) { if (branchTaken(kPL)) VX_JUMP(0x93ED5); }
    VX_STEP(0x93ED1) { addqW(1, eaDisp16(A(1), kLinkTopCell)); }
    VX_STEP(0x93ED3) { addqW(1, eaDisp16(A(1), kLinkBottomCell)); }
    VX_STEP(0x93ED5) { addqL(kHeightLinkSize, A(1)); }
    VX_STEP(0x93ED7) { addqW(1, D(5)); }
    // After the 19th link A1 points at the 20th slot, which takes the end mark, and the rest of
    // the grid is not scanned.
    VX_STEP(0x93ED9) { cmpWImm(kHeightLinkSlots - 1, D(5)); }
    VX_STEP(0x93EDB) { if (branchTaken(kCS)) VX_JUMP(0x93EE1); }
    VX_STEP(0x93EDD) { clrW(eaDisp16(A(1), kLinkTopCell)); }
    VX_STEP(0x93EDF) { VX_JUMP(0x93EE5); }
    VX_STEP(0x93EE1) { addqW(1, D(0)); }
    VX_STEP(0x93EE3) { VX_JUMP(0x93E87); }
    // Charged once for each build, whether the scan ran to the last cell or stopped on a full
    // list.
    VX_STEP(0x93EE5) { subWImm(100, var(kPathBudget)); }
    VX_STEP(0x93EE7) { movemLPostinc(sp(), d0d7a0a3()); }
    VX_STEP(0x93EE9) { VX_RETURN; }
    VX_END;
}

// The path request across layers. D0 = -1: same layer; 1 or 2 (D1 = 1): go up or down now;
// -2: walk to pathTargetCell, the start-layer end of the link chosen, first; 0 (D1 = 0): no
// usable link.
void pathAcrossHeights(uint32_t entryAddress) {
    // Works in stages: settle the cases that need no link, pair up the ends of fitting links, keep
    // those the target can see, then choose one the start can see. pathTargetCell doubles as the
    // argument of the ray probes, so its first value is lost once the probing starts.
    VX_BEGIN(entryAddress);
    VX_STEP(0x93F3E) { subqW(4, var(kPathBudget)); }
    VX_STEP(0x93F41) { VX_CALL(entry::kNavGridOriginFromCamera); }
    VX_STEP(0x93F43) { moveWEa(var(kPathStartSize), D(7)); }
    VX_STEP(0x93F45) { moveWEa(var(kPathStartX), D(0)); }
    VX_STEP(0x93F47) { moveWEa(var(kPathStartY), D(1)); }
    VX_STEP(0x93F49) { VX_CALL(entry::kNavCellOfPoint); }
    VX_STEP(0x93F4B) { moveL(A(1).getLong(), var(kPathStartCell)); }
    VX_STEP(0x93F4D) { moveWEa(var(kPathTargetSize), D(7)); }
    VX_STEP(0x93F4F) { moveWEa(var(kPathTargetX), D(0)); }
    VX_STEP(0x93F51) { moveWEa(var(kPathTargetY), D(1)); }
    VX_STEP(0x93F53) { VX_CALL(entry::kNavCellOfPoint); }
    VX_STEP(0x93F55) { moveL(A(1).getLong(), var(kPathTargetCell)); }
    // Start cell, target cell and layer are all in place before the layers are compared, so after
    // the answer -1 floodPathSearch finds its inputs ready.
    VX_STEP(0x93F57) { moveWEa(var(kPathStartLayer), var(kPathLayer)); }
    VX_STEP(0x93F59) { moveWEa(var(kPathTargetLayer), D(0)); }
    VX_STEP(0x93F5B) { cmpWEa(var(kPathStartLayer), D(0)); }
    VX_STEP(0x93F5D) { if (branchTaken(kNE)) VX_JUMP(0x93F63); }
    VX_STEP(0x93F5F) { moveq(-1, D(0)); }
    VX_STEP(0x93F61) { VX_RETURN; }
    // A start cell marked in heightGrid (bit 6): up or down at once.
    VX_STEP(0x93F63) { moveL(var(kPathStartCell).getLong(), D(0)); }
    VX_STEP(0x93F65) { lea(var(kNavWorkGrid), A(1)); }
    VX_STEP(0x93F67) { subL(A(1).getLong(), D(0)); }
    VX_STEP(0x93F69) { lea(var(kHeightGrid), A(1)); }
    VX_STEP(0x93F6B) { btstB(6, eaIndexWord(A(1), 0, D(0).getLong())); }
    VX_STEP(0x93F6D) { if (branchTaken(kEQ)) VX_JUMP(0x93F7F); }
    VX_STEP(0x93F6F) { moveWEa(var(kPathStartLayer), D(0)); }
    VX_STEP(0x93F71) { cmpWEa(var(kPathTargetLayer), D(0)); }
    // The layers are known to differ here. Carry means the start's layer is the lower number, so
    // start 1 and target 2 give 1 (up), and the reverse gives 2 (down).
    VX_STEP(0x93F73) { if (branchTaken(kCS)) VX_JUMP(0x93F79); }
    VX_STEP(0x93F75) { moveq(2, D(0)); }
    VX_STEP(0x93F77) { VX_JUMP(0x93F7B); }
    VX_STEP(0x93F79) { moveq(1, D(0)); }
    VX_STEP(0x93F7B) { moveq(1, D(1)); }
    VX_STEP(0x93F7D) { VX_RETURN; }
    // The pairs (end on the target's layer, end on the start's layer) of the links joining both.
    VX_STEP(0x93F7F) { VX_CALL(entry::kFindHeightLinks); }
    VX_STEP(0x93F81) { lea(var(kHeightLinkPairs), A(2)); }
    VX_STEP(0x93F83) { clrL(eaIndirect(A(2))); }
    VX_STEP(0x93F85) { lea(var(kHeightLinks), A(1)); }
    VX_STEP(0x93F87) { moveq(kHeightLinkSlots - 1, D(5)); }
    // Stops at a zero top cell or after all 20 slots. As that cell is never zero past this test, a
    // stored pair cannot be mistaken for the zero long that ends the pair list.
    VX_STEP(0x93F89) { tstW(eaDisp16(A(1), kLinkTopCell)); }
    VX_STEP(0x93F8B) { if (branchTaken(kEQ)) VX_JUMP(0x93FAF); }
    VX_STEP(0x93F8D) { moveWEa(eaDisp16(A(1), kLinkTopLayer), D(0)); }
    VX_STEP(0x93F8F) { moveWEa(eaDisp16(A(1), kLinkBottomLayer), D(1)); }
    VX_STEP(0x93F91) { cmpWEa(var(kPathStartLayer), D(0)); }
    VX_STEP(0x93F93) { if (branchTaken(kNE)) VX_JUMP(0x93F9F); }
    VX_STEP(0x93F95) { cmpWEa(var(kPathTargetLayer), D(1)); }
    VX_STEP(0x93F97) { if (branchTaken(kNE)) VX_JUMP(0x93F9F); }
    // The target-side end goes first in either orientation, so the loops below need not know which
    // end was the top.
    VX_STEP(0x93F99) { moveWEa(eaDisp16(A(1), kLinkBottomCell), eaPostIncW(A(2))); }
    VX_STEP(0x93F9B) { moveWEa(eaDisp16(A(1), kLinkTopCell), eaPostIncW(A(2))); }
    VX_STEP(0x93F9D) { VX_JUMP(0x93FAB); }
    VX_STEP(0x93F9F) { cmpWEa(var(kPathTargetLayer), D(0)); }
    VX_STEP(0x93FA1) { if (branchTaken(kNE)) VX_JUMP(0x93FAB); }
    VX_STEP(0x93FA3) { cmpWEa(var(kPathStartLayer), D(1)); }
    VX_STEP(0x93FA5) { if (branchTaken(kNE)) VX_JUMP(0x93FAB); }
    VX_STEP(0x93FA7) { moveWEa(eaDisp16(A(1), kLinkTopCell), eaPostIncW(A(2))); }
    VX_STEP(0x93FA9) { moveWEa(eaDisp16(A(1), kLinkBottomCell), eaPostIncW(A(2))); }
    VX_STEP(0x93FAB) { addqL(kHeightLinkSize, A(1)); }
    VX_STEP(0x93FAD) { if (dbcc(kF, D(5))) VX_JUMP(0x93F89); }
    VX_STEP(0x93FAF) { clrL(eaIndirect(A(2))); }
    VX_STEP(0x93FB1) { tstL(var(kHeightLinkPairs)); }
    VX_STEP(0x93FB3) { if (branchTaken(kEQ)) VX_JUMP(0x94037); }
    // The link ends on the target's layer that see the target along a ray.
    VX_STEP(0x93FB5) { moveWEa(var(kPathTargetLayer), D(0)); }
    VX_STEP(0x93FB7) { VX_CALL(entry::kBuildNavGrid); }
    // The rays are marked while pathTargetCell still holds the real target; the loop below
    // overwrites it with one link end after another. That loop also needs A2, A4 and D2 to survive
    // each probeRay call, where D0 = 0 means the cell is seen.
    VX_STEP(0x93FB9) { VX_CALL(entry::kMarkRaysFromCell); }
    VX_STEP(0x93FBB) { lea(var(kHeightLinkEntries), A(4)); }
    VX_STEP(0x93FBD) { clrW(eaIndirect(A(4))); }
    VX_STEP(0x93FBF) { moveq(0, D(2)); }
    VX_STEP(0x93FC1) { lea(var(kHeightLinkPairs), A(2)); }
    VX_STEP(0x93FC3) { tstL(eaIndirect(A(2))); }
    VX_STEP(0x93FC5) { if (branchTaken(kEQ)) VX_JUMP(0x93FE7); }
    VX_STEP(0x93FC7) { moveq(0, D(0)); }
    VX_STEP(0x93FC9) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x93FCB) { lea(var(kNavWorkGrid), A(0)); }
    VX_STEP(0x93FCD) { addaLEa(D(0), A(0)); }
    VX_STEP(0x93FCF) { moveL(A(0).getLong(), var(kPathTargetCell)); }
    VX_STEP(0x93FD1) { VX_CALL(entry::kProbeRay); }
    VX_STEP(0x93FD3) { tstL(D(0)); }
    VX_STEP(0x93FD5) { if (branchTaken(kNE)) VX_JUMP(0x93FE3); }
    VX_STEP(0x93FD7) { moveWEa(eaDisp16(A(2), 2), D(3)); }
    // Bit 15 records the direction, which is free because cell indexes stay below 600. A
    // start-side end with the smaller index lies higher on the map, so the way leads down: ends 65
    // and 185 store 0x8041, while 185 and 65 store plain 185.
    VX_STEP(0x93FD9) { cmpWEa(eaIndirect(A(2)), D(3)); }
    VX_STEP(0x93FDB) { if (branchTaken(kCC)) VX_JUMP(0x93FDF); }
    VX_STEP(0x93FDD) { orWImm(0x8000, D(3)); }
    VX_STEP(0x93FDF) { moveW(D(3).getWord(), eaPostIncW(A(4))); }
    VX_STEP(0x93FE1) { addqW(1, D(2)); }
    VX_STEP(0x93FE3) { addqL(4, A(2)); }
    VX_STEP(0x93FE5) { VX_JUMP(0x93FC3); }
    VX_STEP(0x93FE7) { tstW(D(2)); }
    VX_STEP(0x93FE9) { if (branchTaken(kEQ)) VX_JUMP(0x94037); }
    // A single candidate is taken without checking that the start can see it, which saves the
    // second grid copy and ray marking.
    VX_STEP(0x93FEB) { cmpWImm(1, D(2)); }
    VX_STEP(0x93FED) { if (branchTaken(kNE)) VX_JUMP(0x93FF3); }
    VX_STEP(0x93FEF) { moveWEa(var(kHeightLinkEntries), D(3)); }
    VX_STEP(0x93FF1) { VX_JUMP(0x94015); }
    // Several: the first whose end on the start's layer sees the start.
    VX_STEP(0x93FF3) { clrW(eaIndirect(A(4))); }
    VX_STEP(0x93FF5) { moveWEa(var(kPathStartLayer), D(0)); }
    VX_STEP(0x93FF7) { VX_CALL(entry::kBuildNavGrid); }
    // The start takes the target's place for the second marking, so the probes now ask which link
    // ends on the start's layer it can see. Entries keep the order of the link list, and running
    // into the zero word means no usable link.
    VX_STEP(0x93FF9) { moveLEa(var(kPathStartCell), var(kPathTargetCell)); }
    VX_STEP(0x93FFB) { VX_CALL(entry::kMarkRaysFromCell); }
    VX_STEP(0x93FFD) { lea(var(kHeightLinkEntries), A(4)); }
    VX_STEP(0x93FFF) { moveWEa(eaPostIncW(A(4)), D(3)); }
    VX_STEP(0x94001) { if (branchTaken(kEQ)) VX_JUMP(0x94037); }
    VX_STEP(0x94003) { moveq(0, D(0)); }
    VX_STEP(0x94005) { moveW(D(3).getWord(), D(0)); }
    VX_STEP(0x94007) { andWImm(0x7FFF, D(0)); }
    VX_STEP(0x94009) { lea(var(kNavWorkGrid), A(0)); }
    VX_STEP(0x9400B) { addaLEa(D(0), A(0)); }
    VX_STEP(0x9400D) { moveL(A(0).getLong(), var(kPathTargetCell)); }
    VX_STEP(0x9400F) { VX_CALL(entry::kProbeRay); }
    VX_STEP(0x94011) { tstL(D(0)); }
    VX_STEP(0x94013) { if (branchTaken(kNE)) VX_JUMP(0x93FFF); }
    // D3 keeps the direction bit for the test below, while D0 gets the bare index. D0 is cleared
    // first because the address add uses all 32 bits.
    VX_STEP(0x94015) { moveq(0, D(0)); }
    VX_STEP(0x94017) { moveW(D(3).getWord(), D(0)); }
    VX_STEP(0x94019) { andWImm(0x7FFF, D(0)); }
    VX_STEP(0x9401B) { lea(var(kNavWorkGrid), A(0)); }
    VX_STEP(0x9401D) { addaLEa(D(0), A(0)); }
    VX_STEP(0x9401F) { moveL(A(0).getLong(), var(kPathTargetCell)); }
    VX_STEP(0x94021) { cmpaLEa(var(kPathStartCell), A(0)); }
    VX_STEP(0x94023) { if (branchTaken(kNE)) VX_JUMP(0x94033); }
    // D1 is loaded before the test because moveq changes the condition codes, which the branch
    // needs from D3.
    VX_STEP(0x94025) { moveq(1, D(1)); }
    VX_STEP(0x94027) { tstW(D(3)); }
    VX_STEP(0x94029) { if (branchTaken(kMI)) VX_JUMP(0x9402F); }
    VX_STEP(0x9402B) { moveq(1, D(0)); }
    VX_STEP(0x9402D) { VX_RETURN; }
    VX_STEP(0x9402F) { moveq(2, D(0)); }
    VX_STEP(0x94031) { VX_RETURN; }
    // The start is not yet at the link, so pathTargetCell holds the end to walk to. D1 is not set
    // for this answer.
    VX_STEP(0x94033) { moveq(-2, D(0)); }
    VX_STEP(0x94035) { VX_RETURN; }
    // Probing may have left some link end in pathTargetCell; the start cell replaces it, so no
    // rejected end remains as a goal.
    VX_STEP(0x94037) { moveLEa(var(kPathStartCell), var(kPathTargetCell)); }
    VX_STEP(0x94039) { moveq(0, D(0)); }
    VX_STEP(0x9403B) { moveq(0, D(1)); }
    VX_STEP(0x9403D) { VX_RETURN; }
    VX_END;
}

}  // namespace game::navigation
