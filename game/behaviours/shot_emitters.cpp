// Shots that make further objects every frame: line emitters that fire a line shot of a fixed
// weapon kind from where they stand, the chained shot with its row of four parts ahead, and the
// twin-spread shot with two parts behind.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order. The emitter without the off-screen test keeps its step addresses
// unused.
#include <cstdint>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/behaviours/shot_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

using namespace Sim68k;
using namespace shot_ops;

namespace {

// Fires weapon `kind` from the emitter and turns the last shot it made into a line shot; frame
// 17 once the frame delay has run out. Removed, without an effect, when its life reaches 0.
template <uint32_t e, bool checked, uint32_t kind, uint32_t lineBehaviour>
void lineEmitter(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) {
        if (checked) btstB(kShotDrawnBit, own(kEntityStateFlags));
    }
    VX_STEP(e + 3) {
        if (!checked || branchTaken(kNE)) VX_JUMP(e + 9);
    }
    VX_STEP(e + 5) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 7) { VX_RETURN; }
    VX_STEP(e + 9) { moveq(kind, D(0)); }
    VX_STEP(e + 11) { VX_CALL(entry::kFireWeaponKind); }
    VX_STEP(e + 13) { subqW(1, own(kShotEmitterFrameDelay)); }
    VX_STEP(e + 15) { if (branchTaken(kPL)) VX_JUMP(e + 19); }
    VX_STEP(e + 17) { moveWImm(17, other(kEntityFrame)); }
    VX_STEP(e + 19) { moveLImm(lineBehaviour, other(kEntityBehaviourPtr)); }
    VX_STEP(e + 21) { subqW(1, own(kShotEmitterLife)); }
    VX_STEP(e + 23) { if (branchTaken(kNE)) VX_JUMP(e + 27); }
    VX_STEP(e + 25) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 27) { VX_RETURN; }
    VX_END;
}

}  // namespace

void lineEmitterShotBehaviour(uint32_t e) {
    lineEmitter<entry::kLineEmitterShotBehaviour, true, 2, entry::kLineShotBehaviour>(e);
}
void uncheckedLineEmitterShotBehaviour(uint32_t e) {
    lineEmitter<entry::kUncheckedLineEmitterShotBehaviour, false, 38, entry::kUncheckedLineShotBehaviour>(e);
}

// One part of the row: placed at the shot, linked behind the last one (A3) and moved one more
// chain step out (D6, D7 running sums; the steps on the stack, y at 0(SP), x at 2(SP)).
#define VX_CHAIN_PART(s)                                                          \
    VX_STEP(s) { VX_CALL(entry::kPlaceImpactAtOwner); }                           \
    VX_STEP((s) + 2) { moveL(A(4).getLong(), eaDisp16(A(3), kEntityNextPart)); }  \
    VX_STEP((s) + 4) { addWEa(eaDisp16(sp(), 2), D(6)); }                         \
    VX_STEP((s) + 6) { addWEa(eaIndirect(sp()), D(7)); }                          \
    VX_STEP((s) + 8) { addW(D(6).getWord(), other(kEntityX)); }                   \
    VX_STEP((s) + 10) { addW(D(7).getWord(), other(kEntityY)); }                  \
    VX_STEP((s) + 12) { moveaL(A(4), A(3)); }

// Flies by its step and lays four parts ahead of itself, at one to four chain steps; removed
// without an effect (its +0x12 word is a chain step, not an impact selector).
void chainedShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kChainedShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveWEa(own(kEntityStepX), D(0)); }
    VX_STEP(e + 3) { addW(D(0).getWord(), own(kEntityX)); }
    VX_STEP(e + 5) { moveWEa(own(kEntityStepY), D(0)); }
    VX_STEP(e + 7) { addW(D(0).getWord(), own(kEntityY)); }
    VX_STEP(e + 9) { subqW(1, own(kEntityRange)); }
    VX_STEP(e + 11) { if (branchTaken(kPL)) VX_JUMP(e + 17); }
    VX_STEP(e + 13) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 15) { VX_RETURN; }
    VX_STEP(e + 17) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(e + 19) { moveL(A(3).getLong(), pushL()); }
    VX_STEP(e + 21) { moveW(own(kShotChainStepX).getWord(), pushW()); }
    VX_STEP(e + 23) { moveW(own(kShotChainStepY).getWord(), pushW()); }
    VX_STEP(e + 25) { moveq(0, D(6)); }
    VX_STEP(e + 27) { moveq(0, D(7)); }
    VX_STEP(e + 29) { moveaL(A(6), A(3)); }
    VX_CHAIN_PART(e + 31)
    VX_CHAIN_PART(e + 45)
    VX_CHAIN_PART(e + 59)
    VX_CHAIN_PART(e + 73)
    VX_STEP(e + 87) { moveWEa(popW(), D(6)); }
    VX_STEP(e + 89) { moveWEa(popW(), D(7)); }
    VX_STEP(e + 91) { moveaL(popL(), A(3)); }
    VX_STEP(e + 93) { moveaL(popL(), A(6)); }
    VX_STEP(e + 95) { VX_RETURN; }
    VX_END;
}

#undef VX_CHAIN_PART

// Flies by its step and places two parts behind itself, at one and two trail spacings back
// along its flight (host service slot 5); ends in its impact.
void twinSpreadShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kTwinSpreadShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveWEa(own(kEntityStepX), D(0)); }
    VX_STEP(e + 3) { addW(D(0).getWord(), own(kEntityX)); }
    VX_STEP(e + 5) { moveWEa(own(kEntityStepY), D(0)); }
    VX_STEP(e + 7) { addW(D(0).getWord(), own(kEntityY)); }
    VX_STEP(e + 9) { subqW(1, own(kEntityRange)); }
    VX_STEP(e + 11) { if (branchTaken(kPL)) VX_JUMP(e + 17); }
    VX_STEP(e + 13) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 15) { VX_JUMP(entry::kShotImpactDispatch); }
    VX_STEP(e + 17) { moveW(own(kEntityX).getWord(), pushW()); }
    VX_STEP(e + 19) { moveW(own(kEntityY).getWord(), pushW()); }
    VX_STEP(e + 21) { moveWEa(own(kShotTrailSpacing), D(0)); }
    VX_STEP(e + 23) { moveWEa(own(kEntityFacing), D(1)); }
    VX_STEP(e + 25) { moveL(A(3).getLong(), pushL()); }
    VX_STEP(e + 27) { moveaL(eaAbsLong(kServiceBase3), A(3)); }
    VX_STEP(e + 29) { jsrEa(eaDisp16(A(3), 8)); }
    VX_STEP(e + 31) { moveaL(popL(), A(3)); }
    VX_STEP(e + 33) { addW(D(0).getWord(), own(kEntityX)); }
    VX_STEP(e + 35) { addW(D(1).getWord(), own(kEntityY)); }
    VX_STEP(e + 37) { moveq(0, D(4)); }
    VX_STEP(e + 39) { moveBEa(own(kShotTrailFrameNear), D(4)); }
    VX_STEP(e + 41) { VX_CALL(entry::kPlaceEffectAtOwner); }
    VX_STEP(e + 43) { moveL(A(4).getLong(), own(kEntityNextPart)); }
    VX_STEP(e + 45) { moveWEa(eaIndirect(sp()), own(kEntityY)); }
    VX_STEP(e + 47) { moveWEa(eaDisp16(sp(), 2), own(kEntityX)); }
    VX_STEP(e + 49) { moveWEa(own(kShotTrailSpacing), D(0)); }
    VX_STEP(e + 51) { addW(D(0).getWord(), D(0)); }
    VX_STEP(e + 53) { moveWEa(own(kEntityFacing), D(1)); }
    VX_STEP(e + 55) { moveL(A(3).getLong(), pushL()); }
    VX_STEP(e + 57) { moveaL(eaAbsLong(kServiceBase3), A(3)); }
    VX_STEP(e + 59) { jsrEa(eaDisp16(A(3), 8)); }
    VX_STEP(e + 61) { moveaL(popL(), A(3)); }
    VX_STEP(e + 63) { addW(D(0).getWord(), own(kEntityX)); }
    VX_STEP(e + 65) { addW(D(1).getWord(), own(kEntityY)); }
    VX_STEP(e + 67) { moveq(0, D(4)); }
    VX_STEP(e + 69) { moveBEa(own(kShotTrailFrameFar), D(4)); }
    VX_STEP(e + 71) { moveL(A(3).getLong(), pushL()); }
    VX_STEP(e + 73) { moveaL(A(4), A(3)); }
    VX_STEP(e + 75) { VX_CALL(entry::kPlaceEffectAtOwner); }
    VX_STEP(e + 77) { moveL(A(4).getLong(), eaDisp16(A(3), kEntityNextPart)); }
    VX_STEP(e + 79) { moveaL(popL(), A(3)); }
    VX_STEP(e + 81) { moveWEa(popW(), own(kEntityY)); }
    VX_STEP(e + 83) { moveWEa(popW(), own(kEntityX)); }
    VX_STEP(e + 85) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
