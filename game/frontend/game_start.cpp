// The start of play from a decoded password, and the front end's two empty hooks.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/frontend/frontend.h"
#include "game/frontend/frontend_ops.h"
#include "game/frontend/frontend_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::frontend {

using namespace Sim68k;

namespace {
constexpr int kSvcMarkPasswordStart = 43;
constexpr int32_t kProfileUnlockedLevel = 0x12;
}  // namespace

void postDrawHook(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8A6FE) { VX_RETURN; }
    VX_END;
}

void frontEndInitHook(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8ABA6) { VX_RETURN; }
    VX_END;
}

// The character levels the password gave survive the stat reset and the spawn; a player without
// lives starts without energy; then the shops.
void startNewGame(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8B228) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x8B22B) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    VX_STEP(0x8B22D) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcMarkPasswordStart))); }
    VX_STEP(0x8B22F) { moveaL(popL(), A(4)); }
    VX_STEP(0x8B231) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(0x8B233) { lea(var(kPlayer2Profile), A(3)); }
    VX_STEP(0x8B235) { moveWEa(eaDisp16(A(4), kProfileLevel), pushW()); }
    VX_STEP(0x8B237) { moveWEa(eaDisp16(A(3), kProfileLevel), pushW()); }
    VX_STEP(0x8B239) { VX_CALL(entry::kResetCharacterStats); }
    VX_STEP(0x8B23B) { bclrB(0, var(kLevelSetupMark)); }
    VX_STEP(0x8B23D) { VX_CALL(entry::kSpawnPlayersForLevel); }
    VX_STEP(0x8B23F) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(0x8B241) { lea(var(kPlayer2Profile), A(3)); }
    VX_STEP(0x8B243) { moveWEa(popW(), D(0)); }
    VX_STEP(0x8B245) { moveWEa(popW(), D(1)); }
    VX_STEP(0x8B247) { moveW(D(0).getWord(), eaDisp16(A(3), kProfileLevel)); }
    VX_STEP(0x8B249) { moveW(D(1).getWord(), eaDisp16(A(4), kProfileLevel)); }
    VX_STEP(0x8B24B) { moveW(D(1).getWord(), eaDisp16(A(4), kProfileUnlockedLevel)); }
    VX_STEP(0x8B24D) { moveW(D(0).getWord(), eaDisp16(A(3), kProfileUnlockedLevel)); }
    VX_STEP(0x8B24F) { tstW(var(kPlayerLives)); }
    VX_STEP(0x8B251) { if (branchTaken(kNE)) VX_JUMP(0x8B255); }
    VX_STEP(0x8B253) { clrB(var(kPlayer1Entity + kEntityEnergy)); }
    VX_STEP(0x8B255) { tstW(var(kPlayerLives + 2)); }
    VX_STEP(0x8B257) { if (branchTaken(kNE)) VX_JUMP(0x8B25B); }
    VX_STEP(0x8B259) { clrB(var(kPlayer2Entity + kEntityEnergy)); }
    VX_STEP(0x8B25B) { VX_CALL(entry::kRunOnePlayerShop); }
    VX_STEP(0x8B25D) { VX_CALL(entry::kRunShopScreenNoPassword); }
    VX_STEP(0x8B25F) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
