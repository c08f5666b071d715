// Marking the tiles that something drawn over the playfield covers, so that the redraw of each
// affected buffer draws them again: bobs in the draw buffer's mask, map changes in all three.
// Bobs also learn here where their lines lie in the circular buffer.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
//
// The row loops take their count from the size table of the game image. A count of 0 marks
// nothing (counted down it would run through 65,536 rows), and one that would run past the
// mask's 17 rows is cut to the rows the mask has (valid tables never come near), so a damaged
// table cannot make them AND over the variables behind the masks.
#include <cstdint>

#include "game/playfield/playfield.h"
#include "game/playfield/playfield_ops.h"
#include "game/playfield/playfield_vars.h"
#include "runtime/log.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::playfield {

using namespace Sim68k;

namespace {

// D0-D3/D5/A0/A2-A6: markBobAreaDirty's save.
RegisterList bobSave() {
    return RegisterList(makeRegisterPair(
        makeRegisterPair(makeRegisterRange(D(0), D(3)), makeSingleRegister(D(5))),
        makeRegisterPair(makeSingleRegister(A(0)), makeRegisterRange(A(2), A(6)))));
}
// D4/A1: the bob's line count and buffer address, kept apart across the marking.
RegisterList d4a1() {
    return RegisterList(makeRegisterPair(makeSingleRegister(D(4)), makeSingleRegister(A(1))));
}

// The row count in D2 against the mask rows from row D3 / 4 on; false when nothing is left.
bool boundRowCount() {
    const int32_t top = static_cast<int32_t>(D(3).getWord() >> 2);
    const int32_t left = static_cast<int32_t>(kMaskRows) - top;
    const uint16_t count = D(2).getWord();
    if (count != 0 && static_cast<int32_t>(count) <= left) return true;
    static LogOnce said;
    if (said.first()) {
        logMessage("dirty-tile marking: %u rows from row %d do not fit the mask; cut to its rows",
                   count, top);
    }
    if (left <= 0 || count == 0) return false;
    D(2).setWord(static_cast<uint16_t>(left));
    return true;
}

}  // namespace

// The row loop of the three row routines: D2 rows of D1 from A3 in the draw buffer's mask, or
// from row D3 / 4 in all three masks by their fixed addresses.
#define MARK_ROWS_LOOP(at)                                                          \
    VX_STEP(at) {                                                                   \
        if (!boundRowCount()) VX_RETURN;                                            \
        tstB(var(kMarkAllMasksFlag));                                               \
    }                                                                               \
    VX_STEP((at) + 2) { if (branchTaken(kNE)) VX_JUMP((at) + 12); }                 \
    VX_STEP((at) + 4) { andL(D(1).getLong(), eaPostIncL(A(3))); }                   \
    VX_STEP((at) + 6) { subqW(1, D(2)); }                                           \
    VX_STEP((at) + 8) { if (branchTaken(kNE)) VX_JUMP((at) + 4); }                  \
    VX_STEP((at) + 10) { VX_RETURN; }                                               \
    VX_STEP((at) + 12) { lea(var(kDirtyMasks), A(3)); }                             \
    VX_STEP((at) + 14) { addaWImm(D(3).getWord(), A(3)); }                          \
    VX_STEP((at) + 16) { andL(D(1).getLong(), eaDisp16(A(3), kMaskBytes)); }        \
    VX_STEP((at) + 18) { andL(D(1).getLong(), eaDisp16(A(3), 2 * kMaskBytes)); }    \
    VX_STEP((at) + 20) { andL(D(1).getLong(), eaPostIncL(A(3))); }                  \
    VX_STEP((at) + 22) { subqW(1, D(2)); }                                          \
    VX_STEP((at) + 24) { if (branchTaken(kNE)) VX_JUMP((at) + 16); }                \
    VX_STEP((at) + 26) { VX_RETURN; }

// D0 = size code, D6 = map tile column, D7 = map tile row: the area in all three masks.
void markTilesDirty(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x82646) { moveW(D(0).getWord(), var(kBobSizeCode)); }
    VX_STEP(0x82649) { moveBImm(1, var(kMarkAllMasksFlag)); }
    VX_STEP(0x8264B) { movemLPredec(allButSp(), sp()); }
    // x from the left edge of view column 0, y from the view's top line.
    VX_STEP(0x8264D) { lslW(4, D(6)); }
    VX_STEP(0x8264F) { moveWEa(var(kCameraX), D(0)); }
    VX_STEP(0x82651) { andWImm(15, D(0)); }
    VX_STEP(0x82653) { addW(D(0).getWord(), D(6)); }
    VX_STEP(0x82655) { subWEa(var(kCameraX), D(6)); }
    VX_STEP(0x82657) { lslW(4, D(7)); }
    VX_STEP(0x82659) { subWEa(var(kCameraY), D(7)); }
    VX_STEP(0x8265B) { VX_CALL(entry::kMarkAreaDirty); }
    VX_STEP(0x8265D) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x8265F) { VX_RETURN; }
    VX_END;
}

// A1 = drawScreen, D6 = bob x, D7 = bob top view line, D4 = lines - 1, bobSizeCode set by the
// drawer. While bobs restore their background: marks the bob's tiles in the draw buffer's mask,
// returns A1 += splitOffset and D7 = the buffer row of its top line; Z clear when the bob crosses
// the wrap line, with D4 and bobSizeCode the two pieces' lines - 1.
void markBobAreaDirty(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x82674) { tstB(var(kBobRestoreFlag)); }
    VX_STEP(0x82677) { if (branchTaken(kNE)) VX_JUMP(0x8267B); }
    VX_STEP(0x82679) { VX_RETURN; }
    VX_STEP(0x8267B) { clrB(var(kMarkAllMasksFlag)); }
    VX_STEP(0x8267D) { movemLPredec(bobSave(), sp()); }
    VX_STEP(0x8267F) { movemLPredec(d4a1(), sp()); }
    VX_STEP(0x82681) { VX_CALL(entry::kMarkAreaDirty); }
    VX_STEP(0x82683) { movemLPostinc(sp(), d4a1()); }
    VX_STEP(0x82685) { addqW(1, D(4)); }
    VX_STEP(0x82687) { addaWEa(var(kSplitOffset), A(1)); }
    VX_STEP(0x82689) { clrW(D(0)); }
    VX_STEP(0x8268B) { moveBEa(var(kSplitLineWord), D(0)); }
    VX_STEP(0x8268D) { cmpW(D(0).getWord(), D(7)); }
    VX_STEP(0x8268F) { if (branchTaken(kCC)) VX_JUMP(0x8269F); }
    VX_STEP(0x82691) { moveW(D(7).getWord(), D(1)); }
    VX_STEP(0x82693) { addW(D(4).getWord(), D(1)); }
    VX_STEP(0x82695) { cmpW(D(0).getWord(), D(1)); }
    VX_STEP(0x82697) { if (branchTaken(kHI)) VX_JUMP(0x826A9); }
    // Wholly before the wrap line: buffer rows q + y on.
    VX_STEP(0x82699) { addWImm(kViewLines, D(7)); }
    VX_STEP(0x8269B) { subW(D(0).getWord(), D(7)); }
    VX_STEP(0x8269D) { VX_JUMP(0x826A1); }
    // From the wrap line on: buffer rows from row 0.
    VX_STEP(0x8269F) { subW(D(0).getWord(), D(7)); }
    VX_STEP(0x826A1) { subqW(1, D(4)); }
    VX_STEP(0x826A3) { moveq(0, D(0)); }
    VX_STEP(0x826A5) { movemLPostinc(sp(), bobSave()); }
    VX_STEP(0x826A7) { VX_RETURN; }
    // Across the wrap line: the lines before it at rows q + y on, the rest from row 0.
    VX_STEP(0x826A9) { moveWImm(kViewLines, D(1)); }
    VX_STEP(0x826AB) { subW(D(0).getWord(), D(1)); }
    VX_STEP(0x826AD) { addW(D(7).getWord(), D(1)); }
    VX_STEP(0x826AF) { moveWImm(kViewLines, D(7)); }
    VX_STEP(0x826B1) { subW(D(1).getWord(), D(7)); }
    VX_STEP(0x826B3) { subW(D(7).getWord(), D(4)); }
    VX_STEP(0x826B5) { exg(D(4), D(7)); }
    VX_STEP(0x826B7) { exg(D(7), D(1)); }
    VX_STEP(0x826B9) { subqW(1, D(1)); }
    VX_STEP(0x826BB) { subqW(1, D(4)); }
    VX_STEP(0x826BD) { moveW(D(1).getWord(), var(kBobSizeCode)); }
    VX_STEP(0x826BF) { moveq(1, D(0)); }
    VX_STEP(0x826C1) { movemLPostinc(sp(), bobSave()); }
    VX_STEP(0x826C3) { VX_RETURN; }
    VX_END;
}

// D6 = x from view column 0, D7 = y from the view's top line, bobSizeCode: one column mask for
// the area's columns and a row routine for its rows, both from the size code's tables.
void markAreaDirty(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x826E8) { moveW(D(7).getWord(), D(3)); }
    VX_STEP(0x826EB) { moveW(D(6).getWord(), D(1)); }
    VX_STEP(0x826ED) { tstW(D(1)); }
    VX_STEP(0x826EF) { if (branchTaken(kPL)) VX_JUMP(0x826F3); }
    VX_STEP(0x826F1) { moveq(0, D(1)); }
    VX_STEP(0x826F3) { tstW(D(3)); }
    VX_STEP(0x826F5) { if (branchTaken(kPL)) VX_JUMP(0x826F9); }
    VX_STEP(0x826F7) { moveq(0, D(3)); }
    VX_STEP(0x826F9) { cmpWImm(kViewLines, D(3)); }
    VX_STEP(0x826FB) { if (branchTaken(kCC)) VX_JUMP(0x82735); }
    VX_STEP(0x826FD) { cmpWImm(kViewWidth, D(1)); }
    VX_STEP(0x826FF) { if (branchTaken(kCC)) VX_JUMP(0x82735); }
    // The top row's and the first column's offsets in a mask, 4 bytes a row or column.
    VX_STEP(0x82701) { moveWEa(var(kCameraY), D(2)); }
    VX_STEP(0x82703) { andWImm(15, D(2)); }
    VX_STEP(0x82705) { addW(D(2).getWord(), D(3)); }
    VX_STEP(0x82707) { andWImm(0xFFF0, D(3)); }
    VX_STEP(0x82709) { lsrW(2, D(3)); }
    VX_STEP(0x8270B) { moveW(D(1).getWord(), D(2)); }
    VX_STEP(0x8270D) { andWImm(0xFFF0, D(1)); }
    VX_STEP(0x8270F) { lsrW(2, D(1)); }
    VX_STEP(0x82711) { moveaL(var(kDirtyMaskPtrs), A(3)); }
    VX_STEP(0x82713) { moveWEa(var(kBobSizeCode), D(5)); }
    VX_STEP(0x82715) { addW(D(5).getWord(), D(5)); }
    VX_STEP(0x82717) { addW(D(5).getWord(), D(5)); }
    VX_STEP(0x82719) { moveaL(eaPcIndex(D(5).getLong(), kAreaMaskTablePtrs), A(0)); }
    VX_STEP(0x8271B) { addW(D(5).getWord(), D(5)); }
    VX_STEP(0x8271D) { addaWImm(D(1).getWord(), A(0)); }
    // The wide placement when the area reaches into one more column.
    VX_STEP(0x8271F) { andWImm(15, D(2)); }
    VX_STEP(0x82721) { addWEa(eaPcIndex(D(5).getLong(), kAreaSizeTable), D(2)); }
    VX_STEP(0x82723) { andWImm(15, D(2)); }
    VX_STEP(0x82725) { moveWEa(eaPcIndex(D(5).getLong(), kAreaSizeTable + 2), D(4)); }
    VX_STEP(0x82727) { tstW(D(2)); }
    VX_STEP(0x82729) { if (branchTaken(kEQ)) VX_JUMP(0x8272D); }
    VX_STEP(0x8272B) { addaWImm(0x54, A(0)); }
    VX_STEP(0x8272D) { moveLEa(eaIndirect(A(0)), D(1)); }
    VX_STEP(0x8272F) { addaWImm(D(3).getWord(), A(3)); }
    VX_STEP(0x82731) { moveaL(eaPcIndex(D(5).getLong(), kAreaSizeTable + 4), A(0)); }
    VX_STEP(0x82733) { VX_JUMP(A(0).getLong()); }
    VX_STEP(0x82735) { VX_RETURN; }
    VX_END;
}

// Two rows, or three when the area's top line lies at or below line R of its tile row.
void markAreaTwoRows(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x827D2) { moveq(2, D(2)); }
    VX_STEP(0x827D5) { VX_JUMP(0x827DB); }
    VX_END;
}

// One row, or two when the area's top line lies at or below line R of its tile row.
void markAreaOneRow(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x827D8) { moveq(1, D(2)); }
    VX_STEP(0x827DB) { moveWEa(var(kCameraY), D(5)); }
    VX_STEP(0x827DD) { addW(D(7).getWord(), D(5)); }
    VX_STEP(0x827DF) { andWImm(15, D(5)); }
    VX_STEP(0x827E1) { cmpW(D(4).getWord(), D(5)); }
    VX_STEP(0x827E3) { if (branchTaken(kCS)) VX_JUMP(0x827E7); }
    VX_STEP(0x827E5) { addqW(1, D(2)); }
    MARK_ROWS_LOOP(0x827E7)
    VX_END;
}

// R rows, or R + 1 when the area's top line is not a tile row's first.
void markAreaCountedRows(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8282A) { moveW(D(4).getWord(), D(2)); }
    VX_STEP(0x8282D) { moveWEa(var(kCameraY), D(5)); }
    VX_STEP(0x8282F) { addW(D(7).getWord(), D(5)); }
    VX_STEP(0x82831) { andWImm(15, D(5)); }
    VX_STEP(0x82833) { if (branchTaken(kEQ)) VX_JUMP(0x82837); }
    VX_STEP(0x82835) { addqW(1, D(2)); }
    MARK_ROWS_LOOP(0x82837)
    VX_END;
}

#undef MARK_ROWS_LOOP

}  // namespace game::playfield
