// The players' boost: both player records run at fixed speed, power and control level for a tuned
// number of frames, then get their own values back.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/routine_ops.h"
#include "game/weapons/weapons.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::weapons {

using namespace Sim68k;

// One player's values saved into its entry and replaced by the boosted ones.
#define VX_BOOST_PLAYER(b, record, profile, saved)                                                 \
    VX_STEP(b) { lea(var(record), A(0)); }                                                         \
    VX_STEP((b) + 2) { lea(var(profile), A(4)); }                                                  \
    VX_STEP((b) + 4) { moveWEa(eaDisp16(A(0), kEntitySpeed), var((saved) + kSavedSpeed)); }         \
    VX_STEP((b) + 6) { moveWEa(eaDisp16(A(0), kEntityWeaponPower), var((saved) + kSavedWeaponPower)); } \
    VX_STEP((b) + 8) { moveWEa(eaDisp16(A(0), kEntityAiLevel), var((saved) + kSavedAiLevel)); }     \
    VX_STEP((b) + 10) { moveWImm(kBoostSpeed, eaDisp16(A(0), kEntitySpeed)); }                     \
    VX_STEP((b) + 12) { moveWImm(kBoostWeaponPower, eaDisp16(A(0), kEntityWeaponPower)); }         \
    VX_STEP((b) + 14) { bsetB(kRefreshEnergyBit, eaDisp16(A(0), kEntityRefreshFlags)); }           \
    VX_STEP((b) + 16) { moveWImm(kBoostAiLevel, eaDisp16(A(0), kEntityAiLevel)); }

// A start while a boost runs only restarts its time: the values saved stay those from before.
void startPlayersBoost(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9070A) { tstW(var(kBoostTimer)); }
    VX_STEP(0x9070D) { if (branchTaken(kMI)) VX_JUMP(0x90713); }
    VX_STEP(0x9070F) { moveWEa(var(kBoostDuration), var(kBoostTimer)); }
    VX_STEP(0x90711) { VX_RETURN; }
    VX_BOOST_PLAYER(0x90713, kPlayer1Entity, kPlayer1Profile, kBoostSavedStats)
    VX_BOOST_PLAYER(0x90725, kPlayer2Entity, kPlayer2Profile, kBoostSavedStats + kSavedStatsSize)
    VX_STEP(0x90737) { moveWEa(var(kBoostDuration), var(kBoostTimer)); }
    VX_STEP(0x90739) { VX_RETURN; }
    VX_END;
}

#undef VX_BOOST_PLAYER

// A level that ended with no player left takes a running boost to its last frame at once, so the
// tick after it restores the players.
void tickPlayersBoostIfActive(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90784) { tstW(var(kBoostTimer)); }
    VX_STEP(0x90787) { if (branchTaken(kMI)) VX_JUMP(0x9078D); }
    VX_STEP(0x90789) { clrW(var(kBoostTimer)); }
    VX_STEP(0x9078B) { VX_JUMP(entry::kTickPlayersBoost); }
    VX_STEP(0x9078D) { VX_RETURN; }
    VX_END;
}

// One player's saved values put back, with the energy and icon redrawn and the blink stopped.
#define VX_RESTORE_PLAYER(b, record, saved)                                                        \
    VX_STEP(b) { lea(var(record), A(6)); }                                                         \
    VX_STEP((b) + 2) { moveWEa(var((saved) + kSavedSpeed), eaDisp16(A(6), kEntitySpeed)); }         \
    VX_STEP((b) + 4) { moveWEa(var((saved) + kSavedWeaponPower), eaDisp16(A(6), kEntityWeaponPower)); } \
    VX_STEP((b) + 6) { orBImm(0x09, eaDisp16(A(6), kEntityRefreshFlags)); }                        \
    VX_STEP((b) + 8) { bclrB(kRefreshBlinkBit, eaDisp16(A(6), kEntityRefreshFlags)); }             \
    VX_STEP((b) + 10) { moveWEa(var((saved) + kSavedAiLevel), eaDisp16(A(6), kEntityAiLevel)); }

// While the boost runs the active players' special icons blink; when it runs out the players get
// their own values back, active or not.
void tickPlayersBoost(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90798) { moveWEa(var(kBoostTimer), D(0)); }
    VX_STEP(0x9079B) { if (branchTaken(kMI)) VX_JUMP(0x907B5); }
    VX_STEP(0x9079D) { VX_CALL(entry::kTimerCountdownSound); }
    VX_STEP(0x9079F) { subqW(1, var(kBoostTimer)); }
    VX_STEP(0x907A1) { if (branchTaken(kMI)) VX_JUMP(0x907B7); }
    VX_STEP(0x907A3) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x907A5) { tstB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x907A7) { if (branchTaken(kPL)) VX_JUMP(0x907AB); }
    VX_STEP(0x907A9) { orBImm(0x18, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x907AB) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x907AD) { tstB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x907AF) { if (branchTaken(kPL)) VX_JUMP(0x907B5); }
    VX_STEP(0x907B1) { orBImm(0x18, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x907B5) { VX_RETURN; }
    VX_STEP(0x907B7) { moveWImm(0xFFFF, var(kBoostTimer)); }
    VX_RESTORE_PLAYER(0x907B9, kPlayer1Entity, kBoostSavedStats)
    VX_RESTORE_PLAYER(0x907C5, kPlayer2Entity, kBoostSavedStats + kSavedStatsSize)
    VX_STEP(0x907D1) { VX_RETURN; }
    VX_END;
}

#undef VX_RESTORE_PLAYER

}  // namespace game::weapons
