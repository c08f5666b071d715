// Two rules of every frame of play: extra lives at the score thresholds of the game's list, one
// threshold per player a frame; and a computer-controlled player 2 handing its special charges to
// player 1, one a frame.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/players/players.h"
#include "game/players/players_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::players {

using namespace Sim68k;

// One charge a frame from an active partner player 2 to player 1, until player 1 holds exactly
// six (the test is for equality).
void passSpecialToPlayer1(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x957E2) { lea(var(kPlayer2Entity), A(4)); }
    VX_STEP(0x957E5) { tstB(eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x957E7) { if (branchTaken(kPL)) VX_JUMP(0x957FF); }
    VX_STEP(0x957E9) { cmpWImm(kPartnerControl, eaDisp16(A(4), kEntityControlMode)); }
    VX_STEP(0x957EB) { if (branchTaken(kNE)) VX_JUMP(0x957FF); }
    VX_STEP(0x957ED) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x957EF) { cmpBImm(kMaxSpecialCharges, eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(0x957F1) { if (branchTaken(kEQ)) VX_JUMP(0x957FF); }
    VX_STEP(0x957F3) { tstB(eaDisp16(A(4), kEntitySpecialCharges)); }
    VX_STEP(0x957F5) { if (branchTaken(kEQ)) VX_JUMP(0x957FF); }
    VX_STEP(0x957F7) { subqB(1, eaDisp16(A(4), kEntitySpecialCharges)); }
    VX_STEP(0x957F9) { addqB(1, eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(0x957FB) { bsetB(kSpecialChargesBit, eaDisp16(A(4), kEntityRefreshFlags)); }
    VX_STEP(0x957FD) { bsetB(kSpecialChargesBit, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x957FF) { VX_RETURN; }
    VX_END;
}

// One player against the list: a score (without its redraw bit) not below the next threshold
// earns a life and the sound, and moves on; past the last threshold the index is -1.
#define PLAYERS_EXTRA_LIFE_STEPS(pc, record, index, score)                                    \
    VX_STEP(pc) { lea(var(record), A(6)); }                                                    \
    VX_STEP((pc) + 2) { moveWEa(var(index), D(0)); }                                           \
    VX_STEP((pc) + 4) { if (branchTaken(kMI)) VX_JUMP((pc) + 32); }                            \
    VX_STEP((pc) + 6) { moveLEa(var(score), D(2)); }                                           \
    VX_STEP((pc) + 8) { andLImm(0x7FFFFFFF, D(2)); }                                           \
    VX_STEP((pc) + 10) { cmpLEa(eaIndexWord(A(0), 0, D(0).getLong()), D(2)); }                 \
    VX_STEP((pc) + 12) { if (branchTaken(kCS)) VX_JUMP((pc) + 32); }                           \
    VX_STEP((pc) + 14) { addqW(4, var(index)); }                                               \
    VX_STEP((pc) + 16) { VX_CALL(entry::kAddPlayerLife); }                                     \
    VX_STEP((pc) + 18) { moveW(D(1).getWord(), pushW()); }                                     \
    VX_STEP((pc) + 20) { moveq(kExtraLifeSound, D(1)); }                                       \
    VX_STEP((pc) + 22) { VX_CALL(entry::kPlaySound); }                                         \
    VX_STEP((pc) + 24) { moveWEa(popW(), D(1)); }                                              \
    VX_STEP((pc) + 26) { tstL(eaIndexWord(A(0), 4, D(0).getLong())); }                         \
    VX_STEP((pc) + 28) { if (branchTaken(kPL)) VX_JUMP((pc) + 32); }                           \
    VX_STEP((pc) + 30) { moveWImm(0xFFFF, var(index)); }

void checkExtraLives(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95826) { moveaL(var(kExtraLifeTablePtr), A(0)); }
    PLAYERS_EXTRA_LIFE_STEPS(0x95829, kPlayer1Entity, kExtraLifeIndex, kPlayerScore)
    PLAYERS_EXTRA_LIFE_STEPS(0x95849, kPlayer2Entity, kExtraLifeIndex + 2, kPlayerScore + 4)
    VX_STEP(0x95869) { VX_RETURN; }
    VX_END;
}

#undef PLAYERS_EXTRA_LIFE_STEPS

}  // namespace game::players
