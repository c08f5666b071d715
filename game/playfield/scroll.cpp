// Scrolling the three circular playfield buffers to the camera: no pixels move but the 40 bytes
// of the line that changes sides of the wrap; one start offset shared by all buffers moves, the
// three dirty-tile masks shift, and what comes into view is left clear for the redraw.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/playfield/playfield.h"
#include "game/playfield/playfield_ops.h"
#include "game/playfield/playfield_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::playfield {

using namespace Sim68k;

// A member's entry: d = the distance (D0, computed by `load` and `subtract`); 32 pixels or more
// reset the state instead; 16 to 31 are done as a first step of d - 15 pixels through the step
// entry, with every register kept around it, before the member falls into its step entry for the
// last 15.
#define SCROLL_MEMBER_ENTRY(base, load, subtract, halfStep, stepEntry, storeDrawn)  \
    VX_STEP(base) { movemLPredec(d0d1(), sp()); }                                   \
    VX_STEP((base) + 3) { load; }                                                   \
    VX_STEP((base) + 5) { subtract; }                                               \
    VX_STEP((base) + 7) { cmpWImm(0x20, D(0)); }                                    \
    VX_STEP((base) + 9) { if (branchTaken(kCC)) VX_JUMP(entry::kScrollStepReset); } \
    VX_STEP((base) + 11) { btstL(4, D(0)); }                                        \
    VX_STEP((base) + 13) { if (branchTaken(kEQ)) VX_JUMP((base) + 29); }            \
    VX_STEP((base) + 15) { movemLPostinc(sp(), d0d1()); }                           \
    VX_STEP((base) + 17) { movemLPredec(allButSp(), sp()); }                        \
    VX_STEP((base) + 19) { halfStep; }                                              \
    VX_STEP((base) + 21) { VX_CALL(stepEntry); }                                    \
    VX_STEP((base) + 23) { storeDrawn; }                                            \
    VX_STEP((base) + 25) { movemLPostinc(sp(), allButSp()); }                       \
    VX_STEP((base) + 27) { movemLPredec(d0d1(), sp()); }                            \
    VX_STEP((base) + 29) { movemLPostinc(sp(), d0d1()); }

// The 40 bytes at `from` in each of the 24 planes of the three buffers (back to back) to `to`.
#define SCROLL_OVERFLOW_COPY(at, from, to)                                          \
    VX_STEP(at) { moveaL(var(kScreenBuffers), A(0)); }                              \
    VX_STEP((at) + 2) { moveq(23, D(2)); }                                          \
    VX_STEP((at) + 4) { lea(eaDisp16(A(0), from), A(1)); }                          \
    VX_STEP((at) + 6) { lea(eaDisp16(A(0), to), A(2)); }                            \
    VX_STEP((at) + 8) { moveq(kOverflowCopyLongs - 1, D(1)); }                      \
    VX_STEP((at) + 10) { moveLEa(eaPostIncL(A(1)), eaPostIncL(A(2))); }             \
    VX_STEP((at) + 12) { if (dbcc(kF, D(1))) VX_JUMP((at) + 10); }                  \
    VX_STEP((at) + 14) { addaLImm(kPlayfieldPlaneBytes, A(0)); }                    \
    VX_STEP((at) + 16) { if (dbcc(kF, D(2))) VX_JUMP((at) + 4); }

// Rows 0-11 of the three masks ANDed with `mask`: the column leaving the view is dropped and the
// one entering it is cleared, when no tile boundary was crossed.
#define SCROLL_MASKS_AND(at, mask)                                                  \
    VX_STEP(at) { lea(var(kDirtyMasks), A(0)); }                                    \
    VX_STEP((at) + 2) { moveq(11, D(1)); }                                          \
    VX_STEP((at) + 4) { andLImm(mask, eaIndirect(A(0))); }                          \
    VX_STEP((at) + 6) { andLImm(mask, eaDisp16(A(0), kMaskBytes)); }                \
    VX_STEP((at) + 8) { andLImm(mask, eaDisp16(A(0), 2 * kMaskBytes)); }            \
    VX_STEP((at) + 10) { addqL(4, A(0)); }                                          \
    VX_STEP((at) + 12) { if (dbcc(kF, D(1))) VX_JUMP((at) + 4); }                   \
    VX_STEP((at) + 14) { VX_RETURN; }

// D6 = target camera x, D7 = target camera y; the vertical step first.
void scrollPlayfield(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x82288) { tstB(var(kFullRedrawRequest)); }
    VX_STEP(0x8228B) { if (branchTaken(kNE)) VX_JUMP(entry::kResetScrollState); }
    VX_STEP(0x8228D) { cmpWEa(var(kDrawnCameraY), D(7)); }
    VX_STEP(0x8228F) { if (branchTaken(kEQ)) VX_JUMP(0x82299); }
    VX_STEP(0x82291) { if (branchTaken(kCS)) VX_JUMP(0x82297); }
    VX_STEP(0x82293) { VX_CALL(entry::kScrollPlayfieldDown); }
    VX_STEP(0x82295) { VX_JUMP(0x82299); }
    VX_STEP(0x82297) { VX_CALL(entry::kScrollPlayfieldUp); }
    VX_STEP(0x82299) { cmpWEa(var(kDrawnCameraX), D(6)); }
    VX_STEP(0x8229B) { if (branchTaken(kEQ)) VX_JUMP(0x822A5); }
    VX_STEP(0x8229D) { if (branchTaken(kCS)) VX_JUMP(0x822A3); }
    VX_STEP(0x8229F) { VX_CALL(entry::kScrollPlayfieldRight); }
    VX_STEP(0x822A1) { VX_JUMP(0x822A5); }
    VX_STEP(0x822A3) { VX_CALL(entry::kScrollPlayfieldLeft); }
    VX_STEP(0x822A5) { VX_CALL(entry::kComputeSplitLine); }
    VX_STEP(0x822A7) { VX_RETURN; }
    VX_END;
}

// The camera moving down: later lines come into view at the bottom.
void scrollPlayfieldDown(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    SCROLL_MEMBER_ENTRY(0x822C2, moveW(D(7).getWord(), D(0)), subWEa(var(kDrawnCameraY), D(0)),
                        subWImm(15, D(7)), entry::kScrollStepDown,
                        moveW(D(7).getWord(), var(kDrawnCameraY)))
    VX_STEP(0x822FC) { moveW(D(7).getWord(), D(1)); }
    VX_STEP(0x822FF) { subWEa(var(kDrawnCameraY), D(1)); }
    VX_STEP(0x82301) { muluW(kRowBytes, D(1)); }
    VX_STEP(0x82303) { moveWEa(var(kBufferRowOffset), D(0)); }
    VX_STEP(0x82305) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x82307) { cmpWImm(kCircularBytes, D(0)); }
    VX_STEP(0x82309) { if (branchTaken(kCS)) VX_JUMP(0x8230D); }
    VX_STEP(0x8230B) { subWImm(kCircularBytes, D(0)); }
    VX_STEP(0x8230D) { moveW(D(0).getWord(), var(kBufferRowOffset)); }
    // A tile row boundary is crossed unless the new top phase is past the old one.
    VX_STEP(0x8230F) { moveWEa(var(kDrawnCameraY), D(0)); }
    VX_STEP(0x82311) { andWImm(15, D(0)); }
    VX_STEP(0x82313) { moveW(D(7).getWord(), D(1)); }
    VX_STEP(0x82315) { andWImm(15, D(1)); }
    VX_STEP(0x82317) { subW(D(1).getWord(), D(0)); }
    VX_STEP(0x82319) { if (branchTaken(kMI)) VX_JUMP(0x82337); }
    VX_STEP(0x8231B) { lea(var(kDirtyMasks), A(0)); }
    VX_STEP(0x8231D) { moveq(9, D(1)); }
    VX_STEP(0x8231F) { moveLEa(eaDisp16(A(0), 4), eaIndirect(A(0))); }
    VX_STEP(0x82321) { moveLEa(eaDisp16(A(0), kMaskBytes + 4), eaDisp16(A(0), kMaskBytes)); }
    VX_STEP(0x82323) { moveLEa(eaDisp16(A(0), 2 * kMaskBytes + 4), eaDisp16(A(0), 2 * kMaskBytes)); }
    VX_STEP(0x82325) { addqL(4, A(0)); }
    VX_STEP(0x82327) { if (dbcc(kF, D(1))) VX_JUMP(0x8231F); }
    VX_STEP(0x82329) { clrL(eaIndirect(A(0))); }
    VX_STEP(0x8232B) { clrL(eaDisp16(A(0), 4)); }
    VX_STEP(0x8232D) { clrL(eaDisp16(A(0), kMaskBytes)); }
    VX_STEP(0x8232F) { clrL(eaDisp16(A(0), kMaskBytes + 4)); }
    VX_STEP(0x82331) { clrL(eaDisp16(A(0), 2 * kMaskBytes)); }
    VX_STEP(0x82333) { clrL(eaDisp16(A(0), 2 * kMaskBytes + 4)); }
    VX_STEP(0x82335) { VX_RETURN; }
    // Only the bottom row gains lines.
    VX_STEP(0x82337) { clrL(var(kDirtyMasks + 11 * 4)); }
    VX_STEP(0x82339) { clrL(var(kDirtyMasks + kMaskBytes + 11 * 4)); }
    VX_STEP(0x8233B) { clrL(var(kDirtyMasks + 2 * kMaskBytes + 11 * 4)); }
    VX_STEP(0x8233D) { VX_RETURN; }
    VX_END;
}

// The camera moving up: earlier lines come into view at the top.
void scrollPlayfieldUp(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    SCROLL_MEMBER_ENTRY(0x82372, moveWEa(var(kDrawnCameraY), D(0)), subW(D(7).getWord(), D(0)),
                        addWImm(15, D(7)), entry::kScrollStepUp,
                        moveW(D(7).getWord(), var(kDrawnCameraY)))
    VX_STEP(0x823AC) { moveWEa(var(kDrawnCameraY), D(1)); }
    VX_STEP(0x823AF) { subW(D(7).getWord(), D(1)); }
    VX_STEP(0x823B1) { muluW(kRowBytes, D(1)); }
    VX_STEP(0x823B3) { moveWEa(var(kBufferRowOffset), D(0)); }
    VX_STEP(0x823B5) { subW(D(1).getWord(), D(0)); }
    VX_STEP(0x823B7) { if (branchTaken(kPL)) VX_JUMP(0x823BB); }
    VX_STEP(0x823B9) { addWImm(kCircularBytes, D(0)); }
    VX_STEP(0x823BB) { moveW(D(0).getWord(), var(kBufferRowOffset)); }
    VX_STEP(0x823BD) { moveW(D(7).getWord(), D(1)); }
    VX_STEP(0x823BF) { andWImm(15, D(1)); }
    VX_STEP(0x823C1) { moveWEa(var(kDrawnCameraY), D(0)); }
    VX_STEP(0x823C3) { andWImm(15, D(0)); }
    VX_STEP(0x823C5) { subW(D(0).getWord(), D(1)); }
    VX_STEP(0x823C7) { if (branchTaken(kMI)) VX_JUMP(0x823E5); }
    // Copied from the bottom, so no row is overwritten before it is read.
    VX_STEP(0x823C9) { lea(var(kDirtyMasks + 11 * 4), A(0)); }
    VX_STEP(0x823CB) { moveq(9, D(1)); }
    VX_STEP(0x823CD) { moveLEa(eaDisp16(A(0), -4), eaIndirect(A(0))); }
    VX_STEP(0x823CF) { moveLEa(eaDisp16(A(0), kMaskBytes - 4), eaDisp16(A(0), kMaskBytes)); }
    VX_STEP(0x823D1) { moveLEa(eaDisp16(A(0), 2 * kMaskBytes - 4), eaDisp16(A(0), 2 * kMaskBytes)); }
    VX_STEP(0x823D3) { subqL(4, A(0)); }
    VX_STEP(0x823D5) { if (dbcc(kF, D(1))) VX_JUMP(0x823CD); }
    VX_STEP(0x823D7) { clrL(eaIndirect(A(0))); }
    VX_STEP(0x823D9) { clrL(eaDisp16(A(0), -4)); }
    VX_STEP(0x823DB) { clrL(eaDisp16(A(0), kMaskBytes)); }
    VX_STEP(0x823DD) { clrL(eaDisp16(A(0), kMaskBytes - 4)); }
    VX_STEP(0x823DF) { clrL(eaDisp16(A(0), 2 * kMaskBytes)); }
    VX_STEP(0x823E1) { clrL(eaDisp16(A(0), 2 * kMaskBytes - 4)); }
    VX_STEP(0x823E3) { VX_RETURN; }
    VX_STEP(0x823E5) { clrL(var(kDirtyMasks)); }
    VX_STEP(0x823E7) { clrL(var(kDirtyMasks + kMaskBytes)); }
    VX_STEP(0x823E9) { clrL(var(kDirtyMasks + 2 * kMaskBytes)); }
    VX_STEP(0x823EB) { VX_RETURN; }
    VX_END;
}

// The camera moving left. Holds the reset tail that all four members branch to.
void scrollPlayfieldLeft(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    SCROLL_MEMBER_ENTRY(0x82420, moveWEa(var(kDrawnCameraX), D(0)), subW(D(6).getWord(), D(0)),
                        addWImm(15, D(6)), entry::kScrollStepLeft,
                        moveW(D(6).getWord(), var(kDrawnCameraX)))
    VX_STEP(0x8245A) { moveW(D(6).getWord(), D(1)); }
    VX_STEP(0x8245D) { andWImm(15, D(1)); }
    VX_STEP(0x8245F) { moveWEa(var(kDrawnCameraX), D(0)); }
    VX_STEP(0x82461) { andWImm(15, D(0)); }
    VX_STEP(0x82463) { subW(D(0).getWord(), D(1)); }
    VX_STEP(0x82465) { if (branchTaken(kMI)) VX_JUMP(0x8249D); }
    // At r = 0 the first line after the wrap becomes the last before it: its right-hand 40
    // bytes must now lie in the overflow row.
    VX_STEP(0x82467) { tstW(var(kSplitOffset)); }
    VX_STEP(0x82469) { if (branchTaken(kNE)) VX_JUMP(0x8247D); }
    SCROLL_OVERFLOW_COPY(0x8246B, 0, kCircularBytes)
    VX_STEP(0x8247D) { moveWEa(var(kBufferRowOffset), D(0)); }
    VX_STEP(0x8247F) { subqW(2, D(0)); }
    VX_STEP(0x82481) { if (branchTaken(kPL)) VX_JUMP(0x82485); }
    VX_STEP(0x82483) { addWImm(kCircularBytes, D(0)); }
    VX_STEP(0x82485) { moveW(D(0).getWord(), var(kBufferRowOffset)); }
    // Column c takes column c - 1; column 0 comes in clear.
    VX_STEP(0x82487) { lea(var(kDirtyMasks), A(0)); }
    VX_STEP(0x82489) { moveq(11, D(1)); }
    VX_STEP(0x8248B) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x8248D) { addL(D(0).getLong(), eaIndirect(A(0))); }
    VX_STEP(0x8248F) { moveLEa(eaDisp16(A(0), kMaskBytes), D(0)); }
    VX_STEP(0x82491) { addL(D(0).getLong(), eaDisp16(A(0), kMaskBytes)); }
    VX_STEP(0x82493) { moveLEa(eaDisp16(A(0), 2 * kMaskBytes), D(0)); }
    VX_STEP(0x82495) { addL(D(0).getLong(), eaDisp16(A(0), 2 * kMaskBytes)); }
    VX_STEP(0x82497) { addqL(4, A(0)); }
    VX_STEP(0x82499) { if (dbcc(kF, D(1))) VX_JUMP(0x8248B); }
    VX_STEP(0x8249B) { VX_RETURN; }
    SCROLL_MASKS_AND(0x8249D, 0x001FFFFE)
    // scrollStepReset: a move too long to scroll.
    VX_STEP(0x8251E) { movemLPostinc(sp(), d0d1()); }
    VX_STEP(0x82521) { VX_CALL(entry::kResetScrollState); }
    VX_STEP(0x82523) { VX_RETURN; }
    VX_END;
}

// The camera moving right.
void scrollPlayfieldRight(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    SCROLL_MEMBER_ENTRY(0x82528, moveW(D(6).getWord(), D(0)), subWEa(var(kDrawnCameraX), D(0)),
                        subWImm(15, D(6)), entry::kScrollStepRight,
                        moveW(D(6).getWord(), var(kDrawnCameraX)))
    VX_STEP(0x82564) { moveWEa(var(kDrawnCameraX), D(0)); }
    VX_STEP(0x82567) { andWImm(15, D(0)); }
    VX_STEP(0x82569) { moveW(D(6).getWord(), D(1)); }
    VX_STEP(0x8256B) { andWImm(15, D(1)); }
    VX_STEP(0x8256D) { subW(D(1).getWord(), D(0)); }
    VX_STEP(0x8256F) { if (branchTaken(kMI)) VX_JUMP(0x825B5); }
    // At r = 46 the last line before the wrap becomes the first after it: its right-hand 40
    // bytes go back to the start of row 0.
    VX_STEP(0x82571) { cmpWImm(0x2E, var(kSplitOffset)); }
    VX_STEP(0x82573) { if (branchTaken(kNE)) VX_JUMP(0x82587); }
    SCROLL_OVERFLOW_COPY(0x82575, kCircularBytes, 0)
    VX_STEP(0x82587) { moveWEa(var(kBufferRowOffset), D(0)); }
    VX_STEP(0x82589) { addqW(2, D(0)); }
    VX_STEP(0x8258B) { cmpWImm(kCircularBytes, D(0)); }
    VX_STEP(0x8258D) { if (branchTaken(kCS)) VX_JUMP(0x82591); }
    VX_STEP(0x8258F) { subWImm(kCircularBytes, D(0)); }
    VX_STEP(0x82591) { moveW(D(0).getWord(), var(kBufferRowOffset)); }
    // Column c takes column c + 1; column 20 comes in clear.
    VX_STEP(0x82593) { lea(var(kDirtyMasks), A(0)); }
    VX_STEP(0x82595) { moveq(11, D(1)); }
    VX_STEP(0x82597) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x82599) { andLImm(kColumnMask, D(0)); }
    VX_STEP(0x8259B) { lsrL(1, D(0)); }
    VX_STEP(0x8259D) { moveL(D(0).getLong(), eaIndirect(A(0))); }
    VX_STEP(0x8259F) { moveLEa(eaDisp16(A(0), kMaskBytes), D(0)); }
    VX_STEP(0x825A1) { andLImm(kColumnMask, D(0)); }
    VX_STEP(0x825A3) { lsrL(1, D(0)); }
    VX_STEP(0x825A5) { moveL(D(0).getLong(), eaDisp16(A(0), kMaskBytes)); }
    VX_STEP(0x825A7) { moveLEa(eaDisp16(A(0), 2 * kMaskBytes), D(0)); }
    VX_STEP(0x825A9) { andLImm(kColumnMask, D(0)); }
    VX_STEP(0x825AB) { lsrL(1, D(0)); }
    VX_STEP(0x825AD) { moveL(D(0).getLong(), eaDisp16(A(0), 2 * kMaskBytes)); }
    VX_STEP(0x825AF) { addqL(4, A(0)); }
    VX_STEP(0x825B1) { if (dbcc(kF, D(1))) VX_JUMP(0x82597); }
    VX_STEP(0x825B3) { VX_RETURN; }
    SCROLL_MASKS_AND(0x825B5, 0x000FFFFF)
    VX_END;
}

// splitLine, splitOffset and linesToWrap from bufferRowOffset.
void computeSplitLine(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x829C6) { clrB(var(kSplitLineWord)); }
    VX_STEP(0x829C9) { clrW(var(kSplitOffset)); }
    VX_STEP(0x829CB) { moveWImm(0xFF, var(kLinesToWrap)); }
    VX_STEP(0x829CD) { moveq(0, D(0)); }
    VX_STEP(0x829CF) { moveWEa(var(kBufferRowOffset), D(0)); }
    VX_STEP(0x829D1) { if (branchTaken(kEQ)) VX_JUMP(0x829E7); }
    VX_STEP(0x829D3) { divuW(kRowBytes, D(0)); }
    VX_STEP(0x829D5) { moveL(D(0).getLong(), D(2)); }
    VX_STEP(0x829D7) { tstW(D(0)); }
    VX_STEP(0x829D9) { if (branchTaken(kEQ)) VX_JUMP(0x829E3); }
    VX_STEP(0x829DB) { moveWImm(kViewLines, D(1)); }
    VX_STEP(0x829DD) { subW(D(0).getWord(), D(1)); }
    VX_STEP(0x829DF) { moveB(D(1).getByte(), var(kSplitLineWord)); }
    VX_STEP(0x829E1) { moveB(D(1).getByte(), var(kLinesToWrap + 1)); }
    VX_STEP(0x829E3) { swap(D(2)); }
    VX_STEP(0x829E5) { moveW(D(2).getWord(), var(kSplitOffset)); }
    VX_STEP(0x829E7) { VX_RETURN; }
    VX_END;
}

// The scroll state from the camera, latched as a flip would, with every tile of the three buffers
// to be drawn again. Waits for a pending flip first, so the vertical blank never takes a
// half-written set of latched values.
void resetScrollState(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x82A04) { tstB(var(kFlipRequest)); }
    VX_STEP(0x82A07) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x82A04); }
    VX_STEP(0x82A09) { movemLPredec(d0d2a0(), sp()); }
    VX_STEP(0x82A0B) { clrB(var(kSplitLineWord)); }
    VX_STEP(0x82A0D) { clrW(var(kSplitOffset)); }
    VX_STEP(0x82A0F) { clrB(var(kFullRedrawRequest)); }
    VX_STEP(0x82A11) { moveWEa(var(kCameraY), var(kDrawnCameraY)); }
    VX_STEP(0x82A13) { moveWEa(var(kCameraX), var(kDrawnCameraX)); }
    VX_STEP(0x82A15) { moveWEa(var(kCameraX), D(0)); }
    VX_STEP(0x82A17) { andWImm(0x3F, D(0)); }
    VX_STEP(0x82A19) { lsrW(4, D(0)); }
    VX_STEP(0x82A1B) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x82A1D) { moveW(D(0).getWord(), var(kBufferRowOffset)); }
    VX_STEP(0x82A1F) { VX_CALL(entry::kComputeSplitLine); }
    VX_STEP(0x82A21) { moveWEa(var(kBufferRowOffset), var(kLatchedRowOffset)); }
    VX_STEP(0x82A23) { moveWEa(var(kSplitOffset), var(kLatchedSplitOffset)); }
    VX_STEP(0x82A25) { moveWEa(var(kSplitLineWord), var(kLatchedSplitLine)); }
    VX_STEP(0x82A27) { lea(var(kDirtyMasks + kMaskBytes), A(0)); }
    VX_STEP(0x82A29) { moveL(A(0).getLong(), var(kDirtyMaskPtrs)); }
    VX_STEP(0x82A2B) { lea(var(kDirtyMasks + 2 * kMaskBytes), A(0)); }
    VX_STEP(0x82A2D) { moveL(A(0).getLong(), var(kDirtyMaskPtrs + 8)); }
    VX_STEP(0x82A2F) { lea(var(kDirtyMasks), A(0)); }
    VX_STEP(0x82A31) { moveL(A(0).getLong(), var(kDirtyMaskPtrs + 4)); }
    VX_STEP(0x82A33) { movemLPostinc(sp(), d0d2a0()); }
    // markAllTilesDirty: all three masks, rows 0 to 16.
    VX_STEP(0x82A6C) { movemLPredec(d0a0(), sp()); }
    VX_STEP(0x82A6F) { lea(var(kDirtyMasks), A(0)); }
    VX_STEP(0x82A71) { moveq(3 * kMaskRows - 1, D(0)); }
    VX_STEP(0x82A73) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x82A75) { if (dbcc(kF, D(0))) VX_JUMP(0x82A73); }
    VX_STEP(0x82A77) { movemLPostinc(sp(), d0a0()); }
    VX_STEP(0x82A79) { VX_RETURN; }
    VX_END;
}

#undef SCROLL_MASKS_AND
#undef SCROLL_OVERFLOW_COPY
#undef SCROLL_MEMBER_ENTRY

}  // namespace game::playfield
