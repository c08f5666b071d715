// The boss defeat script: the first defeat plays the first explosion sequence and brings the
// boss back in its second phase; the second plays the final destruction and lets the ending run.
// The phase flag is drawFlags bit 0.
//
// Script blocks follow one convention: entered by the script's inline-code command with A6 = the
// entity and A0 = the command word, they return in A0 the script word to go on with.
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

void bossDefeatScript(uint32_t entryAddress) {
    constexpr uint32_t f = entry::kBossPhaseFlagScript;
    constexpr uint32_t d = entry::kBossDefeatScript;
    constexpr uint32_t n = entry::kBossEnergyScript;
    VX_BEGIN(entryAddress);
    VX_STEP(f) { bsetB(kAwaitingRespawnBit, own(kEntityDrawFlags)); }
    VX_STEP(f + 3) { lea(eaAbsLong(0xA2610), A(0)); }
    VX_STEP(f + 5) { VX_RETURN; }

    VX_STEP(d) { bsetB(kAwaitingRespawnBit, own(kEntityDrawFlags)); }
    VX_STEP(d + 3) { if (branchTaken(kNE)) VX_JUMP(d + 23); }
    VX_STEP(d + 5) { VX_CALL(entry::kBossExplosionSequence); }
    VX_STEP(d + 7) { moveLImm(entry::kBossSpinnerBehaviour, own(kEntityBehaviourPtr)); }
    VX_STEP(d + 9) { moveWEa(var(kBossPhase2Energy), D(0)); }
    VX_STEP(d + 11) { moveW(D(0).getWord(), var(kBossEnergyMax)); }
    VX_STEP(d + 13) { moveB(D(0).getByte(), own(kEntityEnergy)); }
    VX_STEP(d + 15) { bclrB(kShotDyingBit, own(kEntityStateFlags)); }
    VX_STEP(d + 17) { lea(eaAbsLong(0xA2678), A(0)); }
    VX_STEP(d + 19) { VX_RETURN; }
    VX_STEP(d + 23) { moveWImm(0xFFFF, var(kBossPointX)); }
    VX_STEP(d + 25) { moveWImm(0xFFFF, var(kBossPointY)); }
    VX_STEP(d + 27) { VX_CALL(entry::kBossFinalDestructionSequence); }
    VX_STEP(d + 29) { moveBImm(0xFF, var(kEndingReady)); }
    VX_STEP(d + 31) { lea(eaAbsLong(0xA26D8), A(0)); }
    VX_STEP(d + 33) { VX_RETURN; }

    VX_STEP(n) { moveBEa(var(kBossPhase2Energy + 1), own(kEntityEnergy)); }
    VX_STEP(n + 3) { lea(eaAbsLong(0xA26B4), A(0)); }
    VX_STEP(n + 5) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
