// The end of a shot: the impact effect its selector chooses, and the first part of a multi-part
// shot taken out when a collision ends the shot.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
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

// Entered by a jump from a behaviour whose shot has just been freed; the effect routine's RTS
// returns to the behaviour's caller. Selectors 0 and 14 place nothing.
void shotImpactDispatch(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kShotImpactDispatch;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveWEa(own(kEntityImpactKind), D(0)); }
    VX_STEP(e + 3) { andWImm(14, D(0)); }
    VX_STEP(e + 5) { if (branchTaken(kEQ)) VX_JUMP(entry::kShotImpactReturn); }
    VX_STEP(e + 7) { cmpWImm(2, D(0)); }
    VX_STEP(e + 9) { if (branchTaken(kEQ)) VX_JUMP(entry::kImpactStubC); }
    VX_STEP(e + 11) { cmpWImm(4, D(0)); }
    VX_STEP(e + 13) { if (branchTaken(kEQ)) VX_JUMP(entry::kImpactStubB); }
    VX_STEP(e + 15) { cmpWImm(6, D(0)); }
    VX_STEP(e + 17) { if (branchTaken(kEQ)) VX_JUMP(entry::kImpactStubH); }
    VX_STEP(e + 19) { cmpWImm(8, D(0)); }
    VX_STEP(e + 21) { if (branchTaken(kEQ)) VX_JUMP(entry::kImpactStubA); }
    VX_STEP(e + 23) { cmpWImm(10, D(0)); }
    VX_STEP(e + 25) { if (branchTaken(kEQ)) VX_JUMP(entry::kImpactStubAOrB); }
    VX_STEP(e + 27) { cmpWImm(12, D(0)); }
    VX_STEP(e + 29) { if (branchTaken(kEQ)) VX_JUMP(entry::kImpactStubCOrH); }
    VX_STEP(entry::kShotImpactReturn) { VX_RETURN; }
    VX_END;
}

// A6 = the shot. The walk reloads the link it has just cleared, so only the first part goes:
// the parts behind it keep their flags and links. A6 and D0 come back as they were.
void endShotChain(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kEndShotChain;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(e + 3) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(e + 5) { moveLEa(own(kEntityNextPart), D(0)); }
    VX_STEP(e + 7) { if (branchTaken(kEQ)) VX_JUMP(e + 19); }
    VX_STEP(e + 9) { moveaL(D(0), A(6)); }
    VX_STEP(e + 11) { clrB(own(kEntityStateFlags)); }
    VX_STEP(e + 13) { clrL(own(kEntityNextPart)); }
    VX_STEP(e + 15) { moveLEa(own(kEntityNextPart), D(0)); }
    VX_STEP(e + 17) { if (branchTaken(kNE)) VX_JUMP(e + 9); }
    VX_STEP(e + 19) { moveLEa(popL(), D(0)); }
    VX_STEP(e + 21) { moveaL(popL(), A(6)); }
    VX_STEP(e + 23) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
