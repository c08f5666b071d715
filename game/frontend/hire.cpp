// The hire screen's two actions: its set-up when it opens, and a fire press on an item. Player 1
// picks first, then player 2 (or, with the computer partner, player 1 again for the partner); each
// pick costs the character's fee from the party's money, and once both have picked, fire on the
// last item ends the screen.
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

void hireSelectedCharacter(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8A2F2) { moveWEa(var(kMenuChosenItem), D(0)); }
    VX_STEP(0x8A2F5) { clrW(var(kMenuChosenItem)); }
    VX_STEP(0x8A2F7) { tstW(D(0)); }
    VX_STEP(0x8A2F9) { if (branchTaken(kNE)) VX_JUMP(0x8A2FD); }
    VX_STEP(0x8A2FB) { VX_RETURN; }
    VX_STEP(0x8A2FD) { tstW(var(kHireChoiceP1)); }
    VX_STEP(0x8A2FF) { if (branchTaken(kNE)) VX_JUMP(0x8A355); }
    // The last item is no character: before both have picked it is refused.
    VX_STEP(0x8A301) { cmpWImm(kHireEndItem, D(0)); }
    VX_STEP(0x8A303) { if (branchTaken(kEQ)) VX_JUMP(0x8A38B); }
    // The fee of the item under the cursor; more than is left refuses the pick, silently.
    VX_STEP(0x8A305) { moveaL(var(kCharacterTables), A(0)); }
    VX_STEP(0x8A307) { addaLEa(var(kPriceListOffset), A(0)); }
    VX_STEP(0x8A309) { moveWEa(var(kMenuCursor), D(1)); }
    VX_STEP(0x8A30B) { lslW(2, D(1)); }
    VX_STEP(0x8A30D) { moveLEa(eaIndexWord(A(0), 0, D(1).getWord()), D(1)); }
    VX_STEP(0x8A30F) { subLEa(D(1), var(kPartyFunds)); }
    VX_STEP(0x8A311) { if (branchTaken(kPL)) VX_JUMP(0x8A317); }
    VX_STEP(0x8A313) { addLEa(D(1), var(kPartyFunds)); }
    VX_STEP(0x8A315) { VX_RETURN; }
    VX_STEP(0x8A317) { moveWEa(var(kP2ControlModeVar), var(kPlayer1Entity + kEntityControlMode)); }
    VX_STEP(0x8A319) { cmpWImm(kComputerPartnerMode, var(kP2ControlModeVar)); }
    VX_STEP(0x8A31B) { if (branchTaken(kEQ)) VX_JUMP(0x8A321); }
    // Two humans: the fee comes off player 1's money only; player 2 starts from the whole sum.
    VX_STEP(0x8A31D) { moveLEa(var(kPartyFunds), var(kHireFundsP1)); }
    VX_STEP(0x8A31F) { addLEa(D(1), var(kPartyFunds)); }
    VX_STEP(0x8A321) { moveWEa(var(kP1ProfileControlMode), D(1)); }
    VX_STEP(0x8A323) { moveWEa(var(kP2ProfileControlMode), var(kP1ProfileControlMode)); }
    VX_STEP(0x8A325) { moveW(D(1).getWord(), var(kP2ProfileControlMode)); }
    VX_STEP(0x8A327) { moveLImm(kHireSecondMessage, eaAbsLong(kHireMessageLine)); }
    VX_STEP(0x8A329) { moveBImm(0xE0, var(kMenuMessageTimer)); }
    VX_STEP(0x8A32B) { moveW(D(0).getWord(), var(kHireChoiceP1)); }
    VX_STEP(0x8A32D) { moveW(D(0).getWord(), eaAbsLong(kHireChoiceP1Frame)); }
    VX_STEP(0x8A32F) { moveWEa(var(kMenuCursor), D(1)); }
    VX_STEP(0x8A331) { muluW(kItemListEntryBytes, D(1)); }
    VX_STEP(0x8A333) { lea(eaAbsLong(kHireMarkFrames), A(0)); }
    VX_STEP(0x8A335) { moveWImm(kHireMarkFrame, eaIndexWord(A(0), 0, D(1).getWord())); }
    // The moves that skip the character just taken.
    VX_STEP(0x8A337) { moveWEa(var(kMenuCursor), D(1)); }
    VX_STEP(0x8A339) { muluW(kHireMoveTableBytes, D(1)); }
    VX_STEP(0x8A33B) { lea(eaAbsLong(kHireMoveTableSet), A(0)); }
    VX_STEP(0x8A33D) { addaLEa(D(1), A(0)); }
    VX_STEP(0x8A33F) { lea(eaAbsLong(kHireMoveTable), A(3)); }
    VX_STEP(0x8A341) { moveq(kHireMoveTableBytes / 4 - 1, D(1)); }
    VX_STEP(0x8A343) { moveLEa(eaPostIncL(A(0)), eaPostIncL(A(3))); }
    VX_STEP(0x8A345) { if (dbcc(kF, D(1))) VX_JUMP(0x8A343); }
    // Off the first item onto the second, from any other onto the first.
    VX_STEP(0x8A347) { tstW(var(kMenuCursor)); }
    VX_STEP(0x8A349) { if (branchTaken(kNE)) VX_JUMP(0x8A34F); }
    VX_STEP(0x8A34B) { moveWImm(1, var(kMenuCursor)); }
    VX_STEP(0x8A34D) { VX_JUMP(0x8A351); }
    VX_STEP(0x8A34F) { clrW(var(kMenuCursor)); }
    VX_STEP(0x8A351) { VX_CALL(entry::kFormatPriceDigits); }
    VX_STEP(0x8A353) { VX_RETURN; }
    VX_STEP(0x8A355) { tstW(var(kHireChoiceP2)); }
    VX_STEP(0x8A357) { if (branchTaken(kNE)) VX_JUMP(0x8A385); }
    VX_STEP(0x8A359) { cmpWImm(kHireEndItem, D(0)); }
    VX_STEP(0x8A35B) { if (branchTaken(kEQ)) VX_JUMP(0x8A38B); }
    // The fee of the item under the cursor; more than is left refuses the pick, silently.
    VX_STEP(0x8A35D) { moveaL(var(kCharacterTables), A(0)); }
    VX_STEP(0x8A35F) { addaLEa(var(kPriceListOffset), A(0)); }
    VX_STEP(0x8A361) { moveWEa(var(kMenuCursor), D(1)); }
    VX_STEP(0x8A363) { lslW(2, D(1)); }
    VX_STEP(0x8A365) { moveLEa(eaIndexWord(A(0), 0, D(1).getWord()), D(1)); }
    VX_STEP(0x8A367) { subLEa(D(1), var(kPartyFunds)); }
    VX_STEP(0x8A369) { if (branchTaken(kPL)) VX_JUMP(0x8A36F); }
    VX_STEP(0x8A36B) { addLEa(D(1), var(kPartyFunds)); }
    VX_STEP(0x8A36D) { VX_RETURN; }
    VX_STEP(0x8A36F) { moveLEa(var(kPartyFunds), var(kHireFundsP2)); }
    VX_STEP(0x8A371) { moveW(D(0).getWord(), var(kHireChoiceP2)); }
    VX_STEP(0x8A373) { moveW(D(0).getWord(), eaAbsLong(kHireChoiceP2Frame)); }
    VX_STEP(0x8A375) { moveWEa(var(kMenuCursor), D(1)); }
    VX_STEP(0x8A377) { muluW(kItemListEntryBytes, D(1)); }
    VX_STEP(0x8A379) { lea(eaAbsLong(kHireMarkFrames), A(0)); }
    VX_STEP(0x8A37B) { moveWImm(kHireMarkFrame, eaIndexWord(A(0), 0, D(1).getWord())); }
    VX_STEP(0x8A37D) { bsetB(1, var(kMenuFlags)); }
    VX_STEP(0x8A37F) { moveWImm(kHireEndItem - 1, var(kMenuCursor)); }
    VX_STEP(0x8A381) { VX_CALL(entry::kFormatPriceDigits); }
    VX_STEP(0x8A383) { VX_RETURN; }
    VX_STEP(0x8A385) { cmpWImm(kHireEndItem, D(0)); }
    VX_STEP(0x8A387) { if (branchTaken(kNE)) VX_JUMP(0x8A38B); }
    VX_STEP(0x8A389) { sccWrite(var(kMenuExitRequest), 0xFF); }
    VX_STEP(0x8A38B) { VX_RETURN; }
    VX_END;
}

void initHireScreen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8A426) { clrB(var(kMenuFlags)); }
    VX_STEP(0x8A429) { moveLImm(kHireFirstMessage, eaAbsLong(kHireMessageLine)); }
    VX_STEP(0x8A42B) { VX_CALL(entry::kResetCharacterStats); }
    VX_STEP(0x8A42D) { clrW(var(kHireChoiceP1)); }
    VX_STEP(0x8A42F) { clrW(var(kHireChoiceP2)); }
    VX_STEP(0x8A431) { moveBImm(0xE0, var(kMenuMessageTimer)); }
    VX_STEP(0x8A433) { moveLImm(kPartnerFeeList, var(kPriceListOffset)); }
    VX_STEP(0x8A435) { cmpWImm(kComputerPartnerMode, var(kP2ControlModeVar)); }
    VX_STEP(0x8A437) { if (branchTaken(kEQ)) VX_JUMP(0x8A43B); }
    VX_STEP(0x8A439) { moveLImm(kHumanFeeList, var(kPriceListOffset)); }
    VX_STEP(0x8A43B) { moveaL(var(kCharacterTables), A(0)); }
    VX_STEP(0x8A43D) { addaLEa(var(kPriceListOffset), A(0)); }
    VX_STEP(0x8A43F) { moveLEa(eaDisp16(A(0), -4), var(kPartyFunds)); }
    VX_STEP(0x8A441) { moveLImm(kHireMenuList + 10, var(kMenuItemTable)); }
    VX_STEP(0x8A443) { moveLImm(kHireMoveTable, var(kMenuMoveTable)); }
    VX_STEP(0x8A445) { clrB(var(kMenuExitRequest)); }
    VX_STEP(0x8A447) { clrW(var(kMenuChosenItem)); }
    VX_STEP(0x8A449) { clrW(var(kMenuCursor)); }
    VX_STEP(0x8A44B) { VX_CALL(entry::kFormatPriceDigits); }
    VX_STEP(0x8A44D) { moveWImm(2, var(kMenuCursorStyle)); }
    // Every entry's first frame, up to the negative word that ends the list.
    VX_STEP(0x8A44F) { lea(eaAbsLong(kHireMenuList), A(0)); }
    VX_STEP(0x8A451) { lea(eaAbsLong(kHireMenuFrames), A(2)); }
    VX_STEP(0x8A453) { tstW(eaIndirect(A(0))); }
    VX_STEP(0x8A455) { if (branchTaken(kMI)) VX_JUMP(0x8A45D); }
    VX_STEP(0x8A457) { moveWEa(eaPostIncW(A(2)), eaDisp16(A(0), 10)); }
    VX_STEP(0x8A459) { lea(eaDisp16(A(0), kItemListEntryBytes), A(0)); }
    VX_STEP(0x8A45B) { VX_JUMP(0x8A453); }
    VX_STEP(0x8A45D) { lea(eaAbsLong(kHireMoveTableSet + 6 * kHireMoveTableBytes), A(0)); }
    VX_STEP(0x8A45F) { lea(eaAbsLong(kHireMoveTable), A(3)); }
    VX_STEP(0x8A461) { moveq(kHireMoveTableBytes / 4 - 1, D(0)); }
    VX_STEP(0x8A463) { moveLEa(eaPostIncL(A(0)), eaPostIncL(A(3))); }
    VX_STEP(0x8A465) { if (dbcc(kF, D(0))) VX_JUMP(0x8A463); }
    VX_STEP(0x8A467) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
