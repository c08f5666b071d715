// Text lists and the front-end picture buffers. A text list is a run of entries, each an x and a
// y word at an even address followed by character bytes: 0 ends the list, 0xFF the entry, any
// other byte c is glyph c - 20 of the font at [textFont] (bytes 1-19 draw nothing but still move
// the pen). Every front-end screen rebuilds its picture from the background and font the intro
// loaded, which nothing draws into.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/frontend/frontend.h"
#include "game/frontend/frontend_ops.h"
#include "game/frontend/frontend_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::frontend {

using namespace Sim68k;

namespace {
// Eight long moves from (A0)+ to (A1)+: one pass of the copy loops.
void copyEightLongs() {
    for (int i = 0; i < 8; ++i) moveLEa(eaPostIncL(A(0)), eaPostIncL(A(1)));
}
}  // namespace

void clearScratchBuffer(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8A700) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x8A702) { movemLPredec(d1a0(), sp()); }
    VX_STEP(0x8A706) { moveWImm(255, D(0)); }
    VX_STEP(0x8A70A) { moveq(0, D(1)); }
    VX_STEP(0x8A70C) { lea(eaAbsLong(kDrawScratch), A(0)); }
    VX_STEP(0x8A712) { moveL(D(1).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x8A714) { if (dbcc(kF, D(0))) VX_JUMP(0x8A712); }
    VX_STEP(0x8A718) { movemLPostinc(sp(), d1a0()); }
    VX_STEP(0x8A71A) { moveWEa(popW(), D(0)); }
    VX_STEP(0x8A71C) { VX_RETURN; }
    VX_END;
}

// Each entry stores its advance and its glyph routine, then prints: per character the glyph
// routine gets D0 = c - 20, D6/D7 = the pen and A2 = [textFont].
void printTextList(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8B856) { moveWImm(32, var(kTextAdvance)); }
    VX_STEP(0x8B85C) { moveaLImm(entry::kDrawGlyph32x32, A(6)); }
    VX_STEP(0x8B862) { VX_JUMP(0x8B893); }
    VX_STEP(0x8B866) { moveWImm(24, var(kTextAdvance)); }
    VX_STEP(0x8B86C) { VX_JUMP(0x8B873); }
    VX_STEP(0x8B870) { moveWImm(16, var(kTextAdvance)); }
    VX_STEP(0x8B873) { moveaLImm(entry::kDrawGlyph16x16, A(6)); }
    VX_STEP(0x8B875) { VX_JUMP(0x8B893); }
    VX_STEP(0x8B880) { moveWImm(24, var(kTextAdvance)); }
    VX_STEP(0x8B886) { VX_JUMP(0x8B88D); }
    VX_STEP(0x8B88A) { moveWImm(16, var(kTextAdvance)); }
    VX_STEP(0x8B88D) { moveaLImm(entry::kDrawBob16x16, A(6)); }
    // An entry: its x and y from the next even address.
    VX_STEP(0x8B893) { moveL(A(0).getLong(), D(0)); }
    VX_STEP(0x8B895) { addqL(1, D(0)); }
    VX_STEP(0x8B897) { andBImm(0xFE, D(0)); }
    VX_STEP(0x8B899) { moveaL(D(0), A(0)); }
    VX_STEP(0x8B89B) { moveWEa(eaPostIncW(A(0)), D(6)); }
    VX_STEP(0x8B89D) { moveWEa(eaPostIncW(A(0)), D(7)); }
    // A character.
    VX_STEP(0x8B89F) { moveq(0, D(0)); }
    VX_STEP(0x8B8A1) { moveBEa(eaPostIncB(A(0)), D(0)); }
    VX_STEP(0x8B8A3) { if (branchTaken(kEQ)) VX_JUMP(0x8B8D7); }
    VX_STEP(0x8B8A5) { cmpBImm(0xFF, D(0)); }
    VX_STEP(0x8B8A7) { if (branchTaken(kEQ)) VX_JUMP(0x8B893); }
    VX_STEP(0x8B8A9) { subWImm(20, D(0)); }
    VX_STEP(0x8B8AB) { movemLPredec(a0a6(), sp()); }
    VX_STEP(0x8B8AD) { movemWPredec(d6d7(), sp()); }
    VX_STEP(0x8B8AF) { moveaL(var(kTextFont), A(2)); }
    VX_STEP(0x8B8B1) { jsrEa(eaIndirect(A(6))); }
    VX_STEP(0x8B8B3) { movemWPostinc(sp(), d6d7()); }
    VX_STEP(0x8B8B5) { movemLPostinc(sp(), a0a6()); }
    VX_STEP(0x8B8B7) { addWEa(var(kTextAdvance), D(6)); }
    VX_STEP(0x8B8B9) { VX_JUMP(0x8B89F); }
    VX_STEP(0x8B8D7) { VX_RETURN; }
    VX_END;
}

void restoreBackgroundPicture(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Beyond a 16-bit displacement from A5.
    VX_STEP(0x8BD68) { moveaL(A(5), A(0)); }
    VX_STEP(0x8BD6A) { addaLImm(kFrontEndPicture, A(0)); }
    VX_STEP(0x8BD6C) { moveaL(var(kPictureWorkScreen), A(1)); }
    VX_STEP(0x8BD70) { moveLImm(kPictureBytes / 32 - 1, D(1)); }
    VX_STEP(0x8BD76) { copyEightLongs(); }
    VX_STEP(0x8BD79) { if (dbcc(kF, D(1))) VX_JUMP(0x8BD76); }
    VX_STEP(0x8BD8C) { VX_RETURN; }
    VX_END;
}

// The font copy, then the fade to black every screen opens with (none is started when the screen
// is already dark, but the wait still runs).
void loadFrontEndFont(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8BD8E) { moveaL(var(kFileLoadBuffer), A(1)); }
    VX_STEP(0x8BD92) { addaLImm(kFontCopyOffset, A(1)); }
    VX_STEP(0x8BD98) { moveaL(A(5), A(0)); }
    VX_STEP(0x8BD9A) { addaLImm(kFrontEndFontGraphics, A(0)); }
    VX_STEP(0x8BD9D) { moveLImm(kFrontEndFontBytes / 32 - 1, D(1)); }
    VX_STEP(0x8BDA2) { copyEightLongs(); }
    VX_STEP(0x8BDA5) { if (dbcc(kF, D(1))) VX_JUMP(0x8BDA2); }
    VX_STEP(0x8BDC3) { clrB(var(kFadeRate)); }
    VX_STEP(0x8BDC7) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8BDCD) { if (branchTaken(kNE)) VX_JUMP(0x8BDD1); }
    VX_STEP(0x8BDCF) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x8BDD1) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x8BDD3) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8BDD1); }
    VX_STEP(0x8BDD5) { clrB(var(kFadeRate)); }
    VX_STEP(0x8BDD9) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
