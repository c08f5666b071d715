// The glyph drawers and glyph blitters. A drawer takes the glyph number in D0, the position in
// D6/D7 and the font base in A2, keeps every register, and hands over to its blitter; a blitter
// finds the glyph in its set (five row-interleaved planes, colour 0 transparent), points A0 at the
// destination word on [pictureWorkScreen] through setupGlyphBlit, prepares the blitter with the
// five-plane set-up member of its width and draws through the masked blit. There is no clipping:
// callers keep the glyph, with the extra word of a shifted blit, on the screen.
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

// A drawer: saves everything, adds the font offset, passes the glyph number (plus one for the
// blitters that count from 1) and the position, calls the blitter, restores everything.
#define FRONTEND_GLYPH_DRAWER(at, fontOffset, plusOne, rows, blit)                        \
    VX_STEP(at) { movemLPredec(allButSp(), sp()); }                                       \
    VX_STEP((at) + 2) { moveaL(var(kPictureWorkScreen), A(0)); }                          \
    VX_STEP((at) + 4) { if ((fontOffset) != 0) addaLImm((fontOffset), A(2)); }            \
    VX_STEP((at) + 6) { moveW(D(0).getWord(), D(2)); }                                    \
    VX_STEP((at) + 8) { if (plusOne) addqW(1, D(2)); }                                    \
    VX_STEP((at) + 10) { moveW(D(6).getWord(), D(0)); }                                    \
    VX_STEP((at) + 12) { moveW(D(7).getWord(), D(1)); }                                   \
    VX_STEP((at) + 14) { moveaL(A(2), A(1)); }                                            \
    VX_STEP((at) + 16) { if ((rows) != 0) moveq((rows), D(7)); }                          \
    VX_STEP((at) + 18) { VX_CALL(blit); }                                                 \
    VX_STEP((at) + 20) { movemLPostinc(sp(), allButSp()); }                               \
    VX_STEP((at) + 22) { VX_RETURN; }

#define FRONTEND_DEFINE_DRAWER(name, at, fontOffset, plusOne, rows, blit) \
    void name(uint32_t entryAddress) {                                    \
        VX_BEGIN(entryAddress);                                           \
        FRONTEND_GLYPH_DRAWER(at, fontOffset, plusOne, rows, blit)        \
        VX_END;                                                           \
    }

FRONTEND_DEFINE_DRAWER(drawGlyph80x96, 0x8B8D8, 0, false, 0, entry::kBlitGlyph80x96)
FRONTEND_DEFINE_DRAWER(drawGlyph80x64, 0x8B8F2, 0, false, 64, entry::kBlitGlyph80Wide)
FRONTEND_DEFINE_DRAWER(drawPromptGlyph, 0x8B910, kFontPromptOffset, false, 0, entry::kBlitGlyph64x8)
FRONTEND_DEFINE_DRAWER(drawGlyph32x32, 0x8B930, kFont32x32Offset, true, 0, entry::kBlitGlyph32x32)
FRONTEND_DEFINE_DRAWER(drawGlyph48x48, 0x8B952, 0, true, 0, entry::kBlitGlyph48x48)
FRONTEND_DEFINE_DRAWER(drawGlyphMedium, 0x8B96E, 0, true, 0, entry::kBlitGlyph48x16)
FRONTEND_DEFINE_DRAWER(drawGlyph16x16, 0x8B98A, 0, true, 0, entry::kBlitGlyph16x16)
FRONTEND_DEFINE_DRAWER(drawGlyph16x8, 0x8B9A6, 0, true, 0, entry::kBlitGlyph16x8)

// The glyph number counted from 1: one less, and nothing drawn when that is negative.
#define FRONTEND_FROM_ONE_OR_NOTHING(at, leave) \
    VX_STEP(at) { subqW(1, D(2)); }             \
    VX_STEP((at) + 2) { if (branchTaken(kMI)) VX_JUMP(leave); }

// Glyph offset into A1 and the rows into D7.
#define FRONTEND_GLYPH_OFFSET(at, glyphBytes, rows)       \
    VX_STEP(at) { muluW((glyphBytes), D(2)); }            \
    VX_STEP((at) + 2) { addaLEa(D(2), A(1)); }            \
    VX_STEP((at) + 4) { moveq((rows), D(7)); }

// The steps of one width after setupGlyphBlit: the set-up member, the source modulo of the other
// four planes, the width in words and the masked blit with A4/A6 (and A2 when asked) kept.
#define FRONTEND_GLYPH_ROWS(at, setup, rowBytes, keepA2)                                  \
    VX_STEP(at) { VX_CALL(setup); }                                                       \
    VX_STEP((at) + 2) { moveWImm(4 * (rowBytes), eaAbsLong(kBlitSourceModulo)); }         \
    VX_STEP((at) + 4) { moveq((rowBytes) / 2, D(6)); }                                    \
    VX_STEP((at) + 6) { movemLPredec((keepA2) ? a2a4a6() : a4a6(), sp()); }              \
    VX_STEP((at) + 8) { VX_CALL(entry::kBlitMaskedPlanes); }                              \
    VX_STEP((at) + 10) { movemLPostinc(sp(), (keepA2) ? a2a4a6() : a4a6()); }            \
    VX_STEP((at) + 12) { VX_RETURN; }

// 80 wide, counted from 1; 0 draws nothing.
void blitGlyph80x24(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    FRONTEND_FROM_ONE_OR_NOTHING(0x8B9C2, 0x8B9F1)
    VX_STEP(0x8B9C7) { muluW(1200, D(2)); }
    VX_STEP(0x8B9C9) { addaLEa(D(2), A(1)); }
    VX_STEP(0x8B9CB) { moveq(24, D(7)); }
    VX_STEP(0x8B9CD) { VX_JUMP(entry::kBlit80WideGlyphRows); }
    VX_STEP(0x8B9F1) { VX_RETURN; }
    VX_END;
}

// 96 rows, then the same as blitGlyph80Wide.
void blitGlyph80x96(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8B9F4) { moveq(96, D(7)); }
    VX_STEP(0x8B9F6) { VX_JUMP(entry::kBlitGlyph80Wide); }
    VX_END;
}

// The first D7 rows of an 80x96 glyph counted from 0.
void blitGlyph80Wide(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8B9F8) { muluW(4800, D(2)); }
    VX_STEP(0x8B9FB) { addaLEa(D(2), A(1)); }
    VX_STEP(0x8B9FF) { VX_CALL(entry::kSetupGlyphBlit); }
    FRONTEND_GLYPH_ROWS(0x8BA01, entry::kSetupBlit5Planes80, 10, false)
    VX_END;
}

void blitGlyph64x8(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    FRONTEND_GLYPH_OFFSET(0x8BA22, 320, 8)
    VX_STEP(0x8BA29) { VX_JUMP(entry::kBlit64WideGlyphRows); }
    VX_END;
}

// Holds the 64-wide steps that blitGlyph64x8 and blitGlyph64x12 branch into.
void blitGlyph64x9(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    FRONTEND_GLYPH_OFFSET(0x8BA30, 360, 9)
    VX_STEP(0x8BA3A) { VX_CALL(entry::kSetupGlyphBlit); }
    FRONTEND_GLYPH_ROWS(0x8BA3C, entry::kSetupBlit5Planes64, 8, false)
    VX_END;
}

void blitGlyph48x16(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8BA5E) { subqW(1, D(2)); }
    VX_STEP(0x8BA61) { muluW(480, D(2)); }
    VX_STEP(0x8BA63) { moveq(16, D(7)); }
    VX_STEP(0x8BA65) { VX_JUMP(entry::kBlit48WideGlyphRows); }
    VX_END;
}

void blitGlyph48x8(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8BA6C) { subqW(1, D(2)); }
    VX_STEP(0x8BA6F) { muluW(240, D(2)); }
    VX_STEP(0x8BA71) { moveq(8, D(7)); }
    VX_STEP(0x8BA73) { VX_JUMP(entry::kBlit48WideGlyphRows); }
    VX_END;
}

void blitGlyph64x12(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8BA7A) { subqW(1, D(2)); }
    FRONTEND_GLYPH_OFFSET(0x8BA7D, 480, 12)
    VX_STEP(0x8BA83) { VX_JUMP(entry::kBlit64WideGlyphRows); }
    VX_END;
}

// Glyph 7 counted from 1, through blitGlyph48x48.
void blitGlyph48x48Default(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The fall-through into blitGlyph48x48 shares the one slot this routine has.
    VX_STEP(0x8BAAA) {
        moveq(7, D(2));
        VX_JUMP(entry::kBlitGlyph48x48);
    }
    VX_END;
}

// Counted from 1; 0 (or a negative word) draws glyph 7 counted from 1. Holds the 48-wide steps.
void blitGlyph48x48(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8BAAC) { subqW(1, D(2)); }
    VX_STEP(0x8BAAF) { if (branchTaken(kPL)) VX_JUMP(0x8BAB5); }
    VX_STEP(0x8BAB1) { moveq(7, D(2)); }
    VX_STEP(0x8BAB3) { subqW(1, D(2)); }
    VX_STEP(0x8BAB5) { muluW(1440, D(2)); }
    VX_STEP(0x8BAB7) { moveq(48, D(7)); }
    VX_STEP(0x8BAB8) { addaLEa(D(2), A(1)); }
    VX_STEP(0x8BABB) { VX_CALL(entry::kSetupGlyphBlit); }
    FRONTEND_GLYPH_ROWS(0x8BABD, entry::kSetupBlit5Planes48, 6, false)
    VX_END;
}

void blitGlyph32x32(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    FRONTEND_FROM_ONE_OR_NOTHING(0x8BADE, 0x8BB0F)
    FRONTEND_GLYPH_OFFSET(0x8BAE3, 640, 32)
    VX_STEP(0x8BAE9) { VX_CALL(entry::kSetupGlyphBlit); }
    FRONTEND_GLYPH_ROWS(0x8BAEB, entry::kSetupBlit5Planes32, 4, false)
    VX_STEP(0x8BB0F) { VX_RETURN; }
    VX_END;
}

void blitGlyph16x19(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    FRONTEND_GLYPH_OFFSET(0x8BB10, 190, 19)
    VX_STEP(0x8BB17) { VX_CALL(entry::kSetupGlyphBlit); }
    VX_STEP(0x8BB19) { VX_JUMP(entry::kBlit16WideGlyphRows); }
    VX_END;
}

void blitGlyph16x8(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    FRONTEND_FROM_ONE_OR_NOTHING(0x8BB20, 0x8BB35)
    FRONTEND_GLYPH_OFFSET(0x8BB25, 80, 8)
    VX_STEP(0x8BB2B) { VX_CALL(entry::kSetupGlyphBlit); }
    VX_STEP(0x8BB2D) { VX_JUMP(entry::kBlit16WideGlyphRows); }
    VX_STEP(0x8BB35) { VX_RETURN; }
    VX_END;
}

// A2 walks a parallel list of 12-byte entries: a non-zero word at A2 + 10 picks the lit glyph,
// 14 further; A2 advances whether or not anything was drawn.
void blitGlyph16x18Lit(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    FRONTEND_FROM_ONE_OR_NOTHING(0x8BB36, 0x8BB59)
    VX_STEP(0x8BB3B) { tstW(eaDisp16(A(2), 10)); }
    VX_STEP(0x8BB3D) { if (branchTaken(kEQ)) VX_JUMP(0x8BB41); }
    VX_STEP(0x8BB3F) { addWImm(14, D(2)); }
    FRONTEND_GLYPH_OFFSET(0x8BB41, 180, 18)
    VX_STEP(0x8BB47) { VX_CALL(entry::kSetupGlyphBlit); }
    VX_STEP(0x8BB49) { VX_CALL(entry::kBlit16WideGlyphRows); }
    VX_STEP(0x8BB59) { lea(eaDisp16(A(2), 12), A(2)); }
    VX_STEP(0x8BB5B) { VX_RETURN; }
    VX_END;
}

// Holds the 16-wide steps the other 16-wide blitters reach.
void blitGlyph16x16(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    FRONTEND_FROM_ONE_OR_NOTHING(0x8BB5E, 0x8BB8F)
    FRONTEND_GLYPH_OFFSET(0x8BB63, 160, 16)
    VX_STEP(0x8BB69) { VX_CALL(entry::kSetupGlyphBlit); }
    FRONTEND_GLYPH_ROWS(0x8BB70, entry::kSetupBlit5Planes16, 2, true)
    VX_STEP(0x8BB8F) { VX_RETURN; }
    VX_END;
}

// D0 = x, D1 = y: A0 the destination word, D2 the pixel shift, D3 the masks of an unclipped
// shifted blit (the extra word takes only what is shifted out of the last one).
void setupGlyphBlit(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8BB90) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x8BB94) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(0x8BB96) { andWImm(15, D(2)); }
    VX_STEP(0x8BB9A) { lsrW(4, D(0)); }
    VX_STEP(0x8BB9C) { addWEa(D(0), D(0)); }
    VX_STEP(0x8BB9E) { muluW(40, D(1)); }
    VX_STEP(0x8BBA2) { addaLEa(D(1), A(0)); }
    VX_STEP(0x8BBA4) { addaWEa(D(0), A(0)); }
    VX_STEP(0x8BBA6) { moveLImm(0x0000FFFF, D(3)); }
    VX_STEP(0x8BBAC) { clrW(eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x8BBB0) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
