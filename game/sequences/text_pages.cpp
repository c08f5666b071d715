// The two-plane text display of the pages: scrolled down the buffer one row a frame so that a
// page rises into view (and stays, or passes out of the top), its three colours faded to black,
// and the display reset to an empty first page with the standard colours.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/sequences/sequences.h"
#include "game/sequences/sequences_ops.h"
#include "game/sequences/sequences_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::sequences {

using namespace Sim68k;

// The scroll shared by both page scrolls, after the registers are pushed: the display restarts
// at the buffer's top and moves down 196 + 22n + g rows (96 + 22n + g for a negative count), one
// row a frame. D1 keeps the entry count, whose sign picks the page-out's ending.
#define SEQ_PAGE_SCROLL(at)                                                                  \
    VX_STEP(at) { moveWImm(0xC3, D(3)); }                                                    \
    VX_STEP((at) + 2) { moveW(D(0).getWord(), D(1)); }                                       \
    VX_STEP((at) + 4) { if (branchTaken(kPL)) VX_JUMP((at) + 10); }                          \
    VX_STEP((at) + 6) { negW(D(0)); }                                                        \
    VX_STEP((at) + 8) { moveWImm(0x5F, D(3)); }                                              \
    VX_STEP((at) + 10) { muluW(22, D(0)); }                                         \
    VX_STEP((at) + 12) { addW(D(0).getWord(), D(3)); }                                       \
    VX_STEP((at) + 14) { addW(D(2).getWord(), D(3)); }                                       \
    VX_STEP((at) + 16) { moveLEa(var(kScreenBuffers), D(0)); }                               \
    VX_STEP((at) + 18) { moveL(D(0).getLong(), var(kPictureScreen)); }                       \
    VX_STEP((at) + 20) { moveL(D(0).getLong(), var(kDisplayScreen)); }                       \
    VX_STEP((at) + 22) { moveBImm(0xFF, var(kFlipRequest)); }                                \
    SEQ_SERVICE((at) + 24, kSvcNoOp28)                                                       \
    VX_STEP((at) + 32) { tstB(var(kFlipRequest)); }                                          \
    VX_STEP((at) + 34) { if (branchTaken(kNE)) VX_WAIT_LOOP((at) + 32); }                    \
    VX_STEP((at) + 36) { addLImm(40, var(kDisplayScreen)); }                                 \
    VX_STEP((at) + 38) { moveBImm(0xFF, var(kFlipRequest)); }                                \
    SEQ_SERVICE((at) + 40, kSvcNoOp28)                                                       \
    VX_STEP((at) + 48) { if (dbcc(kF, D(3))) VX_JUMP((at) + 32); }                           \
    VX_STEP((at) + 50) { tstB(var(kFlipRequest)); }                                          \
    VX_STEP((at) + 52) { if (branchTaken(kNE)) VX_WAIT_LOOP((at) + 50); }

// D0.w = page line count (negative: the short scroll), D2.w = extra rows; all registers kept.
void scrollTextPageUp(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x866D8) { movemLPredec(allButSp(), sp()); }
    SEQ_PAGE_SCROLL(0x866DB)
    VX_STEP(0x86711) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x86713) { VX_RETURN; }
    VX_END;
}

// Nine passes of 4 frames: the first two colours step down twice a pass, the third once, each
// only while it is not 0; then the reset.
void fadeOutTextColours(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8674C) { moveq(8, D(7)); }
    VX_STEP(0x8674F) { lea(eaAbsLong(kTextColourMoves), A(0)); }
    VX_STEP(0x86751) { tstW(eaDisp16(A(0), 2)); }
    VX_STEP(0x86753) { if (branchTaken(kEQ)) VX_JUMP(0x86757); }
    VX_STEP(0x86755) { subWImm(0x111, eaDisp16(A(0), 2)); }
    VX_STEP(0x86757) { tstW(eaDisp16(A(0), 6)); }
    VX_STEP(0x86759) { if (branchTaken(kEQ)) VX_JUMP(0x8675D); }
    VX_STEP(0x8675B) { subWImm(0x111, eaDisp16(A(0), 6)); }
    VX_STEP(0x8675D) { tstW(eaDisp16(A(0), 10)); }
    VX_STEP(0x8675F) { if (branchTaken(kEQ)) VX_JUMP(0x86763); }
    VX_STEP(0x86761) { subWImm(0x111, eaDisp16(A(0), 10)); }
    VX_STEP(0x86763) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x86765) { moveq(1, D(0)); }
    VX_STEP(0x86767) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x86769) { movemLPostinc(sp(), only(D(0))); }
    VX_STEP(0x8676B) { tstW(eaDisp16(A(0), 2)); }
    VX_STEP(0x8676D) { if (branchTaken(kEQ)) VX_JUMP(0x86771); }
    VX_STEP(0x8676F) { subWImm(0x111, eaDisp16(A(0), 2)); }
    VX_STEP(0x86771) { tstW(eaDisp16(A(0), 6)); }
    VX_STEP(0x86773) { if (branchTaken(kEQ)) VX_JUMP(0x86777); }
    VX_STEP(0x86775) { subWImm(0x111, eaDisp16(A(0), 6)); }
    VX_STEP(0x86777) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x86779) { moveq(1, D(0)); }
    VX_STEP(0x8677B) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x8677D) { movemLPostinc(sp(), only(D(0))); }
    VX_STEP(0x8677F) { if (dbcc(kF, D(7))) VX_JUMP(0x86751); }
    VX_STEP(0x86781) { VX_CALL(entry::kResetTextPageScreen); }
    VX_STEP(0x86783) { VX_RETURN; }
    VX_END;
}

// The display back at the buffer's top, both planes of the text buffer cleared, the standard
// colours. D0 = the buffer, A0 = the colour moves; other registers kept.
void resetTextPageScreen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x867C4) { moveLEa(var(kScreenBuffers), D(0)); }
    VX_STEP(0x867C7) { moveL(D(0).getLong(), var(kPictureScreen)); }
    VX_STEP(0x867C9) { moveL(D(0).getLong(), var(kDisplayScreen)); }
    VX_STEP(0x867CB) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x867CD) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x867CF) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x867D1) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x867D3) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x867D5) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x867D7) { addaLImm(kTextPlaneDistance, A(0)); }
    VX_STEP(0x867D9) { moveL(A(0).getLong(), var(kFileLoadBuffer)); }
    VX_STEP(0x867DB) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x867DD) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x867DF) { lea(eaAbsLong(kTextColourMoves), A(0)); }
    VX_STEP(0x867E1) { moveWImm(kTextColourFirst, eaDisp16(A(0), 2)); }
    VX_STEP(0x867E3) { moveWImm(kTextColourSecond, eaDisp16(A(0), 6)); }
    VX_STEP(0x867E5) { moveWImm(kTextColourThird, eaDisp16(A(0), 10)); }
    VX_STEP(0x867E7) { VX_RETURN; }
    VX_END;
}

// The scroll of scrollTextPageUp; then a count of 0 or more clears at once, a negative one holds
// the page 121 frames and fades it first. All registers kept.
void scrollTextPageOut(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8681A) { movemLPredec(allButSp(), sp()); }
    SEQ_PAGE_SCROLL(0x8681D)
    VX_STEP(0x86853) { tstB(var(kFlipRequest)); }
    VX_STEP(0x86855) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x86853); }
    VX_STEP(0x86857) { tstW(D(1)); }
    VX_STEP(0x86859) { if (branchTaken(kPL)) VX_JUMP(0x86867); }
    VX_STEP(0x8685B) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x8685D) { moveWImm(0x78, D(0)); }
    VX_STEP(0x8685F) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x86861) { movemLPostinc(sp(), only(D(0))); }
    VX_STEP(0x86863) { VX_CALL(entry::kFadeOutTextColours); }
    VX_STEP(0x86865) { VX_JUMP(0x86869); }
    VX_STEP(0x86867) { VX_CALL(entry::kResetTextPageScreen); }
    VX_STEP(0x86869) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x8686B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sequences
