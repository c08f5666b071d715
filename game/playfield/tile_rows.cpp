// Tile rows: the lines of one row of 21 tiles that the caller asks for, drawn from the level's
// tile graphics into the buffer being drawn wherever the row's dirty-tile mask says the tile is
// out of date, each with its palette-bank column in the upper four planes; and the row cut by
// the wrap line of the circular buffer, drawn in two pieces.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
//
// The row's first map cell is kept in the user stack pointer (A7 of the register file): the
// game runs in supervisor mode, so its pushes and calls use the supervisor stack and the user A7
// is free for data. Interrupt routines do not touch it.
#include <cstdint>

#include "game/playfield/playfield.h"
#include "game/playfield/playfield_ops.h"
#include "game/playfield/playfield_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::playfield {

using namespace Sim68k;

namespace {

// The column's DBF loop, one word a buffer row: plain memory writes that need no hook between
// them, so the whole loop is one step (a tile column is 16 rows at most; the count cannot pass
// 65,536).
void writeColumnWords(bool fill) {
    do {
        if (fill) {
            moveW(D(0).getWord(), eaIndirect(A(1)));
        } else {
            clrW(eaIndirect(A(1)));
        }
        lea(eaDisp16(A(1), kRowBytes), A(1));
        D(2).setWord(static_cast<uint16_t>(D(2).getWord() - 1));
    } while (D(2).getWord() != 0xFFFF);
}

}  // namespace

// A1 four planes on (D3 is the plane stride, restored by the shift back) and D2 = lines - 1 from
// the BLTSIZE word. Five steps.
#define MASK_COLUMN_SETUP(at)                                                       \
    VX_STEP(at) { aslL(2, D(3)); }                                                  \
    VX_STEP((at) + 2) { addaLEa(D(3), A(1)); }                                      \
    VX_STEP((at) + 4) { lsrL(2, D(3)); }                                            \
    VX_STEP((at) + 6) { lsrW(6, D(2)); }                                            \
    VX_STEP((at) + 8) { subqW(1, D(2)); }

// Bank 0: the tile's column four planes on cleared, one word a line.
void clearMaskColumn(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x82216) { moveL(A(1).getLong(), pushL()); }
    VX_STEP(0x82219) { moveW(D(2).getWord(), pushW()); }
    MASK_COLUMN_SETUP(0x8221B)
    VX_STEP(0x82225) { writeColumnWords(false); }
    VX_STEP(0x8222B) { moveWEa(popW(), D(2)); }
    VX_STEP(0x8222D) { moveaL(popL(), A(1)); }
    PLAYFIELD_BLITTER_WAIT(0x8222F)
    VX_STEP(0x82237) { VX_RETURN; }
    VX_END;
}

// The special tiles' bank bit: the column four planes on filled, or cleared for other tiles.
void fillMaskColumn(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x82246) { cmpWImm(kSpecialTiles, var(kCurrentTileNumber)); }
    VX_STEP(0x82249) { if (branchTaken(kCS)) VX_JUMP(entry::kClearMaskColumn); }
    VX_STEP(0x8224B) { moveL(A(1).getLong(), pushL()); }
    VX_STEP(0x8224D) { moveW(D(2).getWord(), pushW()); }
    VX_STEP(0x8224F) { moveW(D(0).getWord(), pushW()); }
    MASK_COLUMN_SETUP(0x82251)
    VX_STEP(0x8225B) { moveWImm(0xFFFF, D(0)); }
    VX_STEP(0x8225D) { writeColumnWords(true); }
    VX_STEP(0x82263) { moveWEa(popW(), D(0)); }
    VX_STEP(0x82265) { moveWEa(popW(), D(2)); }
    VX_STEP(0x82267) { moveaL(popL(), A(1)); }
    PLAYFIELD_BLITTER_WAIT(0x82269)
    VX_STEP(0x82271) { VX_RETURN; }
    VX_END;
}

// D0 lines of a row that may cross the wrap line (linesToWrap lines are left above it): the
// lines above at A1, the rest at the top of the buffer from the tile line where the first piece
// stopped, the same tiles in both pieces.
void drawTileRowsSplit(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83044) { subW(D(0).getWord(), var(kLinesToWrap)); }
    VX_STEP(0x83047) { if (branchTaken(kPL)) VX_JUMP(entry::kDrawTileRows); }
    VX_STEP(0x83049) { moveWEa(var(kLinesToWrap), D(7)); }
    VX_STEP(0x8304B) { moveWImm(0xFF, var(kLinesToWrap)); }
    VX_STEP(0x8304D) { negW(D(7)); }
    VX_STEP(0x8304F) { subW(D(7).getWord(), D(0)); }
    VX_STEP(0x83051) { if (branchTaken(kEQ)) VX_JUMP(0x83075); }
    VX_STEP(0x83053) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x83055) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x83057) { moveaL(var(kDirtyMaskCursor), A(6)); }
    VX_STEP(0x83059) { movemLPredec(a0a6(), sp()); }
    VX_STEP(0x8305B) { moveLEa(eaDisp16(A(6), -3), pushL()); }
    VX_STEP(0x8305D) { VX_CALL(entry::kDrawTileRows); }
    // The mask long and the cursor as they were, so the second piece finds the same tiles.
    VX_STEP(0x8305F) { moveLEa(popL(), D(0)); }
    VX_STEP(0x83061) { movemLPostinc(sp(), a0a6()); }
    VX_STEP(0x83063) { moveL(A(6).getLong(), var(kDirtyMaskCursor)); }
    VX_STEP(0x83065) { moveL(D(0).getLong(), eaDisp16(A(6), -3)); }
    VX_STEP(0x83067) { moveWEa(popW(), D(0)); }
    VX_STEP(0x83069) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8306B) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8306D) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8306F) { addW(D(0).getWord(), var(kTileLineOffset)); }
    VX_STEP(0x83071) { moveWEa(popW(), D(0)); }
    VX_STEP(0x83073) { VX_JUMP(0x83077); }
    VX_STEP(0x83075) { moveW(D(7).getWord(), D(0)); }
    VX_STEP(0x83077) { moveWEa(var(kSplitOffset), D(7)); }
    VX_STEP(0x83079) { moveaL(var(kDrawScreen), A(1)); }
    VX_STEP(0x8307B) { addaWImm(D(7).getWord(), A(1)); }
    VX_STEP(0x8307D) { VX_CALL(entry::kDrawTileRows); }
    VX_STEP(0x8307F) { VX_RETURN; }
    VX_END;
}

// Tile k of a group: its graphics popped into A2; drawn when its mask bit (D7 of the byte at A6)
// was clear, and the bit set. 48 steps.
#define TILE_ROW_BLOCK(at, k)                                                       \
    VX_STEP(at) { moveaL(popL(), A(2)); }                                           \
    VX_STEP((at) + 2) { bsetB(D(7).getLong(), eaIndirect(A(6))); }                  \
    VX_STEP((at) + 4) { if (branchTaken(kNE)) VX_JUMP((at) + 92); }                 \
    VX_STEP((at) + 6) { moveWEa(var(kGroupTileNumbers + 2 * (k)), var(kCurrentTileNumber)); } \
    PLAYFIELD_DRAW_TILE((at) + 8)                                                   \
    VX_STEP((at) + 92) { addqW(1, D(7)); }                                          \
    VX_STEP((at) + 94) { addqL(2, A(1)); }

// D0 lines (0 draws nothing) of the row of map cells from A0 into the buffer at A1, from tile
// line tileLineOffset / 8; dirtyMaskCursor on the row's mask long + 3. Returns A0 on the next
// map row, A1 below the lines drawn, the cursor on the next mask long.
void drawTileRows(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x830B0) { tstW(D(0)); }
    VX_STEP(0x830B3) { if (branchTaken(kNE)) VX_JUMP(0x830B7); }
    VX_STEP(0x830B5) { VX_RETURN; }
    VX_STEP(0x830B7) { clrW(D(7)); }
    VX_STEP(0x830B9) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x830BB) { moveaL(A(1), A(2)); }
    VX_STEP(0x830BD) { muluW(kRowBytes, D(1)); }
    VX_STEP(0x830BF) { addaWImm(D(1).getWord(), A(2)); }
    VX_STEP(0x830C1) { moveL(A(2).getLong(), D(4)); }
    VX_STEP(0x830C3) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x830C5) { lslW(6, D(0)); }
    VX_STEP(0x830C7) { addqW(1, D(0)); }
    VX_STEP(0x830C9) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(0x830CB) { moveLImm(kPlayfieldPlaneBytes, D(3)); }
    VX_STEP(0x830CD) { moveq(4, D(0)); }
    // A row with every tile up to date is only stepped over.
    VX_STEP(0x830CF) { moveaL(var(kDirtyMaskCursor), A(6)); }
    VX_STEP(0x830D1) { andLImm(kColumnMask, eaDisp16(A(6), -3)); }
    VX_STEP(0x830D3) { moveLEa(eaDisp16(A(6), -3), D(6)); }
    VX_STEP(0x830D5) { eorLImm(kColumnMask, D(6)); }
    VX_STEP(0x830D7) { if (branchTaken(kEQ)) VX_JUMP(0x83315); }
    VX_STEP(0x830D9) { moveaL(A(0), A(7)); }
    VX_STEP(0x830DB) { moveq(4, D(6)); }
    VX_STEP(0x830DD) { moveWEa(var(kTileLineOffset), D(5)); }
    VX_STEP(0x830DF) { moveLImm(0x01FF01FF, D(1)); }
    // Five groups of four columns; their graphics wait on the stack, column 0's on top.
    PLAYFIELD_GROUP_LOOKUP(0x830E1)
    VX_STEP(0x8310B) { addaWImm(D(5).getWord(), A(2)); }
    VX_STEP(0x8310D) { addaWImm(D(5).getWord(), A(3)); }
    VX_STEP(0x8310F) { addaWImm(D(5).getWord(), A(6)); }
    VX_STEP(0x83111) { addaWImm(D(5).getWord(), A(4)); }
    VX_STEP(0x83113) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x83115) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x83117) { moveL(A(3).getLong(), pushL()); }
    VX_STEP(0x83119) { moveL(A(2).getLong(), pushL()); }
    VX_STEP(0x8311B) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x8311D) { moveaL(var(kDirtyMaskCursor), A(6)); }
    TILE_ROW_BLOCK(0x8311F, 0)
    TILE_ROW_BLOCK(0x8317F, 1)
    TILE_ROW_BLOCK(0x831DF, 2)
    TILE_ROW_BLOCK(0x8323F, 3)
    // Eight columns done: the next eight live in the mask byte before.
    VX_STEP(0x8329F) { andWImm(7, D(7)); }
    VX_STEP(0x832A1) { if (branchTaken(kNE)) VX_JUMP(0x832A5); }
    VX_STEP(0x832A3) { subqL(1, A(6)); }
    VX_STEP(0x832A5) { moveL(A(6).getLong(), var(kDirtyMaskCursor)); }
    VX_STEP(0x832A7) { if (dbcc(kF, D(6))) VX_JUMP(0x830E1); }
    // Column 20, bit 4 of the mask long's second byte.
    VX_STEP(0x832A9) { moveWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x832AB) { bsetB(D(7).getLong(), eaIndirect(A(6))); }
    VX_STEP(0x832AD) { if (branchTaken(kNE)) VX_JUMP(0x8330F); }
    VX_STEP(0x832AF) { andWImm(0x01FF, D(0)); }
    VX_STEP(0x832B1) { moveW(D(0).getWord(), var(kCurrentTileNumber)); }
    VX_STEP(0x832B3) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x832B5) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x832B7) { moveaL(eaIndexWord(A(5), kTileGraphicsTable, D(0).getLong()), A(2)); }
    VX_STEP(0x832B9) { addaWImm(D(5).getWord(), A(2)); }
    PLAYFIELD_DRAW_TILE(0x832BB)
    VX_STEP(0x8330F) { addqL(2, A(1)); }
    VX_STEP(0x83311) { moveaL(A(7), A(0)); }
    VX_STEP(0x83313) { moveq(6, D(0)); }
    VX_STEP(0x83315) { addL(D(0).getLong(), var(kDirtyMaskCursor)); }
    VX_STEP(0x83317) { addaWEa(var(kMapRowBytes), A(0)); }
    VX_STEP(0x83319) { moveaL(D(4), A(1)); }
    VX_STEP(0x8331B) { VX_RETURN; }
    VX_END;
}

#undef TILE_ROW_BLOCK
#undef MASK_COLUMN_SETUP

}  // namespace game::playfield
