// Thrown objects: one arc step (updateArcFlight, with its lift over walls while coming down),
// the arcing bomb, the bomb that bursts into eight shots, the shot that releases an eight-way
// burst where it lands, and the stationary animated shot.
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

namespace {

// The wall probe's byte is read only inside the map, and a probe point off the map finds no
// wall. Every other map probe reads an off-map cell as wall; this one does not on purpose: an
// object falling over the bottom edge would be lifted again every frame and never land.
uint32_t probeByteInsideMap(uint32_t map, uint32_t address) {
    const uint32_t rowBytes = readWord(kVariables + static_cast<uint32_t>(kMapRowBytes));
    const uint32_t rows = readWord(kVariables + static_cast<uint32_t>(kMapHeight));
    const uint32_t size = rowBytes * rows;
    if (address - map >= size) return 0;
    return readByte(address);
}

}  // namespace

// One arc step: near the ground the layer of the tile below (+1) and, facing down, the lift over
// a wall; then the flat step and the arc's vertical shift (capped at 5).
void updateArcFlight(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kUpdateArcFlight;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { cmpBImm(3, own(kEntityArcHeight)); }
    VX_STEP(e + 3) { if (branchTaken(kCC)) VX_JUMP(e + 61); }
    VX_STEP(e + 5) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(e + 7) { addqW(1, D(0)); }
    VX_STEP(e + 9) { moveW(D(0).getWord(), own(kEntityLayer)); }
    VX_STEP(e + 11) { btstB(kFacingDownBit, own(kFacingLowByte)); }
    VX_STEP(e + 13) { if (branchTaken(kEQ)) VX_JUMP(e + 61); }
    VX_STEP(e + 15) { moveWEa(own(kEntitySizeClass), D(0)); }
    VX_STEP(e + 17) { lslW(2, D(0)); }
    VX_STEP(e + 19) { lea(eaAbsLong(kSizeClassExtents), A(4)); }
    VX_STEP(e + 21) { moveWEa(eaIndexWord(A(4), 0, D(0).getWord()), D(1)); }
    VX_STEP(e + 23) { lsrW(1, D(1)); }
    VX_STEP(e + 25) { addWEa(own(kEntityX), D(1)); }
    VX_STEP(e + 27) { moveWEa(eaIndexWord(A(4), 2, D(0).getWord()), D(2)); }
    VX_STEP(e + 29) { lsrW(1, D(2)); }
    VX_STEP(e + 31) { addWEa(own(kEntityY), D(2)); }
    VX_STEP(e + 33) { subqW(4, D(2)); }
    VX_STEP(e + 35) { lsrW(4, D(2)); }
    VX_STEP(e + 37) { muluWEa(var(kMapRowBytes), D(2)); }
    VX_STEP(e + 39) { lsrW(3, D(1)); }
    VX_STEP(e + 41) { andWImm(0xFFFE, D(1)); }
    VX_STEP(e + 43) { addW(D(1).getWord(), D(2)); }
    VX_STEP(e + 45) { moveaL(var(kTileMapPtr), A(4)); }
    VX_STEP(e + 47) {
        const uint32_t map = A(4).getLong();
        moveB(probeByteInsideMap(map, addressOf(eaIndexWord(A(4), 0, D(2).getWord()))), D(0));
    }
    VX_STEP(e + 49) { andBImm(0x38, D(0)); }
    VX_STEP(e + 51) { cmpBImm(8, D(0)); }
    VX_STEP(e + 53) { if (branchTaken(kNE)) VX_JUMP(e + 61); }
    VX_STEP(e + 55) { addqB(1, own(kEntityArcSpeed)); }
    VX_STEP(e + 57) { addqB(1, own(kEntityArcHeight)); }
    VX_STEP(e + 59) { addqW(1, own(kEntityRethinkTimer)); }
    VX_STEP(e + 61) { moveWEa(own(kEntityStepX), D(0)); }
    VX_STEP(e + 63) { addW(D(0).getWord(), own(kEntityX)); }
    VX_STEP(e + 65) { moveWEa(own(kEntityStepY), D(0)); }
    VX_STEP(e + 67) { addW(D(0).getWord(), own(kEntityY)); }
    VX_STEP(e + 69) { moveBEa(own(kEntityArcSpeed), D(1)); }
    VX_STEP(e + 71) { if (branchTaken(kPL)) VX_JUMP(e + 75); }
    VX_STEP(e + 73) { negB(D(1)); }
    VX_STEP(e + 75) { cmpBImm(3, D(1)); }
    VX_STEP(e + 77) { if (branchTaken(kLT)) VX_JUMP(e + 109); }
    VX_STEP(e + 79) { moveWEa(own(kEntityStepY), D(2)); }
    VX_STEP(e + 81) { if (branchTaken(kPL)) VX_JUMP(e + 85); }
    VX_STEP(e + 83) { negW(D(2)); }
    VX_STEP(e + 85) { addqW(1, D(2)); }
    VX_STEP(e + 87) { cmpBImm(6, D(1)); }
    VX_STEP(e + 89) { if (branchTaken(kLT)) VX_JUMP(e + 93); }
    VX_STEP(e + 91) { addqW(1, D(2)); }
    VX_STEP(e + 93) { cmpWImm(5, D(2)); }
    VX_STEP(e + 95) { if (branchTaken(kCS)) VX_JUMP(e + 99); }
    VX_STEP(e + 97) { moveq(5, D(2)); }
    VX_STEP(e + 99) { tstB(own(kEntityArcSpeed)); }
    VX_STEP(e + 101) { if (branchTaken(kMI)) VX_JUMP(e + 107); }
    VX_STEP(e + 103) { subW(D(2).getWord(), own(kEntityY)); }
    VX_STEP(e + 105) { VX_RETURN; }
    VX_STEP(e + 107) { addW(D(2).getWord(), own(kEntityY)); }
    VX_STEP(e + 109) { VX_RETURN; }
    VX_END;
}

// Frames 4-7 in the air (up on the rise, down on the fall), 8 on landing; the landed phase is a
// code piece of gameMain that returns through this routine's RTS.
void arcingBombBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kArcingBombBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { cmpWImm(8, own(kEntityFrame)); }
    VX_STEP(e + 3) { if (branchTaken(kCC)) VX_JUMP(entry::kArcingBombLanded); }
    VX_STEP(e + 5) { subqB(1, own(kEntityArcHeight)); }
    VX_STEP(e + 7) { VX_CALL(entry::kUpdateArcFlight); }
    VX_STEP(e + 9) { moveWImm(4, own(kEntityLayer)); }
    VX_STEP(e + 11) { moveBEa(own(kEntityArcSpeed), D(0)); }
    VX_STEP(e + 13) { btstL(0, D(0)); }
    VX_STEP(e + 15) { if (branchTaken(kEQ)) VX_JUMP(e + 35); }
    VX_STEP(e + 17) { tstB(D(0)); }
    VX_STEP(e + 19) { if (branchTaken(kPL)) VX_JUMP(e + 29); }
    VX_STEP(e + 21) { cmpWImm(4, own(kEntityFrame)); }
    VX_STEP(e + 23) { if (branchTaken(kEQ)) VX_JUMP(e + 35); }
    VX_STEP(e + 25) { subqW(1, own(kEntityFrame)); }
    VX_STEP(e + 27) { VX_JUMP(e + 35); }
    VX_STEP(e + 29) { cmpWImm(7, own(kEntityFrame)); }
    VX_STEP(e + 31) { if (branchTaken(kEQ)) VX_JUMP(e + 35); }
    VX_STEP(e + 33) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 35) { subqB(1, own(kEntityArcSpeed)); }
    VX_STEP(e + 37) { tstB(own(kEntityArcHeight)); }
    VX_STEP(e + 39) { if (branchTaken(kNE)) VX_JUMP(entry::kArcingBombReturn); }
    VX_STEP(e + 41) { moveWImm(8, own(kEntityFrame)); }
    VX_STEP(entry::kArcingBombReturn) { VX_RETURN; }
    VX_END;
}

// Frame 10 while rising or falling, 11 over the top; in the frame of its last step it places
// effect C, fires eight shots and ends.
void eightWayBombBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kEightWayBombBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { subqB(1, own(kEntityArcHeight)); }
    VX_STEP(e + 3) { VX_CALL(entry::kUpdateArcFlight); }
    VX_STEP(e + 5) { moveBEa(own(kEntityArcSpeed), D(0)); }
    VX_STEP(e + 7) { if (branchTaken(kPL)) VX_JUMP(e + 11); }
    VX_STEP(e + 9) { negB(D(0)); }
    VX_STEP(e + 11) { cmpBImm(3, D(0)); }
    VX_STEP(e + 13) { if (branchTaken(kCS)) VX_JUMP(e + 19); }
    VX_STEP(e + 15) { moveWImm(10, own(kEntityFrame)); }
    VX_STEP(e + 17) { VX_JUMP(e + 21); }
    VX_STEP(e + 19) { moveWImm(11, own(kEntityFrame)); }
    VX_STEP(e + 21) { subqB(1, own(kEntityArcSpeed)); }
    VX_STEP(e + 23) { tstB(own(kEntityArcHeight)); }
    VX_STEP(e + 25) { if (branchTaken(kNE)) VX_JUMP(e + 37); }
    VX_STEP(e + 27) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(e + 29) { moveW(D(0).getWord(), own(kEntityLayer)); }
    VX_STEP(e + 31) { VX_CALL(entry::kSpawnEffectC); }
    VX_STEP(e + 33) { VX_CALL(entry::kSpecialEightWayFire); }
    VX_STEP(e + 35) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 37) { VX_RETURN; }
    VX_END;
}

// Frame 36 in the air, 37 for one frame after, the burst at 38, gone at 40; off screen it ends
// without a burst.
void arcBurstShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kArcBurstShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { btstB(kShotDrawnBit, own(kEntityStateFlags)); }
    VX_STEP(e + 3) { if (branchTaken(kNE)) VX_JUMP(e + 9); }
    VX_STEP(e + 5) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 7) { VX_RETURN; }
    VX_STEP(e + 9) { cmpWImm(37, own(kEntityFrame)); }
    VX_STEP(e + 11) { if (branchTaken(kCC)) VX_JUMP(e + 31); }
    VX_STEP(e + 13) { subqB(1, own(kEntityArcHeight)); }
    VX_STEP(e + 15) { if (branchTaken(kPL)) VX_JUMP(e + 21); }
    VX_STEP(e + 17) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 19) { VX_RETURN; }
    VX_STEP(e + 21) { VX_CALL(entry::kUpdateArcFlight); }
    VX_STEP(e + 23) { moveWImm(4, own(kEntityLayer)); }
    VX_STEP(e + 25) { subqB(1, own(kEntityArcSpeed)); }
    VX_STEP(e + 27) { VX_RETURN; }
    VX_STEP(e + 31) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(e + 33) { moveW(D(0).getWord(), own(kEntityLayer)); }
    VX_STEP(e + 35) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 37) { cmpWImm(38, own(kEntityFrame)); }
    VX_STEP(e + 39) { if (branchTaken(kNE)) VX_JUMP(e + 43); }
    VX_STEP(e + 41) { VX_CALL(entry::kFireEightWayBurst); }
    VX_STEP(e + 43) { cmpWImm(40, own(kEntityFrame)); }
    VX_STEP(e + 45) { if (branchTaken(kNE)) VX_JUMP(e + 49); }
    VX_STEP(e + 47) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 49) { VX_RETURN; }
    VX_END;
}

// Frames 12 and 13 alternate; it lives shotRange + 1 frames (a byte count) and ends in its impact.
void stationaryAnimatedShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kStationaryAnimatedShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 3) { cmpWImm(14, own(kEntityFrame)); }
    VX_STEP(e + 5) { if (branchTaken(kCS)) VX_JUMP(e + 9); }
    VX_STEP(e + 7) { moveWImm(12, own(kEntityFrame)); }
    VX_STEP(e + 9) { subqB(1, own(kEntityShotRange)); }
    VX_STEP(e + 11) { if (branchTaken(kMI)) VX_JUMP(e + 15); }
    VX_STEP(e + 13) { VX_RETURN; }
    VX_STEP(e + 15) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 17) { VX_JUMP(entry::kShotImpactDispatch); }
    VX_END;
}

}  // namespace game::behaviours
