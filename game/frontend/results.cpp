// The number and column helpers of the results screen. A score digit d is stored one code below
// the other digits, as 47 + d; the right column is player 2's, printed 160 pixels further right
// with its own font.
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

// D0 = value below 1000000, A0 = six bytes: zero-padded digits, each lowered by one.
void formatNumber(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C3FE) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x8C401) { VX_CALL(entry::kFormatDecimal); }
    VX_STEP(0x8C403) { subqL(6, A(0)); }
    VX_STEP(0x8C405) { moveLImm(5, D(1)); }
    VX_STEP(0x8C407) { subqB(1, eaPostIncB(A(0))); }
    VX_STEP(0x8C409) { if (dbcc(kF, D(1))) VX_JUMP(0x8C407); }
    VX_STEP(0x8C40B) { moveq(1, D(0)); }
    VX_STEP(0x8C40D) { VX_RETURN; }
    VX_END;
}

// A0 = text list: printed with only its first entry moved 160 pixels right, in the right
// column's font, which textFont keeps afterwards.
void printRightColumn(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C418) { moveWEa(eaIndirect(A(0)), pushW()); }
    VX_STEP(0x8C41B) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x8C41D) { addWImm(kRightColumnShift, eaIndirect(A(0))); }
    VX_STEP(0x8C41F) { moveLEa(var(kResultsRightFont), var(kTextFont)); }
    VX_STEP(0x8C421) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8C423) { moveaL(popL(), A(0)); }
    VX_STEP(0x8C425) { moveWEa(popW(), eaIndirect(A(0))); }
    VX_STEP(0x8C427) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
