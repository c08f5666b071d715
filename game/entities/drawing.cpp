// Layered entity drawing: every active, drawable record of 0-99 bucketed by the screen row of its
// hotspot and drawn top to bottom, first the class drawn under everything, then layers 0 to 4,
// then the map overlay markers; bobs drawn meanwhile leave their tiles marked for redraw.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/entities/entities.h"
#include "game/entities/entities_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::entities {

using namespace Sim68k;

// Runs the layer pass for layer L when a drawable entity stands on it.
#define ENTITIES_LAYER_PASS(pc, layer)                                               \
    VX_STEP(pc) { btstB(layer, var(kDrawLayerMask)); }                               \
    VX_STEP((pc) + 2) { if (branchTaken(kEQ)) VX_JUMP((pc) + 8); }                   \
    VX_STEP((pc) + 4) { moveWImm(layer, var(kDrawLayer)); }                          \
    VX_STEP((pc) + 6) { VX_CALL(entry::kDrawLayerPass); }

// The set-up both passes share: empty buckets, A2 the hotspot offsets, A0/A1 the buckets, A6 and
// D6 the first record and its slot number, D3 the rows above the view, D4 the rows.
#define ENTITIES_PASS_SETUP(entryPc, pc)                                             \
    VX_STEP(entryPc) { VX_CALL(entry::kClearRowBuckets); }                           \
    VX_STEP(pc) { lea(eaAbsLong(kHotspotOffsets), A(2)); }                           \
    VX_STEP((pc) + 2) { lea(var(kDrawRowCounts), A(0)); }                            \
    VX_STEP((pc) + 4) { lea(var(kDrawRowSlots), A(1)); }                             \
    VX_STEP((pc) + 6) { lea(var(kEntityTable), A(6)); }                              \
    VX_STEP((pc) + 8) { moveq(0, D(6)); }                                            \
    VX_STEP((pc) + 10) { moveq(kRowsAboveView, D(3)); }                              \
    VX_STEP((pc) + 12) { moveWImm(kDrawRows, D(4)); }

// Buckets record A6 (slot D6) into the row of its hotspot, or into the next row down with room;
// a row outside 0-239 leaves it out. Continues at `next`.
#define ENTITIES_BUCKET(pc, next)                                                         \
    VX_STEP(pc) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(0)); }                      \
    VX_STEP((pc) + 2) { lslW(2, D(0)); }                                                  \
    VX_STEP((pc) + 4) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }                        \
    VX_STEP((pc) + 6) { addWEa(eaIndexWord(A(2), 2, D(0).getLong()), D(1)); }             \
    VX_STEP((pc) + 8) { subWEa(var(kCameraY), D(1)); }                                    \
    VX_STEP((pc) + 10) { addW(D(3).getWord(), D(1)); }                                    \
    VX_STEP((pc) + 12) { if (branchTaken(kMI)) VX_JUMP(next); }                           \
    VX_STEP((pc) + 14) { cmpW(D(4).getWord(), D(1)); }                                    \
    VX_STEP((pc) + 16) { if (branchTaken(kCC)) VX_JUMP(next); }                           \
    VX_STEP((pc) + 18) { cmpBImm(kRowSlots, eaIndexWord(A(0), 0, D(1).getLong())); }      \
    VX_STEP((pc) + 20) { if (branchTaken(kCS)) VX_JUMP((pc) + 26); }                      \
    VX_STEP((pc) + 22) { addqW(1, D(1)); }                                                \
    VX_STEP((pc) + 24) { VX_JUMP((pc) + 14); }                                            \
    VX_STEP((pc) + 26) { moveq(0, D(0)); }                                                \
    VX_STEP((pc) + 28) { moveBEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0)); }           \
    VX_STEP((pc) + 30) { addqB(1, eaIndexWord(A(0), 0, D(1).getLong())); }                \
    VX_STEP((pc) + 32) { moveW(D(1).getWord(), D(5)); }                                   \
    VX_STEP((pc) + 34) { lslW(3, D(5)); }                                                 \
    VX_STEP((pc) + 36) { addW(D(0).getWord(), D(5)); }                                    \
    VX_STEP((pc) + 38) { moveB(D(6).getLong(), eaIndexWord(A(1), 0, D(5).getLong())); }   \
    VX_STEP((pc) + 40) { addqW(1, var(kDrawQueued)); }

// The next of records 0-99.
#define ENTITIES_NEXT_RECORD(pc, loop)                                               \
    VX_STEP(pc) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }                    \
    VX_STEP((pc) + 2) { addqW(1, D(6)); }                                            \
    VX_STEP((pc) + 4) { if (dbcc(kF, D(7))) VX_JUMP(loop); }

// Host services 6 and 7: the host is told which entity A6 is being drawn.
#define ENTITIES_SERVICE(firstPc, pc, displacement)                                  \
    VX_STEP(firstPc) { movemLPredec(only(A(4)), activeStackPointer()); }             \
    VX_STEP(pc) { moveaL(eaAbsLong(kServiceBase3), A(4)); }                          \
    VX_STEP((pc) + 2) { jsrEa(eaDisp16(A(4), displacement)); }                       \
    VX_STEP((pc) + 4) { movemLPostinc(activeStackPointer(), only(A(4))); }

void drawEntitiesByLayer(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8CB6E) { sccWrite(var(kBobRestoreFlag), 0xFF); }
    VX_STEP(0x8CB71) { clrB(var(kDrawLayerMask)); }
    VX_STEP(0x8CB73) { moveWImm(0xFFFF, var(kDrawLayer)); }
    VX_STEP(0x8CB75) { VX_CALL(entry::kDrawFirstPass); }
    ENTITIES_LAYER_PASS(0x8CB77, 0)
    ENTITIES_LAYER_PASS(0x8CB7F, 1)
    ENTITIES_LAYER_PASS(0x8CB87, 2)
    ENTITIES_LAYER_PASS(0x8CB8F, 3)
    ENTITIES_LAYER_PASS(0x8CB97, 4)
    VX_STEP(0x8CB9F) { VX_CALL(entry::kDrawMapObjects); }
    VX_STEP(0x8CBA1) { clrB(var(kBobRestoreFlag)); }
    VX_STEP(0x8CBA3) { VX_RETURN; }
    // drawLayerPass: the queued records of layer drawLayer.
    ENTITIES_PASS_SETUP(0x8CBEC, 0x8CBEF)
    VX_STEP(0x8CBFD) { moveWEa(var(kDrawLayer), D(2)); }
    VX_STEP(0x8CBFF) { moveq(kScannedRecords - 1u, D(7)); }
    VX_STEP(0x8CC01) { btstB(kQueuedBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x8CC03) { if (branchTaken(kEQ)) VX_JUMP(0x8CC35); }
    VX_STEP(0x8CC05) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(2)); }
    VX_STEP(0x8CC07) { if (branchTaken(kNE)) VX_JUMP(0x8CC35); }
    VX_STEP(0x8CC09) { bclrB(kQueuedBit, eaDisp16(A(6), kEntityDrawFlags)); }
    ENTITIES_BUCKET(0x8CC0B, 0x8CC35)
    ENTITIES_NEXT_RECORD(0x8CC35, 0x8CC01)
    VX_STEP(0x8CC3B) { VX_JUMP(entry::kDrawQueuedRows); }
    // drawFirstPass: clears every record's drawn and queued bits, queues the drawable ones for
    // their layer and buckets those of the first-pass class at once.
    ENTITIES_PASS_SETUP(0x8CC80, 0x8CC83)
    VX_STEP(0x8CC91) { moveq(kScannedRecords - 1u, D(7)); }
    VX_STEP(0x8CC93) { bclrB(kDrawnBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8CC95) { bclrB(kQueuedBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x8CC97) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8CC99) { if (branchTaken(kEQ)) VX_JUMP(0x8CCDB); }
    VX_STEP(0x8CC9B) { btstB(kDrawableBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8CC9D) { if (branchTaken(kEQ)) VX_JUMP(0x8CCDB); }
    VX_STEP(0x8CC9F) { bsetB(kQueuedBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x8CCA1) { moveWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x8CCA3) { bsetB(D(0).getLong(), var(kDrawLayerMask)); }
    VX_STEP(0x8CCA5) { btstB(kFirstPassClassBit, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8CCA7) { if (branchTaken(kNE)) VX_JUMP(0x8CCAD); }
    VX_STEP(0x8CCA9) { cmpWEa(var(kDrawLayer), D(0)); }
    VX_STEP(0x8CCAB) { if (branchTaken(kNE)) VX_JUMP(0x8CCDB); }
    VX_STEP(0x8CCAD) { bsetB(7, var(kDrawLayerMask)); }
    VX_STEP(0x8CCAF) { bclrB(kQueuedBit, eaDisp16(A(6), kEntityDrawFlags)); }
    ENTITIES_BUCKET(0x8CCB1, 0x8CCDB)
    ENTITIES_NEXT_RECORD(0x8CCDB, 0x8CC93)
    // drawQueuedRows: rows 0 to 239 top to bottom, each row's slots in bucket order, until the
    // pass's queue is empty. Finished rows are left with a count of 0xFF.
    VX_STEP(0x8CD3E) { moveWEa(var(kDrawLayer), D(0)); }
    VX_STEP(0x8CD41) { btstB(D(0).getLong(), var(kDrawLayerMask)); }
    VX_STEP(0x8CD43) { if (branchTaken(kEQ)) VX_JUMP(0x8CD6D); }
    VX_STEP(0x8CD45) { clrB(var(kHitFlashDraw)); }
    VX_STEP(0x8CD47) { lea(var(kDrawRowCounts), A(0)); }
    VX_STEP(0x8CD49) { lea(var(kDrawRowSlots), A(1)); }
    VX_STEP(0x8CD4B) { moveaL(A(1), A(2)); }
    VX_STEP(0x8CD4D) { moveWImm(kDrawRows - 1u, D(6)); }
    VX_STEP(0x8CD4F) { subqB(1, eaIndirect(A(0))); }
    VX_STEP(0x8CD51) { if (branchTaken(kMI)) VX_JUMP(0x8CD65); }
    VX_STEP(0x8CD53) { moveq(0, D(0)); }
    VX_STEP(0x8CD55) { moveBEa(eaPostIncB(A(2)), D(0)); }
    VX_STEP(0x8CD57) { muluW(kEntityRecordSize, D(0)); }
    VX_STEP(0x8CD59) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x8CD5B) { addaLImm(D(0).getLong(), A(6)); }
    VX_STEP(0x8CD5D) { VX_CALL(entry::kDrawEntity); }
    VX_STEP(0x8CD5F) { subqW(1, var(kDrawQueued)); }
    VX_STEP(0x8CD61) { if (branchTaken(kEQ)) VX_JUMP(0x8CD6D); }
    VX_STEP(0x8CD63) { VX_JUMP(0x8CD4F); }
    VX_STEP(0x8CD65) { lea(eaDisp16(A(0), 1), A(0)); }
    VX_STEP(0x8CD67) { lea(eaDisp16(A(1), kRowSlots), A(1)); }
    VX_STEP(0x8CD69) { moveaL(A(1), A(2)); }
    VX_STEP(0x8CD6B) { if (dbcc(kF, D(6))) VX_JUMP(0x8CD4F); }
    VX_STEP(0x8CD6D) { VX_RETURN; }
    VX_END;
}

#undef ENTITIES_LAYER_PASS
#undef ENTITIES_PASS_SETUP
#undef ENTITIES_BUCKET
#undef ENTITIES_NEXT_RECORD

// A6 = the entity: drawn at its position less the camera (x on the buffer's 16-pixel grid) by the
// bob routine of its size class, or dithered; a pending hit flash becomes a flash draw; stateFlags
// bit 0 tells whether it was drawn. A size class beyond the nine of the table is not drawn.
void drawEntity(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    ENTITIES_SERVICE(0x8CD8C, 0x8CD8F, kSvcBeginEntityDraw)
    VX_STEP(0x8CD95) { moveW(D(6).getWord(), pushW()); }
    VX_STEP(0x8CD97) { movemLPredec(range(A(0), A(2)), activeStackPointer()); }
    VX_STEP(0x8CD99) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x8CD9B) { moveWEa(var(kCameraX), D(5)); }
    VX_STEP(0x8CD9D) { andWImm(15, D(5)); }
    VX_STEP(0x8CD9F) { addW(D(5).getWord(), D(6)); }
    VX_STEP(0x8CDA1) { subWEa(var(kCameraX), D(6)); }
    VX_STEP(0x8CDA3) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x8CDA5) { subWEa(var(kCameraY), D(7)); }
    VX_STEP(0x8CDA7) { sccWrite(var(kBobFillRequest), 0xFF); }
    VX_STEP(0x8CDA9) { moveBEa(eaDisp16(A(6), kEntityColour), var(kBobFillColour)); }
    VX_STEP(0x8CDAB) { moveWEa(eaDisp16(A(6), kEntityFrame), D(0)); }
    VX_STEP(0x8CDAD) { moveaL(eaDisp16(A(6), kEntityGraphicsPtr), A(2)); }
    VX_STEP(0x8CDAF) { bclrB(kHitFlashBit, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x8CDB1) { if (branchTaken(kEQ)) VX_JUMP(0x8CDB5); }
    VX_STEP(0x8CDB3) { sccWrite(var(kHitFlashDraw), 0xFF); }
    VX_STEP(0x8CDB5) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(1)); }
    VX_STEP(0x8CDB7) { lslW(2, D(1)); }
    VX_STEP(0x8CDB9) { lea(eaAbsLong(kSizeClassDrawTable), A(0)); }
    VX_STEP(0x8CDBB) { moveaL(eaIndexWord(A(0), 0, D(1).getLong()), A(0)); }
    VX_STEP(0x8CDBD) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x8CDBF) { btstB(kDitheredBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x8CDC1) { if (branchTaken(kEQ)) VX_JUMP(0x8CDD1); }
    VX_STEP(0x8CDC3) { clrB(var(kHitFlashDraw)); }
    VX_STEP(0x8CDC5) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x8CDC7) { moveq(0, D(7)); }
    VX_STEP(0x8CDC9) { moveBEa(eaDisp16(A(6), kEntityDitherLevel), D(7)); }
    VX_STEP(0x8CDCB) { VX_CALL(entry::kDrawEntityDithered); }
    VX_STEP(0x8CDCD) { moveWEa(popW(), D(7)); }
    VX_STEP(0x8CDCF) { VX_JUMP(0x8CDDD); }
    // Size classes run 0-8; beyond them the table reads code bytes, so such a record is treated
    // as clipped away, and its fill request must not reach a later blit.
    VX_STEP(0x8CDD1) { cmpWImm(8, eaDisp16(A(6), kEntitySizeClass)); }
    VX_STEP(0x8CDD3) { if (branchTaken(kLS)) VX_JUMP(0x8CDDB); }
    VX_STEP(0x8CDD5) { clrW(var(kBobFillRequest)); }
    VX_STEP(0x8CDD7) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(0x8CDD9) { VX_JUMP(0x8CDDD); }
    VX_STEP(0x8CDDB) { jsrEa(eaIndirect(A(0))); }
    VX_STEP(0x8CDDD) { clrB(var(kHitFlashDraw)); }
    VX_STEP(0x8CDDF) { moveaL(popL(), A(6)); }
    VX_STEP(0x8CDE1) { tstL(D(0)); }
    VX_STEP(0x8CDE3) { if (branchTaken(kNE)) VX_JUMP(0x8CDE7); }
    VX_STEP(0x8CDE5) { bsetB(kDrawnBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8CDE7) { movemLPostinc(activeStackPointer(), range(A(0), A(2))); }
    VX_STEP(0x8CDE9) { moveWEa(popW(), D(6)); }
    ENTITIES_SERVICE(0x8CDEB, 0x8CDED, kSvcEndEntityDraw)
    VX_STEP(0x8CDF3) { VX_RETURN; }
    VX_END;
}

#undef ENTITIES_SERVICE

// drawQueued := 0 and the 240 row counts := 0; D7 comes back.
void clearRowBuckets(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8CE62) { clrW(var(kDrawQueued)); }
    VX_STEP(0x8CE65) { lea(var(kDrawRowCounts), A(0)); }
    VX_STEP(0x8CE67) { moveq(0, D(6)); }
    VX_STEP(0x8CE69) { moveL(D(7).getLong(), pushL()); }
    VX_STEP(0x8CE6B) { moveq(kDrawRows / 4 - 1, D(7)); }
    VX_STEP(0x8CE6D) { moveL(D(6).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x8CE6F) { if (dbcc(kF, D(7))) VX_JUMP(0x8CE6D); }
    VX_STEP(0x8CE71) { moveLEa(popL(), D(7)); }
    VX_STEP(0x8CE73) { VX_RETURN; }
    VX_END;
}

}  // namespace game::entities
