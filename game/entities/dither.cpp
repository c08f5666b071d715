// Dithered drawing and freeze: an entity materialising through an eight-frame dithered freeze,
// one vanishing through a fading dithered copy from the effect pool, and the drawing of a 32-pixel
// wide frame with one of the eight dither masks' pixels removed.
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

// The update loop counts ditherLevel down from 8 and holds the entity meanwhile.
void startDitherFreeze(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8CE78) { orBImm(0x84, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x8CE7B) { moveBImm(8, eaDisp16(A(6), kEntityDitherLevel)); }
    VX_STEP(0x8CE7D) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x8CE7F) { moveq(0x77, D(1)); }
    VX_STEP(0x8CE81) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x8CE83) { moveLEa(popL(), D(1)); }
    VX_STEP(0x8CE85) { VX_RETURN; }
    VX_END;
}

// A4 := an effect-pool copy of A6 that fades out under ditherFadeOutBehaviour, and A6 leaves
// play; with the effect pool full nothing happens (A4 = nullEntity, N set).
void replaceWithDitheredCopy(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8CE90) { VX_CALL(entry::kAllocEffectEntity); }
    VX_STEP(0x8CE93) { if (branchTaken(kPL)) VX_JUMP(0x8CE97); }
    VX_STEP(0x8CE95) { VX_RETURN; }
    VX_STEP(0x8CE97) { moveWEa(eaDisp16(A(6), kEntityX), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x8CE99) { moveWEa(eaDisp16(A(6), kEntityX), eaDisp16(A(4), kEntityPrevX)); }
    VX_STEP(0x8CE9B) { moveWEa(eaDisp16(A(6), kEntityY), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x8CE9D) { moveWEa(eaDisp16(A(6), kEntityY), eaDisp16(A(4), kEntityPrevY)); }
    VX_STEP(0x8CE9F) { clrL(eaDisp16(A(4), kEntityScriptPtr)); }
    VX_STEP(0x8CEA1) { moveLImm(entry::kDitherFadeOutBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8CEA3) { clrB(eaDisp16(A(4), kEntitySide)); }
    VX_STEP(0x8CEA5) { clrB(eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8CEA7) { moveWEa(eaDisp16(A(6), kEntityFrame), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8CEA9) { moveWEa(eaDisp16(A(6), kEntitySizeClass), eaDisp16(A(4), kEntitySizeClass)); }
    VX_STEP(0x8CEAB) { moveLEa(eaDisp16(A(6), kEntityGraphicsPtr), eaDisp16(A(4), kEntityGraphicsPtr)); }
    VX_STEP(0x8CEAD) { moveBEa(eaDisp16(A(6), kEntityColour), eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x8CEAF) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8CEB1) { moveBImm(0x80, eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x8CEB3) { moveBImm(4, eaDisp16(A(4), kEntityDrawFlags)); }
    VX_STEP(0x8CEB5) { moveL(A(6).getLong(), eaDisp16(A(4), kEntityLinkedEntity)); }
    VX_STEP(0x8CEB7) { clrB(eaDisp16(A(4), kEntityDitherLevel)); }
    VX_STEP(0x8CEB9) { bclrB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8CEBB) { VX_RETURN; }
    VX_END;
}

// A6 = an active entity of size class 4 or 8, D7 = the pattern (bits 0-2). Its frame is copied to
// drawScratch with the pattern's pixels cleared (line k uses pattern row k mod 16) and drawn from
// there. Anything else draws nothing, keeps D0 and drops the caller's fill request.
void drawEntityDithered(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8CF06) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x8CF09) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8CF0B) { if (branchTaken(kEQ)) VX_JUMP(0x8CF6D); }
    VX_STEP(0x8CF0D) { moveq(32, D(6)); }
    VX_STEP(0x8CF0F) { cmpWImm(4, eaDisp16(A(6), kEntitySizeClass)); }
    VX_STEP(0x8CF11) { if (branchTaken(kEQ)) VX_JUMP(0x8CF19); }
    VX_STEP(0x8CF13) { moveq(48, D(6)); }
    VX_STEP(0x8CF15) { cmpWImm(8, eaDisp16(A(6), kEntitySizeClass)); }
    VX_STEP(0x8CF17) { if (branchTaken(kNE)) VX_JUMP(0x8CF6D); }
    VX_STEP(0x8CF19) { moveWEa(eaDisp16(A(6), kEntityFrame), D(0)); }
    VX_STEP(0x8CF1B) { lslW(4, D(0)); }
    VX_STEP(0x8CF1D) { muluW(D(6).getWord(), D(0)); }
    VX_STEP(0x8CF1F) { sccWrite(var(kBobFillRequest), 0xFF); }
    VX_STEP(0x8CF21) { moveBEa(eaDisp16(A(6), kEntityColour), var(kBobFillColour)); }
    VX_STEP(0x8CF23) { moveaL(eaDisp16(A(6), kEntityGraphicsPtr), A(2)); }
    VX_STEP(0x8CF25) { addaWImm(D(0).getWord(), A(2)); }
    VX_STEP(0x8CF27) { lea(eaAbsLong(kDrawScratch), A(0)); }
    VX_STEP(0x8CF29) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x8CF2B) { moveaL(var(kDitherMasksPtr), A(3)); }
    VX_STEP(0x8CF2D) { andWImm(7, D(7)); }
    VX_STEP(0x8CF2F) { lslW(7, D(7)); }
    VX_STEP(0x8CF31) { addaWImm(D(7).getWord(), A(3)); }
    VX_STEP(0x8CF33) { moveaL(A(3), A(1)); }
    VX_STEP(0x8CF35) { moveW(D(6).getWord(), D(7)); }
    VX_STEP(0x8CF37) { subqW(1, D(7)); }
    VX_STEP(0x8CF39) { moveW(D(7).getWord(), D(1)); }
    VX_STEP(0x8CF3B) { andWImm(15, D(1)); }
    VX_STEP(0x8CF3D) { cmpWImm(15, D(1)); }
    VX_STEP(0x8CF3F) { if (branchTaken(kNE)) VX_JUMP(0x8CF43); }
    VX_STEP(0x8CF41) { moveaL(A(1), A(3)); }
    VX_STEP(0x8CF43) { moveLEa(eaIndirect(A(3)), D(2)); }
    VX_STEP(0x8CF45) { notL(D(2)); }
    VX_STEP(0x8CF47) { lea(eaDisp16(A(3), 8), A(3)); }
    // The line's four plane longs, each ANDed with the mask.
    VX_STEP(0x8CF49) {
        for (int plane = 0; plane < 4; ++plane) {
            moveLEa(eaPostIncL(A(2)), D(3));
            andL(D(2).getLong(), D(3));
            moveL(D(3).getLong(), eaPostIncL(A(0)));
        }
    }
    VX_STEP(0x8CF4B) { if (dbcc(kF, D(7))) VX_JUMP(0x8CF39); }
    VX_STEP(0x8CF4D) { moveaL(popL(), A(2)); }
    VX_STEP(0x8CF4F) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x8CF51) { moveWEa(var(kCameraX), D(5)); }
    VX_STEP(0x8CF53) { andWImm(15, D(5)); }
    VX_STEP(0x8CF55) { addW(D(5).getWord(), D(6)); }
    VX_STEP(0x8CF57) { subWEa(var(kCameraX), D(6)); }
    VX_STEP(0x8CF59) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x8CF5B) { subWEa(var(kCameraY), D(7)); }
    VX_STEP(0x8CF5D) { moveq(0, D(0)); }
    VX_STEP(0x8CF5F) { cmpWImm(4, eaDisp16(A(6), kEntitySizeClass)); }
    VX_STEP(0x8CF61) { if (branchTaken(kNE)) VX_JUMP(0x8CF67); }
    VX_STEP(0x8CF63) { VX_CALL(entry::kDrawBob32x32); }
    VX_STEP(0x8CF65) { VX_JUMP(0x8CF69); }
    VX_STEP(0x8CF67) { VX_CALL(entry::kDrawBob32x48); }
    VX_STEP(0x8CF69) { VX_CALL(entry::kPostDrawHook); }
    VX_STEP(0x8CF6B) { VX_JUMP(0x8CF6F); }
    VX_STEP(0x8CF6D) { clrW(var(kBobFillRequest)); }
    VX_STEP(0x8CF6F) { moveaL(popL(), A(6)); }
    VX_STEP(0x8CF71) { VX_RETURN; }
    VX_END;
}

}  // namespace game::entities
