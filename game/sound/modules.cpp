// The intro's module-music entries: each hands its work to a host service (the host streams the
// title track in the module's place). The module replay behind their returns is never entered.
#include <cstdint>

#include "game/sound/sound.h"
#include "game/sound/sound_ops.h"
#include "game/sound/sound_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::sound {

using namespace Sim68k;

namespace {

// MOVEM, MOVEA, JSR, MOVEM and RTS: no condition code changes, every register comes back.
void moduleEntry(uint32_t entryAddress, uint32_t e, int slot) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { movemLPredec(only(A(3)), sp()); }
    VX_STEP(e + 4) { moveaL(eaAbsLong(kServiceBase3), A(3)); }
    VX_STEP(e + 10) { jsrEa(eaDisp16(A(3), serviceDisplacement(slot))); }
    VX_STEP(e + 14) { movemLPostinc(sp(), only(A(3))); }
    VX_STEP(e + 18) { VX_RETURN; }
    VX_END;
}

}  // namespace

void moduleInit(uint32_t e) { moduleEntry(e, 0x84B6C, kSvcModuleInit); }
void moduleStop(uint32_t e) { moduleEntry(e, 0x84C00, kSvcModuleStop); }
void moduleTick(uint32_t e) { moduleEntry(e, 0x84C3E, kSvcModuleTick); }

}  // namespace game::sound
