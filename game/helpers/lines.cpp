// Pixels, horizontal and vertical lines, box outlines and general lines in the four low planes of
// the playfield buffer being drawn. Each pixel is clipped on its own to 320 by 200.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/helpers/helpers.h"
#include "game/helpers/helpers_ops.h"
#include "game/helpers/helpers_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::helpers {

using namespace Sim68k;

namespace {

RegisterList d0ToD3() { return range(D(0), D(3)); }
RegisterList d0ToD7() { return range(D(0), D(7)); }

}  // namespace

// The outline from (D0, D1) to (D2, D3): left, right, top and bottom edges, each in random
// colours. The corners end in the colours of the horizontal edges.
void drawBox(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9CF18) { movemWToEa(d0ToD3(), var(kBoxCorners)); }
    VX_STEP(0x9CF1B) { movemWFromEa(var(kBoxCorners), d0ToD3()); }
    VX_STEP(0x9CF1D) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(0x9CF1F) { VX_CALL(entry::kDrawVerticalLine); }
    VX_STEP(0x9CF21) { movemWFromEa(var(kBoxCorners), d0ToD3()); }
    VX_STEP(0x9CF23) { moveW(D(2).getWord(), D(0)); }
    VX_STEP(0x9CF25) { VX_CALL(entry::kDrawVerticalLine); }
    VX_STEP(0x9CF27) { movemWFromEa(var(kBoxCorners), d0ToD3()); }
    VX_STEP(0x9CF29) { moveW(D(1).getWord(), D(3)); }
    VX_STEP(0x9CF2B) { VX_CALL(entry::kDrawHorizontalLine); }
    VX_STEP(0x9CF2D) { movemWFromEa(var(kBoxCorners), d0ToD3()); }
    VX_STEP(0x9CF2F) { moveW(D(3).getWord(), D(1)); }
    VX_STEP(0x9CF31) { VX_CALL(entry::kDrawHorizontalLine); }
    VX_STEP(0x9CF33) { movemWFromEa(var(kBoxCorners), d0ToD3()); }
    VX_STEP(0x9CF35) { VX_RETURN; }
    VX_END;
}

// From (D0, D1) to (D2, D1) inclusive, one random colour per pixel; nothing unless D1 = D3 and
// the ends differ.
void drawHorizontalLine(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9CF50) { cmpW(D(1).getWord(), D(3)); }
    VX_STEP(0x9CF53) { if (branchTaken(kNE)) VX_JUMP(0x9CF6F); }
    VX_STEP(0x9CF55) { moveq(1, D(4)); }
    VX_STEP(0x9CF57) { subW(D(0).getWord(), D(2)); }
    VX_STEP(0x9CF59) { if (branchTaken(kEQ)) VX_JUMP(0x9CF6F); }
    VX_STEP(0x9CF5B) { if (branchTaken(kPL)) VX_JUMP(0x9CF61); }
    VX_STEP(0x9CF5D) { negW(D(2)); }
    VX_STEP(0x9CF5F) { moveq(-1, D(4)); }
    VX_STEP(0x9CF61) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x9CF63) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x9CF65) { VX_CALL(entry::kRandomNext); }
    VX_STEP(0x9CF67) { andWImm(15, D(0)); }
    VX_STEP(0x9CF69) { VX_CALL(entry::kPlotPixel); }
    VX_STEP(0x9CF6B) { addW(D(4).getWord(), D(6)); }
    VX_STEP(0x9CF6D) { if (dbcc(kF, D(2))) VX_JUMP(0x9CF65); }
    VX_STEP(0x9CF6F) { VX_RETURN; }
    VX_END;
}

// From (D0, D1) to (D0, D3) inclusive; nothing unless D0 = D2 and the ends differ.
void drawVerticalLine(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9CF8C) { cmpW(D(0).getWord(), D(2)); }
    VX_STEP(0x9CF8F) { if (branchTaken(kNE)) VX_JUMP(0x9CFAB); }
    VX_STEP(0x9CF91) { moveq(1, D(4)); }
    VX_STEP(0x9CF93) { subW(D(1).getWord(), D(3)); }
    VX_STEP(0x9CF95) { if (branchTaken(kEQ)) VX_JUMP(0x9CFAB); }
    VX_STEP(0x9CF97) { if (branchTaken(kPL)) VX_JUMP(0x9CF9D); }
    VX_STEP(0x9CF99) { negW(D(3)); }
    VX_STEP(0x9CF9B) { moveq(-1, D(4)); }
    VX_STEP(0x9CF9D) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x9CF9F) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x9CFA1) { VX_CALL(entry::kRandomNext); }
    VX_STEP(0x9CFA3) { andWImm(15, D(0)); }
    VX_STEP(0x9CFA5) { VX_CALL(entry::kPlotPixel); }
    VX_STEP(0x9CFA7) { addW(D(4).getWord(), D(7)); }
    VX_STEP(0x9CFA9) { if (dbcc(kF, D(3))) VX_JUMP(0x9CFA1); }
    VX_STEP(0x9CFAB) { VX_RETURN; }
    VX_END;
}

// From (D0, D1) to (D2, D3) in colour D4.w. The position is packed as x in the upper word and y
// in the lower, each kept to 12 bits, so the coordinates wrap at 4096 and the clip rejects them.
void drawLine(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9CFC6) { moveW(D(4).getWord(), var(kLineColour)); }
    VX_STEP(0x9CFC9) { moveWImm(1, var(kLineDivisor)); }
    VX_STEP(0x9CFCB) { moveLImm(0x00000001, var(kLineStepDown)); }
    VX_STEP(0x9CFCD) { moveLImm(0x00010000, var(kLineStepRight)); }
    VX_STEP(0x9CFCF) { moveLImm(0x0FFF0000, var(kLineStepLeft)); }
    VX_STEP(0x9CFD1) { moveLImm(0x00000FFF, var(kLineStepUp)); }
    // D5 = the x step, D6 = the y step; D2 = |dx|, D3 = |dy|.
    VX_STEP(0x9CFD3) { moveLEa(var(kLineStepRight), D(5)); }
    VX_STEP(0x9CFD5) { moveLEa(var(kLineStepDown), D(6)); }
    VX_STEP(0x9CFD7) { subW(D(0).getWord(), D(2)); }
    VX_STEP(0x9CFD9) { if (branchTaken(kPL)) VX_JUMP(0x9CFDF); }
    VX_STEP(0x9CFDB) { negW(D(2)); }
    VX_STEP(0x9CFDD) { moveLEa(var(kLineStepLeft), D(5)); }
    VX_STEP(0x9CFDF) { subW(D(1).getWord(), D(3)); }
    VX_STEP(0x9CFE1) { if (branchTaken(kPL)) VX_JUMP(0x9CFE7); }
    VX_STEP(0x9CFE3) { negW(D(3)); }
    VX_STEP(0x9CFE5) { moveLEa(var(kLineStepUp), D(6)); }
    // Now D2 = the major length M, D3 the minor one, D5 the major step and D6 the minor step; equal
    // lengths keep x as the major axis.
    VX_STEP(0x9CFE7) { cmpW(D(2).getWord(), D(3)); }
    VX_STEP(0x9CFE9) { if (branchTaken(kLE)) VX_JUMP(0x9CFEF); }
    VX_STEP(0x9CFEB) { exg(D(2), D(3)); }
    VX_STEP(0x9CFED) { exg(D(5), D(6)); }
    VX_STEP(0x9CFEF) { swap(D(0)); }
    VX_STEP(0x9CFF1) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(0x9CFF3) { moveq(0, D(7)); }
    VX_STEP(0x9CFF5) { moveW(D(2).getWord(), D(7)); }
    VX_STEP(0x9CFF7) { divuWEa(var(kLineDivisor), D(7)); }
    VX_STEP(0x9CFF9) { moveW(D(2).getWord(), D(4)); }
    VX_STEP(0x9CFFB) { lsrW(1, D(4)); }
    // D0 = the packed position, D4 the error; D7 counts M + 1 pixels.
    VX_STEP(0x9CFFD) { andLImm(0x0FFF0FFF, D(0)); }
    VX_STEP(0x9CFFF) { VX_CALL(entry::kPlotLinePoint); }
    VX_STEP(0x9D001) { addL(D(5).getLong(), D(0)); }
    VX_STEP(0x9D003) { addW(D(3).getWord(), D(4)); }
    VX_STEP(0x9D005) { cmpW(D(2).getWord(), D(4)); }
    VX_STEP(0x9D007) { if (branchTaken(kLE)) VX_JUMP(0x9D00D); }
    VX_STEP(0x9D009) { subW(D(2).getWord(), D(4)); }
    VX_STEP(0x9D00B) { addL(D(6).getLong(), D(0)); }
    VX_STEP(0x9D00D) { if (dbcc(kF, D(7))) VX_JUMP(0x9CFFD); }
    VX_STEP(0x9D00F) { VX_RETURN; }
    VX_END;
}

// Plots the packed position in D0 in the line colour.
void plotLinePoint(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9D042) { movemLPredec(d0ToD7(), sp()); }
    VX_STEP(0x9D045) { moveW(D(0).getWord(), D(7)); }
    VX_STEP(0x9D047) { swap(D(0)); }
    VX_STEP(0x9D049) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x9D04B) { moveWEa(var(kLineColour), D(0)); }
    VX_STEP(0x9D04D) { VX_CALL(entry::kPlotPixel); }
    VX_STEP(0x9D04F) { movemLPostinc(sp(), d0ToD7()); }
    VX_STEP(0x9D051) { VX_RETURN; }
    VX_END;
}

// Sets pixel (D6.w, D7.w) to colour D0 (bit p in plane p); every register comes back.
void plotPixel(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9D14E) { tstW(D(6)); }
    VX_STEP(0x9D151) { if (branchTaken(kMI)) VX_JUMP(0x9D18F); }
    VX_STEP(0x9D153) { cmpWImm(320, D(6)); }
    VX_STEP(0x9D155) { if (branchTaken(kGE)) VX_JUMP(0x9D18F); }
    VX_STEP(0x9D157) { tstW(D(7)); }
    VX_STEP(0x9D159) { if (branchTaken(kMI)) VX_JUMP(0x9D18F); }
    VX_STEP(0x9D15B) { cmpWImm(200, D(7)); }
    VX_STEP(0x9D15D) { if (branchTaken(kGE)) VX_JUMP(0x9D18F); }
    VX_STEP(0x9D15F) { movemLPredec(dataAndA0(), sp()); }
    VX_STEP(0x9D161) { moveaL(var(kDrawScreen), A(0)); }
    VX_STEP(0x9D163) { moveW(D(7).getWord(), D(1)); }
    VX_STEP(0x9D165) { muluWEa(var(kBitmapRowBytes + 2), D(1)); }
    VX_STEP(0x9D167) { addaLEa(D(1), A(0)); }
    VX_STEP(0x9D169) { moveW(D(6).getWord(), D(1)); }
    VX_STEP(0x9D16B) { andWImm(0xFFF0, D(1)); }
    VX_STEP(0x9D16D) { lsrW(3, D(1)); }
    VX_STEP(0x9D16F) { addaWEa(D(1), A(0)); }
    VX_STEP(0x9D171) { moveW(D(6).getWord(), D(2)); }
    VX_STEP(0x9D173) { andWImm(15, D(2)); }
    VX_STEP(0x9D175) { moveq(15, D(3)); }
    VX_STEP(0x9D177) { subW(D(2).getWord(), D(3)); }
    VX_STEP(0x9D179) { moveq(3, D(7)); }
    // One plane per colour bit, lowest first.
    VX_STEP(0x9D17B) { moveWEa(eaIndirect(A(0)), D(1)); }
    VX_STEP(0x9D17D) { bclrL(D(3).getLong(), D(1)); }
    VX_STEP(0x9D17F) { btstL(0, D(0)); }
    VX_STEP(0x9D181) { if (branchTaken(kEQ)) VX_JUMP(0x9D185); }
    VX_STEP(0x9D183) { bsetL(D(3).getLong(), D(1)); }
    VX_STEP(0x9D185) { moveW(D(1).getWord(), eaIndirect(A(0))); }
    VX_STEP(0x9D187) { lsrL(1, D(0)); }
    VX_STEP(0x9D189) { addaWImm(kPlaneStride, A(0)); }
    VX_STEP(0x9D18B) { if (dbcc(kF, D(7))) VX_JUMP(0x9D17B); }
    VX_STEP(0x9D18D) { movemLPostinc(sp(), dataAndA0()); }
    VX_STEP(0x9D18F) { VX_RETURN; }
    VX_END;
}

}  // namespace game::helpers
