// Palette brightness and copper colours: the brightness table, the conversion of a colour table
// into the high- and low-nibble colour moves of a copper list, the brightness steps of the fades,
// the status panel's copy of its colours, and the palette slot table.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/display/display.h"
#include "game/display/display_ops.h"
#include "game/display/display_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::display {

using namespace Sim68k;

namespace {

// D0-D6/A0-A3: the conversion's save.
RegisterList d0d6a0a3() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(6)), makeRegisterRange(A(0), A(3))));
}
// D0-D2/A0: the table build's save.
RegisterList d0d2a0() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(2)), makeSingleRegister(A(0))));
}
// D0/A0-A1: the panel copy's save.
RegisterList d0a0a1() {
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)), makeRegisterRange(A(0), A(1))));
}

}  // namespace

// In: A0 = colour table (0 allowed), A1 = the section's first move, D0.w = colours in the
// section. Skipped while neither the brightness nor the table pointer changed: a table changed in
// place needs convertedPalette cleared to show.
void buildCopperColours(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x85544) { movemLPredec(d0d6a0a3(), sp()); }
    VX_STEP(0x85547) { moveWEa(var(kPaletteBrightness), D(1)); }
    VX_STEP(0x85549) { subWEa(var(kTableBrightness), D(1)); }
    VX_STEP(0x8554B) { VX_CALL(entry::kBuildBrightnessTable); }
    VX_STEP(0x8554D) { tstW(D(1)); }
    VX_STEP(0x8554F) { if (branchTaken(kNE)) VX_JUMP(0x85555); }
    VX_STEP(0x85551) { cmpaLEa(var(kConvertedPalette), A(0)); }
    VX_STEP(0x85553) { if (branchTaken(kEQ)) VX_JUMP(0x855C7); }
    VX_STEP(0x85555) { moveL(A(0).getLong(), var(kConvertedPalette)); }
    VX_STEP(0x85557) { if (branchTaken(kEQ)) VX_JUMP(0x855C7); }
    // D2 = N, the table's colours; the low-nibble list starts 4 x (C + groups) bytes after A1.
    VX_STEP(0x85559) { moveWEa(eaPostIncW(A(0)), D(2)); }
    VX_STEP(0x8555B) { moveW(D(0).getWord(), D(3)); }
    VX_STEP(0x8555D) { addWImm(31, D(3)); }
    VX_STEP(0x8555F) { lsrW(5, D(3)); }
    VX_STEP(0x85561) { addW(D(0).getWord(), D(3)); }
    VX_STEP(0x85563) { lslW(2, D(3)); }
    VX_STEP(0x85565) { lea(eaIndexWord(A(1), 0, D(3).getLong()), A(2)); }
    VX_STEP(0x85567) { lea(var(kBrightnessTable), A(3)); }
    VX_STEP(0x85569) { moveq(0, D(4)); }
    // Colour k = D4: every 32 colours step over the bank move of both lists.
    VX_STEP(0x8556B) { moveW(D(4).getWord(), D(3)); }
    VX_STEP(0x8556D) { andWImm(31, D(3)); }
    VX_STEP(0x8556F) { if (branchTaken(kNE)) VX_JUMP(0x85575); }
    VX_STEP(0x85571) { addqL(4, A(1)); }
    VX_STEP(0x85573) { addqL(4, A(2)); }
    // Colours the table does not have are black.
    VX_STEP(0x85575) { moveq(0, D(1)); }
    VX_STEP(0x85577) { moveq(0, D(3)); }
    VX_STEP(0x85579) { cmpW(D(2).getWord(), D(4)); }
    VX_STEP(0x8557B) { if (branchTaken(kCC)) VX_JUMP(0x855B9); }
    // Red, green and blue in turn: high nibbles gather in D1, low nibbles in D3.
    VX_STEP(0x8557D) { moveq(0, D(5)); }
    VX_STEP(0x8557F) { moveBEa(eaPostIncB(A(0)), D(5)); }
    VX_STEP(0x85581) { moveBEa(eaIndexWord(A(3), 0, D(5).getLong()), D(5)); }
    VX_STEP(0x85583) { lslW(4, D(1)); }
    VX_STEP(0x85585) { lslW(4, D(3)); }
    VX_STEP(0x85587) { moveW(D(5).getWord(), D(6)); }
    VX_STEP(0x85589) { lsrW(4, D(6)); }
    VX_STEP(0x8558B) { orW(D(6).getWord(), D(1)); }
    VX_STEP(0x8558D) { andWImm(0xF, D(5)); }
    VX_STEP(0x8558F) { orW(D(5).getWord(), D(3)); }
    VX_STEP(0x85591) { moveq(0, D(5)); }
    VX_STEP(0x85593) { moveBEa(eaPostIncB(A(0)), D(5)); }
    VX_STEP(0x85595) { moveBEa(eaIndexWord(A(3), 0, D(5).getLong()), D(5)); }
    VX_STEP(0x85597) { lslW(4, D(1)); }
    VX_STEP(0x85599) { lslW(4, D(3)); }
    VX_STEP(0x8559B) { moveW(D(5).getWord(), D(6)); }
    VX_STEP(0x8559D) { lsrW(4, D(6)); }
    VX_STEP(0x8559F) { orW(D(6).getWord(), D(1)); }
    VX_STEP(0x855A1) { andWImm(0xF, D(5)); }
    VX_STEP(0x855A3) { orW(D(5).getWord(), D(3)); }
    VX_STEP(0x855A5) { moveq(0, D(5)); }
    VX_STEP(0x855A7) { moveBEa(eaPostIncB(A(0)), D(5)); }
    VX_STEP(0x855A9) { moveBEa(eaIndexWord(A(3), 0, D(5).getLong()), D(5)); }
    VX_STEP(0x855AB) { lslW(4, D(1)); }
    VX_STEP(0x855AD) { lslW(4, D(3)); }
    VX_STEP(0x855AF) { moveW(D(5).getWord(), D(6)); }
    VX_STEP(0x855B1) { lsrW(4, D(6)); }
    VX_STEP(0x855B3) { orW(D(6).getWord(), D(1)); }
    VX_STEP(0x855B5) { andWImm(0xF, D(5)); }
    VX_STEP(0x855B7) { orW(D(5).getWord(), D(3)); }
    VX_STEP(0x855B9) { moveW(D(1).getWord(), eaDisp16(A(1), 2)); }
    VX_STEP(0x855BB) { moveW(D(3).getWord(), eaDisp16(A(2), 2)); }
    VX_STEP(0x855BD) { addqL(4, A(1)); }
    VX_STEP(0x855BF) { addqL(4, A(2)); }
    VX_STEP(0x855C1) { addqW(1, D(4)); }
    VX_STEP(0x855C3) { cmpW(D(0).getWord(), D(4)); }
    VX_STEP(0x855C5) { if (branchTaken(kCS)) VX_JUMP(0x8556B); }
    VX_STEP(0x855C7) { movemLPostinc(sp(), d0d6a0a3()); }
    VX_STEP(0x855C9) { VX_RETURN; }
    VX_END;
}

// Entry i = (i x brightness) >> 8, from a 32-bit accumulator stepping by brightness x 256; rebuilt
// only when the brightness moved since the last build.
void buildBrightnessTable(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x856A6) { movemLPredec(d0d2a0(), sp()); }
    VX_STEP(0x856A9) { moveq(0, D(0)); }
    VX_STEP(0x856AB) { moveWEa(var(kPaletteBrightness), D(0)); }
    VX_STEP(0x856AD) { cmpWEa(var(kTableBrightness), D(0)); }
    VX_STEP(0x856AF) { if (branchTaken(kEQ)) VX_JUMP(0x856C5); }
    VX_STEP(0x856B1) { moveW(D(0).getWord(), var(kTableBrightness)); }
    VX_STEP(0x856B3) { lslL(8, D(0)); }
    VX_STEP(0x856B5) { lea(var(kBrightnessTable), A(0)); }
    VX_STEP(0x856B7) { moveq(0, D(1)); }
    VX_STEP(0x856B9) { moveWImm(255, D(2)); }
    VX_STEP(0x856BB) { swap(D(1)); }
    VX_STEP(0x856BD) { moveB(D(1).getByte(), eaPostIncB(A(0))); }
    VX_STEP(0x856BF) { swap(D(1)); }
    VX_STEP(0x856C1) { addL(D(0).getLong(), D(1)); }
    VX_STEP(0x856C3) { if (dbcc(kF, D(2))) VX_JUMP(0x856BB); }
    VX_STEP(0x856C5) { movemLPostinc(sp(), d0d2a0()); }
    VX_STEP(0x856C7) { VX_RETURN; }
    VX_END;
}

// Reaching black ends every fade-out, through either request word.
void stepBrightnessDown(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x856E4) { subWImm(16, var(kPaletteBrightness)); }
    VX_STEP(0x856E7) { if (branchTaken(kGT)) VX_JUMP(0x856EF); }
    VX_STEP(0x856E9) { clrW(var(kPaletteBrightness)); }
    VX_STEP(0x856EB) { clrW(var(kPaletteFadeOut)); }
    VX_STEP(0x856ED) { clrW(var(kPaletteFadeOut + 2)); }
    VX_STEP(0x856EF) { VX_RETURN; }
    VX_END;
}

// Reaching full brightness ends every fade-in, through either request word.
void stepBrightnessUp(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x856FC) { addWImm(16, var(kPaletteBrightness)); }
    VX_STEP(0x856FF) { cmpWImm(256, var(kPaletteBrightness)); }
    VX_STEP(0x85701) { if (branchTaken(kLT)) VX_JUMP(0x85709); }
    VX_STEP(0x85703) { moveWImm(256, var(kPaletteBrightness)); }
    VX_STEP(0x85705) { clrW(var(kPaletteFadeIn)); }
    VX_STEP(0x85707) { clrW(var(kPaletteFadeIn + 2)); }
    VX_STEP(0x85709) { VX_RETURN; }
    VX_END;
}

// Every second frame: the handlers invert the toggle after this runs.
void runPaletteFadesHalfRate(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8460E) { btstB(0, var(kVblankToggle)); }
    VX_STEP(0x84611) { if (branchTaken(kNE)) VX_JUMP(entry::kRunPaletteFades); }
    VX_STEP(0x84613) { VX_RETURN; }
    VX_END;
}

// One step of each requested direction; with both requested they cancel out in between the ends.
void runPaletteFades(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84618) { moveWEa(var(kPaletteFadeOut), D(0)); }
    VX_STEP(0x8461B) { orW(var(kPaletteFadeOut + 2).getWord(), D(0)); }
    VX_STEP(0x8461D) { if (branchTaken(kEQ)) VX_JUMP(0x84623); }
    VX_STEP(0x8461F) { VX_CALL(entry::kStepBrightnessDown); }
    VX_STEP(0x84621) { VX_CALL(entry::kCopyCopperColours); }
    VX_STEP(0x84623) { moveWEa(var(kPaletteFadeIn), D(0)); }
    VX_STEP(0x84625) { orW(var(kPaletteFadeIn + 2).getWord(), D(0)); }
    VX_STEP(0x84627) { if (branchTaken(kEQ)) VX_JUMP(0x8462D); }
    VX_STEP(0x84629) { VX_CALL(entry::kStepBrightnessUp); }
    VX_STEP(0x8462B) { VX_CALL(entry::kCopyCopperColours); }
    VX_STEP(0x8462D) { VX_RETURN; }
    VX_END;
}

// The status panel shows colours 32 to 63 of the in-game section, as last converted.
void copyCopperColours(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8463E) { movemLPredec(d0a0a1(), sp()); }
    VX_STEP(0x84641) { lea(eaAbsLong(kGamePanelSourceWords), A(0)); }
    VX_STEP(0x84643) { lea(eaAbsLong(kPanelColourWords), A(1)); }
    VX_STEP(0x84645) { moveq(31, D(0)); }
    VX_STEP(0x84647) { moveWEa(eaIndirect(A(0)), eaIndirect(A(1))); }
    VX_STEP(0x84649) { moveWEa(eaDisp16(A(0), 0x420), eaDisp16(A(1), 0x84)); }
    VX_STEP(0x8464B) { addqL(4, A(0)); }
    VX_STEP(0x8464D) { addqL(4, A(1)); }
    VX_STEP(0x8464F) { if (dbcc(kF, D(0))) VX_JUMP(0x84647); }
    VX_STEP(0x84651) { movemLPostinc(sp(), d0a0a1()); }
    VX_STEP(0x84653) { VX_RETURN; }
    VX_END;
}

// In: D0.w = palette number. Out: A1 = its colour table, the default table for an empty slot.
void getPaletteSlot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9D242) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x9D245) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x9D247) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x9D249) { lea(eaAbsLong(kPaletteSlotTable), A(1)); }
    VX_STEP(0x9D24B) { moveaL(eaIndexWord(A(1), 0, D(0).getLong()), A(1)); }
    VX_STEP(0x9D24D) { cmpaWImm(0, A(1)); }
    VX_STEP(0x9D24F) { if (branchTaken(kNE)) VX_JUMP(0x9D253); }
    VX_STEP(0x9D251) { lea(eaAbsLong(kDefaultColourTable), A(1)); }
    VX_STEP(0x9D253) { moveWEa(popW(), D(0)); }
    VX_STEP(0x9D255) { VX_RETURN; }
    VX_END;
}

}  // namespace game::display
