// Map objects: the stamps written over 3x3 blocks of the tile map, the lookup of a map object by
// its key cell, and the preparation of the level file's object lists at level set-up.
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

constexpr uint32_t kRestore = entry::kRestoreTileStamp;
constexpr uint32_t kApply = entry::kApplyTileStamp;
constexpr uint32_t kFind = entry::kFindMapObjectAt;
constexpr uint32_t kInit = entry::kInitMapObjects;

RegisterList d0a0a1() { return ranges(D(0), D(0), A(0), A(1)); }

}  // namespace

// One word of a 3x3 block: the next source word goes into the cell at map + offset unless it is
// negative. A cell outside the map is never written. Three steps.
#define TILES_STAMP_CELL(pc, source, map, offset)                                           \
    VX_STEP(pc) { moveWEa(eaPostIncW(source), D(0)); }                                      \
    VX_STEP((pc) + 2) { if (branchTaken(kMI)) VX_JUMP((pc) + 6); }                          \
    VX_STEP((pc) + 4) {                                                                     \
        if (cellInMap(map.getLong() + (offset))) moveW(D(0).getWord(), eaDisp16(map, offset)); \
    }

// A row of three cells, then the map pointer one row down. Eleven steps.
#define TILES_STAMP_ROW(pc, source, map)                                                    \
    TILES_STAMP_CELL(pc, source, map, 0)                                                    \
    TILES_STAMP_CELL((pc) + 6, source, map, 2)                                              \
    TILES_STAMP_CELL((pc) + 12, source, map, 4)                                             \
    VX_STEP((pc) + 18) { addaWEa(D(1), map); }

// Saved cells back into the map: A1 the nine words, A0 the top-left cell; no anchor is marked.
void restoreTileStamp(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kRestore) { movemLPredec(d0a0a1(), sp()); }
    VX_STEP(kRestore + 3) { moveWEa(var(kMapRowBytes), D(1)); }
    TILES_STAMP_ROW(kRestore + 5, A(1), A(0))
    TILES_STAMP_ROW(kRestore + 25, A(1), A(0))
    TILES_STAMP_ROW(kRestore + 45, A(1), A(0))
    VX_STEP(kRestore + 65) { movemLPostinc(sp(), d0a0a1()); }
    VX_STEP(kRestore + 67) { VX_RETURN; }
    VX_END;
}

// A stamp (or saved cells) into the map: A0 the nine words, A1 the top-left cell, which becomes
// the object's anchor whether or not its own word is written.
void applyTileStamp(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kApply) { movemLPredec(d0a0a1(), sp()); }
    VX_STEP(kApply + 3) { moveWEa(var(kMapRowBytes), D(1)); }
    TILES_STAMP_CELL(kApply + 5, A(0), A(1), 0)
    VX_STEP(kApply + 11) {
        if (cellInMap(A(1).getLong())) bsetB(kObjectAnchorBit, eaIndirect(A(1)));
    }
    TILES_STAMP_CELL(kApply + 13, A(0), A(1), 2)
    TILES_STAMP_CELL(kApply + 19, A(0), A(1), 4)
    VX_STEP(kApply + 25) { addaWEa(D(1), A(1)); }
    TILES_STAMP_ROW(kApply + 27, A(0), A(1))
    TILES_STAMP_ROW(kApply + 47, A(0), A(1))
    VX_STEP(kApply + 67) { movemLPostinc(sp(), d0a0a1()); }
    VX_STEP(kApply + 69) { VX_RETURN; }
    VX_END;
}

// The list of the class in D0 (bits 3-5) searched for the record keyed by the cell at A0 + D4.w;
// A1 = that record, or the null record with its first long cleared. Z is set either way.
void findMapObjectAt(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kFind) { movemLPredec(ranges(D(0), D(0), D(5), D(7), A(0), A(0)), sp()); }
    TILES_CELL_KEY(kFind + 3)
    VX_STEP(kFind + 23) { andWImm(kTileClassMask, D(0)); }
    VX_STEP(kFind + 25) { cmpWImm(kHazardClass, D(0)); }
    VX_STEP(kFind + 27) { if (branchTaken(kNE)) VX_JUMP(kFind + 33); }
    VX_STEP(kFind + 29) { moveaL(var(kHazardListPtr), A(1)); }
    VX_STEP(kFind + 31) { VX_JUMP(kFind + 47); }
    VX_STEP(kFind + 33) { cmpWImm(kGateClass, D(0)); }
    VX_STEP(kFind + 35) { if (branchTaken(kNE)) VX_JUMP(kFind + 41); }
    VX_STEP(kFind + 37) { moveaL(var(kGateList), A(1)); }
    VX_STEP(kFind + 39) { VX_JUMP(kFind + 47); }
    VX_STEP(kFind + 41) { cmpWImm(kSpecialClass, D(0)); }
    VX_STEP(kFind + 43) { if (branchTaken(kNE)) VX_JUMP(kFind + 63); }
    VX_STEP(kFind + 45) { moveaL(var(kSpecialTileList), A(1)); }
    VX_STEP(kFind + 47) { moveWEa(eaPostIncW(A(1)), D(5)); }
    VX_STEP(kFind + 49) { if (branchTaken(kEQ)) VX_JUMP(kFind + 63); }
    VX_STEP(kFind + 51) { moveWEa(eaPostIncW(A(1)), D(7)); }
    VX_STEP(kFind + 53) { subqW(1, D(5)); }
    VX_STEP(kFind + 55) { cmpLEa(eaIndirect(A(1)), D(6)); }
    VX_STEP(kFind + 57) { if (branchTaken(kEQ)) VX_JUMP(kFind + 67); }
    VX_STEP(kFind + 59) { addaWEa(D(7), A(1)); }
    VX_STEP(kFind + 61) { if (dbcc(kF, D(5))) VX_JUMP(kFind + 55); }
    VX_STEP(kFind + 63) { lea(var(kNullEntity), A(1)); }
    VX_STEP(kFind + 65) { clrL(eaIndirect(A(1))); }
    VX_STEP(kFind + 67) { movemLPostinc(sp(), ranges(D(0), D(0), D(5), D(7), A(0), A(0))); }
    VX_STEP(kFind + 69) { VX_RETURN; }
    VX_END;
}

// Level set-up of the object lists, in five walks: items laid into the map and counted; exits to
// other levels counted and the cells under every gate saved; hazard objects pointed at their
// scripts with their cells saved; closed gates stamped; the hazard objects' first stamps written.
void initMapObjects(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Special tiles.
    VX_STEP(kInit) { clrW(var(kLevelTotals + kTotalKind16)); }
    VX_STEP(kInit + 3) { clrW(var(kLevelTotals + kTotalKind20)); }
    VX_STEP(kInit + 5) { clrW(var(kLevelTotals + kTotalKind12)); }
    VX_STEP(kInit + 7) { clrW(var(kTallyKind16)); }
    VX_STEP(kInit + 9) { clrW(var(kTallyKind20)); }
    VX_STEP(kInit + 11) { clrW(var(kTallyKind12)); }
    TILES_WALK_START(kInit + 13, kSpecialTileList, kInit + 103)
    VX_STEP(kInit + 23) { tstL(eaIndirect(A(2))); }
    VX_STEP(kInit + 25) { if (branchTaken(kEQ)) VX_JUMP(kInit + 87); }
    TILES_RECORD_CELL(kInit + 27, A(0))
    VX_STEP(kInit + 41) { if (!cellInMap(A(0).getLong())) VX_JUMP(kInit + 87); }
    VX_STEP(kInit + 43) { moveWEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(kInit + 45) { moveW(D(0).getWord(), eaDisp16(A(2), kSpecialOriginalCell)); }
    VX_STEP(kInit + 47) { andWImm(kCellLayerAndHidden, D(0)); }
    VX_STEP(kInit + 49) { moveWEa(eaDisp16(A(2), kSpecialCell), D(1)); }
    VX_STEP(kInit + 51) { andWImm(static_cast<uint16_t>(~kCellLayerAndHidden), D(1)); }
    VX_STEP(kInit + 53) { orW(D(0).getWord(), D(1)); }
    VX_STEP(kInit + 55) { moveW(D(1).getWord(), eaDisp16(A(2), kSpecialCell)); }
    VX_STEP(kInit + 57) { moveW(D(1).getWord(), eaIndirect(A(0))); }
    VX_STEP(kInit + 59) { andWImm(kTileNumberMask, D(1)); }
    VX_STEP(kInit + 61) { subWImm(kFirstSpecialTile, D(1)); }
    VX_STEP(kInit + 63) { moveaL(var(kSpecialTileKinds), A(1)); }
    VX_STEP(kInit + 65) { moveq(0, D(0)); }
    VX_STEP(kInit + 67) { moveBEa(eaIndexWord(A(1), 0, D(1).getWord()), D(0)); }
    VX_STEP(kInit + 69) { if (branchTaken(kEQ)) VX_JUMP(kInit + 87); }
    VX_STEP(kInit + 71) { moveaL(var(kSpecialTileCounts), A(1)); }
    VX_STEP(kInit + 73) { moveq(0, D(2)); }
    VX_STEP(kInit + 75) { moveBEa(eaIndexWord(A(1), 0, D(1).getWord()), D(2)); }
    VX_STEP(kInit + 77) { addW(D(2).getWord(), eaIndexWord(A(5), 0, D(0).getWord())); }
    TILES_WALK_NEXT(kInit + 87, kInit + 23)
    VX_STEP(kInit + 91) { moveWEa(var(kTallyKind16), var(kLevelTotals + kTotalKind16)); }
    VX_STEP(kInit + 93) { moveWEa(var(kTallyKind20), var(kLevelTotals + kTotalKind20)); }
    VX_STEP(kInit + 95) { moveWEa(var(kTallyKind12), var(kLevelTotals + kTotalKind12)); }
    VX_STEP(kInit + 97) { clrW(var(kTallyKind16)); }
    VX_STEP(kInit + 99) { clrW(var(kTallyKind20)); }
    VX_STEP(kInit + 101) { clrW(var(kTallyKind12)); }
    // Gates: exits toward other levels counted, cells under the stamp saved.
    VX_STEP(kInit + 103) { clrW(var(kLevelTotals + kTotalOtherExits)); }
    TILES_WALK_START(kInit + 105, kGateList, kInit + 211)
    VX_STEP(kInit + 115) { tstL(eaIndirect(A(2))); }
    VX_STEP(kInit + 117) { if (branchTaken(kEQ)) VX_JUMP(kInit + 207); }
    VX_STEP(kInit + 119) { moveWEa(eaDisp16(A(2), kGateFlags), D(0)); }
    VX_STEP(kInit + 121) { if (branchTaken(kPL)) VX_JUMP(kInit + 143); }
    VX_STEP(kInit + 123) { lsrW(8, D(0)); }
    VX_STEP(kInit + 125) { andWImm(kExitIndexMask, D(0)); }
    VX_STEP(kInit + 127) { muluW(kExitEntrySize, D(0)); }
    VX_STEP(kInit + 129) { moveaL(var(kExitTablePtr), A(1)); }
    VX_STEP(kInit + 131) { moveWEa(eaIndexWord(A(1), 0, D(0).getWord()), D(0)); }
    VX_STEP(kInit + 133) { andWImm(kLetterCaseBit, D(0)); }
    VX_STEP(kInit + 135) { subWImm(kLetterA, D(0)); }
    VX_STEP(kInit + 137) { cmpWEa(var(kLevelIndex), D(0)); }
    VX_STEP(kInit + 139) { if (branchTaken(kEQ)) VX_JUMP(kInit + 143); }
    VX_STEP(kInit + 141) { addqW(1, var(kLevelTotals + kTotalOtherExits)); }
    VX_STEP(kInit + 143) { moveBEa(eaDisp16(A(2), kGateStamp), D(0)); }
    VX_STEP(kInit + 145) { extW(D(0)); }
    VX_STEP(kInit + 147) { if (branchTaken(kPL)) VX_JUMP(kInit + 151); }
    VX_STEP(kInit + 149) { negW(D(0)); }
    VX_STEP(kInit + 151) { muluW(kStampSize, D(0)); }
    VX_STEP(kInit + 153) { moveaL(var(kTileStampTable), A(1)); }
    VX_STEP(kInit + 155) { addaLEa(D(0), A(1)); }
    TILES_RECORD_CELL(kInit + 157, A(0))
    VX_STEP(kInit + 171) { moveq(0, D(4)); }
    VX_STEP(kInit + 173) { moveq(2, D(2)); }
    VX_STEP(kInit + 175) { moveq(2, D(3)); }
    VX_STEP(kInit + 177) { moveWEa(eaIndexWord(A(1), 0, D(4).getWord()), D(0)); }
    VX_STEP(kInit + 179) { if (branchTaken(kMI)) VX_JUMP(kInit + 187); }
    VX_STEP(kInit + 181) { moveWEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(kInit + 183) { andWImm(kCellWithoutAnchor, D(0)); }
    VX_STEP(kInit + 185) { VX_JUMP(kInit + 189); }
    VX_STEP(kInit + 187) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(kInit + 189) { moveW(D(0).getWord(), eaIndexWord(A(2), kGateSavedCells, D(4).getWord())); }
    VX_STEP(kInit + 191) { addqL(2, A(0)); }
    VX_STEP(kInit + 193) { addqW(2, D(4)); }
    VX_STEP(kInit + 195) { if (dbcc(kF, D(3))) VX_JUMP(kInit + 177); }
    VX_STEP(kInit + 197) { addaWEa(var(kMapRowBytes), A(0)); }
    VX_STEP(kInit + 199) { subqL(6, A(0)); }
    VX_STEP(kInit + 201) { if (dbcc(kF, D(2))) VX_JUMP(kInit + 175); }
    TILES_WALK_NEXT(kInit + 207, kInit + 115)
    // Hazard objects: script pointers, entry offsets, state and the cells under them.
    TILES_WALK_START(kInit + 211, kHazardListPtr, kInit + 307)
    VX_STEP(kInit + 221) { tstL(eaIndirect(A(2))); }
    VX_STEP(kInit + 223) { if (branchTaken(kEQ)) VX_JUMP(kInit + 303); }
    VX_STEP(kInit + 225) { moveaL(var(kHazardScriptTablePtr), A(1)); }
    VX_STEP(kInit + 227) { moveq(0, D(0)); }
    VX_STEP(kInit + 229) { moveWEa(eaDisp16(A(2), kHazardScriptNumber), D(0)); }
    VX_STEP(kInit + 231) { lslL(4, D(0)); }
    VX_STEP(kInit + 233) { moveLEa(eaIndexLong(A(1), 0, D(0).getLong()), D(1)); }
    VX_STEP(kInit + 235) { addL(A(1).getLong(), D(1)); }
    VX_STEP(kInit + 237) { moveL(D(1).getLong(), eaDisp16(A(2), kHazardScriptBase)); }
    VX_STEP(kInit + 239) { moveL(D(1).getLong(), eaDisp16(A(2), kHazardScript)); }
    VX_STEP(kInit + 241) { moveLEa(eaIndexLong(A(1), 4, D(0).getLong()), D(2)); }
    VX_STEP(kInit + 243) { addL(A(1).getLong(), D(2)); }
    VX_STEP(kInit + 245) { subL(D(1).getLong(), D(2)); }
    VX_STEP(kInit + 247) { moveW(D(2).getWord(), eaDisp16(A(2), kHazardLoopEntry)); }
    VX_STEP(kInit + 249) { moveLEa(eaIndexLong(A(1), 8, D(0).getLong()), D(2)); }
    VX_STEP(kInit + 251) { addL(A(1).getLong(), D(2)); }
    VX_STEP(kInit + 253) { subL(D(1).getLong(), D(2)); }
    VX_STEP(kInit + 255) { moveW(D(2).getWord(), eaDisp16(A(2), kHazardTriggerEntry)); }
    VX_STEP(kInit + 257) { moveLEa(eaIndexLong(A(1), 12, D(0).getLong()), D(2)); }
    VX_STEP(kInit + 259) { addL(A(1).getLong(), D(2)); }
    VX_STEP(kInit + 261) { subL(D(1).getLong(), D(2)); }
    VX_STEP(kInit + 263) { moveW(D(2).getWord(), eaDisp16(A(2), kHazardAfterSpawnEntry)); }
    VX_STEP(kInit + 265) { clrW(eaDisp16(A(2), kHazardPc)); }
    VX_STEP(kInit + 267) { moveWImm(0xFFFF, eaDisp16(A(2), kHazardStamp)); }
    VX_STEP(kInit + 269) { moveWImm(1, eaDisp16(A(2), kHazardWait)); }
    TILES_RECORD_CELL(kInit + 271, A(0))
    VX_STEP(kInit + 285) { moveq(0, D(4)); }
    VX_STEP(kInit + 287) { moveq(2, D(2)); }
    VX_STEP(kInit + 289) { moveq(2, D(3)); }
    VX_STEP(kInit + 291) { moveWEa(eaPostIncW(A(0)), eaIndexWord(A(2), kHazardSavedCells, D(4).getWord())); }
    VX_STEP(kInit + 293) { addqW(2, D(4)); }
    VX_STEP(kInit + 295) { if (dbcc(kF, D(3))) VX_JUMP(kInit + 291); }
    VX_STEP(kInit + 297) { addaWEa(var(kMapRowBytes), A(0)); }
    VX_STEP(kInit + 299) { subqL(6, A(0)); }
    VX_STEP(kInit + 301) { if (dbcc(kF, D(2))) VX_JUMP(kInit + 289); }
    TILES_WALK_NEXT(kInit + 303, kInit + 221)
    // Closed gates: their stamps written.
    TILES_WALK_START(kInit + 307, kGateList, kInit + 357)
    VX_STEP(kInit + 317) { tstL(eaIndirect(A(2))); }
    VX_STEP(kInit + 319) { if (branchTaken(kEQ)) VX_JUMP(kInit + 353); }
    VX_STEP(kInit + 321) { tstB(eaDisp16(A(2), kGateStamp)); }
    VX_STEP(kInit + 323) { if (branchTaken(kMI)) VX_JUMP(kInit + 353); }
    TILES_RECORD_CELL(kInit + 325, A(1))
    VX_STEP(kInit + 339) { moveq(0, D(0)); }
    VX_STEP(kInit + 341) { moveBEa(eaDisp16(A(2), kGateStamp), D(0)); }
    VX_STEP(kInit + 343) { muluW(kStampSize, D(0)); }
    VX_STEP(kInit + 345) { moveaL(var(kTileStampTable), A(0)); }
    VX_STEP(kInit + 347) { addaLEa(D(0), A(0)); }
    VX_STEP(kInit + 349) { moveWEa(var(kMapRowBytes), D(1)); }
    VX_STEP(kInit + 351) { VX_CALL(kApply); }
    TILES_WALK_NEXT(kInit + 353, kInit + 317)
    // Hazard objects: the stamp named by the operand of their script's first instruction.
    TILES_WALK_START(kInit + 357, kHazardListPtr, kInit + 411)
    VX_STEP(kInit + 367) { tstL(eaIndirect(A(2))); }
    VX_STEP(kInit + 369) { if (branchTaken(kEQ)) VX_JUMP(kInit + 407); }
    TILES_RECORD_CELL(kInit + 371, A(1))
    VX_STEP(kInit + 385) { moveaL(eaDisp16(A(2), kHazardScriptBase), A(0)); }
    VX_STEP(kInit + 387) { moveq(0, D(0)); }
    VX_STEP(kInit + 389) { moveBEa(eaDisp16(A(0), 1), D(0)); }
    VX_STEP(kInit + 391) { moveW(D(0).getWord(), eaDisp16(A(2), kHazardStamp)); }
    VX_STEP(kInit + 393) { cmpWImm(0x80, D(0)); }
    VX_STEP(kInit + 395) { if (branchTaken(kCC)) VX_JUMP(kInit + 407); }
    VX_STEP(kInit + 397) { muluW(kStampSize, D(0)); }
    VX_STEP(kInit + 399) { moveaL(var(kTileStampTable), A(0)); }
    VX_STEP(kInit + 401) { addaLEa(D(0), A(0)); }
    VX_STEP(kInit + 403) { VX_CALL(kApply); }
    TILES_WALK_NEXT(kInit + 407, kInit + 367)
    VX_STEP(kInit + 411) { VX_RETURN; }
    VX_END;
}

}  // namespace game::map
