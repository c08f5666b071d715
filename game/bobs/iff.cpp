// IFF ILBM pictures: showIffPicture loads one by file id and decodes it onto the picture screen
// with its colours in palette slot 6; decodeIlbm reads FORM, BMHD, CMAP and BODY (ByteRun1 rows)
// onto a 320 x 200 five-plane screen.
//
// A picture file is outside input. Every read stays inside the D1 bytes loaded at A0 and every
// plane row inside its 80-byte line buffer: a missing chunk, a truncated file, a BMHD length
// outside 1-1024, more than five planes or a row wider than 640 pixels end the decoding there
// (D0 = 0, what was drawn stays), and so does a run longer than the rest of its plane row; more
// than 256 colours are stepped over without being stored. Only a file that does not begin
// with "FORM" gives -1.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/bobs/bobs.h"
#include "game/bobs/bobs_ops.h"
#include "game/bobs/bobs_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::bobs {

using namespace Sim68k;

namespace {

constexpr uint32_t kForm = 0x464F524D;
constexpr uint32_t kBmhd = 0x424D4844;
constexpr uint32_t kCmap = 0x434D4150;
constexpr uint32_t kBody = 0x424F4459;
constexpr uint32_t kMaxHeaderBytes = 1024;  // the copy must fit workBuffer
constexpr uint16_t kMaxColours = 256;
constexpr uint8_t kMaxPlanes = kIffLineBuffers;

// D1-D7/A0-A4: the decoder's save.
RegisterList decoderSave() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(1), D(7)), makeRegisterRange(A(0), A(4))));
}

}  // namespace

// D0 = file id.
void showIffPicture(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x81124) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x81127) { lea(var(kIffLineBufferTable), A(2)); }
    VX_STEP(0x81129) { moveLImm(kBlitScratch, D(0)); }
    VX_STEP(0x8112B) { moveL(D(0).getLong(), eaPostIncL(A(2))); }
    VX_STEP(0x8112D) { addLImm(kIffLineBytes, D(0)); }
    VX_STEP(0x8112F) { moveL(D(0).getLong(), eaPostIncL(A(2))); }
    VX_STEP(0x81131) { addLImm(kIffLineBytes, D(0)); }
    VX_STEP(0x81133) { moveL(D(0).getLong(), eaPostIncL(A(2))); }
    VX_STEP(0x81135) { addLImm(kIffLineBytes, D(0)); }
    VX_STEP(0x81137) { moveL(D(0).getLong(), eaPostIncL(A(2))); }
    VX_STEP(0x81139) { addLImm(kIffLineBytes, D(0)); }
    VX_STEP(0x8113B) { moveL(D(0).getLong(), eaPostIncL(A(2))); }
    VX_STEP(0x8113D) { moveLEa(popL(), D(0)); }
    VX_STEP(0x8113F) { lea(var(kIffLineBufferTable), A(2)); }
    VX_STEP(0x81141) { moveaL(var(kFileLoadBuffer), A(0)); }
    VX_STEP(0x81143) { moveLImm(kPictureFileLimit, D(1)); }
    VX_STEP(0x81145) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x81147) { moveq(kPicturePaletteSlot, D(0)); }
    VX_STEP(0x81149) { VX_CALL(entry::kGetPaletteSlot); }
    VX_STEP(0x8114B) { lea(var(kWorkBuffer), A(3)); }
    VX_STEP(0x8114D) { moveaL(var(kPictureWorkScreen), A(6)); }
    // D1 still holds the length loadFileById returned: the decoder's bound.
    VX_STEP(0x8114F) { VX_CALL(entry::kDecodeIlbm); }
    VX_STEP(0x81151) { moveq(kPicturePaletteSlot, D(0)); }
    VX_STEP(0x81153) { VX_CALL(entry::kGetPaletteSlotPreserving); }
    VX_STEP(0x81155) { moveq(kPictureFollowSlot, D(0)); }
    VX_STEP(0x81157) { VX_CALL(entry::kGetPaletteSlotPreserving); }
    VX_STEP(0x81159) { VX_RETURN; }
    VX_END;
}

// A0 = file, D1 = its length, A1 = colour table, A2 = the five line-buffer pointers, A3 = where
// the BMHD body goes, A6 = screen. D0 = 0 (decoded) or -1 (no FORM), with the flags of D0; A6 ends
// 40 bytes a row drawn further on.
void decodeIlbm(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x81176) { movemLPredec(decoderSave(), sp()); }
    // D1 := the last address a long can be read from.
    VX_STEP(0x81179) { addLEa(A(0), D(1)); }
    VX_STEP(0x8117B) { subqL(4, D(1)); }
    VX_STEP(0x8117D) { cmpaLEa(D(1), A(0)); }
    VX_STEP(0x8117F) { if (branchTaken(kHI)) VX_JUMP(0x8129F); }
    VX_STEP(0x81181) { cmpLImm(kForm, eaIndirect(A(0))); }
    VX_STEP(0x81183) { if (branchTaken(kNE)) VX_JUMP(0x8129F); }
    VX_STEP(0x81185) { addqL(4, A(0)); }
    VX_STEP(0x81187) { addqL(2, A(0)); }
    // Chunks are found by stepping two bytes at a time.
    VX_STEP(0x81189) { cmpaLEa(D(1), A(0)); }
    VX_STEP(0x8118B) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x8118D) { cmpLImm(kBmhd, eaIndirect(A(0))); }
    VX_STEP(0x8118F) { if (branchTaken(kEQ)) VX_JUMP(0x81195); }
    VX_STEP(0x81191) { addqL(2, A(0)); }
    VX_STEP(0x81193) { VX_JUMP(0x81189); }
    VX_STEP(0x81195) { addqL(4, A(0)); }
    VX_STEP(0x81197) { cmpaLEa(D(1), A(0)); }
    VX_STEP(0x81199) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x8119B) { moveLEa(eaPostIncL(A(0)), D(0)); }
    VX_STEP(0x8119D) { subqL(1, D(0)); }
    VX_STEP(0x8119F) { cmpLImm(kMaxHeaderBytes - 1, D(0)); }
    VX_STEP(0x811A1) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x811A3) { moveL(A(0).getLong(), D(2)); }
    VX_STEP(0x811A5) { addLEa(D(0), D(2)); }
    VX_STEP(0x811A7) { subqL(3, D(2)); }
    VX_STEP(0x811A9) { cmpLEa(D(1), D(2)); }
    VX_STEP(0x811AB) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x811AD) { moveaL(A(3), A(4)); }
    VX_STEP(0x811AF) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(4))); }
    VX_STEP(0x811B1) { if (dbcc(kF, D(0))) VX_JUMP(0x811AF); }
    VX_STEP(0x811B3) { cmpaLEa(D(1), A(0)); }
    VX_STEP(0x811B5) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x811B7) { cmpLImm(kCmap, eaIndirect(A(0))); }
    VX_STEP(0x811B9) { if (branchTaken(kEQ)) VX_JUMP(0x811BF); }
    VX_STEP(0x811BB) { addqL(2, A(0)); }
    VX_STEP(0x811BD) { VX_JUMP(0x811B3); }
    VX_STEP(0x811BF) { addqL(4, A(0)); }
    VX_STEP(0x811C1) { cmpaLEa(D(1), A(0)); }
    VX_STEP(0x811C3) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x811C5) { moveLEa(eaPostIncL(A(0)), D(2)); }
    VX_STEP(0x811C7) { moveq(0, D(3)); }
    VX_STEP(0x811C9) { lea(eaDisp16(A(1), 2), A(4)); }
    // Three bytes a colour until the length is used up: a length of 0 still takes one colour.
    VX_STEP(0x811CB) { moveL(A(0).getLong(), D(0)); }
    VX_STEP(0x811CD) { subqL(1, D(0)); }
    VX_STEP(0x811CF) { cmpLEa(D(1), D(0)); }
    VX_STEP(0x811D1) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x811D3) { cmpWImm(kMaxColours, D(3)); }
    VX_STEP(0x811D5) { if (branchTaken(kCC)) VX_JUMP(0x811E1); }
    VX_STEP(0x811D7) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(4))); }
    VX_STEP(0x811D9) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(4))); }
    VX_STEP(0x811DB) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(4))); }
    VX_STEP(0x811DD) { addqW(1, D(3)); }
    VX_STEP(0x811DF) { VX_JUMP(0x811E3); }
    VX_STEP(0x811E1) { addqL(3, A(0)); }
    VX_STEP(0x811E3) { subqL(3, D(2)); }
    VX_STEP(0x811E5) { if (branchTaken(kGT)) VX_JUMP(0x811CB); }
    VX_STEP(0x811E7) { moveW(D(3).getWord(), eaIndirect(A(1))); }
    VX_STEP(0x811E9) { cmpaLEa(D(1), A(0)); }
    VX_STEP(0x811EB) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x811ED) { cmpLImm(kBody, eaIndirect(A(0))); }
    VX_STEP(0x811EF) { if (branchTaken(kEQ)) VX_JUMP(0x811F5); }
    VX_STEP(0x811F1) { addqL(2, A(0)); }
    VX_STEP(0x811F3) { VX_JUMP(0x811E9); }
    VX_STEP(0x811F5) { addqL(8, A(0)); }
    // rowBytes: the width in whole 16-pixel words; a row must fit its line buffer.
    VX_STEP(0x811F7) { moveWEa(eaIndirect(A(3)), D(6)); }
    VX_STEP(0x811F9) { subqW(1, D(6)); }
    VX_STEP(0x811FB) { lsrW(4, D(6)); }
    VX_STEP(0x811FD) { addWEa(D(6), D(6)); }
    VX_STEP(0x811FF) { addqW(2, D(6)); }
    VX_STEP(0x81201) { cmpWImm(kIffLineBytes, D(6)); }
    VX_STEP(0x81203) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x81205) { cmpBImm(kMaxPlanes, eaDisp16(A(3), 8)); }
    VX_STEP(0x81207) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x81209) { moveq(0, D(2)); }
    // Rows while r < h and r < 200.
    VX_STEP(0x8120B) { cmpWEa(eaDisp16(A(3), 2), D(2)); }
    VX_STEP(0x8120D) { if (branchTaken(kCC)) VX_JUMP(0x81299); }
    VX_STEP(0x8120F) { cmpWImm(kPictureRows, D(2)); }
    VX_STEP(0x81211) { if (branchTaken(kCC)) VX_JUMP(0x81299); }
    VX_STEP(0x81213) { moveq(0, D(3)); }
    VX_STEP(0x81215) { cmpBEa(eaDisp16(A(3), 8), D(3)); }
    VX_STEP(0x81217) { if (branchTaken(kCC)) VX_JUMP(0x8127B); }
    VX_STEP(0x81219) { moveW(D(3).getWord(), D(0)); }
    VX_STEP(0x8121B) { lslW(2, D(0)); }
    VX_STEP(0x8121D) { moveaL(eaIndexWord(A(2), 0, D(0).getLong()), A(4)); }
    VX_STEP(0x8121F) { moveq(0, D(4)); }
    VX_STEP(0x81221) { moveW(D(6).getWord(), D(4)); }
    // ByteRun1: n >= 0 copies n + 1 bytes, -127..-1 repeats the next byte 1 - n times, -128
    // counts as one byte of the row and writes nothing. A run past the row's end stops.
    VX_STEP(0x81223) { tstL(D(4)); }
    VX_STEP(0x81225) { if (branchTaken(kEQ)) VX_JUMP(0x81277); }
    VX_STEP(0x81227) { moveL(A(0).getLong(), D(0)); }
    VX_STEP(0x81229) { subqL(3, D(0)); }
    VX_STEP(0x8122B) { cmpLEa(D(1), D(0)); }
    VX_STEP(0x8122D) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x8122F) { moveBEa(eaPostIncB(A(0)), D(5)); }
    VX_STEP(0x81231) { extW(D(5)); }
    VX_STEP(0x81233) { if (branchTaken(kMI)) VX_JUMP(0x81251); }
    VX_STEP(0x81235) { addqW(1, D(5)); }
    VX_STEP(0x81237) { extL(D(5)); }
    VX_STEP(0x81239) { moveL(A(0).getLong(), D(0)); }
    VX_STEP(0x8123B) { addLEa(D(5), D(0)); }
    VX_STEP(0x8123D) { subqL(4, D(0)); }
    VX_STEP(0x8123F) { cmpLEa(D(1), D(0)); }
    VX_STEP(0x81241) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x81243) { cmpLEa(D(4), D(5)); }
    VX_STEP(0x81245) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x81247) { subLEa(D(5), D(4)); }
    VX_STEP(0x81249) { subqW(1, D(5)); }
    VX_STEP(0x8124B) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(4))); }
    VX_STEP(0x8124D) { if (dbcc(kF, D(5))) VX_JUMP(0x8124B); }
    VX_STEP(0x8124F) { VX_JUMP(0x81223); }
    VX_STEP(0x81251) { cmpWImm(0xFF80, D(5)); }
    VX_STEP(0x81253) { if (branchTaken(kNE)) VX_JUMP(0x81259); }
    VX_STEP(0x81255) { subqL(1, D(4)); }
    VX_STEP(0x81257) { VX_JUMP(0x81223); }
    VX_STEP(0x81259) { negW(D(5)); }
    VX_STEP(0x8125B) { addqW(1, D(5)); }
    VX_STEP(0x8125D) { extL(D(5)); }
    VX_STEP(0x8125F) { moveL(A(0).getLong(), D(0)); }
    VX_STEP(0x81261) { subqL(3, D(0)); }
    VX_STEP(0x81263) { cmpLEa(D(1), D(0)); }
    VX_STEP(0x81265) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x81267) { cmpLEa(D(4), D(5)); }
    VX_STEP(0x81269) { if (branchTaken(kHI)) VX_JUMP(0x81299); }
    VX_STEP(0x8126B) { subLEa(D(5), D(4)); }
    VX_STEP(0x8126D) { moveBEa(eaPostIncB(A(0)), D(0)); }
    VX_STEP(0x8126F) { subqW(1, D(5)); }
    VX_STEP(0x81271) { moveB(D(0).getByte(), eaPostIncB(A(4))); }
    VX_STEP(0x81273) { if (dbcc(kF, D(5))) VX_JUMP(0x81271); }
    VX_STEP(0x81275) { VX_JUMP(0x81223); }
    VX_STEP(0x81277) { addqW(1, D(3)); }
    VX_STEP(0x81279) { VX_JUMP(0x81215); }
    // 40 bytes of each decoded plane to the screen, as ten longs; planes 0x1F40 apart.
    VX_STEP(0x8127B) { lea(eaAbsLong(kBlitScratch), A(4)); }
    VX_STEP(0x8127D) { moveaL(A(6), A(1)); }
    VX_STEP(0x8127F) { moveq(0, D(3)); }
    VX_STEP(0x81281) { cmpBEa(eaDisp16(A(3), 8), D(3)); }
    VX_STEP(0x81283) { if (branchTaken(kCC)) VX_JUMP(0x81293); }
    VX_STEP(0x81285) { moveq(9, D(5)); }
    VX_STEP(0x81287) { moveLEa(eaPostIncL(A(4)), eaPostIncL(A(1))); }
    VX_STEP(0x81289) { if (dbcc(kF, D(5))) VX_JUMP(0x81287); }
    VX_STEP(0x8128B) { lea(eaDisp16(A(4), kIffLineBytes - kPictureRowBytes), A(4)); }
    VX_STEP(0x8128D) { lea(eaDisp16(A(1), kPicturePlaneBytes - kPictureRowBytes), A(1)); }
    VX_STEP(0x8128F) { addqW(1, D(3)); }
    VX_STEP(0x81291) { VX_JUMP(0x81281); }
    VX_STEP(0x81293) { lea(eaDisp16(A(6), kPictureRowBytes), A(6)); }
    VX_STEP(0x81295) { addqW(1, D(2)); }
    VX_STEP(0x81297) { VX_JUMP(0x8120B); }
    VX_STEP(0x81299) { moveq(0, D(0)); }
    VX_STEP(0x8129B) { movemLPostinc(sp(), decoderSave()); }
    VX_STEP(0x8129D) { VX_RETURN; }
    VX_STEP(0x8129F) { moveq(-1, D(0)); }
    VX_STEP(0x812A1) { movemLPostinc(sp(), decoderSave()); }
    VX_STEP(0x812A3) { VX_RETURN; }
    VX_END;
}

}  // namespace game::bobs
