// The per-frame redraw of the playfield: scroll the buffers to the camera, then blit into the
// buffer drawn this frame every tile whose bit in its dirty-tile mask is clear, setting the bit.
// The top and bottom rows cut by the view's edges go to the tile row drawer; the full rows
// between them are drawn here, with the loop over a row written out tile by tile.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order. The five tile blocks of a row start at their known addresses.
//
// The row's first map cell is kept in the user stack pointer (A7 of the register file), which
// the game, running in supervisor mode, never uses as a stack.
#include <cstdint>

#include "game/playfield/playfield.h"
#include "game/playfield/playfield_ops.h"
#include "game/playfield/playfield_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::playfield {

using namespace Sim68k;

// Tile k of a group: drawn from A2 when its mask bit (D7 of the byte at A6) was clear, and the
// bit set; the next column's graphics then come off the stack.
#define FULL_ROW_TILE(at, k)                                                        \
    VX_STEP(at) { bsetB(D(7).getLong(), eaIndirect(A(6))); }                        \
    VX_STEP((at) + 3) { if (branchTaken(kNE)) VX_JUMP((at) + 91); }                 \
    VX_STEP((at) + 5) { moveWEa(var(kGroupTileNumbers + 2 * (k)), var(kCurrentTileNumber)); } \
    PLAYFIELD_DRAW_TILE((at) + 7)                                                   \
    VX_STEP((at) + 91) { addqW(1, D(7)); }                                          \
    VX_STEP((at) + 93) { addqL(2, A(1)); }
#define FULL_ROW_TILE_POP(at, k)                                                    \
    FULL_ROW_TILE(at, k)                                                            \
    VX_STEP((at) + 95) { moveaL(popL(), A(2)); }

// No arguments: the view of the map at (cameraX, cameraY) in drawScreen, as far as its mask asks.
void redrawPlayfield(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x82A80) { moveWEa(var(kCameraX), D(6)); }
    VX_STEP(0x82A83) { moveWEa(var(kCameraY), D(7)); }
    VX_STEP(0x82A85) { VX_CALL(entry::kScrollPlayfield); }
    VX_STEP(0x82A87) { moveW(D(6).getWord(), var(kDrawnCameraX)); }
    VX_STEP(0x82A89) { moveW(D(7).getWord(), var(kDrawnCameraY)); }
    // After the scroll: a reset seats the mask pointers anew.
    VX_STEP(0x82A8B) { moveLEa(var(kDirtyMaskPtrs), D(0)); }
    VX_STEP(0x82A8D) { addqL(3, D(0)); }
    VX_STEP(0x82A8F) { moveL(D(0).getLong(), var(kDirtyMaskCursor)); }
    // The view's top-left map cell; the offset is added as a signed word.
    VX_STEP(0x82A91) { moveW(D(7).getWord(), D(0)); }
    VX_STEP(0x82A93) { lsrW(4, D(0)); }
    VX_STEP(0x82A95) { muluWEa(var(kMapRowBytes), D(0)); }
    VX_STEP(0x82A97) { moveW(D(6).getWord(), D(1)); }
    VX_STEP(0x82A99) { lsrW(3, D(1)); }
    VX_STEP(0x82A9B) { andWImm(0xFFFE, D(1)); }
    VX_STEP(0x82A9D) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x82A9F) { moveaL(var(kTileMapPtr), A(0)); }
    VX_STEP(0x82AA1) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x82AA3) { moveaL(var(kDrawScreen), A(1)); }
    VX_STEP(0x82AA5) { addaWEa(var(kBufferRowOffset), A(1)); }
    // The blitter as every tile copy of this redraw uses it: one word a line from an 8-byte
    // graphics line into a 48-byte buffer row.
    VX_STEP(0x82AA7) { moveL(A(3).getLong(), pushL()); }
    VX_STEP(0x82AA9) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x82AAB) { moveWImm(kBlitterPriority, chip(kDmaconOffset)); }
    PLAYFIELD_BLITTER_WAIT(0x82AAD)
    VX_STEP(0x82AB5) { moveWImm(6, chip(kBltamodOffset)); }
    VX_STEP(0x82AB7) { moveWImm(0x2E, chip(kBltdmodOffset)); }
    VX_STEP(0x82AB9) { moveLImm(0x09F00000, chip(kBltcon0Offset)); }
    VX_STEP(0x82ABB) { moveLImm(0xFFFFFFFF, chip(kBltafwmOffset)); }
    VX_STEP(0x82ABD) { moveaL(popL(), A(3)); }
    VX_STEP(0x82ABF) { moveWEa(var(kVisibleTileRows), D(7)); }
    VX_STEP(0x82AC1) { subqW(1, D(7)); }
    VX_STEP(0x82AC3) { moveWEa(var(kCameraY), D(0)); }
    VX_STEP(0x82AC5) { andWImm(15, D(0)); }
    VX_STEP(0x82AC7) { if (branchTaken(kEQ)) VX_JUMP(entry::kDrawFullTileRows); }
    // A view cutting tile rows: tile lines a to 15 on top, ten full rows, lines 0 to a - 1 below.
    VX_STEP(0x82AC9) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x82ACB) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x82ACD) { lslW(3, D(1)); }
    VX_STEP(0x82ACF) { moveW(D(1).getWord(), var(kTileLineOffset)); }
    VX_STEP(0x82AD1) { eorWImm(15, D(0)); }
    VX_STEP(0x82AD3) { addqW(1, D(0)); }
    VX_STEP(0x82AD5) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x82AD7) { VX_CALL(entry::kDrawTileRowsSplit); }
    VX_STEP(0x82AD9) { moveWEa(popW(), D(7)); }
    VX_STEP(0x82ADB) { subqW(1, D(7)); }
    VX_STEP(0x82ADD) { VX_CALL(entry::kDrawFullTileRows); }
    VX_STEP(0x82ADF) { moveWEa(popW(), D(0)); }
    VX_STEP(0x82AE1) { clrW(var(kTileLineOffset)); }
    VX_STEP(0x82AE3) { VX_CALL(entry::kDrawTileRowsSplit); }
    VX_STEP(0x82AE5) { VX_RETURN; }

    // drawFullTileRows: D7 + 1 full rows from the map cell at A0 into the buffer at A1.
    VX_STEP(0x82B48) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x82B4B) { moveW(D(7).getWord(), var(kRedrawRowCount)); }
    VX_STEP(0x82B4D) { moveLImm(0x01FF01FF, D(1)); }
    VX_STEP(0x82B4F) { moveWImm(0x0401, D(2)); }
    VX_STEP(0x82B51) { moveLImm(kPlayfieldPlaneBytes, D(3)); }
    VX_STEP(0x82B53) { subWImm(16, var(kLinesToWrap)); }
    VX_STEP(0x82B55) { if (branchTaken(kPL)) VX_JUMP(0x82BA1); }
    // The wrap line falls in this row: no other row of this redraw can meet it.
    VX_STEP(0x82B57) { moveWEa(var(kLinesToWrap), D(0)); }
    VX_STEP(0x82B59) { negW(D(0)); }
    VX_STEP(0x82B5B) { moveWImm(0xFF, var(kLinesToWrap)); }
    VX_STEP(0x82B5D) { moveq(16, D(4)); }
    VX_STEP(0x82B5F) { subW(D(0).getWord(), D(4)); }
    VX_STEP(0x82B61) { if (branchTaken(kNE)) VX_JUMP(0x82B69); }
    VX_STEP(0x82B63) { moveaL(var(kDrawScreen), A(1)); }
    VX_STEP(0x82B65) { addaWEa(var(kSplitOffset), A(1)); }
    VX_STEP(0x82B67) { VX_JUMP(0x82BA1); }
    // Cut by it: the lines above it at the end of the circular area, the rest at its top, the
    // same tiles in both pieces.
    VX_STEP(0x82B69) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x82B6B) { moveW(D(4).getWord(), pushW()); }
    VX_STEP(0x82B6D) { clrW(var(kTileLineOffset)); }
    VX_STEP(0x82B6F) { moveaL(var(kDirtyMaskCursor), A(6)); }
    VX_STEP(0x82B71) { movemLPredec(a0a6(), sp()); }
    VX_STEP(0x82B73) { moveLEa(eaDisp16(A(6), -3), pushL()); }
    VX_STEP(0x82B75) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x82B77) { VX_CALL(entry::kDrawTileRows); }
    VX_STEP(0x82B79) { moveLEa(popL(), D(0)); }
    VX_STEP(0x82B7B) { movemLPostinc(sp(), a0a6()); }
    VX_STEP(0x82B7D) { moveL(A(6).getLong(), var(kDirtyMaskCursor)); }
    VX_STEP(0x82B7F) { moveL(D(0).getLong(), eaDisp16(A(6), -3)); }
    VX_STEP(0x82B81) { moveWEa(popW(), D(0)); }
    VX_STEP(0x82B83) { lslW(3, D(0)); }
    VX_STEP(0x82B85) { moveW(D(0).getWord(), var(kTileLineOffset)); }
    VX_STEP(0x82B87) { moveWEa(popW(), D(0)); }
    VX_STEP(0x82B89) { moveaL(var(kDrawScreen), A(1)); }
    VX_STEP(0x82B8B) { addaWEa(var(kSplitOffset), A(1)); }
    VX_STEP(0x82B8D) { VX_CALL(entry::kDrawTileRows); }
    VX_STEP(0x82B8F) { moveWImm(kBlitterPriority, chip(kDmaconOffset)); }
    PLAYFIELD_BLITTER_WAIT(0x82B91)
    VX_STEP(0x82B99) { moveLImm(0x01FF01FF, D(1)); }
    VX_STEP(0x82B9B) { moveWImm(0x0401, D(2)); }
    VX_STEP(0x82B9D) { moveLImm(kPlayfieldPlaneBytes, D(3)); }
    VX_STEP(0x82B9F) { VX_JUMP(0x82FE1); }
    // A row in one piece; one with every tile up to date is only stepped over.
    VX_STEP(0x82BA1) { moveq(4, D(0)); }
    VX_STEP(0x82BA3) { moveaL(var(kDirtyMaskCursor), A(6)); }
    VX_STEP(0x82BA5) { andLImm(kColumnMask, eaDisp16(A(6), -3)); }
    VX_STEP(0x82BA7) { cmpLImm(kColumnMask, eaDisp16(A(6), -3)); }
    VX_STEP(0x82BA9) { if (branchTaken(kEQ)) VX_JUMP(0x82FDB); }
    VX_STEP(0x82BAB) { clrW(D(7)); }
    VX_STEP(0x82BAD) { moveL(A(1).getLong(), D(4)); }
    VX_STEP(0x82BAF) { moveaL(A(0), A(7)); }
    VX_STEP(0x82BB1) { moveq(4, D(6)); }
    // Five passes of four columns; a mask byte of eight tiles up to date skips two passes.
    VX_STEP(0x82BB3) { btstL(0, D(6)); }
    VX_STEP(0x82BB5) { if (branchTaken(kNE)) VX_JUMP(0x82BC5); }
    VX_STEP(0x82BB7) { cmpBImm(0xFF, eaIndirect(A(6))); }
    VX_STEP(0x82BB9) { if (branchTaken(kNE)) VX_JUMP(0x82BC5); }
    VX_STEP(0x82BBB) { subqL(1, A(6)); }
    VX_STEP(0x82BBD) { lea(eaDisp16(A(0), 16), A(0)); }
    VX_STEP(0x82BBF) { lea(eaDisp16(A(1), 16), A(1)); }
    VX_STEP(0x82BC1) { subqW(1, D(6)); }
    VX_STEP(0x82BC3) { VX_JUMP(0x82F11); }
    PLAYFIELD_GROUP_LOOKUP(0x82BC5)
    VX_STEP(0x82BEF) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x82BF1) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x82BF3) { moveL(A(3).getLong(), pushL()); }
    VX_STEP(0x82BF5) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x82BF7) { moveaL(var(kDirtyMaskCursor), A(6)); }
    FULL_ROW_TILE_POP(0x82C8A, 0)
    FULL_ROW_TILE_POP(0x82D40, 1)
    FULL_ROW_TILE_POP(0x82DF6, 2)
    FULL_ROW_TILE(0x82EAC, 3)
    VX_STEP(0x82F0B) { andWImm(7, D(7)); }
    VX_STEP(0x82F0D) { if (branchTaken(kNE)) VX_JUMP(0x82F11); }
    VX_STEP(0x82F0F) { subqL(1, A(6)); }
    VX_STEP(0x82F11) { moveL(A(6).getLong(), var(kDirtyMaskCursor)); }
    VX_STEP(0x82F13) { if (dbcc(kF, D(6))) VX_JUMP(0x82BB3); }
    // Column 20, bit 4 of the mask long's second byte.
    VX_STEP(0x82F15) { moveWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x82F72) { bsetB(D(7).getLong(), eaIndirect(A(6))); }
    VX_STEP(0x82F75) { if (branchTaken(kNE)) VX_JUMP(0x82FD5); }
    VX_STEP(0x82F77) { andWImm(0x01FF, D(0)); }
    VX_STEP(0x82F79) { moveW(D(0).getWord(), var(kCurrentTileNumber)); }
    VX_STEP(0x82F7B) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x82F7D) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x82F7F) { moveaL(eaIndexWord(A(5), kTileGraphicsTable, D(0).getLong()), A(2)); }
    PLAYFIELD_DRAW_TILE(0x82F81)
    VX_STEP(0x82FD5) { moveaL(A(7), A(0)); }
    VX_STEP(0x82FD7) { moveaL(D(4), A(1)); }
    VX_STEP(0x82FD9) { moveq(6, D(0)); }
    VX_STEP(0x82FDB) { addL(D(0).getLong(), var(kDirtyMaskCursor)); }
    VX_STEP(0x82FDD) { lea(eaDisp16(A(1), 0x300), A(1)); }
    VX_STEP(0x82FDF) { addaWEa(var(kMapRowBytes), A(0)); }
    VX_STEP(0x82FE1) { subqW(1, var(kRedrawRowCount)); }
    VX_STEP(0x82FE3) { if (branchTaken(kPL)) VX_JUMP(0x82B53); }
    VX_STEP(0x82FE5) { VX_RETURN; }
    VX_END;
}

#undef FULL_ROW_TILE_POP
#undef FULL_ROW_TILE

}  // namespace game::playfield
