// Music by map zone: the zone of 64 by 64 pixels under the centre of the view names a track of
// the world, which is posted to the sound driver's mailbox when it differs from the last one.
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

void updateZoneMusic(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x97E92) { moveWEa(var(kCameraX), D(0)); }
    VX_STEP(0x97E95) { addWImm(160, D(0)); }
    VX_STEP(0x97E97) { lsrW(6, D(0)); }
    VX_STEP(0x97E99) { moveWEa(var(kCameraY), D(1)); }
    VX_STEP(0x97E9B) { addWImm(88, D(1)); }
    VX_STEP(0x97E9D) { lsrW(6, D(1)); }
    VX_STEP(0x97E9F) { moveWEa(var(kMapWidth), D(2)); }
    VX_STEP(0x97EA1) { lsrW(2, D(2)); }
    VX_STEP(0x97EA3) { muluW(D(2).getWord(), D(1)); }
    VX_STEP(0x97EA5) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x97EA7) { moveaL(var(kZoneMapPtr), A(0)); }
    VX_STEP(0x97EA9) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x97EAB) { andWImm(15, D(1)); }
    VX_STEP(0x97EAD) { if (branchTaken(kEQ)) VX_JUMP(0x97EBB); }
    VX_STEP(0x97EAF) { moveaL(var(kWorldZoneMusicPtr), A(1)); }
    // Zones count from 1. The zone word's high byte is clear, so the track byte arrives
    // zero-extended: a track of 0x80 or more is still posted as a positive word.
    VX_STEP(0x97EB1) { moveBEa(eaIndexWord(A(1), -1, D(1).getLong()), D(1)); }
    VX_STEP(0x97EB3) { cmpWEa(var(kCurrentMusicTrack), D(1)); }
    VX_STEP(0x97EB5) { if (branchTaken(kEQ)) VX_JUMP(0x97EBB); }
    VX_STEP(0x97EB7) { moveW(D(1).getWord(), eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x97EB9) { moveW(D(1).getWord(), var(kCurrentMusicTrack)); }
    VX_STEP(0x97EBB) { VX_RETURN; }
    VX_END;
}

}  // namespace game::helpers
