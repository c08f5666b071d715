// The masked bob blitter. blitMaskedPlanes builds a graphic's mask (the OR of its planes: colour 0
// is transparent) in blitScratch, cuts each plane into the destination through it, and on request
// paints the mask into the planes after the graphic's in a fill colour (on the eight-plane
// playfield, the palette bank). A hit flash paints the shape in one colour instead.
//
// blitBob16 and blitBob32 take a clip state (which 16-pixel words of the shifted bob are visible)
// and return into the variant entry of blitMaskedBob that a game-image table names for it; each
// variant sets the word masks and the width for its case and continues in blitMaskedPlanes.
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

// A1 = destination word, A2 = source line, D7 = lines - 1, D2 = clip state (bits 0-1), D5 = pixel
// shift. The final return instruction and then the chosen variant are pushed, so the dispatch
// return enters the variant and the variant's return comes back here.
void blitBob16(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x816F4) { addqW(1, D(7)); }
    VX_STEP(0x816F7) { peaValue(entry::kBlitBob16Return); }
    VX_STEP(0x816F9) { andLImm(3, D(2)); }
    VX_STEP(0x816FB) { lslW(2, D(2)); }
    VX_STEP(0x816FD) { moveLEa(eaPcIndex(D(2).getWord(), kBob16VariantTable), pushL()); }
    VX_STEP(0x816FF) { moveW(D(5).getWord(), D(2)); }
    VX_STEP(0x81701) { VX_CALL(entry::kSetupPlayfieldBlit16); }
    VX_STEP(0x81703) { moveaL(A(1), A(0)); }
    VX_STEP(0x81705) { moveaL(A(2), A(1)); }
    VX_STEP(0x81714) { VX_RETURN; }
    VX_END;
}

// As blitBob16 for 32-pixel bobs (clip state bits 0-2). Two variant entries lie behind the
// dispatch return: all words (by way of blitBob32AllWords) and none.
void blitBob32(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x81726) { addqW(1, D(7)); }
    VX_STEP(0x81729) { peaValue(entry::kBlitBob32Return); }
    VX_STEP(0x8172B) { andWImm(7, D(2)); }
    VX_STEP(0x8172D) { lslW(2, D(2)); }
    VX_STEP(0x8172F) { moveLEa(eaPcIndex(D(2).getWord(), kBob32VariantTable), pushL()); }
    VX_STEP(0x81731) { moveW(D(5).getWord(), D(2)); }
    VX_STEP(0x81733) { VX_CALL(entry::kSetupPlayfieldBlit32); }
    VX_STEP(0x81735) { moveaL(A(1), A(0)); }
    VX_STEP(0x81737) { moveaL(A(2), A(1)); }
    VX_STEP(0x81746) { VX_RETURN; }
    VX_STEP(0x81748) { VX_JUMP(entry::kBlitBob32AllWords); }
    VX_STEP(0x8174A) { VX_RETURN; }
    VX_STEP(0x8174C) { VX_RETURN; }
    VX_END;
}

// The variants: A0 = destination, A1 = source, D2 = shift, D7 = lines. Each leaves D3 (low word
// the first-word mask, high word the last-word mask), blitShiftMask, blitSourceModulo and D6 (the
// width in words) for its case. A shift s reads edgeMaskTable entry 16 - s: its high word keeps
// what stays in a word after the shift, its low word what moves on into the next.
void blitMaskedBob(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // 32 pixels, left and middle words visible.
    VX_STEP(0x81CD4) { moveLImm(0x0000FFFF, D(3)); }
    VX_STEP(0x81CD7) { tstB(D(2)); }
    VX_STEP(0x81CD9) { if (branchTaken(kEQ)) VX_JUMP(0x81CEF); }
    VX_STEP(0x81CDB) { moveq(16, D(1)); }
    VX_STEP(0x81CDD) { subWEa(D(2), D(1)); }
    VX_STEP(0x81CDF) { lslW(2, D(1)); }
    VX_STEP(0x81CE1) { moveWEa(eaPcIndex(D(1).getWord(), kEdgeMaskTable), D(3)); }
    VX_STEP(0x81CE3) { swap(D(3)); }
    VX_STEP(0x81CE5) { moveWImm(0xFFFF, D(3)); }
    VX_STEP(0x81CE7) { moveW(D(3).getWord(), eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81CE9) { moveWImm(14, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x81CEB) { moveq(2, D(6)); }
    VX_STEP(0x81CED) { VX_JUMP(entry::kBlitMaskedPlanes); }
    VX_STEP(0x81CEF) { moveWImm(2, eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81CF1) { moveWImm(14, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x81CF3) { moveq(1, D(6)); }
    VX_STEP(0x81CF5) { VX_JUMP(entry::kBlitMaskedPlanes); }
    // blitBob32MiddleRight: middle and right words visible; shifted, the blit starts a word early.
    VX_STEP(0x81D06) { moveLImm(0x0000FFFF, D(3)); }
    VX_STEP(0x81D09) { tstB(D(2)); }
    VX_STEP(0x81D0B) { if (branchTaken(kEQ)) VX_JUMP(0x81D1F); }
    VX_STEP(0x81D0D) { subqL(2, A(0)); }
    VX_STEP(0x81D0F) { moveq(16, D(1)); }
    VX_STEP(0x81D11) { subWEa(D(2), D(1)); }
    VX_STEP(0x81D13) { lslW(2, D(1)); }
    VX_STEP(0x81D15) { moveWEa(eaPcIndex(D(1).getWord(), kEdgeMaskTable + 2), D(3)); }
    VX_STEP(0x81D17) { clrW(eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81D19) { moveWImm(12, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x81D1B) { moveq(2, D(6)); }
    VX_STEP(0x81D1D) { VX_JUMP(entry::kBlitMaskedPlanes); }
    VX_STEP(0x81D1F) { addqL(2, A(1)); }
    VX_STEP(0x81D21) { moveWImm(2, eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81D23) { moveWImm(14, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x81D25) { moveq(1, D(6)); }
    VX_STEP(0x81D27) { VX_JUMP(entry::kBlitMaskedPlanes); }
    // blitBob32LeftWord: the left word only.
    VX_STEP(0x81D2E) { moveq(-1, D(3)); }
    VX_STEP(0x81D31) { tstW(D(2)); }
    VX_STEP(0x81D33) { if (branchTaken(kEQ)) VX_JUMP(0x81D3F); }
    VX_STEP(0x81D35) { moveq(16, D(1)); }
    VX_STEP(0x81D37) { subWEa(D(2), D(1)); }
    VX_STEP(0x81D39) { lslW(2, D(1)); }
    VX_STEP(0x81D3B) { moveq(0, D(3)); }
    VX_STEP(0x81D3D) { moveWEa(eaPcIndex(D(1).getWord(), kEdgeMaskTable), D(3)); }
    VX_STEP(0x81D3F) { moveWImm(2, eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81D41) { moveWImm(14, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x81D43) { moveq(1, D(6)); }
    VX_STEP(0x81D45) { VX_JUMP(entry::kBlitMaskedPlanes); }
    // blitBob32RightWord: the right word only, from the bob's right source word, a word early.
    VX_STEP(0x81D5E) { subqL(2, A(0)); }
    VX_STEP(0x81D61) { addqL(2, A(1)); }
    VX_STEP(0x81D63) { moveq(16, D(1)); }
    VX_STEP(0x81D65) { subWEa(D(2), D(1)); }
    VX_STEP(0x81D67) { lslW(2, D(1)); }
    VX_STEP(0x81D69) { moveq(0, D(3)); }
    VX_STEP(0x81D6B) { moveWEa(eaPcIndex(D(1).getWord(), kEdgeMaskTable + 2), D(3)); }
    VX_STEP(0x81D6D) { moveWImm(2, eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81D6F) { moveWImm(14, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x81D71) { moveq(1, D(6)); }
    VX_STEP(0x81D73) { VX_JUMP(entry::kBlitMaskedPlanes); }
    // blitBob16LeftWord: 16 pixels, the left word only.
    VX_STEP(0x81D8A) { moveq(16, D(1)); }
    VX_STEP(0x81D8D) { subWEa(D(2), D(1)); }
    VX_STEP(0x81D8F) { lslW(2, D(1)); }
    VX_STEP(0x81D91) { moveq(0, D(3)); }
    VX_STEP(0x81D93) { moveWEa(eaPcIndex(D(1).getWord(), kEdgeMaskTable), D(3)); }
    VX_STEP(0x81D95) { clrW(eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81D97) { moveWImm(6, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x81D99) { moveq(1, D(6)); }
    VX_STEP(0x81D9B) { VX_JUMP(entry::kBlitMaskedPlanes); }
    // blitBob16RightWord: the right word only, a word early.
    VX_STEP(0x81DA0) { subqL(2, A(0)); }
    VX_STEP(0x81DA3) { moveq(16, D(1)); }
    VX_STEP(0x81DA5) { subWEa(D(2), D(1)); }
    VX_STEP(0x81DA7) { lslW(2, D(1)); }
    VX_STEP(0x81DA9) { moveq(0, D(3)); }
    VX_STEP(0x81DAB) { moveWEa(eaPcIndex(D(1).getWord(), kEdgeMaskTable + 2), D(3)); }
    VX_STEP(0x81DAD) { clrW(eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81DAF) { moveWImm(6, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x81DB1) { moveq(1, D(6)); }
    VX_STEP(0x81DB3) { VX_JUMP(entry::kBlitMaskedPlanes); }
    // blitBob16BothWords: nothing hidden.
    VX_STEP(0x81DB8) { moveLImm(0x0000FFFF, D(3)); }
    VX_STEP(0x81DBB) { clrW(eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81DBD) { moveWImm(6, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x81DBF) { moveq(1, D(6)); }
    VX_STEP(0x81DC1) { VX_JUMP(entry::kBlitMaskedPlanes); }
    // blitBob32AllWords: nothing hidden.
    VX_STEP(0x81DD0) { moveLImm(0x0000FFFF, D(3)); }
    VX_STEP(0x81DD3) { clrW(eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81DD5) { moveWImm(12, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x81DD7) { moveq(2, D(6)); }
    VX_STEP(0x81DD9) { VX_JUMP(entry::kBlitMaskedPlanes); }
    VX_END;
}

// A0 = destination (plane 0, first word), A1 = source (plane 0 row of the first line), D0 = source
// plane step, D2 = shift (low four bits), D3 = first-word mask (low word) and last-word mask (high
// word), D6 = width in words, D7 = lines. A height of 0 never returns.
void blitMaskedPlanes(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x81DE4) { lea(eaAbsLong(kBlitScratch), A(2)); }
    VX_STEP(0x81DE7) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x81DE9) { moveW(D(7).getWord(), D(4)); }
    VX_STEP(0x81DEB) { lslW(6, D(4)); }
    VX_STEP(0x81DED) { orWEa(D(6), D(4)); }
    VX_STEP(0x81DEF) { moveWImm(0x8400, chip(kDmaconOffset)); }
    VX_STEP(0x81DF1) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81DF3) { if (branchTaken(kNE)) VX_JUMP(0x81DF1); }
    VX_STEP(0x81DF5) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81DF7) { if (branchTaken(kNE)) VX_JUMP(0x81DF1); }
    VX_STEP(0x81DF9) { tstW(D(7)); }
    VX_STEP(0x81DFB) { if (branchTaken(kNE)) VX_JUMP(0x81E03); }
    VX_STEP(0x81DFD) { moveWImm(0x0F00, chip(kColor00Offset)); }
    VX_STEP(0x81DFF) { moveWImm(0x000F, chip(kColor00Offset)); }
    VX_STEP(0x81E01) { VX_JUMP(0x81DFD); }
    // The mask: planes 0, 1 and 2 ORed, then plane 3 (and 4) ORed in.
    VX_STEP(0x81E03) { extL(D(0)); }
    VX_STEP(0x81E05) { moveaL(A(1), A(4)); }
    VX_STEP(0x81E07) { moveL(A(4).getLong(), chip(kBltaptOffset)); }
    VX_STEP(0x81E09) { addaLEa(D(0), A(4)); }
    VX_STEP(0x81E0B) { moveL(A(4).getLong(), chip(kBltbptOffset)); }
    VX_STEP(0x81E0D) { addaLEa(D(0), A(4)); }
    VX_STEP(0x81E0F) { moveL(A(4).getLong(), chip(kBltcptOffset)); }
    VX_STEP(0x81E11) { addaLEa(D(0), A(4)); }
    VX_STEP(0x81E13) { lea(eaIndexLong(A(4), 0, D(0).getLong()), A(6)); }
    VX_STEP(0x81E15) { moveL(A(2).getLong(), chip(kBltdptOffset)); }
    VX_STEP(0x81E17) { moveWImm(0xFFFF, chip(kBltafwmOffset)); }
    VX_STEP(0x81E19) { moveWImm(0xFFFF, chip(kBltalwmOffset)); }
    VX_STEP(0x81E1B) { clrW(chip(kBltdmodOffset)); }
    VX_STEP(0x81E1D) { clrW(chip(kBltcon1Offset)); }
    VX_STEP(0x81E1F) { moveWImm(0x0FFE, chip(kBltcon0Offset)); }
    VX_STEP(0x81E21) { moveWEa(eaAbsLong(kBlitSourceModulo), D(5)); }
    VX_STEP(0x81E23) { tstW(eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81E25) { if (branchTaken(kPL)) VX_JUMP(0x81E29); }
    VX_STEP(0x81E27) { subqW(2, D(5)); }
    VX_STEP(0x81E29) { moveW(D(5).getWord(), chip(kBltamodOffset)); }
    VX_STEP(0x81E2B) { moveW(D(5).getWord(), chip(kBltbmodOffset)); }
    VX_STEP(0x81E2D) { moveW(D(5).getWord(), chip(kBltcmodOffset)); }
    VX_STEP(0x81E2F) { moveW(D(4).getWord(), chip(kBltsizeOffset)); }
    VX_STEP(0x81E31) { tstB(var(kBlitFivePlanes)); }
    VX_STEP(0x81E33) { if (branchTaken(kEQ)) VX_JUMP(0x81E41); }
    VX_STEP(0x81E35) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81E37) { if (branchTaken(kNE)) VX_JUMP(0x81E35); }
    VX_STEP(0x81E39) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81E3B) { if (branchTaken(kNE)) VX_JUMP(0x81E35); }
    VX_STEP(0x81E3D) { moveL(A(6).getLong(), chip(kBltcptOffset)); }
    VX_STEP(0x81E3F) { VX_JUMP(0x81E4B); }
    VX_STEP(0x81E41) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81E43) { if (branchTaken(kNE)) VX_JUMP(0x81E41); }
    VX_STEP(0x81E45) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81E47) { if (branchTaken(kNE)) VX_JUMP(0x81E41); }
    VX_STEP(0x81E49) { moveWImm(0x0DFC, chip(kBltcon0Offset)); }
    VX_STEP(0x81E4B) { clrW(chip(kBltbmodOffset)); }
    VX_STEP(0x81E4D) { moveL(A(4).getLong(), chip(kBltaptOffset)); }
    VX_STEP(0x81E4F) { moveL(A(2).getLong(), chip(kBltbptOffset)); }
    VX_STEP(0x81E51) { moveL(A(2).getLong(), chip(kBltdptOffset)); }
    VX_STEP(0x81E53) { moveW(D(4).getWord(), chip(kBltsizeOffset)); }
    // The planes: D = mask ? graphic : destination. D5 keeps the plane control word, D6 the
    // channel A modulo, D1 the destination modulo.
    VX_STEP(0x81E55) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81E57) { if (branchTaken(kNE)) VX_JUMP(0x81E55); }
    VX_STEP(0x81E59) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81E5B) { if (branchTaken(kNE)) VX_JUMP(0x81E55); }
    VX_STEP(0x81E5D) { moveW(D(3).getWord(), chip(kBltafwmOffset)); }
    VX_STEP(0x81E5F) { swap(D(3)); }
    VX_STEP(0x81E61) { moveW(D(3).getWord(), chip(kBltalwmOffset)); }
    VX_STEP(0x81E63) { moveWEa(eaAbsLong(kBlitDestRowBytes), D(1)); }
    VX_STEP(0x81E65) { subWEa(D(6), D(1)); }
    VX_STEP(0x81E67) { subWEa(D(6), D(1)); }
    VX_STEP(0x81E69) { tstB(D(2)); }
    VX_STEP(0x81E6B) { if (branchTaken(kNE)) VX_JUMP(0x81E7D); }
    VX_STEP(0x81E6D) { moveWImm(0x0FCA, D(5)); }
    VX_STEP(0x81E6F) { moveW(D(5).getWord(), chip(kBltcon0Offset)); }
    VX_STEP(0x81E71) { moveWImm(0xFFFF, chip(kBltalwmOffset)); }
    VX_STEP(0x81E73) { moveq(0, D(6)); }
    VX_STEP(0x81E75) { moveW(D(6).getWord(), chip(kBltamodOffset)); }
    VX_STEP(0x81E77) { clrW(chip(kBltcon1Offset)); }
    VX_STEP(0x81E79) { moveWEa(eaAbsLong(kBlitSourceModulo), chip(kBltbmodOffset)); }
    VX_STEP(0x81E7B) { VX_JUMP(0x81EA5); }
    VX_STEP(0x81E7D) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81E7F) { if (branchTaken(kNE)) VX_JUMP(0x81E7D); }
    VX_STEP(0x81E81) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81E83) { if (branchTaken(kNE)) VX_JUMP(0x81E7D); }
    VX_STEP(0x81E85) { andWImm(15, D(2)); }
    VX_STEP(0x81E87) { rorW(4, D(2)); }
    VX_STEP(0x81E89) { moveW(D(2).getWord(), chip(kBltcon1Offset)); }
    VX_STEP(0x81E8B) { orWImm(0x0FCA, D(2)); }
    VX_STEP(0x81E8D) { moveW(D(2).getWord(), chip(kBltcon0Offset)); }
    VX_STEP(0x81E8F) { moveW(D(2).getWord(), D(5)); }
    VX_STEP(0x81E91) { moveq(0, D(6)); }
    VX_STEP(0x81E93) { tstW(eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x81E95) { if (branchTaken(kMI)) VX_JUMP(0x81E9D); }
    // One word wider: the extra word takes what shifts out of the row's last word.
    VX_STEP(0x81E97) { subqW(2, D(1)); }
    VX_STEP(0x81E99) { moveq(-2, D(6)); }
    VX_STEP(0x81E9B) { addqW(1, D(4)); }
    VX_STEP(0x81E9D) { moveW(D(6).getWord(), chip(kBltamodOffset)); }
    VX_STEP(0x81E9F) { moveWEa(eaAbsLong(kBlitSourceModulo), D(7)); }
    VX_STEP(0x81EA1) { subqW(2, D(7)); }
    VX_STEP(0x81EA3) { moveW(D(7).getWord(), chip(kBltbmodOffset)); }
    // A hit flash draws the mask itself as the graphic.
    VX_STEP(0x81EA5) { tstB(var(kHitFlashDraw)); }
    VX_STEP(0x81EA7) { if (branchTaken(kEQ)) VX_JUMP(0x81EAF); }
    VX_STEP(0x81EA9) { moveW(D(6).getWord(), chip(kBltbmodOffset)); }
    VX_STEP(0x81EAB) { moveaL(A(2), A(1)); }
    VX_STEP(0x81EAD) { moveq(0, D(0)); }
    VX_STEP(0x81EAF) { moveW(D(1).getWord(), chip(kBltcmodOffset)); }
    VX_STEP(0x81EB1) { moveW(D(1).getWord(), chip(kBltdmodOffset)); }
    VX_STEP(0x81EB3) { moveaL(A(0), A(4)); }
    VX_STEP(0x81EB5) { movemLToEa(blitPointers(), chip(kBltcptOffset)); }
    VX_STEP(0x81EB7) { moveW(D(4).getWord(), chip(kBltsizeOffset)); }
    VX_STEP(0x81EB9) { moveLEa(eaAbsLong(kBlitDestPlaneStride), D(7)); }
    VX_STEP(0x81EBB) { addaLEa(D(7), A(0)); }
    VX_STEP(0x81EBD) { addaLEa(D(7), A(4)); }
    VX_STEP(0x81EBF) { addaLEa(D(0), A(1)); }
    VX_STEP(0x81EC1) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81EC3) { if (branchTaken(kNE)) VX_JUMP(0x81EC1); }
    VX_STEP(0x81EC5) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81EC7) { if (branchTaken(kNE)) VX_JUMP(0x81EC1); }
    // From plane 1 on, a hit flash clears under the mask (channel B off, D = C AND NOT A).
    VX_STEP(0x81EC9) { tstB(var(kHitFlashDraw)); }
    VX_STEP(0x81ECB) { if (branchTaken(kEQ)) VX_JUMP(0x81ED5); }
    VX_STEP(0x81ECD) { moveWImm(0xFFFF, chip(kBltbdatOffset)); }
    VX_STEP(0x81ECF) { andWImm(0xFB00, D(5)); }
    VX_STEP(0x81ED1) { orWImm(0x000A, D(5)); }
    VX_STEP(0x81ED3) { moveW(D(5).getWord(), chip(kBltcon0Offset)); }
    VX_STEP(0x81ED5) { movemLToEa(blitPointers(), chip(kBltcptOffset)); }
    VX_STEP(0x81ED7) { moveW(D(4).getWord(), chip(kBltsizeOffset)); }
    VX_STEP(0x81ED9) { moveq(1, D(6)); }
    VX_STEP(0x81EDB) { tstB(var(kBlitFivePlanes)); }
    VX_STEP(0x81EDD) { if (branchTaken(kEQ)) VX_JUMP(0x81EE1); }
    VX_STEP(0x81EDF) { moveq(2, D(6)); }
    VX_STEP(0x81EE1) { addaLEa(D(7), A(0)); }
    VX_STEP(0x81EE3) { addaLEa(D(7), A(4)); }
    VX_STEP(0x81EE5) { addaLEa(D(0), A(1)); }
    VX_STEP(0x81EE7) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81EE9) { if (branchTaken(kNE)) VX_JUMP(0x81EE7); }
    VX_STEP(0x81EEB) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81EED) { if (branchTaken(kNE)) VX_JUMP(0x81EE7); }
    VX_STEP(0x81EEF) { movemLToEa(blitPointers(), chip(kBltcptOffset)); }
    VX_STEP(0x81EF1) { moveW(D(4).getWord(), chip(kBltsizeOffset)); }
    VX_STEP(0x81EF3) { if (dbcc(kF, D(6))) VX_JUMP(0x81EE1); }
    // The fill: D6 = the first colour bit; four-plane graphics fill planes 4-7 from bits 0-3,
    // five-plane ones planes 5-7 from bits 1-3.
    VX_STEP(0x81EF5) { tstB(var(kBlitFivePlanes)); }
    VX_STEP(0x81EF7) { if (branchTaken(kNE)) VX_JUMP(0x81F0B); }
    VX_STEP(0x81EF9) { tstB(var(kHitFlashDraw)); }
    VX_STEP(0x81EFB) { if (branchTaken(kEQ)) VX_JUMP(0x81F03); }
    VX_STEP(0x81EFD) { moveBImm(4, var(kBobFillColour)); }
    VX_STEP(0x81EFF) { moveq(0, D(6)); }
    VX_STEP(0x81F01) { VX_JUMP(0x81F11); }
    VX_STEP(0x81F03) { tstW(var(kBobFillRequest)); }
    VX_STEP(0x81F05) { if (branchTaken(kEQ)) VX_JUMP(0x81F35); }
    VX_STEP(0x81F07) { moveq(0, D(6)); }
    VX_STEP(0x81F09) { VX_JUMP(0x81F11); }
    VX_STEP(0x81F0B) { tstW(var(kBobFillRequest)); }
    VX_STEP(0x81F0D) { if (branchTaken(kEQ)) VX_JUMP(0x81F35); }
    VX_STEP(0x81F0F) { moveq(1, D(6)); }
    VX_STEP(0x81F11) { andWImm(0xFB00, D(5)); }
    VX_STEP(0x81F13) { orWImm(0x000A, D(5)); }
    VX_STEP(0x81F15) { btstB(D(6).getLong(), var(kBobFillColour)); }
    VX_STEP(0x81F17) { if (branchTaken(kEQ)) VX_JUMP(0x81F1B); }
    VX_STEP(0x81F19) { eorWImm(0x00F0, D(5)); }
    VX_STEP(0x81F1B) { addaLEa(D(7), A(0)); }
    VX_STEP(0x81F1D) { addaLEa(D(7), A(4)); }
    VX_STEP(0x81F1F) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81F21) { if (branchTaken(kNE)) VX_JUMP(0x81F1F); }
    VX_STEP(0x81F23) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81F25) { if (branchTaken(kNE)) VX_JUMP(0x81F1F); }
    VX_STEP(0x81F27) { moveW(D(5).getWord(), chip(kBltcon0Offset)); }
    VX_STEP(0x81F29) { movemLToEa(blitPointers(), chip(kBltcptOffset)); }
    VX_STEP(0x81F2B) { moveW(D(4).getWord(), chip(kBltsizeOffset)); }
    VX_STEP(0x81F2D) { addqW(1, D(6)); }
    VX_STEP(0x81F2F) { cmpWImm(4, D(6)); }
    VX_STEP(0x81F31) { if (branchTaken(kNE)) VX_JUMP(0x81F11); }
    VX_STEP(0x81F33) { clrW(var(kBobFillRequest)); }
    VX_STEP(0x81F35) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81F37) { if (branchTaken(kNE)) VX_JUMP(0x81F35); }
    VX_STEP(0x81F39) { btstB(6, eaDisp16(A(3), kDmaconrOffset)); }
    VX_STEP(0x81F3B) { if (branchTaken(kNE)) VX_JUMP(0x81F35); }
    VX_STEP(0x81F3D) { VX_RETURN; }
    VX_END;
}

}  // namespace game::bobs
