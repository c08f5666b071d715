// Wide entities (size class 4, two cells wide) against the map: a 32 by 16 box whose blocked
// cells on each side select a collision word from tables of the game image, a facing rule for
// the ambiguous vertical words, a second pass after the slide, and touchCellsUnderWideBox, which
// shows the tile callback every cell under such a box.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order. The four probes are entered through wideProbeRoutes at the code that
// follows each one's tables. Probes go through guardedProbe, so cells beyond the map block
// without reaching the tile callback and never count as ramps.
#include <atomic>
#include <cstdint>

#include "game/map/collision_steps.h"
#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "game/routine_ops.h"
#include "runtime/dispatch.h"
#include "runtime/log.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::map {

using namespace Sim68k;

namespace {

LogOnce badRouteSaid;

// True when an instruction of this routine starts at `target`, the route read from
// wideProbeRoutes. Any other address acts like an empty slot: no probe runs; the first one is
// logged.
bool isProbeRoute(uint32_t target) {
    if (target < kMemorySize && labelSlots.get(target >> 1) != kNoLabel &&
        inCurrentRoutine(static_cast<int32_t>(target))) {
        return true;
    }
    if (badRouteSaid.first()) {
        logMessage("wideProbeRoutes leads to 0x%06X, which is no instruction of its routine: no probe",
                   static_cast<unsigned>(target));
    }
    return false;
}

}  // namespace

// One probe of the cell (D6, D7) = A0 + D4: a blocked cell sets `bit` of the index in D1.
#define MAP_WIDE_PROBE(pc, bit)                                                         \
    VX_STEP(pc) { VX_CALL(entry::kGuardedProbe); }                                      \
    VX_STEP((pc) + 2) { tstW(D(0)); }                                                   \
    VX_STEP((pc) + 4) { if (branchTaken(kPL)) VX_JUMP((pc) + 8); }                      \
    VX_STEP((pc) + 6) { bsetL(bit, D(1)); }

// Runs the probe of the direction in D0 (4 or 8 for the horizontal side, 1 or 2 for the
// vertical one) through wideProbeRoutes; its collision word comes back in D1, 0 when the table
// leads nowhere.
#define MAP_WIDE_ROUTE(pc)                                                              \
    VX_STEP(pc) { moveq(0, D(1)); }                                                     \
    VX_STEP((pc) + 2) { addWEa(D(0), D(0)); }                                           \
    VX_STEP((pc) + 4) { addWEa(D(0), D(0)); }                                           \
    VX_STEP((pc) + 6) { moveaL(eaPcIndex(D(0).getWord(), kWideProbeRoutes), A(0)); }                         \
    VX_STEP((pc) + 8) {                                                                 \
        if (isProbeRoute(A(0).getLong()))        \
            VX_CALL(A(0).getLong());                                                    \
    }

// The ramp check of a vertical probe: the cell right of the probe column on row D7 (set by the
// caller) sets the ramp flag. Eleven steps.
#define MAP_WIDE_RAMP_CHECK(pc, noRamp)                                                 \
    VX_STEP(pc) { cmpWEa(var(kMapWidth), D(6)); }                                       \
    VX_STEP((pc) + 2) { if (branchTaken(kCC)) VX_JUMP(noRamp); }                        \
    VX_STEP((pc) + 4) { cmpWEa(var(kMapHeight), D(7)); }                                \
    VX_STEP((pc) + 6) { if (branchTaken(kCC)) VX_JUMP(noRamp); }                        \
    VX_STEP((pc) + 8) { VX_CALL(kWideBaseCell); }                                       \
    VX_STEP((pc) + 10) { moveBEa(eaIndirect(A(0)), D(0)); }                             \
    VX_STEP((pc) + 12) { andBImm(kTileClassMask, D(0)); }                               \
    VX_STEP((pc) + 14) { cmpBImm(kRampClass, D(0)); }                                   \
    VX_STEP((pc) + 16) { if (branchTaken(kNE)) VX_JUMP(noRamp); }                       \
    VX_STEP((pc) + 18) { bsetB(kOnRampBit, eaDisp16(A(6), kEntityStateFlags)); }

namespace {

constexpr uint32_t kWidePass = 0x9171F;       // both sides' probes for the motion code in D2
constexpr uint32_t kWideLookUp = 0x91747;     // D1 := the long of the table at A4 for index D1
constexpr uint32_t kWideBaseCell = 0x9174F;   // A0 := the cell (D6, D7)
constexpr uint32_t kWideVerticalCommon = 0x91879;

}  // namespace

// A6 = entity, A3 = tile callback: the 32 by 16 box from (x, y + 16), in two passes.
void collideSizeClass4WithMap(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x916A2) { clrB(eaDisp16(A(6), kEntityWallProbeBits)); }
    VX_STEP(0x916A5) { moveq(0, D(5)); }
    VX_STEP(0x916A7) { moveq(0, D(2)); }
    VX_STEP(0x916A9) { moveBEa(eaDisp16(A(6), kEntityMotionBits), D(2)); }
    VX_STEP(0x916AB) { if (branchTaken(kNE)) VX_JUMP(0x916B3); }
    VX_STEP(0x916AD) { moveBEa(eaDisp16(A(6), kEntityContactBits), D(5)); }
    VX_STEP(0x916AF) { swap(D(5)); }
    VX_STEP(0x916B1) { VX_JUMP(entry::kSlideAlongBlockedEdges); }
    // First pass; its corner bits are masked by the motion code.
    VX_STEP(0x916B3) { addWImm(16, eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x916B5) { addWImm(16, eaDisp16(A(6), kEntityPrevY)); }
    VX_STEP(0x916B7) { VX_CALL(kWidePass); }
    VX_STEP(0x916B9) { moveq(15, D(0)); }
    VX_STEP(0x916BB) { andW(D(2).getWord(), D(0)); }
    VX_STEP(0x916BD) { moveBEa(eaPcIndex(D(0).getWord(), kWideSlideMaskFirst), D(0)); }
    VX_STEP(0x916BF) { andB(D(0).getByte(), D(5)); }
    VX_STEP(0x916C1) { subWImm(16, eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x916C3) { subWImm(16, eaDisp16(A(6), kEntityPrevY)); }
    VX_STEP(0x916C5) { clrB(eaDisp16(A(6), kEntityWallProbeBits)); }
    VX_STEP(0x916C7) { VX_CALL(entry::kSlideAlongBlockedEdges); }
    VX_STEP(0x916C9) { tstL(D(5)); }
    VX_STEP(0x916CB) { if (branchTaken(kEQ)) VX_JUMP(0x916FB); }
    // Second pass, for the move that is left after the slide and snap: contacts only.
    VX_STEP(0x916CD) { moveq(0, D(2)); }
    VX_STEP(0x916CF) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x916D1) { cmpWEa(eaDisp16(A(6), kEntityPrevX), D(0)); }
    VX_STEP(0x916D3) { if (branchTaken(kGE)) VX_JUMP(0x916D7); }
    VX_STEP(0x916D5) { bsetL(2, D(2)); }
    VX_STEP(0x916D7) { cmpWEa(eaDisp16(A(6), kEntityPrevX), D(0)); }
    VX_STEP(0x916D9) { if (branchTaken(kLE)) VX_JUMP(0x916DD); }
    VX_STEP(0x916DB) { bsetL(3, D(2)); }
    VX_STEP(0x916DD) { moveWEa(eaDisp16(A(6), kEntityY), D(0)); }
    VX_STEP(0x916DF) { cmpWEa(eaDisp16(A(6), kEntityPrevY), D(0)); }
    VX_STEP(0x916E1) { if (branchTaken(kGE)) VX_JUMP(0x916E5); }
    VX_STEP(0x916E3) { bsetL(0, D(2)); }
    VX_STEP(0x916E5) { cmpWEa(eaDisp16(A(6), kEntityPrevY), D(0)); }
    VX_STEP(0x916E7) { if (branchTaken(kLE)) VX_JUMP(0x916EB); }
    VX_STEP(0x916E9) { bsetL(1, D(2)); }
    VX_STEP(0x916EB) { moveB(D(2).getByte(), eaDisp16(A(6), kEntityMotionBits)); }
    VX_STEP(0x916ED) { addWImm(16, eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x916EF) { addWImm(16, eaDisp16(A(6), kEntityPrevY)); }
    VX_STEP(0x916F1) { VX_CALL(kWidePass); }
    VX_STEP(0x916F3) { subWImm(16, eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x916F5) { subWImm(16, eaDisp16(A(6), kEntityPrevY)); }
    VX_STEP(0x916F7) { clrW(D(5)); }
    VX_STEP(0x916F9) { VX_JUMP(entry::kSlideAlongBlockedEdges); }
    VX_STEP(0x916FB) { VX_RETURN; }
    // The pass: D5 := the horizontal side's word, ORed with the vertical side's.
    VX_STEP(0x9171F) { moveq(0, D(5)); }
    VX_STEP(0x91721) { moveq(kDirLeft | kDirRight, D(0)); }
    VX_STEP(0x91723) { andB(D(2).getByte(), D(0)); }
    VX_STEP(0x91725) { if (branchTaken(kEQ)) VX_JUMP(0x91733); }
    MAP_WIDE_ROUTE(0x91727)
    VX_STEP(0x91731) { moveL(D(1).getLong(), D(5)); }
    VX_STEP(0x91733) { moveq(kDirUp | kDirDown, D(0)); }
    VX_STEP(0x91735) { andB(D(2).getByte(), D(0)); }
    VX_STEP(0x91737) { if (branchTaken(kEQ)) VX_JUMP(0x91745); }
    MAP_WIDE_ROUTE(0x91739)
    VX_STEP(0x91743) { orL(D(1).getLong(), D(5)); }
    VX_STEP(0x91745) { VX_RETURN; }
    VX_STEP(0x91747) { addWEa(D(1), D(1)); }
    VX_STEP(0x91749) { addWEa(D(1), D(1)); }
    VX_STEP(0x9174B) { moveLEa(eaIndexWord(A(4), 0, D(1).getWord()), D(1)); }
    VX_STEP(0x9174D) { VX_RETURN; }
    MAP_BASE_CELL(0x9174F)
    VX_STEP(0x9175B) { VX_RETURN; }
    // Upward probe: the columns of prevX on row(y + 16), two or three by its alignment.
    VX_STEP(0x91852) { moveWEa(eaDisp16(A(6), kEntityPrevX), D(6)); }
    VX_STEP(0x91855) { lsrW(4, D(6)); }
    VX_STEP(0x91857) { addqW(1, D(6)); }
    VX_STEP(0x91859) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x9185B) { lsrW(4, D(7)); }
    VX_STEP(0x9185D) { addqW(1, D(7)); }
    MAP_WIDE_RAMP_CHECK(0x9185F, 0x91873)
    VX_STEP(0x91873) { lea(eaAbsLong(kWideUpResultsTwoCells), A(4)); }
    VX_STEP(0x91875) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x91877) { lsrW(4, D(7)); }
    VX_STEP(0x91879) { moveq(0, D(1)); }
    VX_STEP(0x9187B) { moveWEa(eaDisp16(A(6), kEntityPrevX), D(6)); }
    VX_STEP(0x9187D) { lsrW(4, D(6)); }
    VX_STEP(0x9187F) { VX_CALL(kWideBaseCell); }
    VX_STEP(0x91881) { moveq(0, D(4)); }
    MAP_WIDE_PROBE(0x91883, 2)
    VX_STEP(0x9188B) { addqW(1, D(6)); }
    VX_STEP(0x9188D) { moveq(2, D(4)); }
    MAP_WIDE_PROBE(0x9188F, 1)
    VX_STEP(0x91897) { moveWEa(eaDisp16(A(6), kEntityPrevX), D(0)); }
    VX_STEP(0x91899) { andWImm(15, D(0)); }
    VX_STEP(0x9189B) { if (branchTaken(kEQ)) VX_JUMP(0x918AB); }
    VX_STEP(0x9189D) { addqW(1, D(6)); }
    VX_STEP(0x9189F) { moveq(4, D(4)); }
    MAP_WIDE_PROBE(0x918A1, 0)
    VX_STEP(0x918A9) { lea(eaDisp16(A(4), 32), A(4)); }
    VX_STEP(0x918AB) { VX_CALL(kWideLookUp); }
    VX_STEP(0x918AD) { tstW(D(1)); }
    VX_STEP(0x918AF) { if (branchTaken(kPL)) VX_JUMP(0x918D1); }
    // The facing rule: left or right as the entity faces, else toward the nearer cell edge.
    VX_STEP(0x918B3) { btstB(2, eaDisp16(A(6), kEntityFacing + 1)); }
    VX_STEP(0x918B5) { if (branchTaken(kEQ)) VX_JUMP(0x918BB); }
    VX_STEP(0x918B7) { moveWImm(kDirLeft, D(1)); }
    VX_STEP(0x918B9) { VX_JUMP(0x918D1); }
    VX_STEP(0x918BB) { btstB(3, eaDisp16(A(6), kEntityFacing + 1)); }
    VX_STEP(0x918BD) { if (branchTaken(kEQ)) VX_JUMP(0x918C3); }
    VX_STEP(0x918BF) { moveWImm(kDirRight, D(1)); }
    VX_STEP(0x918C1) { VX_JUMP(0x918D1); }
    VX_STEP(0x918C3) { moveWEa(eaDisp16(A(6), kEntityPrevX), D(0)); }
    VX_STEP(0x918C5) { andWImm(15, D(0)); }
    VX_STEP(0x918C7) { cmpWImm(8, D(0)); }
    VX_STEP(0x918C9) { if (branchTaken(kCS)) VX_JUMP(0x918CF); }
    VX_STEP(0x918CB) { moveWImm(kDirRight, D(1)); }
    VX_STEP(0x918CD) { VX_JUMP(0x918D1); }
    VX_STEP(0x918CF) { moveWImm(kDirLeft, D(1)); }
    VX_STEP(0x918D1) { VX_RETURN; }
    // Downward probe: as the upward one on the row below, the ramp checked on the row above.
    VX_STEP(0x9192A) { moveWEa(eaDisp16(A(6), kEntityPrevX), D(6)); }
    VX_STEP(0x9192D) { lsrW(4, D(6)); }
    VX_STEP(0x9192F) { addqW(1, D(6)); }
    VX_STEP(0x91931) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x91933) { lsrW(4, D(7)); }
    MAP_WIDE_RAMP_CHECK(0x91935, 0x91949)
    VX_STEP(0x91949) { lea(eaAbsLong(kWideDownResultsTwoCells), A(4)); }
    VX_STEP(0x9194B) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x9194D) { lsrW(4, D(7)); }
    VX_STEP(0x9194F) { addqW(1, D(7)); }
    VX_STEP(0x91951) { VX_JUMP(kWideVerticalCommon); }
    // Leftward probe: column col(x), the rows of prevY + 16.
    VX_STEP(0x919D0) { moveq(0, D(1)); }
    VX_STEP(0x919D3) { lea(eaAbsLong(kWideLeftResultsOneCell), A(4)); }
    VX_STEP(0x919D5) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x919D7) { lsrW(4, D(6)); }
    VX_STEP(0x919D9) { moveWEa(eaDisp16(A(6), kEntityPrevY), D(7)); }
    VX_STEP(0x919DB) { lsrW(4, D(7)); }
    VX_STEP(0x919DD) { VX_CALL(kWideBaseCell); }
    VX_STEP(0x919DF) { moveq(0, D(4)); }
    MAP_WIDE_PROBE(0x919E1, 0)
    VX_STEP(0x919E9) { moveWEa(eaDisp16(A(6), kEntityPrevY), D(0)); }
    VX_STEP(0x919EB) { andWImm(15, D(0)); }
    VX_STEP(0x919ED) { if (branchTaken(kEQ)) VX_JUMP(0x919FD); }
    VX_STEP(0x919EF) { moveWEa(var(kMapRowBytes), D(4)); }
    VX_STEP(0x919F1) { addqW(1, D(7)); }
    MAP_WIDE_PROBE(0x919F3, 1)
    VX_STEP(0x919FB) { lea(eaDisp16(A(4), 16), A(4)); }
    VX_STEP(0x919FD) { VX_JUMP(kWideLookUp); }
    // Rightward probe: the column holding x + 31, the rows of prevY + 16.
    VX_STEP(0x91A24) { moveq(0, D(1)); }
    VX_STEP(0x91A27) { lea(eaAbsLong(kWideRightResultsOneCell), A(4)); }
    VX_STEP(0x91A29) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x91A2B) { lsrW(4, D(6)); }
    VX_STEP(0x91A2D) { moveWEa(eaDisp16(A(6), kEntityPrevY), D(7)); }
    VX_STEP(0x91A2F) { lsrW(4, D(7)); }
    VX_STEP(0x91A31) { VX_CALL(kWideBaseCell); }
    VX_STEP(0x91A33) { moveq(2, D(4)); }
    VX_STEP(0x91A35) { addqW(1, D(6)); }
    VX_STEP(0x91A37) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x91A39) { andWImm(15, D(0)); }
    VX_STEP(0x91A3B) { if (branchTaken(kEQ)) VX_JUMP(0x91A41); }
    VX_STEP(0x91A3D) { addqW(2, D(4)); }
    VX_STEP(0x91A3F) { addqW(1, D(6)); }
    MAP_WIDE_PROBE(0x91A41, 0)
    VX_STEP(0x91A49) { moveWEa(eaDisp16(A(6), kEntityPrevY), D(0)); }
    VX_STEP(0x91A4B) { andWImm(15, D(0)); }
    VX_STEP(0x91A4D) { if (branchTaken(kEQ)) VX_JUMP(0x91A5D); }
    VX_STEP(0x91A4F) { addWEa(var(kMapRowBytes), D(4)); }
    VX_STEP(0x91A51) { addqW(1, D(7)); }
    MAP_WIDE_PROBE(0x91A53, 1)
    VX_STEP(0x91A5B) { lea(eaDisp16(A(4), 16), A(4)); }
    VX_STEP(0x91A5D) { VX_JUMP(kWideLookUp); }
    // touchCellsUnderWideBox: a player's side only; the callback's answers are not used.
    VX_STEP(0x91A88) { tstB(eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x91A8B) { if (branchTaken(kPL)) VX_JUMP(0x91AD3); }
    VX_STEP(0x91A8D) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x91A8F) { addWImm(16, D(7)); }
    VX_STEP(0x91A91) { lsrW(4, D(7)); }
    VX_STEP(0x91A93) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x91A95) { lsrW(4, D(6)); }
    VX_STEP(0x91A97) { VX_CALL(kWideBaseCell); }
    VX_STEP(0x91A99) { moveq(0, D(4)); }
    VX_STEP(0x91A9B) { VX_CALL(entry::kGuardedProbe); }
    VX_STEP(0x91A9D) { addqW(1, D(6)); }
    VX_STEP(0x91A9F) { moveq(2, D(4)); }
    VX_STEP(0x91AA1) { VX_CALL(entry::kGuardedProbe); }
    VX_STEP(0x91AA3) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x91AA5) { andWImm(15, D(0)); }
    VX_STEP(0x91AA7) { if (branchTaken(kEQ)) VX_JUMP(0x91AAF); }
    VX_STEP(0x91AA9) { addqW(1, D(6)); }
    VX_STEP(0x91AAB) { moveq(4, D(4)); }
    VX_STEP(0x91AAD) { VX_CALL(entry::kGuardedProbe); }
    VX_STEP(0x91AAF) { moveWEa(eaDisp16(A(6), kEntityY), D(0)); }
    VX_STEP(0x91AB1) { andWImm(15, D(0)); }
    VX_STEP(0x91AB3) { if (branchTaken(kEQ)) VX_JUMP(0x91AD3); }
    VX_STEP(0x91AB5) { addqW(1, D(7)); }
    VX_STEP(0x91AB7) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x91AB9) { lsrW(4, D(6)); }
    VX_STEP(0x91ABB) { VX_CALL(kWideBaseCell); }
    VX_STEP(0x91ABD) { moveq(0, D(4)); }
    VX_STEP(0x91ABF) { VX_CALL(entry::kGuardedProbe); }
    VX_STEP(0x91AC1) { addqW(1, D(6)); }
    VX_STEP(0x91AC3) { moveq(2, D(4)); }
    VX_STEP(0x91AC5) { VX_CALL(entry::kGuardedProbe); }
    VX_STEP(0x91AC7) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x91AC9) { andWImm(15, D(0)); }
    VX_STEP(0x91ACB) { if (branchTaken(kEQ)) VX_JUMP(0x91AD3); }
    VX_STEP(0x91ACD) { addqW(1, D(6)); }
    VX_STEP(0x91ACF) { moveq(4, D(4)); }
    VX_STEP(0x91AD1) { VX_CALL(entry::kGuardedProbe); }
    VX_STEP(0x91AD3) { VX_RETURN; }
    VX_END;
}

#undef MAP_WIDE_RAMP_CHECK
#undef MAP_WIDE_ROUTE
#undef MAP_WIDE_PROBE

}  // namespace game::map
