// Graphics block conversion: chunky frames to interleaved bitplanes, byte rows to word rows, in
// place, right after a sprite file is loaded.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
//
// A planar block shorter than one frame (or a frame size of 0) and a widening length of 0 or
// below are left as loaded.
#include <cstdint>

#include "game/bobs/bobs.h"
#include "game/bobs/bobs_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::bobs {

using namespace Sim68k;

namespace {

Register& sp() { return activeStackPointer(); }
MemoryLocation& pushW() { return eaPreDecW(sp()); }
MemoryLocation& pushL() { return eaPreDecL(sp()); }
MemoryLocation& popW() { return eaPostIncW(sp()); }
MemoryLocation& popL() { return eaPostIncL(sp()); }
RegisterList d0ToD4() { return RegisterList(makeRegisterRange(D(0), D(4))); }

}  // namespace

// D7.w = graphics kind, D6.w = block length, A0 = block. Kinds 4 and 8: each frame converted
// through workBuffer and copied back. Kinds 2 and 7: every byte becomes a word, from the end
// backwards; A4 = the end of the widened block.
void convertGraphicsBlock(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x812AC) { cmpWImm(kKindChunky32, D(7)); }
    VX_STEP(0x812AF) { if (branchTaken(kEQ)) VX_JUMP(0x812BF); }
    VX_STEP(0x812B1) { cmpWImm(kKindChunky48, D(7)); }
    VX_STEP(0x812B3) { if (branchTaken(kEQ)) VX_JUMP(0x812BF); }
    VX_STEP(0x812B5) { cmpWImm(kKindWide, D(7)); }
    VX_STEP(0x812B7) { if (branchTaken(kEQ)) VX_JUMP(0x8131B); }
    VX_STEP(0x812B9) { cmpWImm(kKindWideAlt, D(7)); }
    VX_STEP(0x812BB) { if (branchTaken(kEQ)) VX_JUMP(0x8131B); }
    VX_STEP(0x812BD) { VX_RETURN; }
    VX_STEP(0x812BF) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x812C1) { moveW(D(6).getWord(), pushW()); }
    VX_STEP(0x812C3) { moveW(D(5).getWord(), pushW()); }
    VX_STEP(0x812C5) { moveW(D(4).getWord(), pushW()); }
    VX_STEP(0x812C7) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x812C9) { moveL(A(1).getLong(), pushL()); }
    VX_STEP(0x812CB) { moveq(31, D(5)); }
    VX_STEP(0x812CD) { cmpWImm(kKindChunky48, D(7)); }
    VX_STEP(0x812CF) { if (branchTaken(kNE)) VX_JUMP(0x812D3); }
    VX_STEP(0x812D1) { moveq(47, D(5)); }
    VX_STEP(0x812D3) { lea(eaAbsLong(kFrameSizeTable), A(1)); }
    VX_STEP(0x812D5) { moveW(D(7).getWord(), D(4)); }
    VX_STEP(0x812D7) { addWEa(D(4), D(4)); }
    VX_STEP(0x812D9) { moveWEa(eaIndexWord(A(1), 0, D(4).getLong()), D(4)); }
    VX_STEP(0x812DB) { if (branchTaken(kEQ)) VX_JUMP(0x8130D); }
    VX_STEP(0x812DD) { swap(D(6)); }
    VX_STEP(0x812DF) { clrW(D(6)); }
    VX_STEP(0x812E1) { swap(D(6)); }
    VX_STEP(0x812E3) { divuWEa(D(4), D(6)); }
    VX_STEP(0x812E5) { moveW(D(6).getWord(), D(7)); }
    VX_STEP(0x812E7) { subqW(1, D(7)); }
    VX_STEP(0x812E9) { if (branchTaken(kMI)) VX_JUMP(0x8130D); }
    VX_STEP(0x812EB) { lea(eaDisp16(A(5), kWorkBuffer), A(1)); }
    VX_STEP(0x812ED) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x812EF) { VX_CALL(entry::kChunkyToPlanar16); }
    VX_STEP(0x812F1) { addqL(2, A(1)); }
    VX_STEP(0x812F3) { VX_CALL(entry::kChunkyToPlanar16); }
    VX_STEP(0x812F5) { lea(eaDisp16(A(1), 14), A(1)); }
    VX_STEP(0x812F7) { if (dbcc(kF, D(0))) VX_JUMP(0x812EF); }
    // Back to the frame's start, then the converted frame over it.
    VX_STEP(0x812F9) { lea(eaDisp16(A(5), kWorkBuffer), A(1)); }
    VX_STEP(0x812FB) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x812FD) { addqW(1, D(0)); }
    VX_STEP(0x812FF) { lslW(4, D(0)); }
    VX_STEP(0x81301) { subaWEa(D(0), A(0)); }
    VX_STEP(0x81303) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x81305) { subqW(1, D(0)); }
    VX_STEP(0x81307) { moveBEa(eaPostIncB(A(1)), eaPostIncB(A(0))); }
    VX_STEP(0x81309) { if (dbcc(kF, D(0))) VX_JUMP(0x81307); }
    VX_STEP(0x8130B) { if (dbcc(kF, D(7))) VX_JUMP(0x812EB); }
    VX_STEP(0x8130D) { moveaL(popL(), A(1)); }
    VX_STEP(0x8130F) { moveaL(popL(), A(0)); }
    VX_STEP(0x81311) { moveWEa(popW(), D(4)); }
    VX_STEP(0x81313) { moveWEa(popW(), D(5)); }
    VX_STEP(0x81315) { moveWEa(popW(), D(6)); }
    VX_STEP(0x81317) { moveWEa(popW(), D(7)); }
    VX_STEP(0x81319) { VX_RETURN; }
    VX_STEP(0x8131B) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x8131D) { moveW(D(6).getWord(), pushW()); }
    VX_STEP(0x8131F) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x81321) { moveL(A(1).getLong(), pushL()); }
    VX_STEP(0x81323) { lea(eaIndexWord(A(0), 0, D(6).getLong()), A(1)); }
    VX_STEP(0x81325) { lea(eaIndexWord(A(1), 0, D(6).getLong()), A(4)); }
    VX_STEP(0x81327) { moveaL(A(4), A(0)); }
    VX_STEP(0x81329) { tstW(D(6)); }
    VX_STEP(0x8132B) { if (branchTaken(kLE)) VX_JUMP(0x81337); }
    VX_STEP(0x8132D) { subqW(1, D(6)); }
    VX_STEP(0x8132F) { moveBEa(eaPreDecB(A(1)), D(7)); }
    VX_STEP(0x81331) { lslW(8, D(7)); }
    VX_STEP(0x81333) { moveW(D(7).getWord(), eaPreDecW(A(0))); }
    VX_STEP(0x81335) { if (dbcc(kF, D(6))) VX_JUMP(0x8132F); }
    VX_STEP(0x81337) { moveaL(popL(), A(1)); }
    VX_STEP(0x81339) { moveaL(popL(), A(0)); }
    VX_STEP(0x8133B) { moveWEa(popW(), D(6)); }
    VX_STEP(0x8133D) { moveWEa(popW(), D(7)); }
    VX_STEP(0x8133F) { VX_RETURN; }
    VX_END;
}

// A0 = 8 chunky bytes (16 pixels), A1 = destination: plane 0 at A1, 1 at +4, 2 at +8, 3 at +12.
// A0 moves past the bytes; D0-D4 are kept.
void chunkyToPlanar16(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x81362) { movemLPredec(d0ToD4(), sp()); }
    VX_STEP(0x81365) { moveBEa(eaPostIncB(A(0)), D(4)); }
    VX_STEP(0x81367) { VX_CALL(entry::kShiftPixelPairIntoPlanes); }
    VX_STEP(0x81369) { moveBEa(eaPostIncB(A(0)), D(4)); }
    VX_STEP(0x8136B) { VX_CALL(entry::kShiftPixelPairIntoPlanes); }
    VX_STEP(0x8136D) { moveBEa(eaPostIncB(A(0)), D(4)); }
    VX_STEP(0x8136F) { VX_CALL(entry::kShiftPixelPairIntoPlanes); }
    VX_STEP(0x81371) { moveBEa(eaPostIncB(A(0)), D(4)); }
    VX_STEP(0x81373) { VX_CALL(entry::kShiftPixelPairIntoPlanes); }
    VX_STEP(0x81375) { moveBEa(eaPostIncB(A(0)), D(4)); }
    VX_STEP(0x81377) { VX_CALL(entry::kShiftPixelPairIntoPlanes); }
    VX_STEP(0x81379) { moveBEa(eaPostIncB(A(0)), D(4)); }
    VX_STEP(0x8137B) { VX_CALL(entry::kShiftPixelPairIntoPlanes); }
    VX_STEP(0x8137D) { moveBEa(eaPostIncB(A(0)), D(4)); }
    VX_STEP(0x8137F) { VX_CALL(entry::kShiftPixelPairIntoPlanes); }
    VX_STEP(0x81381) { moveBEa(eaPostIncB(A(0)), D(4)); }
    VX_STEP(0x81383) { VX_CALL(entry::kShiftPixelPairIntoPlanes); }
    VX_STEP(0x81385) { moveW(D(3).getWord(), eaIndirect(A(1))); }
    VX_STEP(0x81387) { moveW(D(2).getWord(), eaDisp16(A(1), 4)); }
    VX_STEP(0x81389) { moveW(D(1).getWord(), eaDisp16(A(1), 8)); }
    VX_STEP(0x8138B) { moveW(D(0).getWord(), eaDisp16(A(1), 12)); }
    VX_STEP(0x8138D) { movemLPostinc(sp(), d0ToD4()); }
    VX_STEP(0x8138F) { VX_RETURN; }
    // shiftPixelPairIntoPlanes: the byte's bits 7 to 0 shift into D0, D1, D2, D3, D0, ... through
    // the extend flag.
    VX_STEP(0x813AC) { addBEa(D(4), D(4)); }
    VX_STEP(0x813AF) { addxW(D(0), D(0)); }
    VX_STEP(0x813B1) { addBEa(D(4), D(4)); }
    VX_STEP(0x813B3) { addxW(D(1), D(1)); }
    VX_STEP(0x813B5) { addBEa(D(4), D(4)); }
    VX_STEP(0x813B7) { addxW(D(2), D(2)); }
    VX_STEP(0x813B9) { addBEa(D(4), D(4)); }
    VX_STEP(0x813BB) { addxW(D(3), D(3)); }
    VX_STEP(0x813BD) { addBEa(D(4), D(4)); }
    VX_STEP(0x813BF) { addxW(D(0), D(0)); }
    VX_STEP(0x813C1) { addBEa(D(4), D(4)); }
    VX_STEP(0x813C3) { addxW(D(1), D(1)); }
    VX_STEP(0x813C5) { addBEa(D(4), D(4)); }
    VX_STEP(0x813C7) { addxW(D(2), D(2)); }
    VX_STEP(0x813C9) { addBEa(D(4), D(4)); }
    VX_STEP(0x813CB) { addxW(D(3), D(3)); }
    VX_STEP(0x813CD) { VX_RETURN; }
    VX_END;
}

}  // namespace game::bobs
