// Fade requests and the white fades. A request word stays non-zero for as long as its fade runs;
// the vertical blank steps the brightness and clears the words at the ends. The white fades
// change a palette's own components and wait for frames themselves.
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

// D0-D1/D7/A0-A2: the fade-in's save.
RegisterList fadeInSave() {
    return RegisterList(makeRegisterPair(
        makeRegisterPair(makeRegisterRange(D(0), D(1)), makeSingleRegister(D(7))),
        makeRegisterRange(A(0), A(2))));
}

}  // namespace

// In: D0.w = palette number. The palette changes before the request is set, so a vertical blank
// in between converts the new palette at the brightness it finds, without a step.
void startFadeIn(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x848F6) { movemLPredec(fadeInSave(), sp()); }
    VX_STEP(0x848F9) { clrW(var(kPaletteFadeOut)); }
    VX_STEP(0x848FB) { clrW(var(kPaletteFadeIn)); }
    VX_STEP(0x848FD) { VX_CALL(entry::kGetPaletteSlot); }
    VX_STEP(0x848FF) { moveL(A(1).getLong(), var(kCurrentPalette)); }
    VX_STEP(0x84901) { moveWImm(16, var(kPaletteFadeIn)); }
    VX_STEP(0x84903) { movemLPostinc(sp(), fadeInSave()); }
    VX_STEP(0x84905) { VX_RETURN; }
    VX_END;
}

void startFadeInAlt(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84918) { clrW(var(kPaletteFadeOut + 2)); }
    VX_STEP(0x8491B) { moveWImm(16, var(kPaletteFadeIn + 2)); }
    VX_STEP(0x8491D) { VX_RETURN; }
    VX_END;
}

void startFadeOut(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84936) { moveWImm(18, var(kPaletteFadeOut)); }
    VX_STEP(0x84939) { clrW(var(kPaletteFadeIn)); }
    VX_STEP(0x8493B) { VX_RETURN; }
    VX_END;
}

void startFadeOutAlt(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84942) { moveWImm(18, var(kPaletteFadeOut + 2)); }
    VX_STEP(0x84945) { clrW(var(kPaletteFadeIn + 2)); }
    VX_STEP(0x84947) { VX_RETURN; }
    VX_END;
}

// In: A1 = a 32-colour target table. Records the climb of a work copy to white, one table copy per
// brightening step from scratchArea upward; the last record is the white one. With a dark target
// the 16 records run past scratchArea into the navigation grids, which play rebuilds every frame.
void prepareFadeFromWhite(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The work copy: count word and triples, 3N + 2 bytes.
    VX_STEP(0x84520) { moveWEa(eaIndirect(A(1)), D(6)); }
    VX_STEP(0x84523) { moveW(D(6).getWord(), D(7)); }
    VX_STEP(0x84525) { addW(D(6).getWord(), D(6)); }
    VX_STEP(0x84527) { addW(D(7).getWord(), D(6)); }
    VX_STEP(0x84529) { addqW(2, D(6)); }
    VX_STEP(0x8452B) { lea(var(kDemoBuffer), A(0)); }
    VX_STEP(0x8452D) { subqW(1, D(6)); }
    VX_STEP(0x8452F) { moveBEa(eaPostIncB(A(1)), eaPostIncB(A(0))); }
    VX_STEP(0x84531) { if (dbcc(kF, D(6))) VX_JUMP(0x8452F); }
    VX_STEP(0x84533) { clrW(var(kWhiteFadeLastStep)); }
    VX_STEP(0x84535) { lea(var(kScratchArea), A(0)); }
    // Append the work copy, brighten it, count the record; until nothing changed.
    VX_STEP(0x84537) { lea(var(kDemoBuffer), A(1)); }
    VX_STEP(0x84539) { moveWEa(eaIndirect(A(1)), D(6)); }
    VX_STEP(0x8453B) { moveW(D(6).getWord(), D(7)); }
    VX_STEP(0x8453D) { addW(D(6).getWord(), D(6)); }
    VX_STEP(0x8453F) { addW(D(7).getWord(), D(6)); }
    VX_STEP(0x84541) { addqW(1, D(6)); }
    VX_STEP(0x84543) { moveBEa(eaPostIncB(A(1)), eaPostIncB(A(0))); }
    VX_STEP(0x84545) { if (dbcc(kF, D(6))) VX_JUMP(0x84543); }
    VX_STEP(0x84547) { lea(var(kDemoBuffer), A(1)); }
    VX_STEP(0x84549) { VX_CALL(entry::kBrightenGivenPalette); }
    VX_STEP(0x8454B) { addqW(1, var(kWhiteFadeLastStep)); }
    VX_STEP(0x8454D) { tstW(D(4)); }
    VX_STEP(0x8454F) { if (branchTaken(kNE)) VX_JUMP(0x84537); }
    VX_STEP(0x84551) { subqW(1, var(kWhiteFadeLastStep)); }
    VX_STEP(0x84553) { moveWEa(var(kDemoBuffer), D(6)); }
    VX_STEP(0x84555) { moveW(D(6).getWord(), D(7)); }
    VX_STEP(0x84557) { addW(D(6).getWord(), D(6)); }
    VX_STEP(0x84559) { addW(D(7).getWord(), D(6)); }
    VX_STEP(0x8455B) { addqW(2, D(6)); }
    VX_STEP(0x8455D) { subaWEa(D(6), A(0)); }
    VX_STEP(0x8455F) { moveL(A(0).getLong(), var(kWhiteFadeLastRecord)); }
    VX_STEP(0x84561) { VX_RETURN; }
    VX_END;
}

// Brightens currentPalette in place every three frames until it is all white.
void fadeToWhite(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84578) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x8457B) { moveq(2, D(0)); }
    VX_STEP(0x8457D) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x8457F) { VX_CALL(entry::kBrightenPaletteStep); }
    VX_STEP(0x84581) { moveLEa(popL(), D(0)); }
    VX_STEP(0x84583) { clrL(var(kConvertedPalette)); }
    VX_STEP(0x84585) { tstW(D(4)); }
    VX_STEP(0x84587) { if (branchTaken(kNE)) VX_JUMP(0x84578); }
    VX_STEP(0x84589) { VX_RETURN; }
    VX_END;
}

// Plays the recorded climb backwards into currentPalette's table, two frames a record. The
// records are 32-colour tables (98 bytes); the copy counter lives in D7's upper word.
void fadeFromWhite(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x845A0) { moveWEa(var(kWhiteFadeLastStep), D(7)); }
    VX_STEP(0x845A3) { moveaL(var(kWhiteFadeLastRecord), A(0)); }
    VX_STEP(0x845A5) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x845A7) { moveaL(var(kCurrentPalette), A(1)); }
    VX_STEP(0x845A9) { swap(D(7)); }
    VX_STEP(0x845AB) { moveWImm(48, D(7)); }
    VX_STEP(0x845AD) { moveWEa(eaPostIncW(A(0)), eaPostIncW(A(1))); }
    VX_STEP(0x845AF) { if (dbcc(kF, D(7))) VX_JUMP(0x845AD); }
    VX_STEP(0x845B1) { swap(D(7)); }
    VX_STEP(0x845B3) { lea(eaDisp16(A(0), -196), A(0)); }
    VX_STEP(0x845B5) { clrL(var(kConvertedPalette)); }
    VX_STEP(0x845B7) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x845B9) { if (dbcc(kF, D(7))) VX_JUMP(0x845A5); }
    VX_STEP(0x845BB) { VX_RETURN; }
    VX_END;
}

// 0x845D2 works on currentPalette; 0x845D6 (brightenGivenPalette) on the table at A1. Each
// component nibble below 0xF goes up by one; D4.w counts the nibbles raised.
void brightenPaletteStep(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x845D2) { moveaL(var(kCurrentPalette), A(1)); }
    VX_STEP(0x845D6) { moveWEa(eaPostIncW(A(1)), D(7)); }
    VX_STEP(0x845D9) { moveq(0, D(4)); }
    VX_STEP(0x845DB) { moveW(D(7).getWord(), D(6)); }
    VX_STEP(0x845DD) { addW(D(7).getWord(), D(7)); }
    VX_STEP(0x845DF) { addW(D(6).getWord(), D(7)); }
    VX_STEP(0x845E1) { subqW(1, D(7)); }
    VX_STEP(0x845E3) { moveBEa(eaIndirect(A(1)), D(0)); }
    VX_STEP(0x845E5) { moveB(D(0).getByte(), D(3)); }
    VX_STEP(0x845E7) { andBImm(0xF0, D(3)); }
    VX_STEP(0x845E9) { cmpBImm(0xF0, D(3)); }
    VX_STEP(0x845EB) { if (branchTaken(kEQ)) VX_JUMP(0x845F1); }
    VX_STEP(0x845ED) { addBImm(0x10, D(0)); }
    VX_STEP(0x845EF) { addqW(1, D(4)); }
    VX_STEP(0x845F1) { moveB(D(0).getByte(), D(5)); }
    VX_STEP(0x845F3) { andBImm(0xF, D(5)); }
    VX_STEP(0x845F5) { cmpBImm(0xF, D(5)); }
    VX_STEP(0x845F7) { if (branchTaken(kEQ)) VX_JUMP(0x845FD); }
    VX_STEP(0x845F9) { addqB(1, D(0)); }
    VX_STEP(0x845FB) { addqW(1, D(4)); }
    VX_STEP(0x845FD) { moveB(D(0).getByte(), eaPostIncB(A(1))); }
    VX_STEP(0x845FF) { if (dbcc(kF, D(7))) VX_JUMP(0x845E3); }
    VX_STEP(0x84601) { VX_RETURN; }
    VX_END;
}

}  // namespace game::display
