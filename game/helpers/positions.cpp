// Hotspot and foot points (a position plus an offset by size class), placing one entity on
// another's hotspot, the two near-the-view tests and `otherPlayer`. Only the low words of D0 and
// D1 change.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/helpers/helpers.h"
#include "game/helpers/helpers_ops.h"
#include "game/helpers/helpers_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::helpers {

using namespace Sim68k;

// D0.w, D1.w := A6's position plus its offset of `table`; the size class is a signed index.
#define HELPERS_OFFSET_POSITION(entryPc, table)                                         \
    VX_STEP(entryPc) { moveL(A(0).getLong(), pushL()); }                                \
    VX_STEP((entryPc) + 3) { lea(eaAbsLong(table), A(0)); }                             \
    VX_STEP((entryPc) + 5) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(0)); }         \
    VX_STEP((entryPc) + 7) { addW(D(0).getWord(), D(0)); }                              \
    VX_STEP((entryPc) + 9) { addW(D(0).getWord(), D(0)); }                              \
    VX_STEP((entryPc) + 11) { moveWEa(eaIndexWord(A(0), 2, D(0).getLong()), D(1)); }    \
    VX_STEP((entryPc) + 13) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }    \
    VX_STEP((entryPc) + 15) { addWEa(eaIndirect(A(6)), D(0)); }                         \
    VX_STEP((entryPc) + 17) { addWEa(eaDisp16(A(6), kEntityY), D(1)); }                 \
    VX_STEP((entryPc) + 19) { moveaL(popL(), A(0)); }                                   \
    VX_STEP((entryPc) + 21) { VX_RETURN; }

void hotspotPosition(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_OFFSET_POSITION(0x9830A, kHotspotOffsets)
    VX_END;
}

void footPosition(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_OFFSET_POSITION(0x98398, kFootOffsets)
    VX_END;
}

#undef HELPERS_OFFSET_POSITION

// The placed entity's foot point lands on the host's hotspot.
void placeAtHotspot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9832C) { VX_CALL(entry::kHotspotPosition); }
    VX_STEP(0x9832F) { moveWEa(eaDisp16(A(4), kEntitySizeClass), D(4)); }
    VX_STEP(0x98331) { VX_CALL(entry::kSubtractFootOffset); }
    VX_STEP(0x98333) { moveW(D(0).getWord(), eaIndirect(A(4))); }
    VX_STEP(0x98335) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x98337) { VX_RETURN; }
    VX_END;
}

// D0.w, D1.w -= (or +=) the offset of `table` for the size class in D4.w. Only D4's low word is
// used as the index, and it is put back, so callers may carry another value in its upper word.
#define HELPERS_APPLY_OFFSET(entryPc, table, op)                                    \
    VX_STEP(entryPc) { moveL(A(0).getLong(), pushL()); }                            \
    VX_STEP((entryPc) + 3) { lea(eaAbsLong(table), A(0)); }                         \
    VX_STEP((entryPc) + 5) { moveW(D(4).getWord(), pushW()); }                      \
    VX_STEP((entryPc) + 7) { lslW(2, D(4)); }                                       \
    VX_STEP((entryPc) + 9) { op(eaIndexWord(A(0), 0, D(4).getLong()), D(0)); }      \
    VX_STEP((entryPc) + 11) { op(eaIndexWord(A(0), 2, D(4).getLong()), D(1)); }     \
    VX_STEP((entryPc) + 13) { moveWEa(popW(), D(4)); }                              \
    VX_STEP((entryPc) + 15) { moveaL(popL(), A(0)); }                               \
    VX_STEP((entryPc) + 17) { VX_RETURN; }

void subtractHotspotOffset(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_APPLY_OFFSET(0x98342, kHotspotOffsets, subWEa)
    VX_END;
}

void addHotspotOffset(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_APPLY_OFFSET(0x9835C, kHotspotOffsets, addWEa)
    VX_END;
}

void subtractFootOffset(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_APPLY_OFFSET(0x98376, kFootOffsets, subWEa)
    VX_END;
}

#undef HELPERS_APPLY_OFFSET

// The view tests compare (D0.w, D1.w) with the inclusive box (D6.w, D7.w) to (D6.w + width,
// D7.w + height), signed. D6 and D7 come back whole; the restore of D7 leaves N, V and C, and Z
// is then forced to the answer.
#define HELPERS_VIEW_TEST_TAIL(firstPc, width, height)                        \
    VX_STEP(firstPc) { cmpW(D(6).getWord(), D(0)); }                          \
    VX_STEP((firstPc) + 2) { if (branchTaken(kLT)) VX_JUMP((firstPc) + 28); } \
    VX_STEP((firstPc) + 4) { cmpW(D(7).getWord(), D(1)); }                    \
    VX_STEP((firstPc) + 6) { if (branchTaken(kLT)) VX_JUMP((firstPc) + 28); } \
    VX_STEP((firstPc) + 8) { addWImm((width), D(6)); }                        \
    VX_STEP((firstPc) + 10) { addWImm((height), D(7)); }                      \
    VX_STEP((firstPc) + 12) { cmpW(D(6).getWord(), D(0)); }                   \
    VX_STEP((firstPc) + 14) { if (branchTaken(kGT)) VX_JUMP((firstPc) + 28); }\
    VX_STEP((firstPc) + 16) { cmpW(D(7).getWord(), D(1)); }                   \
    VX_STEP((firstPc) + 18) { if (branchTaken(kGT)) VX_JUMP((firstPc) + 28); }\
    VX_STEP((firstPc) + 20) { moveWEa(popW(), D(6)); }                        \
    VX_STEP((firstPc) + 22) { moveWEa(popW(), D(7)); }                        \
    VX_STEP((firstPc) + 24) { oriCcr(kFlagZ); }                               \
    VX_STEP((firstPc) + 26) { VX_RETURN; }                                    \
    VX_STEP((firstPc) + 28) { moveWEa(popW(), D(6)); }                        \
    VX_STEP((firstPc) + 30) { moveWEa(popW(), D(7)); }                        \
    VX_STEP((firstPc) + 32) { andiCcr(0xFF & ~kFlagZ); }                      \
    VX_STEP((firstPc) + 34) { VX_RETURN; }

// Columns from three cells left of the view to cameraX >> 4 plus 19, rows from three above it to
// cameraY >> 4 plus 11.
void isCellNearView(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9845A) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x9845D) { moveW(D(6).getWord(), pushW()); }
    VX_STEP(0x9845F) { moveWEa(var(kCameraX), D(6)); }
    VX_STEP(0x98461) { lsrW(4, D(6)); }
    VX_STEP(0x98463) { subqW(3, D(6)); }
    VX_STEP(0x98465) { moveWEa(var(kCameraY), D(7)); }
    VX_STEP(0x98467) { lsrW(4, D(7)); }
    VX_STEP(0x98469) { subqW(3, D(7)); }
    HELPERS_VIEW_TEST_TAIL(0x9846B, 22, 14)
    VX_END;
}

// The 320 by 176 view widened by 48 pixels on the left, 32 on the right, 64 above and 32 below.
void isPointNearView(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x984A2) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x984A5) { moveW(D(6).getWord(), pushW()); }
    VX_STEP(0x984A7) { moveWEa(var(kCameraX), D(6)); }
    VX_STEP(0x984A9) { subWImm(48, D(6)); }
    VX_STEP(0x984AB) { moveWEa(var(kCameraY), D(7)); }
    VX_STEP(0x984AD) { subWImm(64, D(7)); }
    HELPERS_VIEW_TEST_TAIL(0x984AF, 400, 272)
    VX_END;
}

#undef HELPERS_VIEW_TEST_TAIL

// A4 := the player that A6 is not; anything but player 1 counts as player 2's partner.
void otherPlayer(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x984EA) { lea(var(kPlayer2Entity), A(4)); }
    VX_STEP(0x984ED) { cmpaLImm(kPlayer1EntityAddress, A(6)); }
    VX_STEP(0x984EF) { if (branchTaken(kEQ)) VX_JUMP(0x984F3); }
    VX_STEP(0x984F1) { lea(var(kPlayer1Entity), A(4)); }
    VX_STEP(0x984F3) { VX_RETURN; }
    VX_END;
}

}  // namespace game::helpers
