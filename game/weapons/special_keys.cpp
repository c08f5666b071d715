// The keys that change a player's selected special during a level: the next owned special of
// player 1 or of player 2, and the exchange of player 1's special with the computer partner's.
// The key character comes from the host's key-character feed.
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

// The first of the four slot bytes at A2 that equals the low byte of `wanted`: A2 is left one past
// it, or the search goes on at `miss` when there is none.
#define VX_FIND_SLOT(b, wanted, miss)                                           \
    VX_STEP(b) { cmpBEa(eaPostIncB(A(2)), wanted); }                            \
    VX_STEP((b) + 2) { if (branchTaken(kEQ)) VX_JUMP((b) + 16); }               \
    VX_STEP((b) + 4) { cmpBEa(eaPostIncB(A(2)), wanted); }                      \
    VX_STEP((b) + 6) { if (branchTaken(kEQ)) VX_JUMP((b) + 16); }               \
    VX_STEP((b) + 8) { cmpBEa(eaPostIncB(A(2)), wanted); }                      \
    VX_STEP((b) + 10) { if (branchTaken(kEQ)) VX_JUMP((b) + 16); }              \
    VX_STEP((b) + 12) { cmpBEa(eaPostIncB(A(2)), wanted); }                     \
    VX_STEP((b) + 14) { if (branchTaken(kNE)) VX_JUMP(miss); }

// The next owned special of one player: the slot long turns left a byte at a time, past empty
// slots, and the first slot's id becomes the selection. A long with no id in any slot is left as it
// is (turning it would never end).
#define VX_NEXT_SPECIAL(b, key, slots, profile, record, next)                                      \
    VX_STEP(b) { cmpBImm((key), var(kKeyChar)); }                                                  \
    VX_STEP((b) + 2) { if (branchTaken(kNE)) VX_JUMP(next); }                                      \
    VX_STEP((b) + 4) { cmpBImm((key), var(kPreviousKeyChar)); }                                    \
    VX_STEP((b) + 6) { if (branchTaken(kEQ)) VX_JUMP(next); }                                      \
    VX_STEP((b) + 8) { lea(var(slots), A(0)); }                                                    \
    VX_STEP((b) + 10) { moveLEa(eaIndirect(A(0)), D(0)); }                                         \
    VX_STEP((b) + 12) { moveL(D(0).getLong(), D(1)); }                                             \
    VX_STEP((b) + 14) { andLImm(0x0F0F0F0Fu, D(1)); }                                              \
    VX_STEP((b) + 16) { if (branchTaken(kEQ)) VX_JUMP(next); }                                     \
    VX_STEP((b) + 18) { rolL(8, D(0)); }                                                           \
    VX_STEP((b) + 20) { moveL(D(0).getLong(), eaIndirect(A(0))); }                                 \
    VX_STEP((b) + 22) { moveL(D(0).getLong(), D(1)); }                                             \
    VX_STEP((b) + 24) { rolL(8, D(1)); }                                                           \
    VX_STEP((b) + 26) { andWImm(15, D(1)); }                                                       \
    VX_STEP((b) + 28) { if (branchTaken(kEQ)) VX_JUMP((b) + 10); }                                 \
    VX_STEP((b) + 30) { moveW(D(1).getWord(), var((profile) + kProfileSelectedSpecial)); }         \
    VX_STEP((b) + 32) { bsetB(kRefreshIconBit, var((record) + kEntityRefreshFlags)); }

// Once a frame; a key held down acts only in its first frame, and nothing acts outside normal play.
void handleSpecialKeys(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x911E2) { tstW(var(kGameMode)); }
    VX_STEP(0x911E5) { if (branchTaken(kNE)) VX_JUMP(0x912A1); }
    // The exchange with the computer partner, while both players are in play.
    VX_STEP(0x911E7) { cmpBImm(kKeyExchange, var(kKeyChar)); }
    VX_STEP(0x911E9) { if (branchTaken(kNE)) VX_JUMP(0x9123B); }
    VX_STEP(0x911EB) { cmpBImm(kKeyExchange, var(kPreviousKeyChar)); }
    VX_STEP(0x911ED) { if (branchTaken(kEQ)) VX_JUMP(0x9123B); }
    VX_STEP(0x911EF) { lea(var(kPlayer1Entity), A(0)); }
    VX_STEP(0x911F1) { tstB(eaDisp16(A(0), kEntityStateFlags)); }
    VX_STEP(0x911F3) { if (branchTaken(kPL)) VX_JUMP(0x9123B); }
    VX_STEP(0x911F5) { lea(var(kPlayer2Entity), A(1)); }
    VX_STEP(0x911F7) { tstB(eaDisp16(A(1), kEntityStateFlags)); }
    VX_STEP(0x911F9) { if (branchTaken(kPL)) VX_JUMP(0x9123B); }
    VX_STEP(0x911FB) { btstB(kComputerControlledBit, eaDisp16(A(1), kEntityBehaviourFlags)); }
    VX_STEP(0x911FD) { if (branchTaken(kEQ)) VX_JUMP(0x9123B); }
    VX_STEP(0x911FF) { moveWEa(var(kPlayer1Profile + kProfileSelectedSpecial), D(0)); }
    VX_STEP(0x91201) { moveWEa(var(kPlayer2Profile + kProfileSelectedSpecial), D(1)); }
    VX_STEP(0x91203) { lea(var(kSpecialSlotsP1), A(2)); }
    VX_FIND_SLOT(0x91205, D(0), 0x9123B)
    VX_STEP(0x91215) { moveB(D(1).getByte(), eaPreDecB(A(2))); }
    VX_STEP(0x91217) { moveW(D(1).getWord(), var(kPlayer1Profile + kProfileSelectedSpecial)); }
    VX_STEP(0x91219) { lea(var(kSpecialSlotsP2), A(2)); }
    VX_FIND_SLOT(0x9121B, D(1), 0x9123B)
    VX_STEP(0x9122B) { moveB(D(0).getByte(), eaPreDecB(A(2))); }
    VX_STEP(0x9122D) { moveW(D(0).getWord(), var(kPlayer2Profile + kProfileSelectedSpecial)); }
    VX_STEP(0x9122F) { bsetB(kRefreshIconBit, eaDisp16(A(0), kEntityRefreshFlags)); }
    VX_STEP(0x91231) { bsetB(kRefreshIconBit, eaDisp16(A(1), kEntityRefreshFlags)); }
    VX_NEXT_SPECIAL(0x9123B, kKeyNextSpecialP1, kSpecialSlotsP1, kPlayer1Profile, kPlayer1Entity, 0x9125D)
    VX_NEXT_SPECIAL(0x9125D, kKeyNextSpecialP2, kSpecialSlotsP2, kPlayer2Profile, kPlayer2Entity, 0x912A1)
    VX_STEP(0x912A1) { moveBEa(var(kKeyChar), var(kPreviousKeyChar)); }
    VX_STEP(0x912A3) { VX_RETURN; }
    VX_END;
}

#undef VX_FIND_SLOT
#undef VX_NEXT_SPECIAL

}  // namespace game::weapons
