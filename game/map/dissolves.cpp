// Tile dissolves: for eight frames after a 3x3 stamp changes cells near the view, the tile each
// cell held before is drawn over the new one through dither masks that thin it out, in up to 40
// slots at a time.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "game/map/tiles_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::map {

using namespace Sim68k;

namespace {

constexpr uint32_t kDraw = entry::kDrawTileDissolves;
constexpr uint32_t kDither = entry::kDitherTileGraphics;
constexpr uint32_t kStamp = entry::kDissolveTileStamp;
constexpr uint32_t kStart = entry::kStartTileDissolve;
constexpr uint32_t kClear = entry::kClearTileDissolves;
constexpr uint32_t kFindFree = entry::kFindFreeDissolveSlot;

}  // namespace

// One cell of the stamp: a dissolve of the tile the map cell at A1 + offset holds now, unless the
// stamp's word for it is negative. Four steps.
#define DISSOLVE_CELL(pc, offset)                                                           \
    VX_STEP(pc) { tstW(eaPostIncW(A(0))); }                                                 \
    VX_STEP((pc) + 2) { if (branchTaken(kMI)) VX_JUMP((pc) + 8); }                          \
    VX_STEP((pc) + 4) { moveWEa(eaDisp16(A(1), offset), D(3)); }                            \
    VX_STEP((pc) + 6) { VX_CALL(kStart); }

// Draws and ages every slot, once a frame after the playfield redraw: the slot's tile ANDed with
// mask countdown & 7 and painted in its fill colour; a slot whose countdown runs out, or whose cell
// has left the near-view window, is freed without drawing.
void drawTileDissolves(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kDraw) { moveBImm(0xFF, var(kBobRestoreFlag)); }
    VX_STEP(kDraw + 3) { lea(var(kTileDissolveSlots), A(0)); }
    VX_STEP(kDraw + 5) { moveq(kDissolveSlots - 1u, D(5)); }
    VX_STEP(kDraw + 7) { cmpLImm(0xFFFFFFFFu, eaIndirect(A(0))); }
    VX_STEP(kDraw + 9) { if (branchTaken(kEQ)) VX_JUMP(kDraw + 61); }
    VX_STEP(kDraw + 11) { moveWEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(kDraw + 13) { moveWEa(eaDisp16(A(0), 2), D(1)); }
    VX_STEP(kDraw + 15) { VX_CALL(entry::kIsPointNearView); }
    VX_STEP(kDraw + 17) { if (branchTaken(kEQ)) VX_JUMP(kDraw + 23); }
    VX_STEP(kDraw + 19) { moveLImm(0xFFFFFFFFu, eaIndirect(A(0))); }
    VX_STEP(kDraw + 21) { VX_JUMP(kDraw + 61); }
    VX_STEP(kDraw + 23) { moveWEa(var(kCameraX), D(6)); }
    VX_STEP(kDraw + 25) { andWImm(15, D(6)); }
    VX_STEP(kDraw + 27) { addW(D(0).getWord(), D(6)); }
    VX_STEP(kDraw + 29) { subWEa(var(kCameraX), D(6)); }
    VX_STEP(kDraw + 31) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(kDraw + 33) { subWEa(var(kCameraY), D(7)); }
    VX_STEP(kDraw + 35) { subqW(1, eaDisp16(A(0), kDissolveCountdown)); }
    VX_STEP(kDraw + 37) { if (branchTaken(kPL)) VX_JUMP(kDraw + 43); }
    VX_STEP(kDraw + 39) { moveLImm(0xFFFFFFFFu, eaIndirect(A(0))); }
    VX_STEP(kDraw + 41) { VX_JUMP(kDraw + 61); }
    VX_STEP(kDraw + 43) { moveWEa(eaDisp16(A(0), kDissolveCountdown), D(0)); }
    VX_STEP(kDraw + 45) { moveaL(eaDisp16(A(0), kDissolveGraphics), A(1)); }
    VX_STEP(kDraw + 47) { lea(eaAbsLong(kDissolveScratch), A(2)); }
    VX_STEP(kDraw + 49) { VX_CALL(kDither); }
    VX_STEP(kDraw + 51) { moveBImm(0xFF, var(kBobFillRequest)); }
    VX_STEP(kDraw + 53) { moveBEa(eaDisp16(A(0), kDissolveFill), var(kBobFillColour)); }
    VX_STEP(kDraw + 55) { moveq(0, D(0)); }
    VX_STEP(kDraw + 57) { VX_CALL(entry::kDrawBob16x16); }
    VX_STEP(kDraw + 61) { lea(eaDisp16(A(0), kDissolveSlotSize), A(0)); }
    VX_STEP(kDraw + 63) { if (dbcc(kF, D(5))) VX_JUMP(kDraw + 7); }
    VX_STEP(kDraw + 65) { clrB(var(kBobRestoreFlag)); }
    VX_STEP(kDraw + 67) { VX_RETURN; }
    // ditherTileGraphics: one blit of 64 words, D = A AND B, the tile at A1 through mask D0 & 7
    // into A2. The blit is started and not waited for: the bob drawer waits before its own.
    // The 64 words are one line of 128 bytes, the whole tile with its mask. A short-form size of
    // 0x0040 (one line, width field 0) would ask for them, but this blitter runs a width field of
    // 0 as no blit at all, and the dissolve would draw whatever the scratch buffer last held. The
    // blit is started through the long form instead, one line of 64 words. Reading a width field
    // of 0 as 64 words in the blitter would mend it too, but would change the one rule every blit
    // goes through for the sake of one routine: every other size the game writes has a width of
    // 1 to 24 words, and a stray size word with a zero width field would then copy up to 1023
    // lines of 128 bytes where today it copies nothing.
    VX_STEP(kDither) { andLImm(7, D(0)); }
    VX_STEP(kDither + 3) { lslL(7, D(0)); }
    VX_STEP(kDither + 5) { moveLEa(var(kDitherMasksPtr), D(1)); }
    VX_STEP(kDither + 7) { addL(D(0).getLong(), D(1)); }
    VX_STEP(kDither + 9) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(kDither + 11) { moveWImm(0x8400, chip(kDmaconOffset)); }
    VX_STEP(kDither + 13) { btstB(6, chip(kDmaconrOffset)); }
    VX_STEP(kDither + 15) { if (branchTaken(kNE)) VX_JUMP(kDither + 13); }
    VX_STEP(kDither + 17) { btstB(6, chip(kDmaconrOffset)); }
    VX_STEP(kDither + 19) { if (branchTaken(kNE)) VX_JUMP(kDither + 13); }
    VX_STEP(kDither + 21) { moveWImm(0xFFFF, chip(kBltafwmOffset)); }
    VX_STEP(kDither + 23) { moveWImm(0xFFFF, chip(kBltalwmOffset)); }
    VX_STEP(kDither + 25) { clrW(chip(kBltamodOffset)); }
    VX_STEP(kDither + 27) { clrW(chip(kBltbmodOffset)); }
    VX_STEP(kDither + 29) { clrW(chip(kBltdmodOffset)); }
    VX_STEP(kDither + 31) { clrW(chip(kBltcon1Offset)); }
    VX_STEP(kDither + 33) { moveL(A(1).getLong(), chip(kBltaptOffset)); }
    VX_STEP(kDither + 35) { moveL(D(1).getLong(), chip(kBltbptOffset)); }
    VX_STEP(kDither + 37) { moveL(A(2).getLong(), chip(kBltdptOffset)); }
    VX_STEP(kDither + 39) { moveWImm(0x0DC0, chip(kBltcon0Offset)); }
    VX_STEP(kDither + 41) { moveLImm(0x00010040, chip(kBltsizvOffset)); }
    VX_STEP(kDither + 43) { VX_RETURN; }
    VX_END;
}

// Starts the dissolves of a 3x3 area: A0 the nine words (a non-negative word marks a changing
// cell), A1 the area's top-left map cell, D0/D1 its map pixel position.
void dissolveTileStamp(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kStamp) { movemLPredec(range(A(0), A(3)), sp()); }
    VX_STEP(kStamp + 3) { moveWEa(var(kMapRowBytes), D(4)); }
    VX_STEP(kStamp + 5) { moveq(2, D(2)); }
    DISSOLVE_CELL(kStamp + 7, 0)
    VX_STEP(kStamp + 15) { addWImm(16, D(0)); }
    DISSOLVE_CELL(kStamp + 17, 2)
    VX_STEP(kStamp + 25) { addWImm(16, D(0)); }
    DISSOLVE_CELL(kStamp + 27, 4)
    VX_STEP(kStamp + 35) { tstW(D(2)); }
    VX_STEP(kStamp + 37) { if (branchTaken(kEQ)) VX_JUMP(kStamp + 51); }
    VX_STEP(kStamp + 39) { addaWEa(D(4), A(1)); }
    VX_STEP(kStamp + 41) { addWImm(16, D(1)); }
    VX_STEP(kStamp + 43) { subWImm(32, D(0)); }
    VX_STEP(kStamp + 45) { subqW(1, D(2)); }
    VX_STEP(kStamp + 47) { VX_JUMP(kStamp + 7); }
    VX_STEP(kStamp + 51) { movemLPostinc(sp(), range(A(0), A(3))); }
    VX_STEP(kStamp + 53) { VX_RETURN; }
    // startTileDissolve: a slot for the cell at D0/D1 holding the cell word D3, when the cell is
    // near the view and a slot is free. An older dissolve of the same cell is dropped.
    VX_STEP(kStart) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(kStart + 3) { VX_CALL(entry::kIsPointNearView); }
    VX_STEP(kStart + 5) { if (branchTaken(kNE)) VX_JUMP(kStart + 55); }
    VX_STEP(kStart + 7) { VX_CALL(kFindFree); }
    VX_STEP(kStart + 9) { tstW(D(7)); }
    VX_STEP(kStart + 11) { if (branchTaken(kMI)) VX_JUMP(kStart + 55); }
    VX_STEP(kStart + 13) { andWImm(kTileNumberMask, D(3)); }
    VX_STEP(kStart + 15) { clrB(eaDisp16(A(0), kDissolveFill)); }
    VX_STEP(kStart + 17) { cmpWImm(kFirstSpecialTile, D(3)); }
    VX_STEP(kStart + 19) { if (branchTaken(kCS)) VX_JUMP(kStart + 23); }
    VX_STEP(kStart + 21) { moveBImm(kSpecialTileFill, eaDisp16(A(0), kDissolveFill)); }
    VX_STEP(kStart + 23) { lslW(2, D(3)); }
    VX_STEP(kStart + 25) {
        moveLEa(eaIndexWord(A(5), kTileGraphicsTable, D(3).getWord()), eaDisp16(A(0), kDissolveGraphics));
    }
    VX_STEP(kStart + 27) { moveWImm(kDissolveFrames, eaDisp16(A(0), kDissolveCountdown)); }
    VX_STEP(kStart + 29) { moveW(D(0).getWord(), D(7)); }
    VX_STEP(kStart + 31) { swap(D(7)); }
    VX_STEP(kStart + 33) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(kStart + 35) { lea(var(kTileDissolveSlots), A(2)); }
    VX_STEP(kStart + 37) { moveq(kDissolveSlots - 1u, D(3)); }
    VX_STEP(kStart + 39) { cmpLEa(eaIndirect(A(2)), D(7)); }
    VX_STEP(kStart + 41) { if (branchTaken(kNE)) VX_JUMP(kStart + 49); }
    VX_STEP(kStart + 43) { cmpaLEa(A(0), A(2)); }
    VX_STEP(kStart + 45) { if (branchTaken(kEQ)) VX_JUMP(kStart + 49); }
    VX_STEP(kStart + 47) { moveLImm(0xFFFFFFFFu, eaIndirect(A(2))); }
    VX_STEP(kStart + 49) { lea(eaDisp16(A(2), kDissolveSlotSize), A(2)); }
    VX_STEP(kStart + 51) { if (dbcc(kF, D(3))) VX_JUMP(kStart + 39); }
    VX_STEP(kStart + 53) { moveL(D(7).getLong(), eaIndirect(A(0))); }
    VX_STEP(kStart + 55) { moveaL(popL(), A(0)); }
    VX_STEP(kStart + 57) { VX_RETURN; }
    VX_END;
}

// Frees every slot, at each level start and restart.
void clearTileDissolves(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kClear) { lea(var(kTileDissolveSlots), A(0)); }
    VX_STEP(kClear + 3) { moveq(kDissolveSlots - 1u, D(7)); }
    VX_STEP(kClear + 5) { moveq(0xFFFFFFFFu, D(6)); }
    VX_STEP(kClear + 7) { moveL(D(6).getLong(), eaIndirect(A(0))); }
    VX_STEP(kClear + 9) { lea(eaDisp16(A(0), kDissolveSlotSize), A(0)); }
    VX_STEP(kClear + 11) { if (dbcc(kF, D(7))) VX_JUMP(kClear + 7); }
    VX_STEP(kClear + 13) { VX_RETURN; }
    VX_END;
}

// A0 := the first free slot, D7.w := 39 minus its index; D7.w = -1 and A0 past the table when
// none is free.
void findFreeDissolveSlot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kFindFree) { movemLPredec(only(D(6)), sp()); }
    VX_STEP(kFindFree + 3) { moveq(0xFFFFFFFFu, D(6)); }
    VX_STEP(kFindFree + 5) { moveq(kDissolveSlots - 1u, D(7)); }
    VX_STEP(kFindFree + 7) { lea(var(kTileDissolveSlots), A(0)); }
    VX_STEP(kFindFree + 9) { cmpLEa(eaIndirect(A(0)), D(6)); }
    VX_STEP(kFindFree + 11) { if (branchTaken(kEQ)) VX_JUMP(kFindFree + 17); }
    VX_STEP(kFindFree + 13) { lea(eaDisp16(A(0), kDissolveSlotSize), A(0)); }
    VX_STEP(kFindFree + 15) { if (dbcc(kF, D(7))) VX_JUMP(kFindFree + 9); }
    VX_STEP(kFindFree + 17) { movemLPostinc(sp(), only(D(6))); }
    VX_STEP(kFindFree + 19) { VX_RETURN; }
    VX_END;
}

}  // namespace game::map
