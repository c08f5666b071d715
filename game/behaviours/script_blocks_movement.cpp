// Movement script blocks: a set distance along the facing, a sound cue, lifting an entity off
// the map levels and back, a five-way branch on routeNumber, and the hop in one of four
// directions with its silent twin.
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

// The count piece: (shotRange x 16) / twoThirds(shotSpeed) steps, 5 when either is 0; the
// count's low byte is kept, so N gives N + 1 steps up to 128 and one step from 129.
// The step piece: one step of shotSpeed along the facing.
void moveAlongFacingScript(uint32_t entryAddress) {
    constexpr uint32_t c = entry::kMoveCountScript;
    constexpr uint32_t s = entry::kMoveStepScript;
    VX_BEGIN(entryAddress);
    VX_STEP(c) { moveq(0, D(0)); }
    VX_STEP(c + 3) { moveBEa(own(kEntityShotSpeed), D(0)); }
    VX_STEP(c + 5) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(c + 7) { moveq(0, D(2)); }
    VX_STEP(c + 9) { moveBEa(own(kEntityShotRange), D(2)); }
    VX_STEP(c + 11) { lslW(4, D(2)); }
    VX_STEP(c + 13) { moveq(5, D(1)); }
    VX_STEP(c + 15) { tstW(D(0)); }
    VX_STEP(c + 17) { if (branchTaken(kEQ)) VX_JUMP(c + 27); }
    VX_STEP(c + 19) { divuW(D(0).getWord(), D(2)); }
    VX_STEP(c + 21) { tstW(D(2)); }
    VX_STEP(c + 23) { if (branchTaken(kEQ)) VX_JUMP(c + 27); }
    VX_STEP(c + 25) { moveW(D(2).getWord(), D(1)); }
    VX_STEP(c + 27) { moveB(D(1).getByte(), own(kEntityArcHeight)); }
    VX_STEP(c + 29) { lea(eaAbsLong(0xA0E40), A(0)); }
    VX_STEP(c + 31) { VX_RETURN; }

    VX_STEP(s) { moveq(0, D(0)); }
    VX_STEP(s + 3) { moveBEa(own(kEntityShotSpeed), D(0)); }
    VX_STEP(s + 5) { moveWEa(own(kEntityFacing), D(1)); }
    VX_STEP(s + 7) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(s + 9) { moveW(D(0).getWord(), own(kEntityStepX)); }
    VX_STEP(s + 11) { addW(D(0).getWord(), own(kEntityX)); }
    VX_STEP(s + 13) { moveW(D(1).getWord(), own(kEntityStepY)); }
    VX_STEP(s + 15) { addW(D(1).getWord(), own(kEntityY)); }
    VX_STEP(s + 17) { subqB(1, own(kEntityArcHeight)); }
    VX_STEP(s + 19) { if (branchTaken(kMI)) VX_JUMP(s + 25); }
    VX_STEP(s + 21) { lea(eaAbsLong(0xA0E70), A(0)); }
    VX_STEP(s + 23) { VX_RETURN; }
    VX_STEP(s + 25) { lea(eaAbsLong(0xA0E7C), A(0)); }
    VX_STEP(s + 27) { VX_RETURN; }
    VX_END;
}

void soundCueScript(uint32_t entryAddress) {
    constexpr uint32_t c = entry::kSoundCueScript;
    VX_BEGIN(entryAddress);
    VX_STEP(c) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(c + 3) { moveq(kCueSound, D(1)); }
    VX_STEP(c + 5) { VX_CALL(entry::kPlaySound); }
    VX_STEP(c + 7) { moveLEa(popL(), D(1)); }
    VX_STEP(c + 9) { lea(eaAbsLong(0xA1026), A(0)); }
    VX_STEP(c + 11) { VX_RETURN; }
    VX_END;
}

// Layer 5 lies on no map level and is no layer pass's: the entity is drawn only by the pass
// before them, if its class puts it there. The land piece takes the level under it again.
void liftOffLayerScript(uint32_t entryAddress) {
    constexpr uint32_t lift = entry::kLiftOffLayerScript;
    constexpr uint32_t land = entry::kLandOnLayerScript;
    VX_BEGIN(entryAddress);
    VX_STEP(lift) { moveWImm(5, own(kEntityLayer)); }
    VX_STEP(lift + 3) { lea(eaAbsLong(0xA127E), A(0)); }
    VX_STEP(lift + 5) { VX_RETURN; }
    VX_STEP(land) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(land + 3) { moveW(D(0).getWord(), own(kEntityLayer)); }
    VX_STEP(land + 5) { lea(eaAbsLong(0xA12A2), A(0)); }
    VX_STEP(land + 7) { VX_RETURN; }
    VX_END;
}

// routeNumber 1, 3, 5 or 7 picks its road, anything else the default; the field is used up.
void branchOnRouteNumberScript(uint32_t entryAddress) {
    constexpr uint32_t c = entry::kBranchOnRouteNumberScript;
    VX_BEGIN(entryAddress);
    VX_STEP(c) { moveWEa(own(kEntityRouteNumber), D(0)); }
    VX_STEP(c + 3) { clrW(own(kEntityRouteNumber)); }
    VX_STEP(c + 5) { cmpWImm(1, D(0)); }
    VX_STEP(c + 7) { if (branchTaken(kEQ)) VX_JUMP(c + 25); }
    VX_STEP(c + 9) { cmpWImm(3, D(0)); }
    VX_STEP(c + 11) { if (branchTaken(kEQ)) VX_JUMP(c + 29); }
    VX_STEP(c + 13) { cmpWImm(5, D(0)); }
    VX_STEP(c + 15) { if (branchTaken(kEQ)) VX_JUMP(c + 33); }
    VX_STEP(c + 17) { cmpWImm(7, D(0)); }
    VX_STEP(c + 19) { if (branchTaken(kEQ)) VX_JUMP(c + 37); }
    VX_STEP(c + 21) { lea(eaAbsLong(0xA1390), A(0)); }
    VX_STEP(c + 23) { VX_RETURN; }
    VX_STEP(c + 25) { lea(eaAbsLong(0xA139A), A(0)); }
    VX_STEP(c + 27) { VX_RETURN; }
    VX_STEP(c + 29) { lea(eaAbsLong(0xA13A4), A(0)); }
    VX_STEP(c + 31) { VX_RETURN; }
    VX_STEP(c + 33) { lea(eaAbsLong(0xA13AE), A(0)); }
    VX_STEP(c + 35) { VX_RETURN; }
    VX_STEP(c + 37) { lea(eaAbsLong(0xA13B8), A(0)); }
    VX_STEP(c + 39) { VX_RETURN; }
    VX_END;
}

namespace {

// Where a hop's pieces lie and go on, and how the two hops differ.
struct HopLayout {
    uint32_t up, right, down, left, start, frame, takeOff, step;
    uint32_t goOnStart, goOnFrame, goOnTakeOff, goOnAirborne, goOnLanded;
    bool quiet;
};

inline constexpr HopLayout kHop{entry::kHopUpScript, entry::kHopRightScript, entry::kHopDownScript,
                                entry::kHopLeftScript, entry::kHopStart, entry::kHopFrameScript,
                                entry::kHopTakeOffScript, entry::kHopStepScript,
                                0xA169A, 0xA16BA, 0xA16FE, 0xA1770, 0xA171E, false};
inline constexpr HopLayout kQuietHop{entry::kQuietHopUpScript, entry::kQuietHopRightScript,
                                     entry::kQuietHopDownScript, entry::kQuietHopLeftScript,
                                     entry::kQuietHopStart, entry::kQuietHopFrameScript,
                                     entry::kQuietHopTakeOffScript, entry::kQuietHopStepScript,
                                     0xA23F4, 0xA2416, 0xA2452, 0xA24DA, 0xA248C, true};

// Ten airborne steps of twoThirds of the entity's speed (routeSpeed on a scripted route) along
// the facing its start entry set, with an arc of height 10 and speed 5. The loud hop shows 4 x
// octant and one frame on from the fourth step, and clears motionBits; the quiet one shows
// 5 x octant + 1, one frame back from the eighth step, and turns map collision on when it lands.
template <const HopLayout& h>
void hop(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(h.up) { moveWImm(1, own(kEntityFacing)); }
    VX_STEP(h.up + 3) { VX_JUMP(h.start); }
    VX_STEP(h.right) { moveWImm(8, own(kEntityFacing)); }
    VX_STEP(h.right + 3) { VX_JUMP(h.start); }
    VX_STEP(h.down) { moveWImm(2, own(kEntityFacing)); }
    VX_STEP(h.down + 3) { VX_JUMP(h.start); }
    VX_STEP(h.left) { moveWImm(4, own(kEntityFacing)); }
    VX_STEP(h.start) { moveWImm(10, own(kHopSteps)); }
    VX_STEP(h.start + 3) { moveWEa(own(kEntitySpeed), D(0)); }
    VX_STEP(h.start + 5) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(h.start + 7) { moveWEa(own(kEntityFacing), D(1)); }
    VX_STEP(h.start + 9) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(h.start + 11) { moveW(D(0).getWord(), own(kEntityStepX)); }
    VX_STEP(h.start + 13) { moveW(D(1).getWord(), own(kEntityStepY)); }
    VX_STEP(h.start + 15) { lea(eaAbsLong(h.goOnStart), A(0)); }
    VX_STEP(h.start + 17) { VX_RETURN; }

    VX_STEP(h.frame) { moveWEa(own(kEntityFacing), D(0)); }
    VX_STEP(h.frame + 3) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(h.frame + 5) {
        if (h.quiet) {
            muluW(5, D(0));
        } else {
            lslW(2, D(0));
        }
    }
    VX_STEP(h.frame + 7) {
        if (h.quiet) addqW(1, D(0));
    }
    VX_STEP(h.frame + 9) { moveW(D(0).getWord(), own(kEntityFrame)); }
    VX_STEP(h.frame + 11) { lea(eaAbsLong(h.goOnFrame), A(0)); }
    VX_STEP(h.frame + 13) { VX_RETURN; }

    VX_STEP(h.takeOff) { moveWEa(own(kEntityFacing), D(0)); }
    VX_STEP(h.takeOff + 3) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(h.takeOff + 5) {
        if (h.quiet) {
            muluW(5, D(0));
        } else {
            lslW(2, D(0));
        }
    }
    VX_STEP(h.takeOff + 7) {
        if (h.quiet) addqW(1, D(0));
    }
    VX_STEP(h.takeOff + 9) { moveW(D(0).getWord(), own(kEntityFrame)); }
    VX_STEP(h.takeOff + 11) { moveWEa(own(kHopSteps), D(0)); }
    VX_STEP(h.takeOff + 13) { moveB(D(0).getByte(), own(kEntityArcHeight)); }
    VX_STEP(h.takeOff + 15) { lsrW(1, D(0)); }
    VX_STEP(h.takeOff + 17) { moveB(D(0).getByte(), own(kEntityArcSpeed)); }
    VX_STEP(h.takeOff + 19) {
        if (h.quiet) VX_JUMP(h.takeOff + 27);
    }
    VX_STEP(h.takeOff + 21) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(h.takeOff + 23) { moveq(kHopSound, D(1)); }
    VX_STEP(h.takeOff + 25) { VX_CALL(entry::kPlaySound); }
    VX_STEP(h.takeOff + 27) {
        if (!h.quiet) moveLEa(popL(), D(1));
    }
    VX_STEP(h.takeOff + 29) { lea(eaAbsLong(h.goOnTakeOff), A(0)); }
    VX_STEP(h.takeOff + 31) { VX_RETURN; }

    VX_STEP(h.step) { subqW(1, own(kHopSteps)); }
    VX_STEP(h.step + 3) { if (branchTaken(kMI)) VX_JUMP(h.step + 43); }
    VX_STEP(h.step + 5) { cmpWImm(h.quiet ? 2 : 6, own(kHopSteps)); }
    VX_STEP(h.step + 7) { if (branchTaken(kNE)) VX_JUMP(h.step + 11); }
    VX_STEP(h.step + 9) {
        if (h.quiet) {
            subqW(1, own(kEntityFrame));
        } else {
            addqW(1, own(kEntityFrame));
        }
    }
    VX_STEP(h.step + 11) { moveWEa(own(kEntitySpeed), D(0)); }
    VX_STEP(h.step + 13) { btstB(kRouteFollowerBit, own(kEntityBehaviourFlags)); }
    VX_STEP(h.step + 15) { if (branchTaken(kEQ)) VX_JUMP(h.step + 19); }
    VX_STEP(h.step + 17) { moveWEa(var(kRouteSpeed), D(0)); }
    VX_STEP(h.step + 19) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(h.step + 21) { moveWEa(own(kEntityFacing), D(1)); }
    VX_STEP(h.step + 23) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(h.step + 25) { moveW(D(0).getWord(), own(kEntityStepX)); }
    VX_STEP(h.step + 27) { moveW(D(1).getWord(), own(kEntityStepY)); }
    VX_STEP(h.step + 29) { VX_CALL(entry::kAirborneMotionBehaviour); }
    VX_STEP(h.step + 31) { subqB(1, own(kEntityArcSpeed)); }
    VX_STEP(h.step + 33) { subqB(1, own(kEntityArcHeight)); }
    VX_STEP(h.step + 35) {
        if (!h.quiet) clrB(own(kEntityMotionBits));
    }
    VX_STEP(h.step + 37) { lea(eaAbsLong(h.goOnAirborne), A(0)); }
    VX_STEP(h.step + 39) { VX_RETURN; }
    VX_STEP(h.step + 43) {
        if (h.quiet) bsetB(kMapCollisionBit, own(kEntityClass));
    }
    VX_STEP(h.step + 45) { lea(eaAbsLong(h.goOnLanded), A(0)); }
    VX_STEP(h.step + 47) { VX_RETURN; }
    VX_END;
}

}  // namespace

void hopInDirectionScript(uint32_t e) { hop<kHop>(e); }
void quietHopInDirectionScript(uint32_t e) { hop<kQuietHop>(e); }

}  // namespace game::behaviours
