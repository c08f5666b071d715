// Small script blocks: the entity starts dying (no more collisions), an activation target counts
// its activation for the player who destroyed it, and the entity turns to face one of the eight
// directions with the matching frame.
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

namespace {

RegisterList d0d1a0() { return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)), makeSingleRegister(A(0)))); }

template <uint32_t c, uint32_t goOn>
void startDying(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(c) { bsetB(kShotDyingBit, own(kEntityStateFlags)); }
    VX_STEP(c + 3) { lea(eaAbsLong(goOn), A(0)); }
    VX_STEP(c + 5) { VX_RETURN; }
    VX_END;
}

template <uint32_t c, uint16_t facing, uint16_t frame>
void face(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(c) { moveWImm(facing, own(kEntityFacing)); }
    VX_STEP(c + 3) { moveWImm(frame, own(kEntityFrame)); }
    VX_STEP(c + 5) { lea(eaAbsLong(c + 0x12), A(0)); }
    VX_STEP(c + 7) { VX_RETURN; }
    VX_END;
}

}  // namespace

void startDyingScriptA(uint32_t e) { startDying<entry::kStartDyingScriptA, 0xA05AA>(e); }
void startDyingScriptB(uint32_t e) { startDying<entry::kStartDyingScriptB, 0xA0664>(e); }
void startDyingScriptC(uint32_t e) { startDying<entry::kStartDyingScriptC, 0xA06B4>(e); }

void faceUpScript(uint32_t e) { face<entry::kFaceUpScript, 1, 2>(e); }
void faceUpRightScript(uint32_t e) { face<entry::kFaceUpRightScript, 9, 7>(e); }
void faceRightScript(uint32_t e) { face<entry::kFaceRightScript, 8, 12>(e); }
void faceDownRightScript(uint32_t e) { face<entry::kFaceDownRightScript, 10, 17>(e); }
void faceDownScript(uint32_t e) { face<entry::kFaceDownScript, 2, 22>(e); }
void faceDownLeftScript(uint32_t e) { face<entry::kFaceDownLeftScript, 6, 27>(e); }
void faceLeftScript(uint32_t e) { face<entry::kFaceLeftScript, 4, 32>(e); }
void faceUpLeftScript(uint32_t e) { face<entry::kFaceUpLeftScript, 5, 37>(e); }

// Two blocks. The first counts one activation for the side held in the high byte of
// controlMode, unless the target's previous animation was 2; registerActivation works out the
// amount it credits itself. The second starts animation 1 by the set-animation sequence, whose
// scriptPtr the returned continuation then replaces.
void registerActivationScript(uint32_t entryAddress) {
    constexpr uint32_t c = entry::kCountActivationScript;
    constexpr uint32_t t = entry::kCountActivationTail;
    constexpr uint32_t s = entry::kActivationAnimScript;
    VX_BEGIN(entryAddress);
    VX_STEP(c) { cmpWImm(2, own(kEntityPrevAnimIndex)); }
    VX_STEP(c + 3) { if (branchTaken(kNE)) VX_JUMP(t); }
    VX_STEP(c + 5) { lea(eaAbsLong(0xA05D2), A(0)); }
    VX_STEP(c + 7) { VX_RETURN; }
    VX_STEP(t) { moveq(0, D(0)); }
    VX_STEP(t + 3) { moveBEa(own(kEntityControlMode), D(0)); }
    VX_STEP(t + 5) { VX_CALL(entry::kRegisterActivation); }
    VX_STEP(t + 7) { moveWImm(1, own(kEntityAnimIndex)); }
    VX_STEP(t + 9) { lea(eaAbsLong(0xA05EE), A(0)); }
    VX_STEP(t + 11) { VX_RETURN; }

    VX_STEP(s) { movemLPredec(d0d1a0(), sp()); }
    VX_STEP(s + 3) { tstL(own(kEntityAnimTablePtr)); }
    VX_STEP(s + 5) { if (branchTaken(kEQ)) VX_JUMP(s + 17); }
    VX_STEP(s + 7) { moveWEa(own(kEntityAnimIndex), own(kEntityPrevAnimIndex)); }
    VX_STEP(s + 9) { moveWImm(1, own(kEntityAnimIndex)); }
    VX_STEP(s + 11) { moveaL(own(kEntityAnimTablePtr), A(0)); }
    VX_STEP(s + 13) { addaWEa(eaDisp16(A(0), 2), A(0)); }
    VX_STEP(s + 15) { moveL(A(0).getLong(), own(kEntityScriptPtr)); }
    VX_STEP(s + 17) { movemLPostinc(sp(), d0d1a0()); }
    VX_STEP(s + 19) { lea(eaAbsLong(0xA063A), A(0)); }
    VX_STEP(s + 21) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
